/*
 * Draws every picture with QPainter into transparent pixmaps at run time, so no image files are
 * needed. Each public function makes a blank pixmap of its size, turns on antialiasing, paints
 * through the shared shape helpers, and ends the painter before wrapping the pixmap in a QIcon.
 * All tool glyphs share one 30 x 17 coordinate space. Helpers such as the chip, arrow and
 * arbitration mark take fixed coordinates in that space, so a glyph is built by calling several of
 * them in turn.
 */
#include "gui/app/images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace vantix::app {
namespace {

// The one size every tool glyph is drawn at; the fixed coordinates in draw_glyph and its helpers
// assume it.
constexpr QSize kToolSize(30, 17);

const QColor kPodBody(0x2E, 0x4A, 0x7A);
const QColor kPins(0xC8, 0xC8, 0xC8);
const QColor kArrowDown(0x1E, 0x8C, 0x3C);
const QColor kArrowUp(0x1E, 0x64, 0xC8);
const QColor kCheck(0x1E, 0x8C, 0x3C);
const QColor kWarning(0xC8, 0x28, 0x28);
const QColor kPulse(0xE0, 0x8C, 0x00);

// A new QPixmap holds undefined pixels, so it is filled transparent first; whatever a glyph leaves
// unpainted then shows the bar behind it.
QPixmap blank(QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// A chip with pins on both long sides, filling `box`.
void draw_chip(QPainter& p, const QRectF& box, const QColor& body) {
  // One pin per 4 px of width, never fewer than two. For the 12-wide transfer chip, pins = 3 and
  // pitch = 4. Each pin is a 1.6 px strip starting 1.2 px into its slot, so it sits centred in the
  // slot.
  const int pins = std::max(2, static_cast<int>(box.width() / 4));
  const qreal pitch = box.width() / pins;
  p.setPen(Qt::NoPen);
  p.setBrush(kPins);
  for (int i = 0; i < pins; ++i) {
    const qreal x = box.left() + pitch * i + pitch * 0.3;
    p.drawRect(QRectF(x, box.top(), pitch * 0.4, box.height()));
  }
  // The body is painted after the pins and inset by a fifth of the height at top and bottom, so
  // only those ends of each pin strip stay visible.
  p.setBrush(body);
  p.drawRoundedRect(box.adjusted(0, box.height() * 0.2, 0, -box.height() * 0.2), 1.5, 1.5);
}

// A thick arrow from `from` to `to`.
void draw_arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  // A flat cap ends the shaft exactly at `back`, under the head, instead of jutting past it.
  p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
  // Unit direction of the arrow. For the download arrow from (5, 1) to (5, 15), dir = (0, 1) and
  // the shaft stops at back = (5, 10.5). Then side = (-3.5, 0) puts the head's corners at (1.5,
  // 10.5) and (8.5, 10.5).
  const QPointF dir = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
  const QPointF back = to - dir * 4.5;
  p.drawLine(from, back);
  const QPointF side(-dir.y() * 3.5, dir.x() * 3.5);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygonF({to, back + side, back - side}));
}

void draw_check(QPainter& p, const QRectF& box, const QColor& colour) {
  p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  QPainterPath tick;
  // The tick runs from the middle of the left edge down to 40% across the bottom, then up to the
  // top right corner.
  tick.moveTo(box.left(), box.center().y());
  tick.lineTo(box.left() + box.width() * 0.4, box.bottom());
  tick.lineTo(box.right(), box.top());
  p.drawPath(tick);
}

void draw_disk(QPainter& p, const QRectF& box) {
  p.setPen(QPen(QColor(0x20, 0x20, 0x40), 1));
  p.setBrush(QColor(0x4A, 0x5A, 0x9A));
  p.drawRect(box);
  p.setBrush(Qt::white);
  // The label is a strip 2 px in from each side, covering the top 40% of the disk.
  p.drawRect(QRectF(box.left() + 2, box.top(), box.width() - 4, box.height() * 0.4));
}

