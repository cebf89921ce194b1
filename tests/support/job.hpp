// One kestril job for a test: its arguments and its files in, the stage the
// test looks at out.
//
//   Job job;                       // LOAD cust.txt cust.dat CUSTSEL CUSTFD CUSTREC
//   job.files = customer_copylibs();
//   job.through_binary(dir);       // the built binary, in a directory of real files
//   job.in_memory();               // the whole run on the fake platform
//   job.prepared();                // the run's fields set from the arguments, for
//                                  // a test that calls one step itself
//
// Every stage reads the same arguments and files, so that a test says only
// what differs from the customer job.
#pragma once

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver.hpp"
#include "run/run.hpp"
#include "run/run_mode.hpp"
#include "support/binary.hpp"
#include "support/fake_platform.hpp"
#include "support/temp_dir.hpp"

namespace kestril::testing {

struct Job;

// A run whose fields hold the job's arguments as the driver leaves them once
// it has read them: the run mode in upper case, the paths, the copylib
// names, the output name, LINUX, and the reading and format the options
// choose. Nothing is read yet; the files are on the fake platform.
struct PreparedRun {
  explicit PreparedRun(const Job& job);
  PreparedRun(const PreparedRun&) = delete;
  PreparedRun& operator=(const PreparedRun&) = delete;

  // The generated source as written so far.
  const std::string& source() {
    return platform.written[std::string(without_trailing_spaces(run.args.arg_output_name.view()))];
  }

  FakePlatform platform;
  Run run{platform};
};

// The whole run on the fake platform: what it shows and what it wrote.
struct InMemoryRun {
  explicit InMemoryRun(const Job& job);
  InMemoryRun(const InMemoryRun&) = delete;
  InMemoryRun& operator=(const InMemoryRun&) = delete;

  // The generated source: the job's `output_name`, else KESTRILX.COB.
  const std::string& source() { return platform.written[source_name]; }

  FakePlatform platform;
  int exit_status = -1;
  std::string source_name;
};

struct Job {
  // Options before the run mode (--lenient, --format=csv), in order.
  std::vector<std::string> options = {};
  std::string mode = "LOAD";
  std::string seq_path = "cust.txt";
  std::string isam_path = "cust.dat";
  std::string select = "CUSTSEL";
  std::string fd = "CUSTFD";
  std::string record = "CUSTREC";
  // The seventh argument; empty: none, the source is compiled and run.
  std::string output_name = {};
  // Files there before the run, by name: copylibs, text files.
  std::map<std::string, std::string> files = {};
  // Standard input of the binary: the generated program waits for a line.
  std::string input = "\n";
  // Environment of the binary (an empty value unsets the variable).
  std::map<std::string, std::string> environment = {};
  // When set, the whole command line as given, in place of the fields
  // above: for CHECK, for arguments kestril refuses, for copylibs named
  // otherwise. The prepared stage does not read it.
  std::optional<std::vector<std::string>> words = {};

  std::vector<std::string> arguments() const {
    if (words) return *words;
    std::vector<std::string> all = options;
    for (const std::string* argument : {&mode, &seq_path, &isam_path, &select, &fd, &record}) {
      all.push_back(*argument);
    }
    if (!output_name.empty()) all.push_back(output_name);
    return all;
  }

  bool has_option(std::string_view option) const {
    for (const std::string& given : options) {
      if (given == option) return true;
    }
    return false;
  }

  // The built binary in `dir`: the job's files written there first.
  Outcome through_binary(const TempDir& dir) const {
    for (const auto& [name, content] : files) dir.write(name, content);
    return run_kestril_binary(dir.path(), arguments(), input, environment);
  }

  InMemoryRun in_memory() const { return InMemoryRun(*this); }
  PreparedRun prepared() const { return PreparedRun(*this); }

  // The command line `words` (the run mode and data files, options before
  // them) followed by the copylib names `copylibs`.
  static Job of(std::vector<std::string> words,
                const std::vector<std::string>& copylibs = {"CUSTSEL", "CUSTFD", "CUSTREC"}) {
    words.insert(words.end(), copylibs.begin(), copylibs.end());
    Job job;
    job.words = std::move(words);
    return job;
  }
};

// The built binary in `dir`, given `words` and then the copylib names
// `copylibs`: Job::of(words, copylibs).through_binary(dir).
inline Outcome run_in(const TempDir& dir, const std::vector<std::string>& words,
                      const std::vector<std::string>& copylibs = {"CUSTSEL", "CUSTFD", "CUSTREC"}) {
  return Job::of(words, copylibs).through_binary(dir);
}

inline PreparedRun::PreparedRun(const Job& job) {
  platform.files.insert(job.files.begin(), job.files.end());
  std::string mode = job.mode;
  for (char& c : mode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  move(mode, run.args.arg_run_mode.span());
  if (const auto named = run_mode_named(mode)) run.args.mode = *named;
  move(job.seq_path, run.args.arg_seq_path.span());
  move(job.isam_path, run.args.arg_isam_path.span());
  move(job.select, run.args.arg_select_copylib.span());
  move(job.fd, run.args.arg_fd_copylib.span());
  move(job.record, run.args.arg_record_copylib.span());
  move(job.output_name, run.args.arg_output_name.span());
  move("LINUX", run.args.os_name.span());
  if (job.has_option("--lenient")) run.args.reading = Reading::lenient;
  if (job.has_option("--format=fixed")) run.args.format = Format::fixed;
  if (job.has_option("--format=csv")) run.args.format = Format::csv;
  if (job.has_option("--format=jsonl")) run.args.format = Format::jsonl;
}

inline InMemoryRun::InMemoryRun(const Job& job)
    : source_name(job.output_name.empty() ? "KESTRILX.COB" : job.output_name) {
  platform.files.insert(job.files.begin(), job.files.end());
  for (const auto& [name, value] : job.environment) {
    if (!value.empty()) platform.environment[name] = value;
  }
  exit_status = run_kestril(platform, job.arguments());
}

}  // namespace kestril::testing
