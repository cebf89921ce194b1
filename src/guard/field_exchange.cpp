/*
 * Turns a DUMP's fixed-length display records into CSV or JSON Lines, and such text back into
 * display records for a LOAD or APPEND. Both ways share a plan worked out from the field list,
 * which numbers the columns in layout order and keeps the counts of the record in hand. Those
 * counts must be set before a table's columns are handled, as they decide which occurrences exist.
 * A DUMP's rows go to a draft and a LOAD's records to the display file, and the first record
 * refused ends the run with a message that names it.
 */
#include "guard/field_exchange.hpp"

#include <cstring>
#include <map>
#include <vector>

#include "copylib/lenient_text.hpp"
#include "guard/field_values.hpp"
#include "guard/text_file_draft.hpp"
#include "run/byte_stream.hpp"
#include "run/csv.hpp"
#include "run/json_lines.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string upper(std::string_view text) {
  std::string result(text);
  upper_case(result);
  return result;
}

// What the conversions need of the fields beyond their list.
struct FieldPlan {
  // The list is kept by reference and must outlive the plan. Only counts changes from record to
  // record; the rest is worked out once here.
  explicit FieldPlan(const FieldList& fields_in) : fields(fields_in) {
    const std::size_t count = fields.columns.size();
    counts.assign(count, -1);
    column_of_item.assign(fields.items.size(), -1);
    // A column without subscripts belongs to an item outside tables, which has just this one; an
    // item inside a table keeps -1, as no single column stands for it.
    for (std::size_t c = 0; c < count; ++c) {
      if (fields.columns[c].subscripts.empty()) {
        column_of_item[static_cast<std::size_t>(fields.columns[c].item)] = static_cast<int>(c);
      }
    }
    counted_max.assign(count, -1);
    for (const FieldItem& item : fields.items) {
      if (item.depending < 0) continue;
      // The counting item must itself lie outside tables, as only then does it have a column to
      // index by.
      const int column = column_of_item[static_cast<std::size_t>(item.depending)];
      int& most = counted_max[static_cast<std::size_t>(column)];
      // One count can serve several tables and has to fit the smallest: tables of 5 and 3
      // occurrences leave a most of 3.
      most = most < 0 ? item.occurs : std::min(most, item.occurs);
    }
    columns_of.assign(fields.items.size(), 0);
    // Going backwards settles each child before its group adds it up, which relies on children
    // standing after their group in the list.
    for (std::size_t i = fields.items.size(); i-- > 0;) {
      const FieldItem& item = fields.items[i];
      if (!item.group) {
        columns_of[i] = 1;
        continue;
      }
      for (int child : item.children) {
        // A child counts once for each of its occurrences, while the group's own are left out: a
        // plain field and a field that occurs 3 times make 1 + 3 = 4 columns.
        columns_of[i] += columns_of[static_cast<std::size_t>(child)] *
                         fields.items[static_cast<std::size_t>(child)].occurs;
      }
    }
  }
  // True when column `c` lies within the occurrences its record holds.
  bool held(std::size_t c) const {
    // Each pair ties the column to a count field, and one count that falls short rules it out:
    // occurrence 3 is not held under a count of 2. A count not yet taken is -1 and holds nothing.
    for (const auto& [count_column, occurrence] : fields.columns[c].counted_by) {
      if (occurrence > counts[static_cast<std::size_t>(count_column)]) return false;
    }
    return true;
  }
  const FieldItem& item_of(std::size_t c) const {
    return fields.items[static_cast<std::size_t>(fields.columns[c].item)];
  }

  const FieldList& fields;
  std::vector<long> counts;         // by column: the count a counting item holds
  std::vector<int> counted_max;     // by column: the most its tables hold; -1: counts none
  std::vector<int> column_of_item;  // items outside OCCURS: their column
  std::vector<int> columns_of;      // by item: columns of one occurrence
};

std::unique_ptr<OutputFile> create(Files& files, Console& console, const std::string& path) {
  int error = 0;
  std::unique_ptr<OutputFile> file = files.open_output(path, error);
  if (!file) {
    report_stop(console, "cannot create " + path + ": " + std::strerror(error), field_file_status);
  }
  return file;
}

