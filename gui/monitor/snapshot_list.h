// TSSLform, the snapshot list of captured addresses. The list itself comes later.
#pragma once

#include <QWidget>

#include "gui/app/app_state.h"

namespace vantix::app {

class TSSLform : public QWidget {
  Q_OBJECT

 public:
  explicit TSSLform(AppState& state) {
    setObjectName(QStringLiteral("SSLform"));
    setWindowTitle(QStringLiteral("Snapshot List"));
    state.forms.snapshot_list = this;
    note_created(state, *this);
  }
};

}  // namespace vantix::app
