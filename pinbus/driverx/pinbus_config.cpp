/*
 * Finds the pinbus configuration file and reads one INI section of it into a PinbusConfig.
 * config_search builds the candidate paths from the environment; load_pinbus_config checks them in
 * order and reads only the first that exists, through read_whole_file and parse_section, so a
 * later candidate is never consulted even when that first file lacks the section. Every failure
 * returns nullopt with a readable reason in the caller's string, which success leaves untouched.
 */
#include "pinbus/driverx/pinbus_config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "pinbus/driverx/message_text.h"
#include "portable/system_utf8.h"

namespace pinbus::driverx {

namespace {

// An unset variable and an empty one both come back as "", and callers treat both as absent.
std::string env_value(const char* name) {
  return vantix::portable::env(name).value_or("");
}

struct ConfigSearch {
  std::vector<std::string> paths;
  bool named_by_env = false;  // $PINBUS_CONFIG names the one file to use
};

ConfigSearch config_search() {
  // A non-empty $PINBUS_CONFIG replaces the whole search with that single path.
  if (std::string named = env_value("PINBUS_CONFIG"); !named.empty()) return {{named}, true};

  ConfigSearch search;
#ifdef _WIN32
  // The user's roaming application data, then the program's own folder.
  if (const std::string appdata = env_value("APPDATA"); !appdata.empty())
    search.paths.push_back(appdata + "\\pinbus\\pinbus.conf");
  const std::filesystem::path program = vantix::portable::program_path();
  if (!program.empty())
    search.paths.push_back(vantix::portable::path_utf8(program.parent_path() / "pinbus.conf"));
#else
  // A relative $XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
  std::string config_home = env_value("XDG_CONFIG_HOME");
  // A relative or empty $XDG_CONFIG_HOME falls back to $HOME/.config; without $HOME as well, only
  // /etc/pinbus.conf remains.
  if (config_home.empty() || config_home.front() != '/') {
    const std::string home = env_value("HOME");
    config_home = home.empty() ? "" : home + "/.config";
  }
  if (!config_home.empty()) search.paths.push_back(config_home + "/pinbus/pinbus.conf");
  search.paths.push_back("/etc/pinbus.conf");
#endif
  return search;
}

std::string_view trim(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  // Length runs from the first to the last non-blank inclusive: for "  ab " first is 2 and last is
  // 3, giving "ab".
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : ", ") + item;
  return out;
}

std::optional<std::string> read_whole_file(const std::string& path, std::string& why) {
  struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  // The deleter runs on every return path; a null handle from a failed open is never passed to
  // fclose.
  std::unique_ptr<std::FILE, Closer> file(vantix::portable::open_file(path, "rb"));
  const auto failed = [&](int err) {
    why = "cannot read configuration file " + path + ": " + errno_text(err);
    return std::nullopt;
  };
  if (!file) return failed(errno);
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) text.append(chunk, got);
  // fread returns 0 both at end of file and on error; ferror tells them apart, so a failed read is
  // not taken as the whole file.
  if (std::ferror(file.get())) return failed(errno);
  return text;
}

