// THMonitor, the hardware monitor. Its window exists from start-up on; the voltage, status
// and snapshot displays come with the monitor itself.
#pragma once

#include <QWidget>

#include "gui/app/app_state.h"

namespace vantix::app {

class THMonitor : public QWidget {
  Q_OBJECT

 public:
  explicit THMonitor(AppState& state) {
    setObjectName(QStringLiteral("HMonitor"));
    setWindowTitle(QStringLiteral("Hardware Monitor"));
    state.forms.monitor = this;
    note_created(state, *this);
  }

  // Idle step while the window is shown: one round of readings. There are no readings to
  // take before the displays exist.
  void PollMonitor() {}
};

}  // namespace vantix::app
