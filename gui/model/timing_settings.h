// The emulator timing settings: five flags and three levels, held three times (in force,
// pending in the controls, installation defaults). A project stores the settings in force
// in CSUSER; the settings file holds the defaults in CSDefaults, under the same keys.
#pragma once

#include <QStringView>
#include <cstdint>

#include "gui/platform/ini_file.h"

namespace vantix::model {

struct TVXtiming {
  bool control_filter = true;      // CK_SDfilter: "Enable Control Signal Filter"
  bool latch_byte_enables = true;  // CK_HLalso: also latch BHE and BLE on ALE
  bool ale_filter = true;          // CK_ALEfilter: "Enable ALE Delay"
  bool fast_oe = false;            // CK_FastOE
  bool fast_cs = false;            // CK_FastCS
  std::int32_t ale_mode = 1;       // RG_ALE, 0..3
  std::int32_t ale_delay = 0;      // ALEdelay, level 0..3
  std::int32_t filter_delay = 0;   // CSFdelay, level 0..3

  friend bool operator==(const TVXtiming&, const TVXtiming&) = default;
};

struct TimingSettings {
  TVXtiming in_force;  // last sent or loaded; saved with the project
  TVXtiming pending;   // what the timing controls show and edit
  TVXtiming defaults;  // the installation's defaults, read from the settings file
};

// The 12-bit timing word a Tessel III takes: bits 0-1 filter level, 3 control signal
// filter, 4-5 ALE delay level, 6-7 ALE mode, 8 ALE delay, 9 latch byte enables, 10 fast OE,
// 11 fast CS (bit 2 stays 0). A level or mode outside 0..3 (a hand-edited file) throws the
// checked arithmetic's range check error instead of spilling into the next field.
std::uint16_t TimingWord(const TVXtiming& timing);

// The settings of `section`; a missing or unreadable key takes the default.
TVXtiming read_timing(const platform::IniFile& ini, QStringView section);
// Writes every key of `section` in the stored order.
void write_timing(platform::IniFile& ini, QStringView section, const TVXtiming& timing);

}  // namespace vantix::model