std::unique_ptr<InputFile> open(Files& files, Console& console, const std::string& path,
                                bool before_command) {
  int error = 0;
  std::unique_ptr<InputFile> file = files.open_input(path, error);
  if (!file) {
    const std::string message = "cannot open " + path + ": " + std::strerror(error);
    // The LOAD's text file is opened before the command and ends the run through error_stop; the
    // DUMP's display file is opened after it and ends the run with field_file_status.
    if (before_command) error_stop(console, {"Error: " + message});
    report_stop(console, message, field_file_status);
  }
  return file;
}

constexpr const char* not_given_back =
    "a negative zero, a sign or digits in another form than the compiler writes, or "
    "numeric-edited characters that are not the value as the picture edits it, would come "
    "back as the compiler writes the value; --format=fixed keeps every byte of records of "
    "one length";

// Writes a DUMP's display records as CSV rows or JSON objects.
class FieldWriter {
 public:
  FieldWriter(Console& console, Format format, const FieldList& fields,
              const std::string& text_path)
      : console_(console), format_(format), plan_(fields), text_path_(text_path) {}

  void header(OutputFile& out) {
    // JSON objects carry their field names themselves, so only CSV gets a header, with a heading
    // for every column, even one that a record may leave empty.
    if (format_ != Format::csv) return;
    std::string line;
    for (std::size_t c = 0; c < plan_.fields.columns.size(); ++c) {
      if (c > 0) line.push_back(',');
      append_csv_field(line, plan_.fields.columns[c].heading);
    }
    put(out, line);
  }

  [[noreturn]] void bytes_of_no_field(OutputFile& out, std::int64_t number) {
    record_ = number;
    fail(out,
         "bytes where the layout has no field (FILLER, an unnamed item, a redefining item "
         "past the item it redefines) are not spaces, and a LOAD of the file would put spaces "
         "there; --format=fixed keeps every byte of records of one "
         "length");
  }

  [[noreturn]] void longer_than_counts(OutputFile& out, std::int64_t number) {
    record_ = number;
    fail(out,
         "it is longer than its count fields give (bytes past the occurrences they count are "
         "not spaces), and a LOAD would write it only as long as they say; a record layout "
         "whose table has no DEPENDING ON, with --format=fixed, keeps every byte");
  }

  [[noreturn]] void fields_not_given_back(OutputFile& out) {
    fail(out, std::string("its numbers, loaded back from their values, would not give its bytes "
                          "again; ") + not_given_back);
  }

  // The view is the record without its end mark and must stay valid until this call returns; the
  // number is kept for messages.
  void record(OutputFile& out, std::string_view display, std::int64_t number) {
    record_ = number;
    display_ = display;
    // Counts are taken in a pass of their own before any value is written, because held and
    // json_items read them.
    for (std::size_t c = 0; c < plan_.fields.columns.size(); ++c) {
      if (plan_.counted_max[c] < 0) continue;
      const long count = count_value(plan_.item_of(c), bytes_of(c));
      if (count < 0 || count > plan_.counted_max[c]) {
        fail(out, "field " + plan_.fields.columns[c].heading + " holds " +
                      std::string(text_value(bytes_of(c))) +
                      ", not a count of the occurrences its table has (0 to " +
                      std::to_string(plan_.counted_max[c]) + ")");
      }
      plan_.counts[c] = count;
    }
    line_.clear();
    if (format_ == Format::csv) {
      for (std::size_t c = 0; c < plan_.fields.columns.size(); ++c) {
        if (c > 0) line_.push_back(',');
        // An occurrence past the count keeps its comma, so every row has as many fields as the
        // header: a count of 1 over a table of 2 leaves the second field empty.
        if (!plan_.held(c)) continue;
        append_csv_field(line_, value(out, c));
      }
      // One empty value alone would be a blank line, which a LOAD passes
      // over: it is written quoted.
      if (line_.empty()) line_ = "\"\"";
    } else {
      // This column number is passed by reference through the whole walk and has to stay in step
      // with the items visited.
      std::size_t column = 0;
      line_.push_back('{');
      json_items(out, plan_.fields.top, column);
      line_.push_back('}');
    }
    put(out, line_);
  }

