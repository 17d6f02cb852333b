// How the transfer core's notices and progress show in the desktop program: message boxes
// owned by a window, and the progress dialog "Data Transfer" with its Abort button.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

#include "gui/transfer/transfer_user.h"

namespace vantix::app {

class TDloadform;

// A notice as a message box owned by `owner`.
platform::Answer show_notice(QWidget* owner, const transfer::Notice& notice);

class DialogTransferUser : public transfer::TransferUser {
 public:
  // `progress` gives the dialog, or null while it does not exist yet.
  DialogTransferUser(QWidget* box_owner, std::function<TDloadform*()> progress);
  ~DialogTransferUser() = default;

  platform::Answer Tell(const transfer::Notice& notice) override;
  void ScaleProgress(std::int32_t maximum, std::int32_t step) override;
  void CaptionProgress(transfer::ProgressCaptions captions) override;
  // The dialog's Abort stays pressed until the dialog is shown again; the cancellation
  // follows it.
  void ShowProgress(std::int32_t position, model::BarMove move, std::int32_t moved,
                    std::int32_t total, const QString& source, const QString& status) override;
  // The service's Yes/No box.
  bool RetryChecksums(const service::ServiceReport& question) override;

 private:
  QPointer<QWidget> box_owner_;
  std::function<TDloadform*()> progress_;
};

}  // namespace vantix::app
