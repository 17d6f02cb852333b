/*
 * Creates, opens and saves a rack folder through an Impl that owns the folder path, its lock, the
 * model state and one mapped memory file per emulator. create and open both take the lock before
 * touching rack.ini or the memory files. They then build the emulator list, create create's from a
 * chain description and open's from rack.ini sections. Next they map each emulator's memory file
 * and point the emulator's memory span into it. save writes the whole state as one RACK section
 * and one EMUn section per emulator. The destructor and move assignment call save before letting
 * go of a rack.
 */
#include "sim/rack/rack.h"

#include <iostream>
#include <system_error>
#include <vector>

#include "sim/model/rack_state.h"
#include "sim/rack/chain.h"
#include "sim/rack/ini_file.h"
#include "sim/rack/memory_file.h"
#include "sim/rack/rack_lock.h"
#include "sim/rack/settings.h"

namespace sim {

namespace {

constexpr const char* kRackSection = "RACK";

std::filesystem::path ini_path(const std::filesystem::path& dir) {
  return dir / "rack.ini";
}

// Emulators are counted from 0 here but named from 1: index 0 gives emu1.mem.
std::filesystem::path memory_path(const std::filesystem::path& dir, std::size_t index) {
  return dir / ("emu" + std::to_string(index + 1) + ".mem");
}

// Index 2 gives "EMU3", the same numbering as memory_path.
std::string section_name(std::size_t index) {
  return "EMU" + std::to_string(index + 1);
}

// Re-throws a settings problem found in rack.ini as damage to the rack.
template <typename F>
void loading(const std::filesystem::path& dir, const std::string& section, F&& apply) {
  // Only SettingError is wrapped. It gains the file and section, such as "<dir>/rack.ini [EMU2]:
  // bad value ...", so the user can find the damaged entry. Any other error passes through
  // unchanged.
  try {
    apply();
  } catch (const SettingError& e) {
    throw RackError(ini_path(dir).string() + " [" + section + "]: " + e.what());
  }
}

// type must come first because Emulator::make builds a fresh emulator for that type and position,
// and the remaining keys then override its defaults. A throwaway probe lets the type key's own
// setter parse and range-check the value first.
Emulator load_emulator(const std::filesystem::path& dir, const IniSection& section, int position) {
  Emulator e;
  loading(dir, section.name, [&] {
    if (section.entries.empty() || section.entries.front().first != "type")
      throw SettingError("the first key must be type");
    Emulator probe;
    set_emulator_key(probe, "type", section.entries.front().second, SetBy::kLoad);
    e = Emulator::make(probe.type, position);
    // subspan(1) skips type. apply_emulator_settings checks the finished emulator as a whole, so a
    // damaged section throws instead of loading half-set.
    apply_emulator_settings(e, std::span<const Setting>(section.entries).subspan(1), SetBy::kLoad);
  });
  return e;
}

}  // namespace

// Members are built in this order by the aggregate initialisers below and destroyed in reverse, so
// the memory files are unmapped before the lock is released.
struct Rack::Impl {
  std::filesystem::path dir;
  RackLock lock;
  RackState state;
  std::vector<MemoryFile> memories;

  Emulator& emulator(int emul) {
    // Emulator numbers run from 1; 0 and anything past the count throw. With 3 emulators, 4 gives
    // "no emulator 4 (the rack has 3)".
    if (emul < 1 || emul > static_cast<int>(state.emus.size()))
      throw SettingError("no emulator " + std::to_string(emul) + " (the rack has " +
                         std::to_string(state.emus.size()) + ")");
    return state.emus[static_cast<std::size_t>(emul - 1)];
  }

