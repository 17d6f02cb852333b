// libFuzzer target for reading and writing project files (read_project, write_project) on
// the INI reader, without windows. Input: one byte for the number of emulators detection
// found (0..31), one for the emulator selected on the hardware page (1..32), then the
// project file's bytes.
//
// What must hold, besides AddressSanitizer and UndefinedBehaviorSanitizer staying quiet:
// - a project saved after loading loads again to the same records: the file list and its
//   slots, every slot's options, the current-file record, the session's emulators (those
//   the save writes), advanced and snapshot settings, the timing settings in force;
// - saving the reloaded project writes the same keys and values again (FILES is rewritten
//   as a whole, so it moves to the end of the file at every save);
// - what was read is in range: at most 253 files, each in its own slot 1..253, the
//   selected emulator's size one the size list offers.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "gui/model/documents/project_document.h"
#include "gui/model/emulators/emulator_size_list.h"
#include "gui/model/records/startup_values.h"
#include "gui/platform/ini_file.h"

using namespace vantix;
using platform::IniFile;

namespace {

constexpr int kMaxDetected = 32;

[[noreturn]] void fail(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "project file: %s\n%s\n", what, detail.toUtf8().constData());
  std::abort();
}

// A project as the program holds it after a load.
struct Loaded {
  model::records::TVXPdata session;
  model::records::FileOptionRecords files;
  model::TimingSettings timing;
  model::ProjectContents contents;
};

// Loads `ini` into fresh start-up records with `detected` emulators, `selected` shown.
std::unique_ptr<Loaded> load(const IniFile& ini, int detected, int selected) {
  auto loaded = std::make_unique<Loaded>();
  model::records::apply_startup_values(loaded->session, loaded->files);
  loaded->session.emulator_count = static_cast<std::uint8_t>(detected);
  loaded->session.selected_emulator = static_cast<std::uint8_t>(selected);
  loaded->contents = model::read_project(ini, loaded->session, loaded->files, loaded->timing);
  return loaded;
}

QByteArray saved(const IniFile& base, const Loaded& loaded) {
  IniFile ini = base;
  model::write_project(ini, loaded.contents.files, loaded.files, loaded.session,
                       loaded.timing.in_force);
  return ini.to_bytes();
}

// Every key of the file with its section and value, in no particular order.
QStringList key_values(const QByteArray& bytes) {
  const IniFile ini = IniFile::parse(bytes);
  QStringList lines;
  for (const QString& section : ini.sections())
    for (const QString& key : ini.keys(section))
      lines << section.toCaseFolded() + '/' + key.toCaseFolded() + '=' +
                   ini.read_string(section, key);
  lines.sort();
  return lines;
}

auto fields(const model::records::TVXfileopt& r) {
  return std::tie(r.first_emulator, r.emulator_count, r.destination_offset, r.file_type,
                  r.hex_offset, r.converted_size, r.forced_size, r.transfer_total, r.saved_size,
                  r.hex_fill, r.source_start, r.source_end, r.fill_value, r.use_fill,
                  r.use_transfer_total, r.use_range, r.use_forced_size, r.full_range, r.active,
                  r.slot);
}

auto fields(const model::records::TVXPdata& s) {
  return std::tie(s.eight_bit, s.arbitration_index, s.use_arbitration, s.swap_bytes, s.checksums,
                  s.current_slot, s.trigger_address, s.rom_address, s.filter_ranges,
                  s.filter_enables, s.use_filters, s.filter_colours);
}

auto fields(const model::ProjectFileEntry& e) {
  return std::tie(e.path, e.slot, e.checked, e.hex);
}

void check_ranges(const Loaded& loaded) {
  const auto& files = loaded.contents.files;
  if (files.size() > model::records::kLastFileSlot) fail("more files than slots");
  std::set<int> taken;
  for (const model::ProjectFileEntry& entry : files) {
    if (entry.slot < model::records::kFirstFileSlot || entry.slot > model::records::kLastFileSlot ||
        !taken.insert(entry.slot).second)
      fail("a file in a slot that is not its own", entry.path);
    if (loaded.files.file_slots[entry.slot].slot != entry.slot)
      fail("a slot record does not name its slot", entry.path);
  }
  const int selected =
      std::clamp<int>(loaded.session.selected_emulator, 1, model::records::kEmulatorRecords);
  const std::int32_t size = loaded.session.emulators[selected - 1].configured_size;
  if (size % 1024 != 0 || std::ranges::find(model::kConfiguredSizesKBytes, size / 1024) ==
                              model::kConfiguredSizesKBytes.end())
    fail("the selected emulator's size is not in the size list", QString::number(size));
}

void check_same(const Loaded& a, const Loaded& b, int detected) {
  const auto& fa = a.contents.files;
  const auto& fb = b.contents.files;
  if (fa.size() != fb.size() ||
      !std::equal(fa.begin(), fa.end(), fb.begin(),
                  [](const auto& x, const auto& y) { return fields(x) == fields(y); }))
    fail("the file list differs after a save");
  for (int slot = 0; slot < model::records::kFileSlots; ++slot)
    if (fields(a.files.file_slots[slot]) != fields(b.files.file_slots[slot]))
      fail("a slot's options differ after a save", QString::number(slot));
  if (fields(a.files.current) != fields(b.files.current))
    fail("the current-file record differs after a save");
  if (fields(a.session) != fields(b.session))
    fail("the advanced or snapshot settings differ after a save");
  // The save writes the emulators detection found; the others start afresh on reading.
  for (int n = 0; n < detected; ++n) {
    const model::records::TVXemcfg& x = a.session.emulators[n];
    const model::records::TVXemcfg& y = b.session.emulators[n];
    if (x.configured_size != y.configured_size || x.rom_address_text != y.rom_address_text)
      fail("an emulator's size or ROM address differs after a save", QString::number(n));
  }
  if (!(a.timing.in_force == b.timing.in_force) || !(b.timing.pending == b.timing.in_force))
    fail("the timing settings differ after a save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int detected = data[0] % kMaxDetected;
  const int selected = 1 + data[1] % kMaxDetected;
  const IniFile original =
      IniFile::parse(QByteArrayView(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2)));

  const auto first = load(original, detected, selected);
  check_ranges(*first);
  const QByteArray bytes = saved(original, *first);

  const IniFile reread = IniFile::parse(bytes);
  const auto second = load(reread, detected, selected);
  check_ranges(*second);
  check_same(*first, *second, detected);
  if (key_values(saved(reread, *second)) != key_values(bytes))
    fail("a second save writes other values", bytes);
  return 0;
}
