// THexed, the image hex editor. Its window exists from start-up on; the grid, the editor
// image and the write-through come with the editor itself.
#pragma once

#include <QWidget>

#include "gui/app/app_state.h"

namespace vantix::app {

class THexed : public QWidget {
  Q_OBJECT

 public:
  explicit THexed(AppState& state) {
    setObjectName(QStringLiteral("Hexed"));
    setWindowTitle(QStringLiteral("Orvane Vantix Editor"));
    state.forms.editor = this;
    note_created(state, *this);
  }

  // Idle step: redraws the row edited last. Nothing is edited before the grid exists.
  void RefreshEditedRow() {}
};

}  // namespace vantix::app
