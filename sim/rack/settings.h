// The named settings of a rack and its emulators: one table shared by the chain
// description, rack.ini, Rack::set/get and the pinbus-sim tool.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/model/rack_state.h"

namespace sim {

// A number in decimal or with a 0x prefix in hexadecimal; nullopt for anything else.
std::optional<std::uint64_t> parse_number(std::string_view text);

// Who is setting: some keys only make sense when a rack is created (they size the
// memory files) or are only ever restored from rack.ini (counters, target progress).
enum class SetBy { kCreate, kLoad, kUser };

// Apply one key=value; throw SettingError (one line, naming key and value) and leave
// the target untouched when the key is unknown, not settable now, or out of range.
void set_emulator_key(Emulator& e, std::string_view key, std::string_view value, SetBy by);
void set_rack_key(RackState& s, std::string_view key, std::string_view value, SetBy by);

// The value in the form the setters take. Throw SettingError for an unknown key.
std::string get_emulator_key(const Emulator& e, std::string_view key);
std::string get_rack_key(const RackState& s, std::string_view key);

// Rules that tie several keys together; throw SettingError.
void check_emulator(const Emulator& e);

// Several settings at once, all or none: each key, then the rules that tie them.
void apply_emulator_settings(Emulator& e, std::span<const Setting> settings, SetBy by);
void apply_rack_settings(RackState& s, std::span<const Setting> settings, SetBy by);

// Keys in the order rack.ini keeps them.
std::vector<std::string_view> emulator_keys();
std::vector<std::string_view> rack_keys();
// Emulator keys that describe the board (identity and knobs), as the chain shows them.
std::vector<std::string_view> chain_keys();

// One line per key, for --help.
std::string settings_help();

}  // namespace sim
