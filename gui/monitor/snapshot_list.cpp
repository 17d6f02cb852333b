#include "gui/monitor/snapshot_list.h"

namespace vantix::app {

TSSLform::TSSLform(AppState& state) : state_(state) {
  setObjectName(QStringLiteral("SSLform"));
  setWindowTitle(QStringLiteral("SnapShot List"));
  status_.setParent(this);
  capture_.setParent(this);
  capture_.setText(QStringLiteral("&Capture"));
  rows_.append(QString());
  state.forms.snapshot_list = this;
  note_created(state, *this);
}

void TSSLform::AddSnapshotEntry(const QString& text, std::int64_t address) {
  if (address < 0) {
    rows_.append(text);
    return;
  }
  const std::int64_t shown = address + state_.session.rom_address;
  rows_.append(text + QString::number(shown, 16).toUpper().rightJustified(2, QLatin1Char('0')));
}

void TSSLform::SetListBatchMode(bool on) {
  batch_ = on;
}

int TSSLform::row_count() const {
  return int(rows_.size());
}

QString TSSLform::row_text(int row) const {
  return rows_.value(row);
}

}  // namespace vantix::app
