/*
 * Paints each snapshot row from the model's two colour-value roles and its display text, and gives
 * every row one fixed size. The save and restore around paint() keep its font and pen changes off
 * the painter that the view uses for the next row.
 */
#include "gui/monitor/snapshot_row_delegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "gui/monitor/list_colours.h"
#include "gui/monitor/snapshot_list_model.h"

namespace vantix::monitor {

void SnapshotRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const auto foreground =
      index.data(SnapshotListModel::kForegroundValueRole).value<std::uint32_t>();
  const auto background =
      index.data(SnapshotListModel::kBackgroundValueRole).value<std::uint32_t>();
  painter->save();
  painter->fillRect(option.rect, resolve_colour(background, option.palette));
  QFont font = option.font;
  // drawn_bold decides from the pair of colour values, so the font varies per row while the size
  // hint does not.
  font.setBold(drawn_bold(foreground, background));
  painter->setFont(font);
  painter->setPen(resolve_colour(foreground, option.palette));
  painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    index.data(Qt::DisplayRole).toString());
  painter->restore();
}

QSize SnapshotRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& /*index*/) const {
  // The index is ignored: with an average character width of 8 pixels every row asks for 8 × 40 =
  // 320 by 16 pixels.
  return {QFontMetrics(option.font).averageCharWidth() * kScrollColumns, kRowHeight};
}

}  // namespace vantix::monitor
