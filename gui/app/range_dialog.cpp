#include "gui/app/range_dialog.h"

namespace vantix::app {

TRangeform::TRangeform(AppState& state) {
  setObjectName(QStringLiteral("Rangeform"));
  state.forms.range_dialog = this;
  note_created(state, *this);
}

int TRangeform::ShowTransferOptions(QWidget&, int, bool, const QString&, const QString&) {
  return kRangeResultAbort;
}

}  // namespace vantix::app
