#include "guard/load_check.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/fake_platform.hpp"

namespace kestril {
namespace {

// The files of a LOAD or APPEND as the check sees them: their entries after
// the command, the text file's bytes, what each sync returns; it records
// the syncs in order.
class CheckedFiles final : public testing::RefusingPlatform {
 public:
  std::map<std::string, std::int64_t> entries;  // by path, after the command
  std::map<std::string, std::string> text_files;
  std::map<std::string, int> sync_errors;
  std::vector<std::string> synced;
  std::string error_output;

  std::optional<std::string> get_environment(const std::string&) override { return {}; }
  void set_environment(const std::string&, const std::string&) override {}
  void unset_environment(const std::string&) override {}
  void write_output(std::string_view) override {}
  void write_error(std::string_view bytes) override { error_output.append(bytes); }
  void flush_output() override {}
  std::unique_ptr<InputFile> open_input(const std::string& path, int& error) override {
    const auto text = text_files.find(path);
    if (text == text_files.end()) {
      error = ENOENT;
      return nullptr;
    }
    return std::make_unique<Text>(text->second);
  }
  std::unique_ptr<OutputFile> open_output(const std::string&, int& error) override {
    error = EACCES;
    return nullptr;
  }
  bool is_same_file(const std::string&, const std::string&) override { return false; }
  bool is_on_path(const std::string&) override { return false; }
  CommandEnd run_command(const std::string&, const CommandWatcher&) override { return {}; }
  bool file_exists(const std::string& path) override {
    return entries.count(path) != 0 || text_files.count(path) != 0;
  }
  bool is_regular_file(const std::string& path) override { return text_files.count(path) != 0; }
  std::optional<IndexedFileSurvey> survey_indexed_file(const std::string& path) override {
    const auto found = entries.find(path);
    if (found == entries.end()) return std::nullopt;
    return IndexedFileSurvey{.entries = found->second};
  }
  int sync_to_disk(const std::string& path) override {
    synced.push_back(path);
    const auto error = sync_errors.find(path);
    return error == sync_errors.end() ? 0 : error->second;
  }

 private:
  class Text final : public InputFile {
   public:
    explicit Text(std::string bytes) : bytes_(std::move(bytes)) {}
    long read(std::span<char> buffer) override {
      const std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
      bytes_.copy(buffer.data(), count, position_);
      position_ += count;
      return static_cast<long>(count);
    }
    int close() override { return 0; }