void draw_page(QPainter& p, const QRectF& box) {
  p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
  p.setBrush(Qt::white);
  p.drawRect(box);
  p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
  // Ruled lines every 3 px that stop short of the bottom edge. For the add/remove page (top 1,
  // bottom 16), they fall at y = 4, 7, 10 and 13.
  for (qreal y = box.top() + 3; y < box.bottom() - 1; y += 3)
    p.drawLine(QPointF(box.left() + 2, y), QPointF(box.right() - 2, y));
}

// The small "A" that marks the arbitrated variants.
void draw_arbitration_mark(QPainter& p) {
  p.setPen(QPen(QColor(0xB0, 0x60, 0x00), 1.6));
  p.setBrush(Qt::NoBrush);
  // Fixed coordinates at the right edge of the 30 x 17 space, clear of the chip that the transfer
  // and verify glyphs draw at x 11 to 23.
  p.drawPolyline(QPolygonF({{23, 16}, {26, 9}, {29, 16}}));
  p.drawLine(QPointF(24.2, 13.5), QPointF(27.8, 13.5));
}

// The target's reset line beside the pod: held low, let go high, or pulsed low. A pale
// halo under the line keeps it readable on a dark tool bar.
void draw_reset_line(QPainter& p, const QPolygonF& line, const QColor& colour) {
  // The pod always sits at the right; every `line` passed in stays within x 1 to 15, to its left.
  draw_chip(p, QRectF(18, 3, 11, 12), kPodBody);
  p.setBrush(Qt::NoBrush);
  // Halo first, then the coloured line over it; the other order would bury the line under the
  // halo.
  p.setPen(QPen(QColor(255, 255, 255, 150), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolyline(line);
  p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolyline(line);
}

// `to_emulator` picks the downward arrow, the other direction the upward one; both stand left of
// the same chip.
void draw_transfer(QPainter& p, bool to_emulator, bool arbitrated) {
  draw_chip(p, QRectF(11, 5, 12, 11), kPodBody);
  if (to_emulator)
    draw_arrow(p, {5, 1}, {5, 15}, kArrowDown);
  else
    draw_arrow(p, {5, 15}, {5, 1}, kArrowUp);
  if (arbitrated) draw_arbitration_mark(p);
}

void draw_verify(QPainter& p, bool arbitrated) {
  draw_chip(p, QRectF(11, 5, 12, 11), kPodBody);
  draw_check(p, QRectF(1, 4, 8, 10), kCheck);
  if (arbitrated) draw_arbitration_mark(p);
}

// Glyphs with an arbitrated variant share one case and differ only in the flag passed down. Add
// and remove differ in the pen colour and in the vertical stroke that turns the minus into a plus.
void draw_glyph(QPainter& p, Glyph glyph) {
  switch (glyph) {
    case Glyph::kOpenProject:
      p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1));
      p.setBrush(QColor(0xF0, 0xC8, 0x50));
      p.drawPolygon(QPolygonF({{6, 4}, {11, 4}, {13, 6}, {23, 6}, {23, 14}, {6, 14}}));
      break;
    case Glyph::kSaveProject:
      draw_disk(p, QRectF(9, 2, 12, 13));
      break;
    case Glyph::kSaveProjectAs:
      draw_disk(p, QRectF(5, 2, 12, 13));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      // Three dots to the right of the disk tell this glyph apart from plain Save, which centres
      // the same disk.
      for (qreal x : {20.0, 23.0, 26.0}) p.drawEllipse(QPointF(x, 13), 1, 1);
      break;
    case Glyph::kAddFile:
    case Glyph::kRemoveFile:
      draw_page(p, QRectF(6, 1, 11, 15));
      p.setPen(QPen(glyph == Glyph::kAddFile ? kCheck : kWarning, 2.4));
      p.drawLine(QPointF(19, 9), QPointF(27, 9));
      if (glyph == Glyph::kAddFile) p.drawLine(QPointF(23, 5), QPointF(23, 13));
      break;
    case Glyph::kDownload:
    case Glyph::kArbitratedDownload:
      draw_transfer(p, true, glyph == Glyph::kArbitratedDownload);
      break;
    case Glyph::kReadEmulator:
    case Glyph::kArbitratedRead:
      draw_transfer(p, false, glyph == Glyph::kArbitratedRead);
      break;
    case Glyph::kVerify:
    case Glyph::kArbitratedVerify:
      draw_verify(p, glyph == Glyph::kArbitratedVerify);
      break;
    case Glyph::kSaveBinary:
      draw_chip(p, QRectF(2, 5, 12, 11), kPodBody);
      draw_disk(p, QRectF(17, 3, 11, 12));
      break;
    case Glyph::kEditor: {
      p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6, 1, 18, 15));
      p.setPen(QPen(QColor(0x70, 0x70, 0xB0), 1));
      for (qreal y = 4; y < 16; y += 3) p.drawLine(QPointF(8, y), QPointF(22, y));
      break;
    }
    case Glyph::kMonitor:
      p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
      p.setBrush(QColor(0x10, 0x30, 0x10));
      p.drawRect(QRectF(5, 1, 20, 15));
      p.setPen(QPen(QColor(0x40, 0xF0, 0x40), 1.4));
      p.drawPolyline(QPolygonF({{7, 11}, {11, 11}, {13, 5}, {16, 13}, {18, 8}, {23, 8}}));
      break;
    case Glyph::kDetect:
      draw_chip(p, QRectF(3, 5, 12, 11), kPodBody);
      p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
      p.setBrush(QColor(0xD0, 0xE8, 0xFF));
      p.drawEllipse(QPointF(20, 7), 4.5, 4.5);
      p.drawLine(QPointF(23, 10.5), QPointF(27, 15));
      break;
    case Glyph::kHoldReset:
      draw_reset_line(p, {{1, 3}, {6, 3}, {6, 14}, {15, 14}}, kWarning);
      break;
    case Glyph::kReleaseReset:
      draw_reset_line(p, {{1, 14}, {8, 14}, {8, 3}, {15, 3}}, kCheck);
      break;
    case Glyph::kPulseReset:
      draw_reset_line(p, {{1, 3}, {4, 3}, {4, 14}, {10, 14}, {10, 3}, {15, 3}}, kPulse);
      break;
    case Glyph::kExit:
      p.setPen(QPen(QColor(0x60, 0x40, 0x20), 1));
      p.setBrush(QColor(0xA0, 0x70, 0x40));
      p.drawRect(QRectF(7, 1, 10, 15));
      draw_arrow(p, {14, 8.5}, {27, 8.5}, kWarning);
      break;
  }
}

}  // namespace

