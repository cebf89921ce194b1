#include "guard/file_mapping.hpp"

#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "run/stop.hpp"

namespace kestril {
namespace {

// Where the runtime was built to look for its configuration, and the copy
// directory it puts in place of ${COB_COPY_DIR}.
constexpr std::string_view runtime_config_directory = "/etc/gnucobol";
constexpr std::string_view runtime_copy_directory = "/usr/share/gnucobol/copy";
// The longest file name the runtime holds; a longer one it would cut.
constexpr std::size_t runtime_name_limit = 4095;

// The keywords of a runtime configuration file that change the name a file
// is opened under: the file path, the name mangling, and variables set or
// cleared for the program (a DD_ name among them), or another file read;
// and the Berkeley DB environment that relative indexed names are opened in.
constexpr std::array<std::string_view, 10> name_changing_keywords = {
    "file_path", "cob_file_path", "env_mangle", "cob_env_mangle", "setenv",
    "unsetenv",  "include",       "includeif",  "reset",          "db_home"};

bool is_separator(char c) { return c == '/' || c == '\\'; }
bool looks_absolute(std::string_view name) { return !name.empty() && is_separator(name[0]); }
bool has_directory_separator(std::string_view name) {
  return name.find_first_of("/\\") != std::string_view::npos;
}
bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// "-F name" or "-D name": a name taken as it stands after the blanks.
bool has_acu_hyphen(std::string_view name) {
  return name.size() > 2 && name[0] == '-' &&
         (name[1] == 'F' || name[1] == 'D' || name[1] == 'f' || name[1] == 'd') &&
         is_space(name[2]);
}
std::string acu_hyphen_translation(std::string_view name) {
  std::size_t start = 3;
  while (start < name.size() && is_space(name[start])) ++start;
  return std::string(name.substr(start));
}

// A value the runtime reads as true or false; empty for anything else.
std::optional<bool> runtime_boolean(std::string value) {
  for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (value == "1" || value == "true" || value == "t" || value == "on" || value == "yes" ||
      value == "y") {
    return true;
  }
  if (value == "0" || value == "false" || value == "f" || value == "off" || value == "no" ||
      value == "n") {
    return false;
  }
  return std::nullopt;
}

class Mapping {
 public:
  Mapping(Platform& platform, std::string_view original)
      : platform_(platform), original_(original) {
    const auto mangle = environment("COB_ENV_MANGLE");
    if (mangle) mangle_ = runtime_boolean(*mangle).value_or(false);
  }

  std::optional<std::string> environment(const std::string& name) {
    auto value = platform_.get_environment(name);
    if (value && value->empty()) return std::nullopt;
    return value;
  }

  // The value of DD_src, dd_src or src, the first that is set and not
  // empty; none for a name beginning with a period, or an original name
  // beginning with a hyphen or a digit.
  std::optional<std::string> file_environment(std::string_view src) {
    if (!src.empty() && src[0] == '.') return std::nullopt;
    if (!original_.empty() &&
        (original_[0] == '-' || std::isdigit(static_cast<unsigned char>(original_[0])))) {
      return std::nullopt;
    }
    std::string variable(src);
    for (char& c : variable) {
      if (mangle_ ? !std::isalnum(static_cast<unsigned char>(c)) : c == '.') c = '_';
    }
    for (const char* prefix : {"DD_", "dd_", ""}) {
      if (auto value = environment(prefix + variable)) return value;
    }
    return std::nullopt;
  }

  // COB_FILE_PATH as the runtime expands it (${NAME}, ${NAME:default},
  // ${NAME:-default}, blanks made spaces); empty when not set.
  std::optional<std::string> file_path(std::string& refusal) {
    const auto value = environment("COB_FILE_PATH");
    if (!value) return std::nullopt;
    const std::string& text = *value;
    std::string expanded;
    for (std::size_t k = 0; k < text.size(); ++k) {
      if (text[k] == '$' && k + 1 < text.size() && text[k + 1] == '{') {
        k += 2;
        std::string name;
        while (k < text.size() && text[k] != '}' && text[k] != ':') name += text[k++];
        std::optional<std::string> found = platform_.get_environment(name);
        if (!found) {
          if (k < text.size() && text[k] == ':') {
            ++k;
            if (k < text.size() && text[k] == '-') ++k;
            while (k < text.size() && text[k] != '}') expanded += text[k++];
          } else if (name == "COB_CONFIG_DIR") {
            found = std::string(runtime_config_directory);
          } else if (name == "COB_COPY_DIR") {
            found = std::string(runtime_copy_directory);
          }
        }
        if (found) expanded += *found;
        while (k < text.size() && text[k] != '}') ++k;
        if (k >= text.size()) break;
      } else if (text[k] == '$' && k + 1 < text.size() && text[k + 1] == '$') {
        refusal = "COB_FILE_PATH holds $$, the process id of a program not yet started";
        return std::nullopt;
      } else {
        expanded += is_space(text[k]) ? ' ' : text[k];
      }
    }
    return expanded;
  }

