/*
 * DecodeStatus is a pure function of the status word and the monitor's state; it only reports what
 * should change, and the caller applies the MonitorTick in field order.
 */
#include "gui/monitor/monitor_status.h"

namespace vantix::monitor {

MonitorTick DecodeStatus(int status, const MonitorState& state) {
  MonitorTick tick;
  // No answer: only the target lamp goes off, everything else keeps its default.
  if (status <= 0) {
    tick.activity_lamp = Lamp::kOff;
    return tick;
  }
  const bool reports_activity = state.type_code >= kFirstVoltageType;
  if (reports_activity) tick.activity_lamp = (status & kTargetActiveBit) ? Lamp::kOn : Lamp::kOff;
  if (!state.monitor_capable) return tick;
  tick.captures = true;

  tick.trigger = status & kTriggerMatchBit;
  tick.start_burst = tick.trigger && state.capture_mode == kCaptureOnTrigger && !state.capture_done;

  const bool ready = status & kCaptureReadyBit;
  if (ready && !state.snapshot_stopped) {
    // Types below kFirstVoltageType blink the lamp once per ready sample; the others take it from
    // the activity bit above.
    if (!reports_activity) tick.capture_lamp = Lamp::kToggle;
    // In a list batch the read is skipped but list_capture is still set.
    tick.read_capture = !state.list_batch;
    tick.list_capture = !state.capture_done;
  } else if (!ready && !reports_activity) {
    tick.capture_lamp = Lamp::kOff;
  }

  // Only the low 16 bits count for change detection; an unchanged word returns early, so line
  // updates and freeze are decided only when the word changed.
  const auto word = static_cast<std::int16_t>(status);
  if (word == state.last_status) return tick;
  tick.status_changed = true;
  tick.last_status = word;
  // The low byte holds the control lines in bits 0..3 and the status lines in bits 4..7; frozen
  // lines ignore changes.
  const auto low = static_cast<std::uint8_t>(status & 0xFF);
  if (low != state.control_lines && !state.frozen) {
    tick.lines_changed = true;
    tick.control_lines = low;
    for (int k = 0; k < 4; ++k) {
      tick.status_levels[std::size_t(k)] = status & (1 << (kStatusLineShift + k));
      tick.control_levels[std::size_t(k)] = status & (1 << k);
    }
  }
  tick.freeze = tick.trigger && state.freeze_on_trigger;
  return tick;
}

}  // namespace vantix::monitor
