/*
 * Parses a chain description into emulators and writes one back. Each comma-separated item is
 * split on '/'. Its first field sets the type through the same key setter as the other settings,
 * and the board starts from the make defaults for its position. The remaining key=value fields are
 * applied on top of those defaults. describe_chain emits only the keys whose value differs from a
 * fresh board of the same type and position, which keeps the text short.
 */
#include "sim/rack/chain.h"

#include "sim/rack/rack_error.h"
#include "sim/rack/settings.h"

namespace sim {

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  // Empty fields are kept: "0,,1" gives three parts with the middle one empty, and text without a
  // separator gives one part.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

Emulator parse_item(std::string_view item, int position) {
  const std::vector<std::string_view> fields = split(item, '/');
  Setting type{"type", std::string(trim(fields[0]))};
  // The type is parsed into a throwaway emulator first, because make needs the type code before
  // the other settings can land on that type's defaults.
  Emulator probe;
  set_emulator_key(probe, type.first, type.second, SetBy::kCreate);
  Emulator e = Emulator::make(probe.type, position);
  std::vector<Setting> settings;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    const std::string_view field = trim(fields[i]);
    const std::size_t eq = field.find('=');
    if (eq == std::string_view::npos)
      throw SettingError("expected key=value, found '" + std::string(field) + "'");
    std::string key(trim(field.substr(0, eq)));
    if (key == "type") throw SettingError("the type is the item's first field");
    settings.emplace_back(std::move(key), std::string(trim(field.substr(eq + 1))));
  }
  apply_emulator_settings(e, settings, SetBy::kCreate);
  return e;
}

}  // namespace

std::vector<Emulator> parse_chain(std::string_view chain) {
  std::vector<Emulator> emus;
  // An all-blank description yields no emulators rather than one item with an empty type field.
  if (trim(chain).empty()) return emus;
  const std::vector<std::string_view> items = split(chain, ',');
  if (items.size() > static_cast<std::size_t>(kMaxEmulators))
    throw SettingError("a chain holds at most " + std::to_string(kMaxEmulators) +
                       " emulators, this one " + std::to_string(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    try {
      emus.push_back(parse_item(items[i], position));
    } catch (const SettingError& e) {
      // Rewraps the error with the 1-based position and the item's text, so the message names the
      // item at fault.
      throw SettingError("chain item " + std::to_string(position) + " '" +
                         std::string(trim(items[i])) + "': " + e.what());
    }
  }
  return emus;
}

std::string describe_chain(std::span<const Emulator> emus) {
  std::string text;
  for (std::size_t i = 0; i < emus.size(); ++i) {
    const Emulator& e = emus[i];
    const Emulator fresh = Emulator::make(e.type, static_cast<int>(i) + 1);
    if (i) text += ',';
    text += std::to_string(e.type);
    for (std::string_view key : chain_keys()) {
      const std::string value = get_emulator_key(e, key);
      if (value != get_emulator_key(fresh, key)) text += "/" + std::string(key) + "=" + value;
    }
  }
  return text;
}

}  // namespace sim