  std::string map(std::string& refusal) {
    if (has_acu_hyphen(original_)) return acu_hyphen_translation(original_);
    std::string name(original_);
    if (!looks_absolute(name) && !has_directory_separator(name)) {
      const std::size_t dollar = name[0] == '$' ? 1 : 0;
      if (const auto value = file_environment(std::string_view(name).substr(dollar))) {
        name = *value;
        // The runtime tests the mapped name from the place the dollar held.
        if (looks_absolute(std::string_view(name).substr(std::min(dollar, name.size())))) {
          return name;
        }
        if (has_acu_hyphen(name)) return acu_hyphen_translation(name);
      }
      return with_file_path(name, refusal);
    }

    // A path: its first element may be mapped; a later one only when it
    // begins with a dollar; an element beginning with a dollar that maps to
    // nothing is left out with the separator after it, unless it is last.
    bool dollar = name[0] == '$';
    const std::string_view src = std::string_view(name).substr(dollar ? 1 : 0);
    std::vector<std::string> elements;
    for (std::size_t start = 0; start <= src.size();) {
      std::size_t end = src.find_first_of("/\\", start);
      if (end == std::string_view::npos) end = src.size();
      if (end > start) elements.emplace_back(src.substr(start, end - start));
      start = end + 1;
    }
    std::string mapped;
    std::size_t next = 0;
    if (!src.empty() && is_separator(src[0])) {
      mapped = "/";
    } else if (!elements.empty()) {
      const std::string& first = elements[next++];
      if (const auto value = file_environment(first)) {
        mapped = *value;
        dollar = false;
      } else if (!dollar) {
        mapped = first;
      }
    }
    std::string unresolved;
    const std::size_t first_in_loop = next;
    for (; next < elements.size(); ++next) {
      std::string_view element = elements[next];
      if (next != first_in_loop || first_in_loop != 0) {
        if (!dollar) mapped += "/";
      }
      dollar = element[0] == '$';
      if (dollar) element.remove_prefix(1);
      unresolved.clear();
      if (dollar) {
        if (const auto value = file_environment(element)) {
          mapped += *value;
        } else {
          unresolved = "$" + std::string(element);
        }
      } else {
        mapped += element;
      }
    }
    mapped += unresolved;
    if (looks_absolute(mapped)) return mapped;
    return with_file_path(mapped, refusal);
  }

 private:
  std::string with_file_path(const std::string& name, std::string& refusal) {
    const auto path = file_path(refusal);
    return path ? *path + "/" + name : name;
  }

  Platform& platform_;
  std::string_view original_;
  bool mangle_ = false;
};

// The runtime configuration file the program will read: COB_RUNTIME_CONFIG,
// else runtime.cfg in COB_CONFIG_DIR or in the directory it was built with.
std::string runtime_config_file(Platform& platform) {
  if (auto file = platform.get_environment("COB_RUNTIME_CONFIG"); file && !file->empty()) {
    return *file;
  }
  auto directory = platform.get_environment("COB_CONFIG_DIR");
  if (!directory || directory->empty()) directory = std::string(runtime_config_directory);
  return *directory + "/runtime.cfg";
}

// The first keyword of the configuration file that changes file names, or
// empty; a file that cannot be read changes nothing (the runtime then runs
// without it or not at all).
std::string name_changing_setting(Platform& platform, const std::string& file) {
  int error = 0;
  const auto input = platform.open_input(file, error);
  if (!input) return "";
  std::string text;
  std::array<char, 4096> buffer{};
  for (long count; (count = input->read(buffer)) > 0;) text.append(buffer.data(), count);
  input->close();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(start, end - start);
    start = end + 1;
    while (!line.empty() && is_space(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    std::string keyword;
    for (char c : line) {
      if (is_space(c) || c == ':' || c == '=') break;
      keyword += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::string_view changing : name_changing_keywords) {
      if (keyword == changing) return keyword;
    }
  }
  return "";
}

}  // namespace

MappedName runtime_file_name(Platform& platform, std::string_view name) {
  MappedName result;
  const std::string config = runtime_config_file(platform);
  if (const std::string keyword = name_changing_setting(platform, config); !keyword.empty()) {
    result.refusal = "the runtime configuration " + config + " sets " + keyword +
                     ", which changes the names files are opened under";
    return result;
  }
  Mapping mapping(platform, name);
  std::string mapped = mapping.map(result.refusal);
  if (!result.refusal.empty()) return result;
  if (mapped.empty() || mapped.size() > runtime_name_limit) {
    result.refusal = "the runtime maps it to a name " +
                     std::string(mapped.empty() ? "that is empty" : "too long to open");
    return result;
  }
  result.path = std::move(mapped);
  return result;
}

bool names_one_file(Files& files, const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return false;
  if (files.is_same_file(first, second)) return true;
  std::error_code error;
  const auto normal = [&error](const std::string& path) {
    return std::filesystem::absolute(path, error).lexically_normal();
  };
  return normal(first) == normal(second);
}

std::string absolute_runtime_name(Platform& platform, const std::string& path,
                                  std::string_view what) {
  const std::string named(what);
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  if (error) {
    error_stop(platform,
               {"Error: " + named + " " + path + " has no absolute name: " + error.message()});
  }
  const MappedName mapped = runtime_file_name(platform, absolute);
  if (!mapped.refusal.empty()) {
    error_stop(platform, {"Error: " + named + " " + absolute +
                          " cannot be told where the runtime opens it: " + mapped.refusal});
  }
  if (mapped.path != absolute) {
    error_stop(platform, {"Error: the runtime would open " + named + " " + absolute + " as " +
                          mapped.path + " (an element of its name that begins with $ is mapped): " +
                          "run kestril where the file's directory has no such element"});
  }
  return absolute;
}

}  // namespace kestril
