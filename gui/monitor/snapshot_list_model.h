// The snapshot history as a list model: the view asks for the rows it shows and nothing
// else, so appending never copies entries. The model tells its views about appended
// entries only in sync(), which lets a burst of entries reach the view as one change.
#pragma once

#include <QAbstractListModel>
#include <cstdint>

#include "gui/monitor/snapshot_history.h"

namespace vantix::monitor {

class SnapshotListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Roles besides the display text: the entry's colour values (see list_colours.h).
  enum Role { kForegroundValueRole = Qt::UserRole, kBackgroundValueRole };

  explicit SnapshotListModel(const SnapshotHistory& history, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // Announces the entries appended since the last call: new rows and, once the ring is
  // full, the rows whose entries moved up. Until then the rows show the newest entries.
  void sync();

 private:
  const SnapshotHistory& history_;
  int shown_rows_;
  std::uint64_t synced_appends_;
};

}  // namespace vantix::monitor
