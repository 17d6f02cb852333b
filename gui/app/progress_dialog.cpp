#include "gui/app/progress_dialog.h"

#include <QCoreApplication>
#include <QPushButton>

namespace vantix::app {

TDloadform::TDloadform(AppState& state) : state_(state) {
  setObjectName(QStringLiteral("Dloadform"));
  setWindowTitle(QStringLiteral("Data Transfer"));
  auto* abort = new QPushButton(QStringLiteral("&Abort"), this);
  abort->setObjectName(QStringLiteral("Bdataabort"));
  connect(abort, &QPushButton::clicked, this, [this] { abort_flag_ = 1; });
  state.forms.progress = this;
  tag_ = 1;
  note_created(state, *this);
}

TDloadform::~TDloadform() {
  tag_ = 0;
}

int TDloadform::UpdateProgress(int, int, int, int, const QString&, const QString&) {
  QCoreApplication::processEvents();
  return abort_flag_;
}

void TDloadform::SetStep(int step) {
  step_ = step;
}

void TDloadform::SetMaximum(int) {}

void TDloadform::SetCountCaptions(const QString&, const QString&) {}

void TDloadform::showEvent(QShowEvent* event) {
  abort_flag_ = 0;
  QDialog::showEvent(event);
}

}  // namespace vantix::app
