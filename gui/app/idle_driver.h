// Runs the program's idle step once the event loop has delivered the events at hand.
//
// Every event the application delivers (input, timers, posted events, paints) arms a
// zero-interval single-shot timer; the timer fires after the events already queued and
// runs one pass of the step. A pass that answers "not done" (a command is busy, the monitor
// is polling) arms the timer again at once; a pass that answers "done" leaves it alone, so
// the program sleeps until the next event instead of spinning. A pass never runs inside
// another pass (the step may show a modal box, whose own event loop keeps running).
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace vantix::app {

class IdleDriver : public QObject {
  Q_OBJECT

 public:
  // `pass` runs one idle pass and answers whether the program may wait for the next event.
  explicit IdleDriver(std::function<bool()> pass);
  ~IdleDriver() override;
  IdleDriver(const IdleDriver&) = delete;
  IdleDriver& operator=(const IdleDriver&) = delete;

  // Whether a pass is due (armed and not run yet).
  bool armed() const { return timer_.isActive(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run_pass();

  std::function<bool()> pass_;
  QTimer timer_;
  bool in_pass_ = false;
};

}  // namespace vantix::app