 private:
  std::string_view bytes_of(std::size_t c) const {
    const FieldItem& item = plan_.item_of(c);
    return display_.substr(static_cast<std::size_t>(plan_.fields.columns[c].offset),
                           static_cast<std::size_t>(item.display_width));
  }
  std::string value(OutputFile& out, std::size_t c) {
    const FieldItem& item = plan_.item_of(c);
    if (!item.number) return std::string(text_value(bytes_of(c)));
    // The program marks a number whose value, moved back as a LOAD moves
    // it, does not give the field's bytes again.
    if (bytes_of(c).starts_with('~')) {
      fail(out, "field " + plan_.fields.columns[c].heading + " (picture " + item.picture +
                    ") holds bytes that its value, loaded back, would not give again; " +
                    not_given_back);
    }
    std::string text;
    if (!number_text(item, bytes_of(c), text)) {
      fail(out, "field " + plan_.fields.columns[c].heading +
                    " holds bytes that are no number of its picture " + item.picture);
    }
    return text;
  }
  // A group has no column of its own and leaves the counting to its children; an elementary item
  // uses up exactly one.
  void json_value(OutputFile& out, int index, std::size_t& column) {
    const FieldItem& item = plan_.fields.items[static_cast<std::size_t>(index)];
    if (item.group) {
      line_.push_back('{');
      json_items(out, item.children, column);
      line_.push_back('}');
      return;
    }
    if (item.number) {
      line_ += value(out, column);
    } else {
      append_json_string(line_, text_value(bytes_of(column)));
    }
    ++column;
  }
  void json_items(OutputFile& out, const std::vector<int>& list, std::size_t& column) {
    bool first = true;
    for (int index : list) {
      const FieldItem& item = plan_.fields.items[static_cast<std::size_t>(index)];
      if (!first) line_.push_back(',');
      first = false;
      append_json_string(line_, item.name);
      line_.push_back(':');
      // The OCCURS flag decides, not the number of occurrences, so a table of one is still written
      // as an array.
      if (!item.has_occurs) {
        json_value(out, index, column);
        continue;
      }
      long shown = item.occurs;
      if (item.depending >= 0) {
        shown = plan_.counts[static_cast<std::size_t>(
            plan_.column_of_item[static_cast<std::size_t>(item.depending)])];
      }
      line_.push_back('[');
      for (int occurrence = 1; occurrence <= item.occurs; ++occurrence) {
        if (occurrence > shown) {
          // Occurrences past the count are left out of the array, but their columns are still
          // stepped over. A group of 2 columns that occurs 3 times under a count of 1 writes one
          // element and skips 2 + 2 columns.
          column += static_cast<std::size_t>(plan_.columns_of[static_cast<std::size_t>(index)]);
          continue;
        }
        if (occurrence > 1) line_.push_back(',');
        json_value(out, index, column);
      }
      line_.push_back(']');
    }
  }
  void put(OutputFile& out, const std::string& line) {
    const int error = out.write_line(line);
    if (error != 0) {
      out.close();
      report_stop(console_, "cannot write " + text_path_ + ": " + std::strerror(error),
                  field_file_status);
    }
  }
  // The rows so far went to the draft, which is why the message can say that the text file is left
  // as it was.
  [[noreturn]] void fail(OutputFile& out, const std::string& what) {
    out.close();
    report_stop(console_,
                "DUMP stopped at record " + std::to_string(record_) + " (in primary key order): " +
                    what + "; nothing is written, " + text_path_ + " is left as it was",
                bad_record_status);
  }

  Console& console_;
  Format format_;
  FieldPlan plan_;
  std::string text_path_;
  std::int64_t record_ = 0;
  std::string_view display_;
  std::string line_;
};

}  // namespace

