// TDloadform, the progress dialog of long transfers. Its bar and abort button come with
// the transfer engine.
#pragma once

#include <QDialog>

#include "gui/app/app_state.h"

namespace vantix::app {

class TDloadform : public QDialog {
  Q_OBJECT

 public:
  explicit TDloadform(AppState& state) {
    setObjectName(QStringLiteral("Dloadform"));
    setWindowTitle(QStringLiteral("Data Transfer"));
    state.forms.progress = this;
    note_created(state, *this);
  }
};

}  // namespace vantix::app
