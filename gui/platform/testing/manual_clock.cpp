#include "gui/platform/testing/manual_clock.h"

#include <algorithm>

namespace vantix::platform::testing {

void ManualClock::call_after(std::int64_t delay_ms, QObject& owner, std::function<void()> action) {
  due_.push_back({now_ms_ + delay_ms, &owner, std::move(action)});
}

void ManualClock::advance(std::int64_t ms) {
  const std::int64_t until = now_ms_ + ms;
  // One action at a time, earliest first: an action may schedule another that falls due
  // within the same step.
  for (;;) {
    const auto next = std::min_element(
        due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at_ms < b.at_ms; });
    if (next == due_.end() || next->at_ms > until) break;
    Due due = std::move(*next);
    due_.erase(next);
    now_ms_ = due.at_ms;
    if (due.owner) due.action();
  }
  now_ms_ = until;
}

}  // namespace vantix::platform::testing
