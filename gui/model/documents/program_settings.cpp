/*
 * Moves the environment and hardware options between the settings file and the session record, and
 * picks the project to open at start-up. Booleans are held in the session as bytes of 0 or 1 and
 * stored as boolean keys, while the two verify options are stored as numbers. Reading gives a
 * default for every key, so a missing file or key yields those defaults.
 */
#include "gui/model/documents/program_settings.h"

#include "gui/model/records/storage_keys.h"

namespace vantix::model {

namespace keys = records::keys;

namespace {

using records::keys::key;

// Turns a boolean read into the 0 or 1 byte that the session fields hold.
std::uint8_t flag(bool value) {
  return value ? 1 : 0;
}

}  // namespace

void read_program_settings(const platform::IniFile& ini, records::TVXPdata& s) {
  const QString environment = key(keys::kEnvironmentSection);
  s.verify_after_download = ini.read_int(environment, key(keys::kVerify), 0);
  // A byte in memory: what does not fit is no option the program wrote.
  const std::int32_t verify_only = ini.read_int(environment, key(keys::kVerifyOnly), 0);
  // For example, 256 or -1 reads as 0 instead of wrapping into a byte value.
  s.verify_only = verify_only >= 0 && verify_only <= 255 ? std::uint8_t(verify_only) : 0;
  s.auto_load_last = flag(ini.read_bool(environment, key(keys::kAutoLast), true));
  s.auto_save = flag(ini.read_bool(environment, key(keys::kAutoSave), true));
  s.auto_update = flag(ini.read_bool(environment, key(keys::kAutoUpdate), false));
  s.auto_release_reset = flag(ini.read_bool(environment, key(keys::kAutoReset), true));

  const QString hardware = key(keys::kHardwareSection);
  s.port_address = ini.read_int(hardware, key(keys::kPort), keys::kDefaultPort);
  s.custom_port_text =
      ini.read_string(hardware, key(keys::kCustomPort), key(keys::kDefaultCustomPort));
  s.port_index = ini.read_int(hardware, key(keys::kPortIndex), 0);

  s.remember_window_positions = flag(ini.read_bool(environment, key(keys::kWindowPositions), true));
  s.load_damaged_hex = flag(ini.read_bool(environment, key(keys::kLoadDamagedHex), false));
}

QString startup_project(const platform::IniFile& ini, const records::TVXPdata& session,
                        const QString& project_path) {
  // With auto-load off, the settings file is not consulted; with it on, a missing LASTPROJECT key
  // keeps `project_path`.
  if (!session.auto_load_last) return project_path;
  return ini.read_string(key(keys::kProjectSection), key(keys::kLastProject), project_path);
}

void write_program_settings(platform::IniFile& ini, const records::TVXPdata& s,
                            const QString& project_path) {
  const QString environment = key(keys::kEnvironmentSection);
  ini.write_int(environment, key(keys::kVerify), s.verify_after_download);
  // Written as its byte value, which always passes the reader's 0..255 check.
  ini.write_int(environment, key(keys::kVerifyOnly), s.verify_only);
  // Any nonzero byte writes true, and reading it back yields 1.
  ini.write_bool(environment, key(keys::kAutoLast), s.auto_load_last != 0);
  ini.write_bool(environment, key(keys::kAutoSave), s.auto_save != 0);
  ini.write_bool(environment, key(keys::kAutoUpdate), s.auto_update != 0);
  ini.write_bool(environment, key(keys::kAutoReset), s.auto_release_reset != 0);

  const QString hardware = key(keys::kHardwareSection);
  ini.write_int(hardware, key(keys::kPort), s.port_address);
  ini.write_string(hardware, key(keys::kCustomPort), s.custom_port_text);
  ini.write_int(hardware, key(keys::kPortIndex), s.port_index);

  ini.write_string(key(keys::kProjectSection), key(keys::kLastProject), project_path);
  ini.write_bool(environment, key(keys::kWindowPositions), s.remember_window_positions != 0);
  ini.write_bool(environment, key(keys::kLoadDamagedHex), s.load_damaged_hex != 0);
}

}  // namespace vantix::model
