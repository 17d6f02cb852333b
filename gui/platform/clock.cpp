/*
 * Backs SteadyClock with std::chrono::steady_clock, read as whole milliseconds since its epoch,
 * and with Qt single-shot timers that use the owner as context, so a timer whose owner is gone
 * never fires.
 */
#include "gui/platform/clock.h"

#include <QTimer>
#include <chrono>

namespace vantix::platform {

std::int64_t SteadyClock::now_ms() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SteadyClock::call_after(std::int64_t delay_ms, QObject& owner, std::function<void()> action) {
  QTimer::singleShot(std::chrono::milliseconds(delay_ms), &owner, std::move(action));
}

}  // namespace vantix::platform