// Here text_path is only named in messages; the rows are written under the draft's path. Returns
// the number of records, 0 for an empty display file, where a CSV draft still gets its header.
std::int64_t write_field_file(Platform& platform, Format format, const FieldList& fields,
                              const std::string& display_path, const std::string& text_path,
                              TextFileDraft& draft) {
  ByteStream display(open(platform, platform, display_path, false));
  std::unique_ptr<OutputFile> out = create(platform, platform, draft.path());
  FieldWriter writer(platform, format, fields, text_path);
  writer.header(*out);
  const std::size_t length = dumped_record_length(fields);
  std::string record;
  std::int64_t count = 0;
  const std::string left = "; " + text_path + " is left as it was";
  while (display.read(length, record)) {
    // The last byte of a record is the program's mark. Any other byte there means that the length
    // does not fit the file, and the records after it would be read out of step.
    const char end = record[length - 1];
    if (end != '\n' && end != '!' && end != '~' && end != '#') {
      out->close();
      report_stop(platform,
                  "the display file " + display_path + " does not hold records of " +
                      std::to_string(length) + " bytes" + left,
                  field_file_status);
    }
    // Counted before the marks are looked at, so that messages number the first record 1.
    ++count;
    // The program marks a record that a LOAD of its fields would not give
    // back: bytes where no field is that are not spaces.
    if (end == '!') writer.bytes_of_no_field(*out, count);
    // And one longer than its counts give.
    if (end == '#') writer.longer_than_counts(*out, count);
    writer.record(*out, std::string_view(record).substr(0, length - 1), count);
    // And one whose fields, moved back as a LOAD moves them, do not give
    // its bytes again; a field that holds no number is named first.
    if (end == '~') writer.fields_not_given_back(*out);
  }
  // The loop ends alike on a failure, at the end of the file and on part of a record; bytes left
  // over tell a file that stops halfway from a complete one.
  if (display.failed() || !record.empty()) {
    out->close();
    report_stop(platform,
                "the display file " + display_path +
                    (display.failed() ? " could not be read" : " ends inside a record") + left,
                field_file_status);
  }
  // Output may be held back until the close, so a full disk can show up only here.
  const int error = out->close();
  if (error != 0) {
    report_stop(platform, "cannot write " + text_path + ": " + std::strerror(error) + left,
                field_file_status);
  }
  return count;
}

namespace {

// Reads a LOAD's or APPEND's text file into display records.
class FieldReader {
 public:
  FieldReader(Console& console, const FieldList& fields, const std::string& text_path)
      : console_(console), plan_(fields), text_path_(text_path) {}

  // The CSV header: the column of each of its fields.
  void header(const std::vector<std::string>& names) {
    std::map<std::string, std::size_t> by_heading;
    for (std::size_t c = 0; c < plan_.fields.columns.size(); ++c) {
      by_heading[upper(plan_.fields.columns[c].heading)] = c;
    }
    // Together with the refusals below, this leaves each column named exactly once, which
    // csv_record relies on.
    std::vector<bool> named(plan_.fields.columns.size(), false);
    // The CSV reader has passed over a byte order mark before the header.
    for (const std::string& name : names) {
      const auto found = by_heading.find(upper(name));
      if (found == by_heading.end()) {
        refuse_names("the header of " + text_path_ + " names " + shortened(name) +
                     ", which is no field of the record layout");
      }
      if (named[found->second]) {
        refuse_names("the header of " + text_path_ + " names " + shortened(name) + " twice");
      }
      named[found->second] = true;
      // Keeps, for each place in the file, the layout column it belongs to: with columns ID and
      // NAME, a header of name,id gives 1, 0.
      header_columns_.push_back(found->second);
    }
    for (std::size_t c = 0; c < named.size(); ++c) {
      if (!named[c]) {
        refuse_names("the header of " + text_path_ + " does not name the field " +
                     plan_.fields.columns[c].heading);
      }
    }
  }

