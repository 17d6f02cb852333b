/*
 * Reads and writes a whole project file: the file list with each file's options, the editor's
 * options, the emulators, the advanced options, the snapshot settings and the timing. read_project
 * first resets every slot to the template, then gives each listed file a free slot and reads its
 * section. The session's current slot ends as the last file read, or as the template slot when
 * none was read. write_project rebuilds the FILES list and numbers the entries in the order given.
 */
#include "gui/model/documents/project_document.h"

#include <algorithm>

#include "gui/model/documents/file_section.h"
#include "gui/model/documents/file_slots.h"
#include "gui/model/emulators/emulator_size_list.h"
#include "gui/model/records/storage_keys.h"
#include "gui/model/records/stored_address.h"

namespace vantix::model {

namespace keys = records::keys;
using platform::IniFile;

namespace {

using records::keys::key;

// A count outside 1..254 in a project reads no emulator entries.
constexpr std::int32_t kMaxEmulatorCount = 254;
constexpr std::int32_t kKByte = 1024;

// A byte-wide option: values outside 0..255 read as 0.
std::uint8_t read_byte(const IniFile& ini, const char* name) {
  const std::int32_t value = ini.read_int(key(keys::kAdvancedSection), key(name), 0);
  return value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : 0;
}

void read_emulators(const IniFile& ini, records::TVXPdata& session) {
  const QString section = key(keys::kEmulatorsSection);
  const std::int32_t count = ini.read_int(section, key(keys::kEmulatorCount), 0);
  const bool in_range = count >= 1 && count <= kMaxEmulatorCount;
  if (in_range) {
    for (int n = 0; n < count; ++n) {
      records::TVXemcfg& emulator = session.emulators[n];
      emulator.configured_size = ini.read_int(section, keys::emulator_size_key(n), 0);
      emulator.rom_address_text = ini.read_string(section, keys::emulator_rom_address_key(n),
                                                  key(keys::kDefaultRomAddressText));
    }
  }
  // The size list shows the selected emulator's size; a size it does not offer becomes its
  // first entry.
  const int selected = std::clamp<int>(session.selected_emulator, 1, records::kEmulatorRecords);
  std::int32_t& size = session.emulators[selected - 1].configured_size;
  // For example, 2048 bytes is listed when 2 is among the offered KByte sizes; 1536 never is,
  // because it is not a whole KByte.
  const bool listed =
      size % kKByte == 0 &&
      std::ranges::find(kConfiguredSizesKBytes, size / kKByte) != kConfiguredSizesKBytes.end();
  // An out-of-range count also resets the selected emulator's size, since none of the entries was
  // read.
  if (!in_range || !listed) size = kConfiguredSizesKBytes.front() * kKByte;
}

void read_advanced(const IniFile& ini, records::TVXPdata& session) {
  session.eight_bit = read_byte(ini, keys::kEightBit);
  session.arbitration_index = read_byte(ini, keys::kArbitrationIndex);
  session.use_arbitration = read_byte(ini, keys::kUseArbitration);
  session.swap_bytes = read_byte(ini, keys::kSwapBytes);
  session.checksums = read_byte(ini, keys::kChecksums);
}

void read_snapshot(const IniFile& ini, records::TVXPdata& session) {
  const QString section = key(keys::kSnapshotSection);
  const auto address = [&](const QString& name) -> std::int64_t {
    return records::read_stored_address(ini.read_string(section, name), 0);
  };
  session.rom_address = address(key(keys::kRomAddress));
  session.trigger_address = address(key(keys::kTriggerAddress));
  session.use_filters = ini.read_bool(section, key(keys::kUseFilters), false) ? 1 : 0;
  // Filters are numbered from 1 in the keys but from 0 in the arrays, and each one takes two
  // places: filter 3 uses indexes 4 and 5 for start and end, and for background and font.
  for (int f = 1; f <= records::kSnapshotFilters; ++f) {
    const int i = f - 1;
    session.filter_ranges[2 * i] = address(keys::filter_start_key(f));
    session.filter_ranges[2 * i + 1] = address(keys::filter_end_key(f));
    session.filter_colours[2 * i] =
        ini.read_int(section, keys::filter_background_key(f), keys::kDefaultFilterBackground[i]);
    session.filter_colours[2 * i + 1] = ini.read_int(section, keys::filter_font_key(f), 0);
    session.filter_enables[i] = ini.read_bool(section, keys::filter_enable_key(f), false) ? 1 : 0;
  }
}

void write_address(IniFile& ini, const QString& section, const QString& name,
                   std::int64_t address) {
  ini.write_string(section, name, records::stored_address_text(address));
}

void write_snapshot(IniFile& ini, const records::TVXPdata& session) {
  const QString section = key(keys::kSnapshotSection);
  write_address(ini, section, key(keys::kRomAddress), session.rom_address);
  write_address(ini, section, key(keys::kTriggerAddress), session.trigger_address);
  ini.write_bool(section, key(keys::kUseFilters), session.use_filters != 0);
  for (int f = 1; f <= records::kSnapshotFilters; ++f) {
    const int i = f - 1;
    write_address(ini, section, keys::filter_start_key(f), session.filter_ranges[2 * i]);
    write_address(ini, section, keys::filter_end_key(f), session.filter_ranges[2 * i + 1]);
    ini.write_int(section, keys::filter_background_key(f), session.filter_colours[2 * i]);
    ini.write_int(section, keys::filter_font_key(f), session.filter_colours[2 * i + 1]);
    ini.write_bool(section, keys::filter_enable_key(f), session.filter_enables[i] != 0);
  }
}

void write_advanced(IniFile& ini, const records::TVXPdata& session) {
  const QString section = key(keys::kAdvancedSection);
  ini.write_int(section, key(keys::kEightBit), session.eight_bit);
  ini.write_int(section, key(keys::kArbitrationIndex), session.arbitration_index);
  ini.write_int(section, key(keys::kUseArbitration), session.use_arbitration);
  ini.write_int(section, key(keys::kSwapBytes), session.swap_bytes);
  ini.write_int(section, key(keys::kChecksums), session.checksums);
}

void write_emulators(IniFile& ini, const records::TVXPdata& session) {
  const QString section = key(keys::kEmulatorsSection);
  ini.write_int(section, key(keys::kEmulatorCount), session.emulator_count);
  // Only the first emulator_count entries are written, and the reader's 1..254 check applies to
  // this count on the next load.
  for (int n = 0; n < session.emulator_count; ++n) {
    const records::TVXemcfg& emulator = session.emulators[n];
    ini.write_int(section, keys::emulator_size_key(n), emulator.configured_size);
    ini.write_string(section, keys::emulator_rom_address_key(n), emulator.rom_address_text);
  }
}

}  // namespace

ProjectContents read_project(const IniFile& ini, records::TVXPdata& session,
                             records::FileOptionRecords& files, TimingSettings& timing) {
  ProjectContents contents;
  // Must come before any FindFreeSlot call: it frees every slot, so the entries of an earlier
  // project take up none.
  reset_file_slots(files);

  const QString files_section = key(keys::kFilesSection);
  const auto count = ini.keys(files_section).size();
  contents.no_file_entries = count == 0;
  const QString empty = key(keys::kEmptyFileEntry);
  // Only the number of keys counts: k keys are read as FILE0 .. FILE(k-1).
  for (qsizetype n = 0; n < count; ++n) {
    const QString entry = ini.read_string(files_section, keys::file_key(int(n)), empty);
    // Entries equal to the empty-entry text are skipped without using a slot, so later files take
    // the lower slots.
    if (entry == empty) continue;
    const std::optional<int> slot = FindFreeSlot(files);
    if (!slot) {
      // No later entry can find a slot either; a file of many thousand entries need not
      // be read to its end.
      contents.file_limit_reached = true;
      break;
    }
    records::TVXfileopt& record = files.file_slots[*slot];
    ReadFileSection(ini, keys::file_key(int(n)), *slot, record);
    contents.files.push_back({entry, *slot, record.active, record.file_type == 1});
    // Each file that is read becomes current in turn, so the last listed file ends up current.
    files.current = record;
  }
  // Read after the file list into its fixed slot, however many slots the files used.
  ReadFileSection(ini, key(keys::kEditorSection), records::kEditorSlot,
                  files.file_slots[records::kEditorSlot]);

  read_emulators(ini, session);
  read_advanced(ini, session);
  read_snapshot(ini, session);
  timing.in_force = read_timing(ini, key(keys::kTimingSection));
  // A freshly loaded timing is both in force and pending, so no change is outstanding right after
  // a load.
  timing.pending = timing.in_force;
  session.current_slot = files.current.slot;
  return contents;
}

void write_project(IniFile& ini, std::span<const ProjectFileEntry> entries,
                   const records::FileOptionRecords& files, const records::TVXPdata& session,
                   const TVXtiming& in_force) {
  const QString files_section = key(keys::kFilesSection);
  // Erasing first drops keys numbered past the new list, such as FILE5 to FILE9 after a project
  // shrinks from ten files to five.
  ini.erase_section(files_section);
  int q = 0;
  for (const ProjectFileEntry& entry : entries) {
    // Key numbers follow the order of `entries`, not the slots, so a project with gaps in its
    // slots is written as FILE0, FILE1 and so on, without gaps.
    const QString name = keys::file_key(q++);
    ini.write_string(files_section, name, entry.path);
    // Each file's options go into a section named like its FILES key, with the tree's check mark
    // as ACTIVE.
    write_file_section(ini, name, files.file_slots[entry.slot], entry.checked);
  }
  write_file_section(ini, key(keys::kEditorSection), files.file_slots[records::kEditorSlot],
                     std::nullopt);
  write_emulators(ini, session);
  write_advanced(ini, session);
  write_snapshot(ini, session);
  // Only the timing in force is written; pending changes are not saved.
  write_timing(ini, key(keys::kTimingSection), in_force);
}

}  // namespace vantix::model
