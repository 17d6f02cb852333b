// Time as a window sees it: "now" and actions that run a while later. The program uses the
// steady clock and Qt's single-shot timers; a test hands in a clock it moves itself
// (testing/manual_clock.h), so that nothing in it waits on the wall clock.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

namespace vantix::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t now_ms() const = 0;
  // Runs `action` once, `delay_ms` from now, unless `owner` is gone by then.
  virtual void call_after(std::int64_t delay_ms, QObject& owner, std::function<void()> action) = 0;
};

// The steady clock and the event loop's timers.
class SteadyClock final : public Clock {
 public:
  std::int64_t now_ms() const override;
  void call_after(std::int64_t delay_ms, QObject& owner, std::function<void()> action) override;
};

}  // namespace vantix::platform
