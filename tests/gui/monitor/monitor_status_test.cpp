// The status word as the hardware monitor reads it, without a window: one table of words
// and monitor states with the pass each one gives.
#include <QTest>

#include "gui/monitor/monitor_status.h"

using namespace vantix::monitor;

namespace {

// Types from kFirstVoltageType upward drive the activity lamp from kTargetActiveBit alone, so a
// captured address does not blink it (see the "activity bit alone" case).
constexpr int kActivityType = kFirstVoltageType;  // reports target activity
// One below the activity types: no activity lamp is expected from it, and instead its capture lamp
// toggles with kCaptureReadyBit or goes out without it.
constexpr int kPlainType = kFirstVoltageType - 1;

// A capturing emulator whose last word was `last`, snapshots running, capture always.
MonitorState capturing(int type, std::int16_t last) {
  // Fields not named keep their defaults, so each variant below differs from this base by only the
  // flags it sets.
  return {.type_code = type, .monitor_capable = true, .last_status = last};
}

}  // namespace

// One table-driven slot: each case pairs a status word and a state with a whole expected
// MonitorTick, compared with ==, so any tick field a case leaves out must come back at its
// default.
class MonitorStatusTest : public QObject {
  Q_OBJECT

 private slots:
  void decode_gives_the_pass() {
    // name doubles as the failure message, which is all QVERIFY2 reports when the ticks differ.
    struct Case {
      const char* name;
      int status;
      MonitorState state;
      MonitorTick tick;
    };
    // Each variant sets one or two flags on a base state; their cases expect the same word as the
    // unmodified base, so the flag alone explains the change in the tick.
    MonitorState stopped = capturing(kPlainType, kCaptureReadyBit);
    stopped.snapshot_stopped = true;
    MonitorState batch = capturing(kPlainType, kCaptureReadyBit);
    batch.list_batch = true;
    MonitorState done = capturing(kPlainType, kCaptureReadyBit);
    done.capture_done = true;
    MonitorState armed = capturing(kActivityType, 0);
    armed.capture_mode = kCaptureOnTrigger;
    armed.freeze_on_trigger = true;
    // Copied from armed, so fired differs only in capture_done and on_reset only in mode and
    // freeze; that isolates why no burst starts.
    MonitorState fired = armed;
    fired.capture_done = true;
    MonitorState on_reset = armed;
    on_reset.capture_mode = kCaptureOnReset;
    on_reset.freeze_on_trigger = false;
    MonitorState frozen = capturing(kActivityType, 0);
    frozen.frozen = true;
    MonitorState not_capable = capturing(kActivityType, 0);
    not_capable.monitor_capable = false;

    // Worked: 0xA5 is 1010 0101; the low nibble 0x5 sets bits 0 and 2, giving control_levels
    // {true,false,true,false}, and the high nibble 0xA sets bits 5 and 7, giving status_levels
    // {false,true,false,true}. The expected control_lines is the whole word, not the nibble.
    constexpr int kLines = 0x00A5;  // status lines 2 and 4, control lines 1 and 3
    const std::array<bool, 4> status_levels{false, true, false, true};
    const std::array<bool, 4> control_levels{true, false, true, false};

    // Status 0 and -1 both expect only the lamp off. The last two cases share one word, and the
    // frozen state keeps last_status but drops lines_changed and the levels.
    const Case cases[] = {
        {"no answer", 0, capturing(kActivityType, 0), {.activity_lamp = Lamp::kOff}},
        {"failed read", -1, capturing(kPlainType, 0), {.activity_lamp = Lamp::kOff}},
        {"active target, no capture", kTargetActiveBit, not_capable, {.activity_lamp = Lamp::kOn}},
        {"idle target, unchanged word",
         0x0010,
         capturing(kActivityType, 0x0010),
         {.activity_lamp = Lamp::kOff, .captures = true}},
        {"captured address blinks the target lamp",
         kCaptureReadyBit,
         capturing(kPlainType, kCaptureReadyBit),
         {.captures = true,
          .capture_lamp = Lamp::kToggle,
          .read_capture = true,
          .list_capture = true}},
        {"activity bit alone drives the lamp of an activity type",
         kTargetActiveBit | kCaptureReadyBit,
         capturing(kActivityType, kTargetActiveBit | kCaptureReadyBit),
         {.activity_lamp = Lamp::kOn,
          .captures = true,
          .read_capture = true,
          .list_capture = true}},
        {"no address puts the target lamp out",
         0x0010,
         capturing(kPlainType, 0x0010),
         {.captures = true, .capture_lamp = Lamp::kOff}},
        {"stopped snapshot reads nothing", kCaptureReadyBit, stopped, {.captures = true}},
        {"list batch blinks but reads nothing",
         kCaptureReadyBit,
         batch,
         {.captures = true, .capture_lamp = Lamp::kToggle, .list_capture = true}},
        {"after a burst the address is read, not listed",
         kCaptureReadyBit,
         done,
         {.captures = true, .capture_lamp = Lamp::kToggle, .read_capture = true}},
        {"trigger starts the armed burst and holds the lines",
         kTriggerMatchBit,
         armed,
         {.activity_lamp = Lamp::kOff,
          .captures = true,
          .trigger = true,
          .start_burst = true,
          .status_changed = true,
          .last_status = kTriggerMatchBit,
          .freeze = true}},
        {"trigger after the burst starts none",
         kTriggerMatchBit,
         fired,
         {.activity_lamp = Lamp::kOff,
          .captures = true,
          .trigger = true,
          .status_changed = true,
          .last_status = kTriggerMatchBit,
          .freeze = true}},
        {"trigger capturing on reset starts none, unfrozen",
         kTriggerMatchBit,
         on_reset,
         {.activity_lamp = Lamp::kOff,
          .captures = true,
          .trigger = true,
          .status_changed = true,
          .last_status = kTriggerMatchBit}},
        {"new word brings status and control lines",
         kLines,
         capturing(kActivityType, 0),
         {.activity_lamp = Lamp::kOff,
          .captures = true,
          .status_changed = true,
          .last_status = kLines,
          .lines_changed = true,
          .control_lines = kLines,
          .status_levels = status_levels,
          .control_levels = control_levels}},
        {"frozen lines keep only the word",
         kLines,
         frozen,
         {.activity_lamp = Lamp::kOff,
          .captures = true,
          .status_changed = true,
          .last_status = kLines}},
    };
    // Order does not matter: each case builds its own state, and DecodeStatus is given it by const
    // reference.
    for (const Case& c : cases) {
      const MonitorTick tick = DecodeStatus(c.status, c.state);
      // A failing QVERIFY2 returns from the slot, so the first mismatching case stops the rest.
      QVERIFY2(tick == c.tick, c.name);
    }
  }
};

// Runs under a core application with no widgets, since DecodeStatus needs only the word and the
// state.
QTEST_GUILESS_MAIN(MonitorStatusTest)
#include "monitor_status_test.moc"
