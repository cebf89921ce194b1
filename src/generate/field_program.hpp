// The generated program of the field formats (--format=csv and
// --format=jsonl): the template's rows and the lines made from the record
// layout's fields. The program copies records between the indexed file and
// a display file of fixed records that hold each field in its display form
// (text as its bytes, a number as a sign and its digits), each ended by a
// line feed: a LOAD reads it as a sequential file, a DUMP writes it as a line
// sequential one, whose runtime adds one more line feed to each record. The
// compiler converts every field between the record and that form, by its own
// rules for each usage.
#pragma once

#include <span>
#include <string_view>

#include "generate/template.hpp"
#include "generate/writer.hpp"
#include "run/format.hpp"
#include "run/run.hpp"

namespace kestril {

// The environment variable that names the display file for the program.
inline constexpr std::string_view display_path_variable = "DISPLAY_PATH_NAME";

// The template of the field formats' program, in file order. Its rows of
// kind Made::fields name the lines they stand for in their text.
std::span<const TemplateLine> field_program_template();

// Writes the lines a Made::fields row stands for, from the record layout's
// `fields`, for a run of `mode`: `part` is its text.
void write_field_lines(SourceWriter out, const FieldList& fields, RunMode mode,
                       std::string_view part);

}  // namespace kestril
