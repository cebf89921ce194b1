/*
 * Compares the text file with each file that makes up the indexed file, and ends the run at the
 * first match. The text file is tried under two names, the one given in the arguments and the one
 * text_file_name returns. The mode then picks the message and the exit status, because a DUMP
 * would destroy what it reads while a writing run would set aside its own input.
 */
#include "guard/text_over_indexed.hpp"

#include <string>
#include <vector>

#include "guard/data_paths.hpp"
#include "guard/file_mapping.hpp"
#include "guard/indexed_file_checks.hpp"
#include "guard/kept_files.hpp"
#include "guard/text_records.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string without_trailing_spaces_of(const Field80& field) {
  return std::string(without_trailing_spaces(field.view()));
}

}  // namespace

void refuse_text_file_over_the_indexed_file(const RunArguments& args, const DataFiles& data,
                                            Platform& platform, int alternate_keys) {
  if (args.mode == RunMode::check) return;
  const std::string indexed = indexed_file_name(args, data);
  const std::vector<std::string> texts = {without_trailing_spaces_of(args.arg_seq_path),
                                          text_file_name(args, data)};
  // Only the given text name is tested for being empty; without it or an indexed file there is no
  // pair to compare.
  if (indexed.empty() || texts.front().empty()) return;
  for (const std::string& file : indexed_file_paths(args, data, platform, alternate_keys)) {
    for (const std::string& text : texts) {
      if (!names_one_file(platform, text, file)) continue;
      const std::string mode(run_mode_word(args.mode));
      // Wording follows the spelling of the path: an entry equal to `indexed` is the file itself,
      // any other entry is called an alternate index.
      const std::string what = file == indexed ? "the indexed file " + indexed + " itself"
                                               : "a file of the indexed file " + indexed +
                                                     " (its alternate index " + file + ")";
      if (args.mode == RunMode::dump) {
        report_stop(platform,
                    "DUMP not run: the text file " + texts.front() + " is " + what +
                        ", which the DUMP reads: creating the text file would destroy it. Name "
                        "a text file of its own; nothing was run, and " +
                        indexed + " was not touched",
                    file_check_refusal_status);
      }
      // Reached only in modes other than check and dump, since report_stop ends the run.
      report_stop(platform,
                  mode + " not run: the text file " + texts.front() + " is " + what +
                      ", which the " + mode +
                      " writes: its files are set aside before the text file is read. Name a "
                      "text file of its own; nothing was run, and " +
                      indexed + " was not touched",
                  text_file_refused_status);
    }
  }
}

}  // namespace kestril
