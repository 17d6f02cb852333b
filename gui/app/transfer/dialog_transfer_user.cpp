/*
 * Reports transfers through the progress dialog and message boxes. The dialog is fetched from
 * progress_ on each call, so a null result skips that update. Notices and checksum-retry questions
 * go to box_owner_.
 */
#include "gui/app/transfer/dialog_transfer_user.h"

#include "gui/app/progress_dialog.h"
#include "gui/workbench/service_boxes.h"

namespace vantix::app {
namespace {

constexpr char kTotalCaption[] = "Total Bytes:  ";
constexpr char kTransferredCaption[] = "Bytes Transfered:  ";

}  // namespace

platform::Answer show_notice(QWidget* owner, const transfer::Notice& notice) {
  return platform::show_message(owner, notice.text, notice.caption, notice.icon, notice.buttons,
                                notice.beep);
}

DialogTransferUser::DialogTransferUser(QWidget* box_owner, std::function<TDloadform*()> progress)
    : box_owner_(box_owner), progress_(std::move(progress)) {}

platform::Answer DialogTransferUser::Tell(const transfer::Notice& notice) {
  return show_notice(box_owner_, notice);
}

void DialogTransferUser::ScaleProgress(std::int32_t maximum, std::int32_t step) {
  if (TDloadform* dialog = progress_()) {
    dialog->SetMaximum(maximum);
    dialog->SetStep(step);
  }
}

void DialogTransferUser::CaptionProgress(transfer::ProgressCaptions captions) {
  TDloadform* dialog = progress_();
  if (!dialog) return;
  // Hex conversion counts lines and bytes converted; every other kind counts total and transferred
  // bytes.
  if (captions == transfer::ProgressCaptions::kHexConversion)
    dialog->SetCountCaptions(QStringLiteral("Line Count:  "), QStringLiteral("Bytes Converted:  "));
  else
    dialog->SetCountCaptions(QString::fromLatin1(kTotalCaption),
                             QString::fromLatin1(kTransferredCaption));
}

void DialogTransferUser::ShowProgress(std::int32_t position, model::BarMove move,
                                      std::int32_t moved, std::int32_t total, const QString& source,
                                      const QString& status) {
  TDloadform* dialog = progress_();
  // A nonzero result requests cancellation. A zero result, or no dialog, clears it, so each update
  // resets the flag.
  if (dialog && dialog->UpdateProgress(position, move, moved, total, source, status) != 0)
    cancellation().request();
  else
    cancellation().clear();
}

bool DialogTransferUser::RetryChecksums(const service::ServiceReport& question) {
  // Builds ServiceBoxes on box_owner_ for each question and returns its retry answer.
  return workbench::ServiceBoxes(box_owner_).checksum_retry()(question);
}

}  // namespace vantix::app