  // One CSV record, into `display`.
  void csv_record(const std::vector<std::string>& values, long line, std::string& display) {
    line_ = line;
    // As many values as header names, each column being named once, leave no null pointer in
    // by_column_ for the loop below.
    if (values.size() != header_columns_.size()) {
      bad("it has " + std::to_string(values.size()) + " values and the header " +
          std::to_string(header_columns_.size()));
    }
    by_column_.assign(plan_.fields.columns.size(), nullptr);
    for (std::size_t v = 0; v < values.size(); ++v) by_column_[header_columns_[v]] = &values[v];
    begin(display);
    // Values are taken in the layout's order, whatever the header's, so a count field that stands
    // before its table is known when held asks for it.
    for (std::size_t c = 0; c < by_column_.size(); ++c) {
      const std::string& value = *by_column_[c];
      if (!plan_.held(c)) {
        // A DUMP leaves such a place empty, so nothing or spaces are accepted; any other value
        // would be dropped from the record.
        if (value.find_first_not_of(' ') != std::string::npos) {
          bad_value(c, value, "a value past the occurrences that its count field gives");
        }
        put(c, empty_display(plan_.item_of(c)));
        continue;
      }
      take(c, value, false);
    }
  }

  // One JSON Lines line, into `display`.
  void json_record(std::string_view text, long line, std::string& display) {
    line_ = line;
    JsonValue value;
    std::string problem;
    if (!parse_json(text, value, problem)) bad("no JSON value: " + problem);
    if (value.kind != JsonValue::Kind::object)
      bad("it holds " + std::string(kind_name(value.kind)) + ", not an object");
    begin(display);
    std::size_t column = 0;
    json_items(plan_.fields.top, value, column, "");
  }

