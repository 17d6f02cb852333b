#include "gui/app/idle_driver.h"

#include <QCoreApplication>

#include "gui/platform/application.h"

namespace vantix::app {

IdleDriver::IdleDriver(std::function<bool()> pass) : pass_(std::move(pass)) {
  timer_.setSingleShot(true);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, platform::guarded([this] { run_pass(); }));
  QCoreApplication::instance()->installEventFilter(this);
}

IdleDriver::~IdleDriver() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool IdleDriver::eventFilter(QObject* watched, QEvent* /*event*/) {
  if (watched != &timer_ && !in_pass_ && !timer_.isActive()) timer_.start();
  return false;
}

void IdleDriver::run_pass() {
  // Cleared however the pass ends: a failed arithmetic check goes to the default error
  // handler (guarded()) and the idle processing must go on after it.
  struct InPass {
    bool& flag;
    explicit InPass(bool& f) : flag(f) { flag = true; }
    ~InPass() { flag = false; }
  } in_pass(in_pass_);
  if (!pass_()) timer_.start();
}

}  // namespace vantix::app
