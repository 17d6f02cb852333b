// What one reading of the status word means to the hardware monitor, without widgets: the
// lamps, the trigger and its burst, the capture read, and the status and control lines.
#pragma once

#include <array>
#include <cstdint>

#include "gui/monitor/monitor_readings.h"

namespace vantix::monitor {

// Capture modes of RG_capture.
enum CaptureMode : int { kCaptureAlways = 0, kCaptureOnReset = 1, kCaptureOnTrigger = 2 };

// What the decode depends on besides the word.
struct MonitorState {
  int type_code = 0;  // the selected record's model code
  bool monitor_capable = false;
  int capture_mode = kCaptureAlways;
  bool capture_done = false;
  bool snapshot_stopped = false;
  bool list_batch = false;
  std::int16_t last_status = 0;
  std::uint8_t control_lines = 0;
  bool frozen = false;             // the status lines are held (Bfreeze is enabled)
  bool freeze_on_trigger = false;  // CKfreeze
};

enum class Lamp : std::uint8_t { kKeep, kOff, kOn, kToggle };

// One pass, in the order the monitor applies it.
struct MonitorTick {
  // The target lamp from the activity bit, or off when the emulator did not answer.
  Lamp activity_lamp = Lamp::kKeep;
  // The emulator answered and captures: everything below applies.
  bool captures = false;
  bool trigger = false;
  bool start_burst = false;
  // The target lamp of types without an activity bit: it blinks once per captured address.
  Lamp capture_lamp = Lamp::kKeep;
  bool read_capture = false;
  bool list_capture = false;  // list the address read, if the read succeeds
  bool status_changed = false;
  std::int16_t last_status = 0;
  bool lines_changed = false;
  std::uint8_t control_lines = 0;
  std::array<bool, 4> status_levels{};
  std::array<bool, 4> control_levels{};
  bool freeze = false;  // hold the status lines from now on

  bool operator==(const MonitorTick&) const = default;
};

// `status` as ReadStatus returns it: zero or negative when the emulator did not answer.
MonitorTick DecodeStatus(int status, const MonitorState& state);

}  // namespace vantix::monitor
