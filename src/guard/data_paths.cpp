/*
 * Gives the names of the indexed file and the text file: the mapped path where there is one,
 * otherwise the run's argument without its trailing spaces.
 */
#include "guard/data_paths.hpp"

namespace kestril {
namespace {

std::string mapped_or_given(const std::string& mapped, const Field80& given) {
  if (!mapped.empty()) return mapped;
  return std::string(without_trailing_spaces(given.view()));
}

}  // namespace

std::string indexed_file_name(const RunArguments& args, const DataFiles& data) {
  return mapped_or_given(data.indexed_file_path, args.arg_isam_path);
}

std::string text_file_name(const RunArguments& args, const DataFiles& data) {
  return mapped_or_given(data.text_file_path, args.arg_seq_path);
}

}  // namespace kestril