 private:
  void begin(std::string& display) {
    // Each record starts as spaces, so nothing of the one before it can stay behind.
    display.assign(static_cast<std::size_t>(plan_.fields.display_length), ' ');
    display_ = &display;
  }
  void put(std::size_t c, const std::string& bytes) {
    // As many bytes are replaced as are put in, so later columns keep their offsets; a display
    // form wider than its column would run into the next one.
    display_->replace(static_cast<std::size_t>(plan_.fields.columns[c].offset), bytes.size(),
                      bytes);
  }
  // Checks `value` for column `c` and puts its display form in place.
  void take(std::size_t c, std::string_view value, bool null) {
    const FieldItem& item = plan_.item_of(c);
    std::string display;
    std::string problem;
    if (item.number) {
      // The null flag is set only for a JSON null given to a number field; a null for a text field
      // arrives here as an empty text.
      if (null || !number_display(item, value, display, problem)) {
        bad_value(c, value, null ? "no number" : problem);
      }
    } else if (!text_display(item, value, display, problem)) {
      bad_value(c, value, problem);
    }
    put(c, display);
    if (plan_.counted_max[c] >= 0) {
      // The count is read back from the display form just put in place and kept for the columns
      // that follow. Where the most is 3, counts of 0 to 3 pass and 4 is refused.
      const long count = count_value(item, display);
      if (count < 0) bad_value(c, value, "a count of occurrences below zero");
      if (count > plan_.counted_max[c]) {
        bad_value(
            c, value,
            "more than the " + std::to_string(plan_.counted_max[c]) + " occurrences its table has");
      }
      plan_.counts[c] = count;
    }
  }
  void json_value(int index, const JsonValue& value, std::size_t& column, const std::string& path) {
    const FieldItem& item = plan_.fields.items[static_cast<std::size_t>(index)];
    if (item.group) {
      if (value.kind != JsonValue::Kind::object) {
        bad("the group " + path + " is given " + std::string(kind_name(value.kind)) +
            ", not an object");
      }
      json_items(item.children, value, column, path + ".");
      return;
    }
    std::string text;
    bool null = false;
    switch (value.kind) {
      case JsonValue::Kind::number:
        // A number is no text: 1 for "000001" would load "1" and spaces.
        if (!item.number) {
          bad_value(column, value.number, "a JSON number for a text field; write it as a string");
        }
        text = value.number;
        break;
      // A string is accepted for a number field too: its text goes through the same conversion as
      // a CSV value.
      case JsonValue::Kind::string:
        if (value.wide != 0) {
          // The prefix, at most eight hexadecimal digits of a 32-bit value and the closing NUL
          // take 11 of the 16 bytes; fewer than four digits are padded with zeros.
          char shown[16];
          std::snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(value.wide));
          bad_value(column, value.text,
                    std::string("the character ") + shown + ", which has no byte (ISO 8859-1)");
        }
        text = value.text;
        break;
      case JsonValue::Kind::null:
        null = true;
        break;
      default:
        bad("the field " + path + " is given " + std::string(kind_name(value.kind)));
    }
    take(column, text, null && item.number);
    ++column;
  }
  void json_items(const std::vector<int>& list, const JsonValue& object, std::size_t& column,
                  const std::string& prefix) {
    // Members are first matched to their layout places and only then read. A table given ahead of
    // its count in the line is thus still read after it, if the layout puts the count first.
    std::vector<const JsonValue*> given(list.size(), nullptr);
    // Where the next key is expected; after a key out of order, the expectation moves on behind
    // the place found for it.
    std::size_t next = 0;
    for (const JsonValue& member : object.members) {
      const std::string& key = member.key;
      // Keys come in the layout's order and spelling, as a DUMP writes them;
      // any other order or letter case is looked up.
      std::size_t found = list.size();
      if (next < list.size() &&
          plan_.fields.items[static_cast<std::size_t>(list[next])].name == key) {
        found = next;
      } else {
        const std::string key_upper = upper(key);
        for (std::size_t i = 0; i < list.size(); ++i) {
          if (plan_.fields.items[static_cast<std::size_t>(list[i])].upper_name == key_upper) {
            found = i;
          }
        }
      }
      next = found + 1;
      if (found == list.size()) {
        refuse_names(text_path_ + " line " + std::to_string(line_) + ": the key " + prefix +
                     shortened(key) + " is no field of the record layout");
      }
      if (given[found] != nullptr) {
        refuse_names(text_path_ + " line " + std::to_string(line_) + ": the key " + prefix +
                     shortened(key) + " is given twice");
      }
      given[found] = &member;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
      const int index = list[i];
      const FieldItem& item = plan_.fields.items[static_cast<std::size_t>(index)];
      const std::string path = prefix + item.name;
      if (given[i] == nullptr) {
        refuse_names(text_path_ + " line " + std::to_string(line_) + ": the field " + path +
                     " is missing");
      }
      if (!item.has_occurs) {
        json_value(index, *given[i], column, path);
        continue;
      }
      const JsonValue& array = *given[i];
      if (array.kind != JsonValue::Kind::array) {
        bad("the field " + path + " is given " + std::string(kind_name(array.kind)) +
            ", not an array of its occurrences");
      }
      long wanted = item.occurs;
      if (item.depending >= 0) {
        wanted = plan_.counts[static_cast<std::size_t>(
            plan_.column_of_item[static_cast<std::size_t>(item.depending)])];
      }
      // The array has to be exactly as long as the count, not merely long enough: under a count of
      // 2, arrays of 1 and of 3 elements are both refused.
      if (static_cast<long>(array.elements.size()) != wanted) {
        bad("the field " + path + " has " + std::to_string(array.elements.size()) +
            " occurrences, and the record " + std::to_string(wanted) +
            (item.depending >= 0
                 ? " (" + plan_.fields.items[static_cast<std::size_t>(item.depending)].name + ")"
                 : ""));
      }
      for (int occurrence = 1; occurrence <= item.occurs; ++occurrence) {
        if (occurrence <= wanted) {
          json_value(index, array.elements[static_cast<std::size_t>(occurrence - 1)], column,
                     path + "[" + std::to_string(occurrence) + "]");
          continue;
        }
        // Occurrences past the count get their empty display form and use up their columns. With 5
        // occurrences and a count of 2, the first 2 come from the array and 3 to 5 are filled
        // here.
        const std::size_t end =
            column + static_cast<std::size_t>(plan_.columns_of[static_cast<std::size_t>(index)]);
        for (; column < end; ++column) put(column, empty_display(plan_.item_of(column)));
      }
    }
  }
  // Keys and headings that do not match the layout end the run through error_stop; values that do
  // not fit go through bad and end it with bad_value_status.
  [[noreturn]] void refuse_names(const std::string& what) {
    error_stop(console_, {"Error: " + what});
  }
  [[noreturn]] void bad(const std::string& what) {
    report_stop(
        console_,
        text_path_ + " line " + std::to_string(line_) + ": " + what + "; nothing was loaded",
        bad_value_status);
  }
  [[noreturn]] void bad_value(std::size_t c, std::string_view value, const std::string& what) {
    bad("field " + plan_.fields.columns[c].heading + ", value '" + shortened(value) + "': " + what);
  }

