#include "gui/monitor/snapshot_list_model.h"

namespace vantix::monitor {

SnapshotListModel::SnapshotListModel(const SnapshotHistory& history, QObject* parent)
    : QAbstractListModel(parent),
      history_(history),
      shown_rows_(history.row_count()),
      synced_appends_(history.appends()) {}

int SnapshotListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_rows_;
}

QVariant SnapshotListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= shown_rows_) return {};
  // Rows not announced yet are the newest ones; the announced rows end with them.
  const HistoryEntry& entry = history_.row(index.row() + history_.row_count() - shown_rows_);
  switch (role) {
    case Qt::DisplayRole:
      return entry.text;
    case kForegroundValueRole:
      return entry.foreground;
    case kBackgroundValueRole:
      return entry.background;
    default:
      return {};
  }
}

void SnapshotListModel::sync() {
  const std::uint64_t appended = history_.appends() - synced_appends_;
  if (appended == 0) return;
  synced_appends_ = history_.appends();
  const int rows = history_.row_count();
  const int grown = rows - shown_rows_;
  if (grown > 0) {
    beginInsertRows(QModelIndex(), shown_rows_, rows - 1);
    shown_rows_ = rows;
    endInsertRows();
  }
  // Below a full ring an entry only adds its row; beyond it every row moves up.
  if (appended > std::uint64_t(grown)) emit dataChanged(index(0), index(shown_rows_ - 1));
}

}  // namespace vantix::monitor
