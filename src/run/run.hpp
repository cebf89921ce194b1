// The state of one run: every field the run works on exists once, here, with
// its initial value, in the part of the run it belongs to. A procedure that
// reads several parts takes the run by reference; others take their part.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "run/field_list.hpp"
#include "run/platform.hpp"
#include "run/run_mode.hpp"
#include "run/text.hpp"

namespace kestril {

inline constexpr int copylib_line_width = 120;
inline constexpr int line_table_lines = 10;
inline constexpr int line_table_length = copylib_line_width * line_table_lines;

using Field80 = Text<80>;
using CopylibLine = Text<copylib_line_width>;
// Ten lines of 120 characters, also read as one 1200-character text in which
// line n, column c is position (n - 1) * 120 + c.
using LineTable = Text<line_table_length>;

inline std::span<char> table_line(LineTable& table, int line) {
  return table.span(static_cast<std::size_t>((line - 1) * copylib_line_width + 1),
                    copylib_line_width);
}
inline std::string_view table_line(const LineTable& table, int line) {
  return table.view(static_cast<std::size_t>((line - 1) * copylib_line_width + 1),
                    copylib_line_width);
}

// What the last read of a copylib delivered. The record also holds the
// marker's bytes (END-OF-COPYLIB all 0xFF, DROPPED-LINE all 0x00), but a
// copylib line may hold those bytes too: only this tells them apart.
enum class CopylibRead { line, dropped_line, end_of_copylib };

// Bytes of the open copylib read ahead of the line being made: `bytes` holds
// them from `next` to `end`.
struct CopylibBlock {
  std::vector<char> bytes;
  std::size_t next = 0;
  std::size_t end = 0;
};

// One path that a copylib search opened, in which of its places (0 as given,
// 1 under COBCPY, 2 under COB_COPY_DIR), and the status of the open.
struct CopylibTrial {
  int place;
  std::string path;
  Text<2> status;
};

// How the copylibs are read: by the rules of the default reading, or, with
// --lenient, as the compiler reads them.
enum class Reading { standard, lenient };

// How the text file holds its records: `text` as lines of a line sequential
// file; `fixed` as records of the layout's length, one after another, with
// no line ends, every byte as the indexed file holds it; `csv` and `jsonl`
// as the layout's fields, named and converted: CSV or JSON Lines.
enum class Format { text, fixed, csv, jsonl };

// A word of a copylib as the compiler reads it: a COBOL word, a literal, or
// a separator period. `line` is the copylib line it stands on, `column` the
// column of its first character there.
struct SourceWord {
  std::string text;
  int line = 0;
  int column = 0;
  bool literal = false;
  // The word as written, where upper-casing changed it (a nested COPY's
  // copylib name is looked for as written); empty otherwise.
  std::string spelled;
  // Read from a copylib that a COPY statement of the copylib names: `line`
  // and `column` are then those of that COPY statement.
  bool nested = false;
};

// A data name with the qualifiers written after it (`CUST-NAME OF CUST-GROUP`).
struct QualifiedName {
  SourceWord name;
  std::vector<std::string> connectors;  // OF or IN, as written
  std::vector<SourceWord> qualifiers;   // the name after each, in order
};

// One RECORD KEY or ALTERNATE RECORD KEY clause as the lenient reading found
// it: the words that open it as written (RECORD KEY IS), the key, the split
// key's parts (name = a b / SOURCE IS a b), and its DUPLICATES and SUPPRESS
// phrases as written.
struct KeyClause {
  std::vector<std::string> opening;
  QualifiedName key;
  std::vector<std::string> split_opening;  // "=" or SOURCE [IS]; empty: no split key
  std::vector<QualifiedName> split_parts;
  std::vector<SourceWord> duplicates;
  std::vector<SourceWord> suppress;
};

// What the lenient reading carries from the analyses to the generation.
struct LenientFindings {
  // The paths the SELECT and FD copylibs opened under, for messages.
  std::string select_path;
  std::string fd_path;
  // The user's file as its SELECT names it; a qualifier naming it is dropped.
  std::string select_file_name;
  std::vector<KeyClause> key_clauses;
  // The words of the FD clauses kept, in order, without the FD header.
  std::vector<SourceWord> fd_words;
  // The record layout, from one pass over it.
  std::string first_record_name;
  bool first_record_elementary = false;
  std::set<std::string> layout_names;
  // Columns a layout or FD line moves right in the generated source: 7, as
  // the default reading moves them, or 0 where a line would pass column 72.
  int layout_shift = 7;
  int fd_shift = 7;
  // The key lines of the generated SELECT, as many as the key clauses need.
  std::vector<std::string> key_lines;
  // Where each copy of the layout names the item of its own record: after
  // the reference at `line` and `column` (`length` characters, qualifiers
  // included) " OF " and the generated record's name are put; where
  // `replace` is set, the `length` characters there (a qualifier naming the
  // user's record) are replaced by the generated record's name.
  struct RecordQualifier {
    int line = 0;
    int column = 0;
    std::size_t length = 0;
    bool replace = false;
  };
  std::vector<RecordQualifier> record_qualifiers;
  // The first binary or packed usage of the layout, where it stands in a
  // copylib that a COPY statement of the layout copies: the line of that
  // statement (0: none) and the usage.
  int copied_binary_usage_line = 0;
  std::string copied_binary_usage;
};

// A flag is "Y" when set and a space when clear.
inline constexpr char flag_set = 'Y';
inline constexpr char flag_clear = ' ';

// The arguments as the run reads them, after the DUMP exchange and the
// environment look-up; read-only once the driver has set them.
struct RunArguments {
  Reading reading = Reading::standard;
  Format format = Format::text;
  // Parsed once from arg_run_mode, which the template writes.
  RunMode mode = RunMode::load;
  // The mode the first argument named, as soon as it is taken; empty before
  // that and for a word that names none (the run then ends with a hint).
  std::optional<RunMode> named_mode;

