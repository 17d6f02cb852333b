// THMonitor, the hardware monitor. Its window exists from start-up on; the voltage, status
// and snapshot displays come with the monitor itself.
#pragma once

#include <QLabel>
#include <QWidget>

#include "gui/app/app_state.h"

namespace vantix::app {

class THMonitor : public QWidget {
  Q_OBJECT

 public:
  explicit THMonitor(AppState& state) {
    setObjectName(QStringLiteral("HMonitor"));
    setWindowTitle(QStringLiteral("Hardware Monitor"));
    snaptext_.setParent(this);
    state.forms.monitor = this;
    note_created(state, *this);
  }

  // Idle step while the window is shown: one round of readings.
  void PollMonitor() {}

  // The last snapshot address shown.
  QLabel& snaptext() { return snaptext_; }
  // Arms capture mode `mode` (always, on reset, on trigger); capture_mode() is the one
  // chosen last.
  void SelectCaptureMode(int mode) { capture_mode_ = mode; }
  int capture_mode() const { return capture_mode_; }
  // The snapshot list was closed by the user: the monitor no longer opens it.
  void ForgetListWish() {}

 private:
  QLabel snaptext_;
  int capture_mode_ = 0;
};

}  // namespace vantix::app