  void attach_memories() {
    // memories must already hold one file per emulator, in the same order, or memories[i] would
    // run past its end. Each emulator's fetch_mark starts at the target's current fetch count.
    for (std::size_t i = 0; i < state.emus.size(); ++i) {
      state.emus[i].memory = memories[i].bytes();
      state.emus[i].fetch_mark = state.target.fetches;
    }
  }
};

Rack::Rack(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Rack::Rack(Rack&&) noexcept = default;

Rack& Rack::operator=(Rack&& other) noexcept {
  if (this != &other) {
    // The old rack moves into a local whose destructor saves it and releases its lock at the end
    // of this block. impl_ is left empty by the move and then takes other's.
    Rack closing(std::move(*this));  // saves on the way out
    impl_ = std::move(other.impl_);
  }
  return *this;
}

Rack::~Rack() {
  // A moved-from Rack has no Impl and nothing to save. Save errors are printed, not thrown,
  // because the destructor must not throw.
  if (!impl_) return;
  try {
    save();
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
  }
}

Rack Rack::create(const std::filesystem::path& dir, std::string_view chain) {
  // The chain is parsed first, so a bad description throws before any folder or file is made.
  std::vector<Emulator> emus = parse_chain(chain);
  if (std::filesystem::exists(ini_path(dir)))
    throw RackError(dir.string() + " already holds a rack");
  std::error_code ec;
  // The error_code form turns a failure into a RackError; an existing folder is not an error.
  std::filesystem::create_directories(dir, ec);
  if (ec) throw RackError("cannot create the rack folder " + dir.string() + ": " + ec.message());
  auto impl = std::make_unique<Impl>(Impl{dir, RackLock::acquire(dir), {}, {}});
  impl->state.emus = std::move(emus);
  // Memory files are created in chain order, each sized from its emulator's settings.
  for (std::size_t i = 0; i < impl->state.emus.size(); ++i)
    impl->memories.push_back(
        MemoryFile::create(memory_path(dir, i), impl->state.emus[i].memory_bytes()));
  impl->attach_memories();
  Rack rack(std::move(impl));
  // Saving at once writes rack.ini, which is what marks the folder as a rack for open and for a
  // later create.
  rack.save();
  return rack;
}

Rack Rack::open(const std::filesystem::path& dir) {
  if (!std::filesystem::is_directory(dir)) throw RackError("no rack folder " + dir.string());
  if (!std::filesystem::exists(ini_path(dir)))
    throw RackError(dir.string() + " holds no rack (rack.ini is missing)");
  auto impl = std::make_unique<Impl>(Impl{dir, RackLock::acquire(dir), {}, {}});
  RackState& state = impl->state;
  // Sections are accepted only in sequence: after [EMU1] the only emulator section allowed is
  // [EMU2]. A skipped number or a repeat such as a second [EMU1] is an unexpected section.
  for (const IniSection& section : read_ini(ini_path(dir))) {
    if (section.name == kRackSection) {
      loading(dir, section.name,
              [&] { apply_rack_settings(state, section.entries, SetBy::kLoad); });
    } else if (section.name == section_name(state.emus.size())) {
      state.emus.push_back(load_emulator(dir, section, static_cast<int>(state.emus.size()) + 1));
    } else {
      throw RackError(ini_path(dir).string() + ": unexpected section [" + section.name + "]");
    }
  }
  if (state.emus.size() > static_cast<std::size_t>(kMaxEmulators))
    throw RackError(ini_path(dir).string() + ": more than 32 emulators");
  // Each memory file must hold exactly the byte count the loaded settings imply, so a size key
  // edited by hand makes open fail instead of mapping a mismatched file.
  for (std::size_t i = 0; i < state.emus.size(); ++i)
    impl->memories.push_back(MemoryFile::open(memory_path(dir, i), state.emus[i].memory_bytes()));
  impl->attach_memories();
  return Rack(std::move(impl));
}

void Rack::save() {
  RackState& state = impl_->state;
  state.update_all_flags();
  // rack.ini lists keys in table order, which puts type first in each EMU section, as
  // load_emulator requires. Stored keys such as counters are written too, so open reads them back.
  std::vector<IniSection> sections;
  IniSection rack{kRackSection, {}};
  for (std::string_view key : rack_keys())
    rack.entries.emplace_back(std::string(key), get_rack_key(state, key));
  sections.push_back(std::move(rack));
  for (std::size_t i = 0; i < state.emus.size(); ++i) {
    IniSection emu{section_name(i), {}};
    for (std::string_view key : emulator_keys())
      emu.entries.emplace_back(std::string(key), get_emulator_key(state.emus[i], key));
    sections.push_back(std::move(emu));
  }
  write_ini(ini_path(impl_->dir), sections);
}

const std::filesystem::path& Rack::dir() const {
  return impl_->dir;
}

int Rack::emulator_count() const {
  return static_cast<int>(impl_->state.emus.size());
}

std::span<std::uint8_t> Rack::memory(int emul) {
  return impl_->emulator(emul).memory;
}

void Rack::set(int emul, std::string_view key, std::string_view value) {
  const Setting setting{std::string(key), std::string(value)};
  set(emul, std::span<const Setting>(&setting, 1));
}

void Rack::set(int emul, std::span<const Setting> settings) {
  // Number 0 addresses the rack itself; errors are prefixed "rack: " or "emulator N: " so the user
  // sees which one refused.
  if (emul == 0) {
    try {
      apply_rack_settings(impl_->state, settings, SetBy::kUser);
    } catch (const SettingError& e) {
      throw SettingError(std::string("rack: ") + e.what());
    }
    return;
  }
  Emulator& e = impl_->emulator(emul);
  try {
    apply_emulator_settings(e, settings, SetBy::kUser);
  } catch (const SettingError& error) {
    throw SettingError("emulator " + std::to_string(emul) + ": " + error.what());
  }
}

std::string Rack::get(int emul, std::string_view key) const {
  // emulator() throws SettingError for a number out of range, as in set.
  if (emul == 0) return get_rack_key(impl_->state, key);
  return get_emulator_key(impl_->emulator(emul), key);
}

const Counters& Rack::counters() const {
  return impl_->state.counters;
}
void Rack::reset_counters() {
  // Clearing the counters directly bypasses the rule that stored keys cannot be set.
  impl_->state.counters = {};
}
std::string Rack::chain() const {
  return describe_chain(impl_->state.emus);
}
RackState& Rack::state() {
  return impl_->state;
}
const RackState& Rack::state() const {
  return impl_->state;
}

}  // namespace sim
