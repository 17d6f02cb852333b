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
  // QLabel's own room for the text: inside the margin, and with a frame half an "x" in
  // from the side it is aligned to.
  const int inset = indent() >= 0      ? indent()
                    : frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                       : 0;
  QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), this->alignment());
  QString shown = text();
  if (fontMetrics().horizontalAdvance(shown) > room.width()) {
    // A text that does not fit starts at the left edge, so that its beginning shows.
    alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    room.adjust(inset, 0, -inset, 0);
    shown = fontMetrics().elidedText(shown, Qt::ElideRight, room.width());
  } else if (alignment & Qt::AlignLeft) {
    room.adjust(inset, 0, 0, 0);
  } else if (alignment & Qt::AlignRight) {
    room.adjust(0, 0, -inset, 0);
  }
  style()->drawItemText(&painter, room, int(alignment), palette(), isEnabled(), shown,
                        foregroundRole());
}
}  // namespace vantix::platform
