/*
 * Checks that the copylib the search opened is the one the compiler's COPY would take. Both entry
 * points start from the last trial, work out the paths cobc would try earlier, and stop at the
 * first that exists. That file is then compared byte for byte with the one found: equal contents
 * let the run go on, anything else ends it.
 */
#include "copylib/extension_order.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "run/stop.hpp"

namespace kestril {
namespace {

// The order in which cobc 3.1.2 tries the extensions of a COPY name.
constexpr std::array<std::string_view, 6> compiler_order = {".CPY", ".CBL", ".COB",
                                                            ".cpy", ".cbl", ".cob"};

// The bytes of the file `path`, or nothing when it cannot be read whole.
std::optional<std::string> file_bytes(Files& files, const std::string& path) {
  int error = 0;
  std::unique_ptr<InputFile> file = files.open_input(path, error);
  if (!file) return std::nullopt;
  std::string bytes;
  std::vector<char> block(64 * 1024);
  for (;;) {
    const long count = file->read(block);
    // A negative count is a read error and zero is the end of the file. Bytes gathered before an
    // error are dropped, so a partial file is never compared.
    if (count < 0) {
      file->close();
      return std::nullopt;
    }
    if (count == 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(count));
  }
  // A failed close also counts as a failed read.
  if (file->close() != 0) return std::nullopt;
  return bytes;
}

// What to do where COB_COPY_DIR holds another copylib of the name.
constexpr std::string_view place_remedy =
    "The compiler looks in COB_COPY_DIR before the COBCPY directories: give the copylib's path,"
    " or remove the copylib that is not used";

// The refusal of `found` for `other`, which the compiler's COPY of `name`
// takes, unless both hold the same bytes.
void refuse_unless_same(Files& files, Console& console, const std::string& found,
                        const std::string& name, const std::string& other,
                        std::string_view remedy) {
  const auto found_bytes = file_bytes(files, found);
  const auto other_bytes = file_bytes(files, other);
  // A file that could not be read compares as different, so the run is refused rather than
  // continued on a guess.
  if (found_bytes && other_bytes && *found_bytes == *other_bytes) return;
  error_stop(console,
             {"Error: copylib " + found + " was found for the name " + name + ", but " + other +
              " is there too, with other text, and the compiler's COPY of that name takes " +
              other + ": the generated program would not describe the file as your programs " +
              "do. " + std::string(remedy)});
}

}  // namespace

void refuse_other_compiler_place(const RunArguments& args, const CopylibReading& copylib,
                                 Files& files, Console& console) {
  const std::vector<CopylibTrial>& trials = copylib.copylib_trials;
  // Only a copylib found in place 1, the COBCPY directories, can be preceded by COB_COPY_DIR.
  if (trials.empty() || trials.back().place != 1) return;
  const std::string_view directory = args.cob_copy_dir_value.view();
  const std::string_view name = copylib.copylib_name.view();
  // The fields are padded with spaces, so the value ends at the first space and a blank field
  // means no directory is set.
  if (directory.substr(0, directory.find(space)).empty()) return;
  const std::string given(name.substr(0, name.find(space)));
  const std::string base =
      std::string(directory.substr(0, directory.find(space))) + (is_linux(args) ? "/" : "\\") + given;
  // The name as given comes before any extension, so when it exists the extensions are not tried.
  if (files.is_regular_file(base)) {
    refuse_unless_same(files, console, trials.back().path, given, base, place_remedy);
    return;
  }
  for (std::string_view extension : compiler_order) {
    const std::string other = base + std::string(extension);
    if (!files.is_regular_file(other)) continue;
    refuse_unless_same(files, console, trials.back().path, given, other, place_remedy);
    return;
  }
}

void refuse_other_compiler_choice(const CopylibReading& copylib, Files& files, Console& console) {
  const std::vector<CopylibTrial>& trials = copylib.copylib_trials;
  if (trials.empty()) return;
  const CopylibTrial& found = trials.back();
  // The name as given in the place it was found: its first trial there.
  const auto first = std::find_if(trials.begin(), trials.end(), [&found](const CopylibTrial& t) {
    return t.place == found.place;
  });
  // The first trial in a place is the bare name, so what the found path has beyond it is the added
  // extension.
  const std::string& base = first->path;
  // Equal lengths mean the copylib was found under the name as given, which cobc also tries first,
  // so nothing can come before it.
  if (found.path.size() <= base.size() || !found.path.starts_with(base)) return;
  const std::string_view extension = std::string_view(found.path).substr(base.size());
  const auto position = std::find(compiler_order.begin(), compiler_order.end(), extension);
  if (position == compiler_order.end()) return;
  // Only extensions ahead of the found one matter. For CUST found as CUST.COB, position 2,
  // CUST.CPY and then CUST.CBL are looked for; a CUST.cpy beside it is ignored.
  for (auto before = compiler_order.begin(); before != position; ++before) {
    const std::string other = base + std::string(*before);
    if (!files.is_regular_file(other)) continue;
    // The compiler's COPY takes this one.
    refuse_unless_same(files, console, found.path, base, other,
                       "Give the copylib's name with its extension, or remove the copylib that"
                       " is not used");
    return;
  }
}

}  // namespace kestril