// Drawn bottom up: the board strip first, the larger chip over it, then the white mark on the
// chip.
QIcon product_icon() {
  QPixmap pixmap = blank(QSize(32, 32));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x20, 0x70, 0x30));  // the target board
  p.drawRoundedRect(QRectF(1, 18, 30, 13), 2, 2);
  draw_chip(p, QRectF(5, 3, 22, 20), kPodBody);
  p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({{11, 8}, {16, 18}, {21, 8}}));
  // The painter is ended before the pixmap goes into the QIcon, so the icon gets the finished
  // drawing.
  p.end();
  return QIcon(pixmap);
}

QIcon tray_normal_icon() {
  QPixmap pixmap = blank(QSize(16, 16));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw_chip(p, QRectF(1, 1, 14, 14), kPodBody);
  p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({{5, 5}, {8, 11}, {11, 5}}));
  p.end();
  return QIcon(pixmap);
}

QIcon tray_reset_icon() {
  QPixmap pixmap = blank(QSize(16, 16));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The same chip as the normal tray icon, but with the warning colour as its body and a single
  // bar in place of the mark.
  draw_chip(p, QRectF(1, 1, 14, 14), kWarning);
  p.setPen(QPen(Qt::white, 1.8));
  p.drawLine(QPointF(8, 4), QPointF(8, 12));
  p.end();
  return QIcon(pixmap);
}

// Every Glyph enumerator has a case in draw_glyph's switch, so any value yields a picture.
QIcon tool_icon(Glyph glyph) {
  QPixmap pixmap = blank(kToolSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw_glyph(p, glyph);
  p.end();
  return QIcon(pixmap);
}

}  // namespace vantix::app
