// TDloadform, the progress dialog "Data Transfer" of long transfers: the bar, the status,
// source and byte-count labels and "&Abort". Each update processes pending events, which is
// where the Abort button, repainting and the tray are served during a transfer.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <memory>

#include "gui/model/block_transfer.h"
#include "gui/platform/clock.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/application_title.h"

namespace vantix::app {

class TDloadform : public QDialog {
  Q_OBJECT

 public:
  // `clock` paces the painting; the steady clock unless a test gives one.
  explicit TDloadform(workbench::AppState& state, platform::Clock* clock = nullptr);
  ~TDloadform() override;

  // Shows the figures; the bar goes to `position`, moves by the step or stays. Answers the
  // abort flag (1 after Abort, until the dialog is shown again).
  int UpdateProgress(int position, model::BarMove move, int transferred, int total,
                     const QString& file_name, const QString& status);
  void SetStep(int step);
  // Bar maximum, as the callers scale it.
  void SetMaximum(int maximum);
  // Captions of the two count labels ("Total Bytes:  ", "Bytes Transfered:  " by default).
  void SetCountCaptions(const QString& total, const QString& transferred);
  int abort_flag() const { return abort_flag_; }
  int tag() const { return tag_; }
  int step() const { return step_; }
  // The bar's position as the updates left it (the bar itself shows it within its range).
  int position() const { return position_; }

  // The Abort button's handler.
  void BdataabortClick();

  QProgressBar& ProgressBar1() { return bar_; }
  QLabel& activestatus() { return status_; }
  QLabel& activefile() { return file_; }
  QLabel& Label1() { return total_caption_; }
  QLabel& activetotal() { return total_; }
  QLabel& Label2() { return transferred_caption_; }
  QLabel& activetransfered() { return transferred_; }
  QPushButton& Bdataabort() { return abort_; }

 signals:
  // Sent by every UpdateProgress once the figures are shown, before events are processed.
  void progressShown(int transferred, int total);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void show_figures(int position, model::BarMove move, int transferred, int total,
                    const QString& file_name, const QString& status);
  void clear_figures();
  // Figures change far more often than anyone can read them: the dialog is painted at
  // most once per interval, the last figures at the latest one interval after they came.
  void pace_painting();
  void paint_now();

  workbench::AppState& state_;
  std::unique_ptr<platform::Clock> own_clock_;
  platform::Clock& clock_;
  QProgressBar bar_;
  QLabel status_caption_;
  QLabel status_;
  QLabel file_caption_;
  QLabel file_;
  QLabel total_caption_;
  QLabel total_;
  QLabel transferred_caption_;
  QLabel transferred_;
  QPushButton abort_;
  int abort_flag_ = 0;
  int step_ = 1;
  int position_ = 0;
  int tag_ = 0;
  std::int64_t painted_at_ms_ = -1;  // when the dialog was last allowed to paint
  std::uint64_t paint_round_ = 0;    // the deferred paint that is still wanted
  bool paint_pending_ = false;
};

}  // namespace vantix::app
