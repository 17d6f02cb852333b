/*
 * Paints the monitor's LED, control-level and scale pictures on demand with QPainter; every call
 * builds a fresh pixmap or image, nothing is cached. MonitorPicture picks lamp or level by exact,
 * case-sensitive name, and VoltageScale supplies the tick overlay the gauges combine with their
 * bar.
 */
#include "gui/monitor/monitor_pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "gui/monitor/monitor_readings.h"

namespace vantix::monitor {

namespace {

// A lamp: round for the red ones, square for the green ones; `on` glows with a highlight.
QPixmap lamp(const QColor& lit, bool round, bool on) {
  QPixmap pixmap(kLedSize, kLedSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF body(1.5, 1.5, kLedSize - 3, kLedSize - 3);
  // An unlit lamp keeps the same hue, dimmed by a factor of 3.2.
  const QColor face = on ? lit : lit.darker(320);
  p.setPen(QPen(QColor(20, 20, 20), 1.0));
  p.setBrush(face);
  if (round)
    p.drawEllipse(body);
  else
    p.drawRoundedRect(body, 2, 2);
  // A light rim keeps the outline visible on dark backgrounds.
  p.setPen(QPen(QColor(230, 230, 230, 160), 1.0));
  p.setBrush(Qt::NoBrush);
  // The rim lies one pixel outside the body, which still fits because the body starts 1.5 pixels
  // in.
  const QRectF rim = body.adjusted(-1, -1, 1, 1);
  if (round)
    p.drawEllipse(rim);
  else
    p.drawRoundedRect(rim, 3, 3);
  if (on) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    // A small translucent white spot in the upper left is the glint of a lit lamp.
    p.drawEllipse(QRectF(4, 4, 4, 3));
  }
  return pixmap;
}

// A control line's level: a trace drawn high or low on a dark plate.
QPixmap level(bool high) {
  QPixmap pixmap(kLinePictureWidth, kLinePictureHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(230, 230, 230, 160), 1));
  p.setBrush(QColor(16, 16, 16));
  p.drawRect(0, 0, kLinePictureWidth - 1, kLinePictureHeight - 1);
  // The high trace runs at y = 4 and the low one at y = 11 on the 16-pixel plate.
  const int y = high ? 4 : kLinePictureHeight - 5;
  // High is drawn red and low cyan.
  p.setPen(QPen(high ? QColor(255, 80, 80) : QColor(0, 255, 255), 2));
  p.drawLine(3, y, kLinePictureWidth - 4, y);
  return pixmap;
}

}  // namespace

QPixmap MonitorPicture(const QString& name) {
  const QColor red(255, 40, 40), green(40, 255, 60);
  if (name == QLatin1String("REDON")) return lamp(red, true, true);
  if (name == QLatin1String("REDOFF")) return lamp(red, true, false);
  if (name == QLatin1String("SQGRNON")) return lamp(green, false, true);
  if (name == QLatin1String("SQGRNOFF")) return lamp(green, false, false);
  if (name == QLatin1String("CHIGH")) return level(true);
  if (name == QLatin1String("CLOW")) return level(false);
  return {};
}

QImage VoltageScale() {
  QImage scale(kGaugeWidth, kGaugeBarHeight, QImage::Format_RGB32);
  scale.fill(Qt::white);
  QPainter p(&scale);
  p.setPen(Qt::black);
  // Five pixels per tenth makes a half volt 25 pixels, so ticks fall at x = 25, 50, ... 275.
  constexpr int kHalfVolt = 5 * kGaugePixelsPerTenth;
  for (int x = kHalfVolt; x < kGaugeWidth; x += kHalfVolt) {
    // Even multiples (50, 100, ...) are whole volts and run from the top; odd ones start at half
    // height, row 7.
    const bool volt = (x / kHalfVolt) % 2 == 0;
    p.drawLine(x, volt ? 0 : kGaugeBarHeight / 2, x, kGaugeBarHeight - 1);
  }
  // A baseline runs along the bottom row, y = 13.
  p.drawLine(0, kGaugeBarHeight - 1, kGaugeWidth - 1, kGaugeBarHeight - 1);
  return scale;
}

}  // namespace vantix::monitor
