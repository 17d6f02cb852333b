// Tfilterform, the four address range filters of the snapshot list. The filter rows come
// with the snapshot list.
#pragma once

#include <QWidget>

#include "gui/app/app_state.h"

namespace vantix::app {

class Tfilterform : public QWidget {
  Q_OBJECT

 public:
  explicit Tfilterform(AppState& state) {
    setObjectName(QStringLiteral("filterform"));
    setWindowTitle(QStringLiteral("Snapshot Range Filters"));
    state.forms.filters = this;
    note_created(state, *this);
  }
};

}  // namespace vantix::app
