// TRangeform, the dialog that lends the main window's option groups for confirmation. It
// has no fixed caption; its callers set one.
#pragma once

#include <QDialog>

#include "gui/app/app_state.h"

namespace vantix::app {

class TRangeform : public QDialog {
  Q_OBJECT

 public:
  explicit TRangeform(AppState& state) {
    setObjectName(QStringLiteral("Rangeform"));
    state.forms.range_dialog = this;
    note_created(state, *this);
  }
};

}  // namespace vantix::app
