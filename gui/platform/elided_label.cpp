#include "gui/platform/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace vantix::platform {

void ElidedLabel::set_text_with_tip(const QString& text) {
  setText(text);
  setToolTip(text);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
  // The frame as QLabel draws it; the text elided at its end, where QLabel would cut it at
  // both ends when centred.
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
  Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
  // A text that does not fit starts at the left edge, so that its beginning shows.
  if (shown != text()) alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
  style()->drawItemText(&painter, room, int(alignment), palette(), isEnabled(), shown,
                        foregroundRole());
}

}  // namespace vantix::platform
