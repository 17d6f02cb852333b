/*
 * Maps one file's option record to and from the keys of a project file section. Reading falls back
 * to the stored defaults, so any key the section lacks takes its default, and the slot field comes
 * from the caller rather than from the file. Writing emits the same keys in a fixed order, and
 * writes the ACTIVE key only when a check mark is given.
 */
#include "gui/model/documents/file_section.h"

#include "gui/model/records/storage_keys.h"

namespace vantix::model {

namespace keys = records::keys;

namespace {

using records::keys::key;

}  // namespace

void ReadFileSection(const platform::IniFile& ini, QStringView section, int slot,
                     records::TVXfileopt& r) {
  // Used only as fallbacks; every field read below is overwritten, so the record's earlier values
  // never survive for these keys.
  const records::TVXfileopt d = records::stored_defaults();
  const auto number = [&](const char* name, std::int32_t fallback) {
    return ini.read_int(section, key(name), fallback);
  };
  const auto flag = [&](const char* name, bool fallback) {
    return ini.read_bool(section, key(name), fallback);
  };
  r.first_emulator = number(keys::kFirstUnit, d.first_emulator);
  r.emulator_count = number(keys::kEmulators, d.emulator_count);
  r.destination_offset = number(keys::kLoadOffset, d.destination_offset);
  r.source_start = number(keys::kSourceStart, d.source_start);
  r.source_end = number(keys::kSourceEnd, d.source_end);
  r.fill_value = number(keys::kPrefill, d.fill_value);
  r.transfer_total = number(keys::kTransferTotal, d.transfer_total);
  const std::int32_t file_type = number(keys::kFileType, d.file_type);
  // A type is kept only if it fits a byte: for example, 300 or -1 takes the default type rather
  // than being truncated.
  r.file_type =
      file_type >= 0 && file_type <= 255 ? static_cast<std::uint8_t>(file_type) : d.file_type;
  r.hex_offset = number(keys::kHexOffset, d.hex_offset);
  r.converted_size = number(keys::kConvertedSize, d.converted_size);
  r.hex_fill = number(keys::kHexFill, d.hex_fill);
  r.use_fill = flag(keys::kUsePrefill, d.use_fill);
  r.use_transfer_total = flag(keys::kUseTransferTotal, d.use_transfer_total);
  r.use_range = flag(keys::kUseRange, d.use_range);
  r.use_forced_size = flag(keys::kUseForcedSize, d.use_forced_size);
  r.forced_size = number(keys::kForcedSize, d.forced_size);
  r.saved_size = number(keys::kSavedSize, d.saved_size);
  r.full_range = flag(keys::kAlwaysFullSize, d.full_range);
  r.active = flag(keys::kActive, d.active);
  // The writer stores no slot key, so the slot always comes from the caller.
  r.slot = slot;
}

void write_file_section(platform::IniFile& ini, QStringView section, const records::TVXfileopt& r,
                        std::optional<bool> active) {
  const auto number = [&](const char* name, std::int32_t value) {
    ini.write_int(section, key(name), value);
  };
  const auto flag = [&](const char* name, bool value) {
    ini.write_bool(section, key(name), value);
  };
  number(keys::kFirstUnit, r.first_emulator);
  number(keys::kEmulators, r.emulator_count);
  number(keys::kLoadOffset, r.destination_offset);
  number(keys::kSourceStart, r.source_start);
  number(keys::kSourceEnd, r.source_end);
  number(keys::kPrefill, r.fill_value);
  number(keys::kTransferTotal, r.transfer_total);
  // file_type is a byte widened to int, so it always passes the 0..255 check on reading.
  number(keys::kFileType, r.file_type);
  number(keys::kHexOffset, r.hex_offset);
  number(keys::kConvertedSize, r.converted_size);
  number(keys::kHexFill, r.hex_fill);
  flag(keys::kUsePrefill, r.use_fill);
  flag(keys::kUseTransferTotal, r.use_transfer_total);
  flag(keys::kUseRange, r.use_range);
  flag(keys::kUseForcedSize, r.use_forced_size);
  number(keys::kForcedSize, r.forced_size);
  number(keys::kSavedSize, r.saved_size);
  flag(keys::kAlwaysFullSize, r.full_range);
  // Without a value, the section's ACTIVE key is left as it was, if present at all.
  if (active) flag(keys::kActive, *active);
}

}  // namespace vantix::model