   private:
    std::string bytes_;
    std::size_t position_ = 0;
  };
};

// An indexed file data/cust.dat with one alternate key, and 3 records to
// load from in.txt (a blank line among them, which the program skips).
CompiledLayout layout(bool suppressed = false) {
  return {.record_min = 6,
          .record_max = 6,
          .text_record_max = 6,
          .keys = {{.name = "CUST-ID", .length = 6},
                   {.name = "CUST-NAME", .length = 3, .suppressed = suppressed}}};
}

struct Case {
  const char* name;
  const char* mode;
  std::optional<std::int64_t> held_before;
  std::int64_t primary_after;
  std::int64_t alternate_after;
  bool suppressed = false;
  bool text_is_a_pipe = false;
  int sync_error = 0;
  std::string error_output = "";  // empty: the check holds
};

const std::string causes =
    "; the disk may be full (see the database library's messages above), or another program "
    "wrote the file while the run did\n";

const Case cases[] = {
    {"LoadHoldsItsRecords", "LOAD", std::nullopt, 3, 3},
    {"AppendHoldsOldAndNew", "APPEND", 2, 5, 5},
    {"AppendThatLostRecords", "APPEND", 2, 4, 4, false, false, 0,
     "kestril: APPEND check failed: data/cust.dat holds 4 records after the run, but should hold "
     "5 (2 before it and 3 from in.txt)" +
         causes},
    {"LoadWithAShortIndex", "LOAD", std::nullopt, 3, 2, false, false, 0,
     "kestril: LOAD check failed: the alternate index data/cust.dat.1 holds 2 entries for 3 "
     "records after the run" +
         causes},
    {"SuppressedKeyMayHoldFewer", "LOAD", std::nullopt, 3, 2, true},
    {"SuppressedKeyHoldsNoMore", "LOAD", std::nullopt, 3, 4, true, false, 0,
     "kestril: LOAD check failed: the alternate index data/cust.dat.1 holds 4 entries for 3 "
     "records after the run" +
         causes},
    {"SyncThatFails", "LOAD", std::nullopt, 3, 3, false, false, ENOSPC,
     "kestril: LOAD check failed: cannot write data/cust.dat to disk (No space left on device)" +
         causes},
    // A pipe cannot be counted beforehand: no record of the file may be lost.
    {"AppendFromAPipe", "APPEND", 2, 2, 2, false, true},
    {"AppendFromAPipeThatLostRecords", "APPEND", 2, 1, 1, false, true, 0,
     "kestril: APPEND check failed: data/cust.dat holds 1 record after the run, fewer than the 2 "
     "before it" +
         causes},
};

class Checking : public ::testing::TestWithParam<Case> {};

TEST_P(Checking, HeldAgainstTheRecordsBeforeAndTheTextFile) {
  const Case& c = GetParam();
  CheckedFiles files;
  kestril::Run run(files);
  move(c.mode, run.args.arg_run_mode.span());
  run.args.mode = *run_mode_named(c.mode);
  move("data/cust.dat", run.args.arg_isam_path.span());
  move("in.txt", run.args.arg_seq_path.span());
  if (!c.text_is_a_pipe) files.text_files["in.txt"] = "AAAAAA\n\nBBBBBB\nCCCCCC\n";
  LoadCheck check = begin_load_check(
      run.args, run.data, run.platform, layout(c.suppressed),
      {.paths = {"data/cust.dat", "data/cust.dat.1"}, .held_before = c.held_before});
  ASSERT_TRUE(check.active);
  files.entries = {{"data/cust.dat", c.primary_after}, {"data/cust.dat.1", c.alternate_after}};
  if (c.sync_error != 0) files.sync_errors["data/cust.dat"] = c.sync_error;

  const bool holds = finish_load_check(run.platform, check, CommandEnd{.exit_status = 0});
  EXPECT_EQ(holds, c.error_output.empty());
  EXPECT_EQ(files.error_output, c.error_output);
  // The files and their directory go to disk before anything is counted.
  const std::vector<std::string> all_synced = {"data/cust.dat", "data", "data/cust.dat.1"};
  if (c.sync_error == 0) {
    EXPECT_EQ(files.synced, all_synced);
  }
}

INSTANTIATE_TEST_SUITE_P(LoadCheck, Checking, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A LOAD of cust.dat, none of whose files is there after the command, and
// how its check ended after a command that ended with `exit_status`.
struct LoadOfNoFile {
  explicit LoadOfNoFile(int exit_status) {
    move("LOAD", run.args.arg_run_mode.span());
    run.args.mode = RunMode::load;
    move("cust.dat", run.args.arg_isam_path.span());
    LoadCheck check = begin_load_check(run.args, run.data, run.platform, layout(),
                                       {.paths = {"cust.dat", "cust.dat.1"}});
    holds = finish_load_check(run.platform, check, CommandEnd{.exit_status = exit_status});
  }
  CheckedFiles files;
  kestril::Run run{files};
  bool holds = false;
};

// A command that ended well but left no file under the indexed file's name
// wrote its records elsewhere: the check fails, and the kept files go back.
TEST(LoadCheck, LoadThatLeftNoFileUnderItsNameFails) {
  const LoadOfNoFile load(0);
  EXPECT_FALSE(load.holds);
  EXPECT_EQ(load.files.error_output,
            "kestril: LOAD check failed: cust.dat is not there after the run, although the "
            "command ended with 0: its records are not where the run was to put them\n");
}

// A command that failed leaves everything to the put-back: nothing is
// synced or counted.
TEST(LoadCheck, FailedCommandIsNotChecked) {
  const LoadOfNoFile load(1);
  EXPECT_TRUE(load.holds);
  EXPECT_TRUE(load.files.synced.empty());
  EXPECT_EQ(load.files.error_output, "");
}

}  // namespace
}  // namespace kestril
