// Draws one row of the snapshot list: its text at the top left of the row in the entry's
// own colours, bold for entries coloured by a range. No row is ever drawn selected.
#pragma once

#include <QAbstractItemDelegate>

namespace vantix::monitor {

class SnapshotRowDelegate : public QAbstractItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 16;
  static constexpr int kScrollColumns = 40;  // the horizontal scroll width, in characters

  using QAbstractItemDelegate::QAbstractItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace vantix::monitor
