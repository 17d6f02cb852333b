// TRangeform, the dialog that lends one of the main window's option groups to a modal
// dialog, so the user can check or change the range before a transfer; the group always
// goes back. It has no fixed caption; its callers set one.
#pragma once

#include <QDialog>
#include <QString>

#include "gui/app/app_state.h"

namespace vantix::app {

// The button sets of ShowTransferOptions.
enum RangeButtons : int { kRangeOkOnly = 0, kRangeAbortOnly = 1, kRangeOkAndAbort = 2 };
// Its results.
inline constexpr int kRangeResultOk = 1;
inline constexpr int kRangeResultAbort = 2;

class TRangeform : public QDialog {
  Q_OBJECT

 public:
  explicit TRangeform(AppState& state);

  // Lends `group` to the dialog and runs it modally: 1 for OK, 2 for Abort or closed.
  // With `header` the dialog shows "Source: " first and "Destination: " second; without
  // it `first` is the caption.
  int ShowTransferOptions(QWidget& group, int buttons, bool header, const QString& first,
                          const QString& second);
};

}  // namespace vantix::app
