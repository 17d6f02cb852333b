// TDloadform, the progress dialog "Data Transfer" of long transfers: the bar, the status,
// source and byte-count labels and "&Abort". Each update processes pending events, which is
// where the Abort button, repainting and the tray are served during a transfer.
#pragma once

#include <QDialog>
#include <QString>

#include "gui/app/app_state.h"

namespace vantix::app {

class TDloadform : public QDialog {
  Q_OBJECT

 public:
  explicit TDloadform(AppState& state);
  ~TDloadform() override;

  // Shows the figures; mode 2 sets the bar to `position`, mode 1 adds the step, mode 0
  // leaves it. Answers the abort flag (1 after Abort, until the dialog is shown again).
  int UpdateProgress(int position, int mode, int transferred, int total, const QString& file_name,
                     const QString& status);
  void SetStep(int step);
  // Bar maximum, as the callers scale it.
  void SetMaximum(int maximum);
  // Captions of the two count labels ("Total Bytes:  ", "Bytes Transfered:  " by default).
  void SetCountCaptions(const QString& total, const QString& transferred);
  int abort_flag() const { return abort_flag_; }
  int tag() const { return tag_; }

 private:
  AppState& state_;
  int abort_flag_ = 0;
  int step_ = 1;
  int tag_ = 0;
};

}  // namespace vantix::app
