#include "guard/indexed_file_checks.hpp"

#include <algorithm>
#include <future>

#include "guard/data_paths.hpp"
#include "guard/text_records.hpp"
#include "run/format.hpp"
#include "run/stop.hpp"

namespace kestril {
namespace {

std::string count_of(std::int64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string bytes(std::size_t shortest, std::size_t longest) {
  if (shortest == longest) return count_of(static_cast<std::int64_t>(longest), "byte", "bytes");
  return std::to_string(shortest) + " to " + std::to_string(longest) + " bytes";
}

// The entries of an alternate index whose records an APPEND looks up, at
// most, to hold them against the layout's place of the key.
constexpr std::int64_t alternate_entries_looked_at = 10000;

// How to make an alternate index anew: the primary still holds every record.
constexpr std::string_view rebuild =
    "rebuild it: DUMP the file with a SELECT copylib that leaves out its alternate keys, "
    "then LOAD that dump with the full one";

}  // namespace

std::vector<std::optional<IndexedFileSurvey>> survey_files(Files& files, IndexedFiles& indexed,
                                                           const std::vector<std::string>& paths) {
  std::vector<std::future<std::optional<IndexedFileSurvey>>> pending;
  for (const std::string& path : paths) {
    if (!files.file_exists(path)) {
      pending.push_back(
          std::async(std::launch::deferred, [] { return std::optional<IndexedFileSurvey>{}; }));
      continue;
    }
    pending.push_back(std::async(std::launch::async,
                                 [&indexed, &path] { return indexed.survey_indexed_file(path); }));
  }
  std::vector<std::optional<IndexedFileSurvey>> surveys;
  for (auto& survey : pending) surveys.push_back(survey.get());
  return surveys;
}

std::vector<FileFinding> check_indexed_file(Platform& platform, const std::string& path,
                                            const CompiledLayout& layout, bool verify, bool all,
                                            IndexedFileFacts& facts) {
  std::vector<FileFinding> findings;
  auto found = [&](bool holds, std::string line) {
    findings.push_back({holds, std::move(line)});
    return holds || all;
  };
  facts.paths = {path};
  for (std::size_t key = 1; key < layout.keys.size(); ++key) {
    facts.paths.push_back(path + "." + std::to_string(key));
  }

  // Every file is there.
  for (std::size_t key = 0; key < facts.paths.size(); ++key) {
    const std::string& file = facts.paths[key];
    if (platform.file_exists(file)) continue;
    const std::string line = key == 0 ? file + " does not exist"
                                      : file + ", the alternate index of the key " +
                                            layout.keys[key].name +
                                            ", is missing: put back the copy that belongs with " +
                                            path + ", or " + std::string(rebuild);
    if (!found(false, line)) return findings;
  }

  // Each file is read through once, all at the same time.
  const std::vector<std::optional<IndexedFileSurvey>> surveys =
      survey_files(platform, platform, facts.paths);

  // The primary holds the records; each alternate index an entry for each.
  std::optional<IndexedFileSurvey> primary;
  if (platform.file_exists(path)) {
    primary = surveys.front();
    if (!primary) {
      if (!found(false, path + " cannot be read as an indexed file: it is damaged, or is "
                               "no indexed file")) {
        return findings;
      }
    } else {
      facts.records = primary->entries;
      facts.longest_record = primary->longest_data;
      found(true, path + " is there: " + count_of(primary->entries, "record", "records"));
    }
  }
  for (std::size_t key = 1; key < facts.paths.size(); ++key) {
    const std::string& file = facts.paths[key];
    if (!platform.file_exists(file)) continue;
    const auto& index = surveys[key];
    if (!index) {
      if (!found(false, file + ", the alternate index of the key " + layout.keys[key].name +
                            ", cannot be read as an indexed file: " + std::string(rebuild))) {
        return findings;
      }
      continue;
    }
    if (!primary) {
      found(true, file + " is there: " + count_of(index->entries, "entry", "entries"));
      continue;
    }
    const bool suppressed = layout.keys[key].suppressed;
    const bool holds =
        suppressed ? index->entries <= primary->entries : index->entries == primary->entries;
    const std::string counts = count_of(index->entries, "entry", "entries") + " for " +
                               count_of(primary->entries, "record", "records");
    const std::string line = holds ? file + " is there: " + counts + " (the alternate key " +
                                         layout.keys[key].name +
                                         (suppressed ? ", with SUPPRESS WHEN)" : ")")
                                   : "the file's alternate index " + file + " holds " + counts +
                                         ": " + std::string(rebuild);
    if (!found(holds, line)) return findings;
  }

  // The records and the primary keys are as long as the layout makes them.
  if (primary && primary->entries == 0) {
    found(true, path + " holds no records whose lengths could differ from the layout's");
  }
  if (primary && primary->entries > 0) {
    const bool fixed = layout.record_min == layout.record_max;
    const bool records_hold = fixed ? primary->shortest_data == layout.record_max &&
                                          primary->longest_data == layout.record_max
                                    : primary->shortest_data >= layout.record_min &&
                                          primary->longest_data <= layout.record_max;
    const std::string layout_records =
        "the record layout makes records of " + bytes(layout.record_min, layout.record_max);
    const std::string file_records = "the records of " + path + " are " +
                                     bytes(primary->shortest_data, primary->longest_data) + " long";
    if (!found(records_hold, records_hold ? layout_records + ", and " + file_records
                                          : layout_records + ", but " + file_records +
                                                ": the record layout does not match the "
                                                "indexed file")) {
      return findings;
    }
    const CompiledKey& key = layout.keys.front();
    const bool key_holds =
        primary->shortest_key == key.length && primary->longest_key == key.length;
    const std::string layout_key = "the record layout's primary key " + key.name + " is " +
                                   bytes(key.length, key.length) + " long";
    const std::string file_keys = "the keys of " + path + " are " +
                                  bytes(primary->shortest_key, primary->longest_key) + " long";
    if (!found(key_holds, key_holds ? layout_key + ", and " + file_keys
                                    : layout_key + ", but " + file_keys +
                                          ": the record layout does not match the indexed "
                                          "file")) {
      return findings;
    }
  }

  if (!verify) return findings;
  // The keys' places are held in a file that is otherwise sound: an index
  // of another load, say, names records that are not there, which says
  // nothing of the layout.
  bool sound = true;
  for (const FileFinding& finding : findings) sound = sound && finding.holds;
  if (sound) {
    for (FileFinding& finding : check_key_places(platform, path, layout, facts, all)) {
      if (!found(finding.holds, std::move(finding.line))) return findings;
    }
  }
  for (const std::string& file : facts.paths) {
    if (!platform.file_exists(file)) continue;
    const auto fault = platform.verify_indexed_file(file);
    found(!fault, fault ? file + " fails the database library's verification: " + *fault
                        : file + " passes the database library's verification");
  }
  return findings;
}

namespace {

// "byte 7" for a key of one item; "bytes 49 to 52 and 0 to 5" for a split
// key, its parts in the key's order.
std::string place_words(const KeyPlace& place) {
  if (place.size() == 1) return "byte " + std::to_string(place.front().offset);
  std::string words = "bytes ";
  for (std::size_t part = 0; part < place.size(); ++part) {
    if (part > 0) words += part + 1 == place.size() ? " and " : ", ";
    words += std::to_string(place[part].offset) + " to " +
             std::to_string(place[part].offset + place[part].length - 1);
  }
  return words;
}

}  // namespace

std::vector<FileFinding> check_key_places(Platform& platform, const std::string& path,
                                          const CompiledLayout& layout,
                                          const IndexedFileFacts& facts, bool all) {
  std::vector<FileFinding> findings;
  const CompiledKey& primary_key = layout.keys.front();
  if (primary_key.place.empty() || facts.records.value_or(0) == 0) return findings;
  const std::string advice =
      ": the record layout does not match the indexed file, and the records added would be "
      "filed under the wrong key. Check the record layout copylib against the program that "
      "writes the file";
  // The primary: each record filed under its bytes at the key's place (a
  // layout with the key somewhere else, of the same length, files new
  // records beside records with the same key at its true place).
  const auto elsewhere =
      platform.find_indexed_keys_elsewhere(path, primary_key.place);
  if (elsewhere && elsewhere->records > 0) {
    std::string line =
        "the record layout puts the primary key " + primary_key.name + " at " +
        place_words(primary_key.place) + " of the record (from 0), but record " +
        std::to_string(elsewhere->first_number) + " of " + path +
        " (in key order) is filed under the key " + hex_literal(elsewhere->first_key) +
        " and holds " + hex_literal(elsewhere->first_bytes) + " there";
    if (elsewhere->records > 1) {
      const std::int64_t more = elsewhere->records - 1;
      line += ", and " + std::to_string(more) +
              (more == 1 ? " more record is" : " more records are") + " filed so";
    }
    findings.push_back({false, line + advice});
    if (!all) return findings;
  } else if (elsewhere) {
    findings.push_back({true, "the records of " + path + " are filed under their bytes at " +
                                  place_words(primary_key.place) +
                                  ", where the record layout puts the primary key " +
                                  primary_key.name});
  }
  // Each alternate index: its entries made of their records' bytes at the
  // key's place. Each entry costs a look-up of its record, so a large index
  // is looked at one entry in `every`, spread over all of it: a layout with
  // the key elsewhere shows on nearly every entry.
  const std::int64_t every = std::max<std::int64_t>(
      1, (*facts.records + alternate_entries_looked_at - 1) / alternate_entries_looked_at);
  const std::string looked_at =
      every > 1 ? " (of one entry in " + std::to_string(every) + " looked at)" : "";
  for (std::size_t index = 1; index < layout.keys.size() && index < facts.paths.size(); ++index) {
    const CompiledKey& key = layout.keys[index];
    if (key.place.empty()) continue;
    const auto entries = platform.find_index_entries_elsewhere(
        path, facts.paths[index], primary_key.length, key.place, every);
    if (!entries) continue;
    if (entries->records == 0) {
      findings.push_back(
          {true, "the entries of " + facts.paths[index] + " hold their records' bytes at " +
                     place_words(key.place) +
                     ", where the record layout puts the alternate key " + key.name + looked_at});
      continue;
    }
    std::string line = "the record layout puts the alternate key " + key.name + " at " +
                       place_words(key.place) + " of the record (from 0), but entry " +
                       std::to_string(entries->first_number) + " of " + facts.paths[index] +
                       " (in key order) is " + hex_literal(entries->first_key) +
                       ", and its record holds " + hex_literal(entries->first_bytes) + " there";
    if (entries->records > 1) {
      const std::int64_t more = entries->records - 1;
      line += ", and " + std::to_string(more) +
              (more == 1 ? " more entry is" : " more entries are") + " so" + looked_at;
    }
    line += advice;
    line.replace(line.find("the records added"), std::string_view("the records added").size(),
                 "the entries added");
    findings.push_back({false, line});
    if (!all) return findings;
  }
  return findings;
}

std::optional<std::int64_t> refuse_damaged_indexed_file(const RunArguments& args,
                                                        const DataFiles& data, Platform& platform,
                                                        const CompiledLayout& layout) {
  const std::string path = indexed_file_name(args, data);
  if (path.empty()) return std::nullopt;
  // A file the engine does not take is for the runtime to refuse, in its
  // own words: it is not one of its indexed files.
  // So is a missing file: its refusal (status 35) names it and creates
  // nothing.
  if (!platform.file_exists(path) || !platform.is_indexed_file(path)) return std::nullopt;
  IndexedFileFacts facts;
  const std::vector<FileFinding> findings =
      check_indexed_file(platform, path, layout, false, false, facts);
  const std::string mode(run_mode_word(args.mode));
  for (const FileFinding& finding : findings) {
    if (finding.holds) continue;
    report_stop(platform, mode + " refused: " + finding.line + "; nothing was run",
                file_check_refusal_status);
  }
  // An APPEND files the records it adds under the bytes where the layout
  // puts each key: where the file's records are filed under other bytes,
  // they would be filed under the wrong key.
  if (args.mode == RunMode::append) {
    for (const FileFinding& finding : check_key_places(platform, path, layout, facts, false)) {
      if (finding.holds) continue;
      report_stop(platform, "APPEND refused: " + finding.line + "; nothing was run",
                  file_check_refusal_status);
    }
  }
  // A DUMP moves each record into the layout's first record before it
  // writes it: a record longer than that, which a later record
  // description lets the file hold, would be written cut. (The field
  // formats refuse such a layout whatever the file holds.)
  if (args.mode == RunMode::dump && !uses_fields(args) && layout.first_record > 0 &&
      facts.longest_record > layout.first_record) {
    report_stop(platform,
                "DUMP refused: " + path + " holds records of up to " +
                    count_of(static_cast<std::int64_t>(facts.longest_record), "byte", "bytes") +
                    ", but the record layout's first record is " +
                    count_of(static_cast<std::int64_t>(layout.first_record), "byte", "bytes") +
                    ": the DUMP writes each record from the first and would cut the longer ones. "
                    "Put the longest record description first in the record layout copylib; "
                    "nothing was run",
                file_check_refusal_status);
  }
  return facts.records;
}

void note_key_byte_order(Console& console, const CompiledLayout& layout) {
  const CompiledKey& key = layout.keys.front();
  if (!key.bytes_not_in_numeric_order) return;
  report(console, "note: the primary key " + key.name +
                      " holds a signed binary or packed number: the DUMP writes the records in "
                      "the order of the key's bytes, which is not the order of the numbers");
}

}  // namespace kestril