// A value ends where a blank is followed by ';' or '#': the rest of the line is a comment,
// as the documents write "backend = inpout   ; the real port". A ';' or '#' straight after
// another character belongs to the value (a path such as /racks/a;b).
std::string_view without_comment(std::string_view value) {
  // Starting at 1 keeps a marker in the first position: "x=;a" keeps ";a", while "x = ;a" gives "
  // ;a", cut to " ".
  for (std::size_t i = 1; i < value.size(); ++i)
    if ((value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t'))
      return value.substr(0, i);
  return value;
}

// Private-profile rules: names match without regard to case, the first occurrence of a key
// wins, lines starting with ';' or '#' are comments, so is the end of a value after a
// blank and ';' or '#', and values are trimmed.
std::optional<PinbusConfig> parse_section(const std::string& path, std::string_view text,
                                          std::string_view section, std::string& why) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());

  const std::string wanted = lower_ascii(section);
  PinbusConfig config{path, {}};
  bool inside = false;
  bool found = false;
  // Counts every physical line, blank and comment lines too, so messages name the line an editor
  // shows.
  int line_number = 0;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    // A last line without '\n' consumes the rest and ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    const auto at_line = [&] { return path + " line " + std::to_string(line_number) + ": "; };

    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') {
        why = at_line() + "section header without a closing ']'";
        return std::nullopt;
      }
      // Every header decides anew, so a second [PINBUS] block later in the file is read too, its
      // keys merged with the first.
      inside = lower_ascii(trim(line.substr(1, line.size() - 2))) == wanted;
      found = found || inside;
      continue;
    }
    // Lines of other sections are never checked, so a malformed line there is no error.
    if (!inside) continue;
    const auto equals = line.find('=');
    const std::string key = lower_ascii(trim(line.substr(0, equals)));
    if (equals == std::string_view::npos || key.empty()) {
      why = at_line() + "expected 'key = value' in section [" + std::string(section) + "]";
      return std::nullopt;
    }
    // emplace leaves an existing key alone, which makes the first occurrence win.
    config.keys.emplace(key, trim(without_comment(line.substr(equals + 1))));
  }

  if (!found) {
    why = "configuration file " + path + " has no [" + std::string(section) + "] section";
    return std::nullopt;
  }
  // A missing backend key and an empty value both fail, so a returned config always has a
  // non-empty get("backend").
  if (config.get("backend").empty()) {
    why = "configuration file " + path + ": section [" + std::string(section) +
          "] names no backend (add a line 'backend = <name>')";
    return std::nullopt;
  }
  return config;
}

}  // namespace

std::string PinbusConfig::get(std::string_view key, std::string_view fallback) const {
  const auto found = keys.find(lower_ascii(key));
  return found == keys.end() ? std::string(fallback) : found->second;
}

std::vector<std::string> pinbus_config_candidates() {
  return config_search().paths;
}

std::optional<PinbusConfig> load_pinbus_config(std::string_view section, std::string& why) {
  const ConfigSearch search = config_search();
  for (const std::string& path : search.paths) {
#ifdef _WIN32
    std::error_code ec;
    const auto status = std::filesystem::status(vantix::portable::utf8_path(path), ec);
    if (!std::filesystem::exists(status)) {
      // The PINBUS_CONFIG path is then the only candidate; its absence is reported as such.
      if (search.named_by_env) {
        why = "configuration file " + path + " named by PINBUS_CONFIG does not exist";
        return std::nullopt;
      }
      continue;
    }
    if (!std::filesystem::is_regular_file(status)) {
      why = "configuration file " + path + " is not a regular file";
      return std::nullopt;
    }
#else
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
      const int err = errno;
      // Only ENOENT and ENOTDIR count as absent; any other stat error, such as a permission
      // problem, ends the search.
      if (err != ENOENT && err != ENOTDIR) {
        why = "cannot read configuration file " + path + ": " + errno_text(err);
        return std::nullopt;
      }
      if (search.named_by_env) {
        why = "configuration file " + path + " named by PINBUS_CONFIG does not exist";
        return std::nullopt;
      }
      continue;
    }
    // An existing path that is not a regular file, such as a directory, ends the search instead of
    // being skipped.
    if (!S_ISREG(info.st_mode)) {
      why = "configuration file " + path + " is not a regular file";
      return std::nullopt;
    }
#endif
    const auto text = read_whole_file(path, why);
    if (!text) return std::nullopt;
    // The first existing file decides: a parse failure is returned, not answered by trying the
    // next candidate.
    return parse_section(path, *text, section, why);
  }
  why = "no " + std::string(section) + " configuration found; looked for " + joined(search.paths) +
        " (PINBUS_CONFIG can name a file)";
  return std::nullopt;
}

}  // namespace pinbus::driverx
