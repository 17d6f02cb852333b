// A clock that stands still until the test moves it: advance() runs the actions that have
// come due, in the order of their times.
#pragma once

#include <QPointer>
#include <vector>

#include "gui/platform/clock.h"

namespace vantix::platform::testing {

class ManualClock final : public Clock {
 public:
  std::int64_t now_ms() const override { return now_ms_; }
  void call_after(std::int64_t delay_ms, QObject& owner, std::function<void()> action) override;

  void advance(std::int64_t ms);
  // Actions waiting (their owners may be gone).
  std::size_t pending() const { return due_.size(); }

 private:
  struct Due {
    std::int64_t at_ms;
    QPointer<QObject> owner;
    std::function<void()> action;
  };
  std::int64_t now_ms_ = 0;
  std::vector<Due> due_;
};

}  // namespace vantix::platform::testing
