#include "gui/app/progress_dialog.h"

namespace vantix::app {

TDloadform::TDloadform(AppState& state) : state_(state) {
  setObjectName(QStringLiteral("Dloadform"));
  setWindowTitle(QStringLiteral("Data Transfer"));
  state.forms.progress = this;
  tag_ = 1;
  note_created(state, *this);
}

TDloadform::~TDloadform() {
  tag_ = 0;
}

int TDloadform::UpdateProgress(int, int, int, int, const QString&, const QString&) {
  return abort_flag_;
}

void TDloadform::SetStep(int step) {
  step_ = step;
}

void TDloadform::SetMaximum(int) {}

void TDloadform::SetCountCaptions(const QString&, const QString&) {}

}  // namespace vantix::app