  Text<8> arg_run_mode;
  Field80 arg_seq_path;
  Field80 arg_isam_path;
  Field80 arg_select_copylib;
  Field80 arg_fd_copylib;
  Field80 arg_record_copylib;
  Field80 arg_output_name;

  Text<20> os_name;
  Field80 cobcpy_value;
  // The lenient reading's copylib directories: COBCPY as a list.
  std::vector<std::string> cobcpy_directories;
  Field80 cob_copy_dir_value;
};

// The copylib being read: the one input file that serves every copylib, the
// block of its bytes that the reader is taking lines from, and what the last
// read and the last search found.
struct CopylibReading {
  std::unique_ptr<InputFile> copylib_file;
  CopylibBlock copylib_block;
  Field80 copylib_name;
  Field80 copylib_path;
  Text<2> file_status_code{"00"};
  CopylibLine copylib_record = CopylibLine::filled(low_value);
  CopylibRead copylib_read = CopylibRead::line;
  char numbered_flag = flag_clear;
  char first_01_flag = flag_clear;
  // Column 7 of the last line read from a numbered copylib (the indicator
  // area the reading drops), a space for a line of an unnumbered one.
  char numbered_indicator = ' ';
  // Every open of the last copylib search, in order, for the hint that a
  // failed search shows on standard error.
  std::vector<CopylibTrial> copylib_trials;
  // Set once the note on binary usages in the record layout has been shown.
  bool binary_usage_noted = false;
  // The path the record layout copylib was found under, once located; the
  // argument keeps the name as given.
  Field80 record_layout_path;
  // Every path a copylib of this run was found under, in the order found.
  std::vector<std::string> copylib_paths_found;
};

// The key and FD tables that the default reading's analyses fill.
struct StatementTables {
  LineTable key_table;
  // The SELECT's ALTERNATE RECORD KEY clauses, as its reading counted them:
  // the indexed file has one file more for each (NAME.1, NAME.2, ...).
  int alternate_keys = 0;
  LineTable fd_table;
};

// The generated source being written.
struct GeneratedSource {
  std::unique_ptr<OutputFile> cobol_file;
  Field80 cobol_file_name{"KESTRILX.COB"};
  Text<120> cobol_record = Text<120>::filled(low_value);
  char free_format_flag = flag_clear;
  // The layout's notes for --lenient are given on its first copy only.
  bool layout_noted = false;
  // Held from before the source is written until the run ends.
  std::unique_ptr<FileLock> source_lock;
};

// The data files as the runtime will open them, and the layout's fields.
struct DataFiles {
  // The record layout's fields, for --format=csv and --format=jsonl.
  FieldList fields;
  // The data files' names as the runtime will open them, mapped as it maps
  // them (guard/run_files); empty when the run names none.
  std::string text_file_path;
  std::string indexed_file_path;
  // Held from before the indexed file is kept until it is settled.
  std::unique_ptr<FileLock> indexed_file_lock;
};

// The whole run: the platform, the command-line words, the return code, and
// the parts above, so that a step can be given only the part it uses.
struct Run {
  explicit Run(Platform& platform_in, std::vector<std::string> arguments_in = {})
      : platform(platform_in), arguments(std::move(arguments_in)) {}

  Platform& platform;
  // The command-line arguments after the program's own name.
  std::vector<std::string> arguments;
  std::size_t next_argument = 0;

  std::int32_t return_code = 0;

  RunArguments args;
  CopylibReading copylib;
  StatementTables tables;
  LenientFindings lenient;
  GeneratedSource output;
  DataFiles data;
};

// True when `os_name` is exactly LINUX: then "\" becomes "/" in copylib
// paths, the lower-case extensions are tried too, and the compiler is cobc.
inline bool is_linux(const RunArguments& args) { return equals(args.os_name.view(), "LINUX"); }
inline bool is_linux(const Run& run) { return is_linux(run.args); }

}  // namespace kestril
