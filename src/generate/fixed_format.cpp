/*
 * Chooses a fixed template line's text by its line number alone, so adding or removing a template
 * line above these three means renumbering the constants below.
 */
#include "generate/fixed_format.hpp"

namespace kestril {
namespace {

constexpr int seq_organization_line = 13;
constexpr int blank_record_test_line = 77;
constexpr int blank_record_skip_line = 78;

}  // namespace

std::optional<std::string_view> text_in_format(const RunArguments& args, const TemplateLine& line) {
  if (args.format != Format::fixed) return line.text;
  switch (line.row.line) {
    case seq_organization_line:
      return "ORGANIZATION IS SEQUENTIAL.";
    case blank_record_test_line:
    case blank_record_skip_line:
      return std::nullopt;
    default:
      return line.text;
  }
}

}  // namespace kestril
