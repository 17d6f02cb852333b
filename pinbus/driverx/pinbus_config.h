// The "PINBUS" configuration: which backend serves the port, and its settings.
// Looked for in $PINBUS_CONFIG, else $XDG_CONFIG_HOME/pinbus/pinbus.conf
// (~/.config/pinbus/pinbus.conf), else /etc/pinbus.conf; on Windows in %PINBUS_CONFIG%,
// else %APPDATA%\pinbus\pinbus.conf, else pinbus.conf beside the program. INI section
// [PINBUS]; file names in UTF-8.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinbus::driverx {

struct PinbusConfig {
  std::string path;                         // the file it was read from
  std::map<std::string, std::string> keys;  // key names lower-cased, values trimmed

  // Value of `key` (any case), or `fallback` when absent.
  std::string get(std::string_view key, std::string_view fallback = {}) const;
};

// The files looked at, in order, for the current environment.
std::vector<std::string> pinbus_config_candidates();

// Reads section `section` from the first candidate file that exists. On failure returns
// nullopt and puts the reason in `why` (no file, and where it looked; unreadable file;
// no such section).
std::optional<PinbusConfig> load_pinbus_config(std::string_view section, std::string& why);

}  // namespace pinbus::driverx
