// TSSLform, the snapshot list: the history of captured addresses and monitor events, shown
// oldest first, translated by the ROM address and coloured by the range filters. The window
// sits to the right of the monitor and snaps back to it when released near it.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "gui/monitor/snapshot_history.h"
#include "gui/monitor/snapshot_list_model.h"
#include "gui/monitor/snapshot_row_delegate.h"
#include "gui/workbench/app_state.h"
#include "gui/workbench/workbench.h"

namespace vantix::monitor {

class THMonitor;

inline constexpr char kSnapshotHistoryTitle[] = "{ Orvane Vantix SnapShot History }";

class TSSLform : public QWidget {
  Q_OBJECT

 public:
  // The list of `monitor`, which it attaches itself to; F8 and the windows it raises go
  // through `bench`.
  TSSLform(workbench::AppState& state, THMonitor& monitor, workbench::Workbench& bench);
  ~TSSLform() override;

  // One captured address (an offset into the emulated ROM) with its leading text; a
  // negative address lists the text alone (marker lines).
  void AddSnapshotEntry(const QString& text, std::int64_t address);
  // Writes one entry into the history; unless in batch mode the list then shows it.
  void AppendHistory(const QString& text, std::uint32_t foreground, std::uint32_t background);
  // Set while the monitor adds a burst: no scrolling or repainting per entry. Clearing it
  // scrolls to the last row once.
  void SetListBatchMode(bool on);
  bool ListBatchMode() const { return batch_; }

  // The rows as shown, oldest first.
  int row_count() const;
  QString row_text(int row) const;
  const monitor::HistoryEntry& row_entry(int row) const { return history_.row(row); }

  // Set by the monitor: the capture status text and the "&Capture" button.
  QLabel& status_label() { return status_; }
  QPushButton& Bcap() { return capture_; }
  QCheckBox& CK_useaddfilter() { return use_filters_; }
  QListView& PGMhistory() { return view_; }

  // Shows "Use Filters" as the session holds it (after a project load).
  void ShowUseFilters();

  // The lines "&Save As" writes: the three header lines, then one per row. Pending events
  // are processed after each row.
  QStringList HistoryLines();
  void BsaveClick();
  void BcapClick();
  void BfilterClick();
  void BcloseClick();

 signals:
  // "&Edit Filters": the filter window is wanted in front.
  void filtersRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void place_beside_monitor();
  void snap_to_monitor();
  void refresh_list();

  workbench::AppState& state_;
  THMonitor& monitor_;
  workbench::Workbench& bench_;
  monitor::SnapshotHistory history_;
  monitor::SnapshotListModel model_;
  monitor::SnapshotRowDelegate delegate_;
  QListView view_;
  QLabel status_;
  QWidget button_panel_;
  QCheckBox use_filters_;
  QPushButton edit_filters_;
  QPushButton close_;
  QPushButton capture_;
  QPushButton save_;
  QTimer refresh_timer_;  // one scroll and repaint per pass of the event loop
  bool batch_ = false;
  bool pressed_ = false;  // a mouse press on the form or its button panel
  bool saving_ = false;
};

}  // namespace vantix::monitor
