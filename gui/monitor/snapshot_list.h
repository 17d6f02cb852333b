// TSSLform, the snapshot list: the history of captured addresses and monitor events, shown
// oldest first, translated by the ROM address and coloured by the range filters.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <cstdint>

#include "gui/app/app_state.h"

namespace vantix::app {

class TSSLform : public QWidget {
  Q_OBJECT

 public:
  explicit TSSLform(AppState& state);

  // One captured address (an offset into the emulated ROM) with its leading text; a
  // negative address lists the text alone (marker lines).
  void AddSnapshotEntry(const QString& text, std::int64_t address);
  // Set while the monitor adds a burst: no scrolling or repainting per entry. Clearing it
  // scrolls to the last row once.
  void SetListBatchMode(bool on);

  // The rows as shown, oldest first.
  int row_count() const;
  QString row_text(int row) const;

  // Set by the monitor: the capture status text and the "&Capture" button.
  QLabel& status_label() { return status_; }
  QPushButton& Bcap() { return capture_; }

 private:
  AppState& state_;
  QStringList rows_;
  bool batch_ = false;
  QLabel status_;
  QPushButton capture_;
};

}  // namespace vantix::app