  Console& console_;
  FieldPlan plan_;
  std::string text_path_;
  std::vector<std::size_t> header_columns_;
  std::vector<const std::string*> by_column_;
  std::string* display_ = nullptr;
  long line_ = 0;
};

}  // namespace

// Gives one display record for each CSV record after the header, or each JSON line that is not
// blank, and returns their number; the filling of the last block is not counted.
std::int64_t read_field_file(Platform& platform, Format format, const FieldList& fields,
                             const std::string& text_path, const std::string& display_path) {
  ByteStream text(open(platform, platform, text_path, true));
  FieldReader reader(platform, fields, text_path);
  // Created only with the first block, or for CSV once the header has passed, so that a refusal
  // before then makes no display file.
  std::unique_ptr<OutputFile> out;
  std::string display;
  std::int64_t count = 0;
  const int block_records = load_block_records(fields);
  std::string block;
  int in_block = 0;
  const auto write_block = [&] {
    if (!out) out = create(platform, platform, display_path);
    const int error = out->write_line(block);
    if (error != 0) {
      report_stop(platform, "cannot write " + display_path + ": " + std::strerror(error),
                  field_file_status);
    }
    block.clear();
    in_block = 0;
  };
  const auto put = [&] {
    block += display;
    block.push_back('Y');
    ++count;
    if (++in_block == block_records) write_block();
  };
  const auto read_failed = [&] {
    report_stop(platform, "cannot read " + text_path + "; nothing was loaded", field_file_status);
  };
  if (format == Format::csv) {
    CsvReader csv(text);
    std::vector<std::string> values;
    long line = 0;
    std::string problem;
    bool first = true;
    for (;;) {
      const CsvReader::Result result = csv.next(values, line, problem);
      if (result == CsvReader::Result::end) break;
      if (result == CsvReader::Result::read_failure) read_failed();
      if (result == CsvReader::Result::bad) {
        report_stop(
            platform,
            text_path + " line " + std::to_string(line) + ": " + problem + "; nothing was loaded",
            bad_value_status);
      }
      // The header yields no display record; a file with nothing after it gives an empty display
      // file and a count of 0.
      if (first) {
        reader.header(values);
        first = false;
        if (!out) out = create(platform, platform, display_path);
        continue;
      }
      reader.csv_record(values, line, display);
      put();
    }
    if (first)
      error_stop(platform, {"Error: " + text_path + " has no header line naming the fields"});
  } else {
    std::string line_text;
    long line = 0;
    while (text.read_line(line_text)) {
      ++line;
      // Blank lines are passed over but still counted, so that the line numbers in messages match
      // the file.
      if (line_text.find_first_not_of(" \t\r") == std::string::npos) continue;
      reader.json_record(line_text, line, display);
      put();
    }
    // The loop also ends on a read failure; without this test, a file read only in part would be
    // loaded as if it were whole.
    if (text.failed()) read_failed();
  }
  if (in_block > 0) {
    // The last block is filled out with records marked as none.
    const std::size_t each = static_cast<std::size_t>(fields.display_length) + 1;
    // Spaces are added in whole records, each one byte longer than its display form for the mark.
    // With blocks of 4 and 6 records read, the second block holds 2 and gets 2 blank ones.
    block.append(each * static_cast<std::size_t>(block_records - in_block), ' ');
    write_block();
  }
  // JSON input without a single record has made no file yet; it gets an empty one here, and the
  // count is 0.
  if (!out) out = create(platform, platform, display_path);
  const int error = out->close();
  if (error != 0) {
    report_stop(platform, "cannot write " + display_path + ": " + std::strerror(error),
                field_file_status);
  }
  return count;
}

}  // namespace kestril
