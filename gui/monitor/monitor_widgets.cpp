/*
 * Small picture widgets for the monitor: PictureSwitch shows one of two pixmaps, MonitorLed and
 * LinePicture build on it, VoltageGauge keeps an offscreen canvas with the scale combined over the
 * bar, and StatusLineBox redraws its waveform from the stored levels on every paint.
 */
#include "gui/monitor/monitor_widgets.h"

#include <QMouseEvent>
#include <QPainter>

#include "gui/monitor/monitor_pictures.h"
#include "gui/platform/application.h"

namespace vantix::monitor {

PictureSwitch::PictureSwitch(QPixmap set_picture, QPixmap clear_picture, QSize size,
                             QWidget* parent)
    : QWidget(parent),
      set_picture_(std::move(set_picture)),
      clear_picture_(std::move(clear_picture)) {
  setFixedSize(size);
}

bool PictureSwitch::set_state(bool state) {
  // Returning false when the state is unchanged skips the repaint and lets MonitorLed keep its
  // tooltip.
  if (state == state_) return false;
  state_ = state;
  update();
  return true;
}

void PictureSwitch::paintEvent(QPaintEvent*) {
  QPainter(this).drawPixmap(0, 0, state_ ? set_picture_ : clear_picture_);
}

void PictureSwitch::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release with a handler set triggers it.
  if (event->button() == Qt::LeftButton && click_) platform::run_guarded(click_);
}

MonitorLed::MonitorLed(const QString& on_picture, const QString& off_picture, QString on_hint,
                       QString off_hint, QWidget* parent)
    : PictureSwitch(MonitorPicture(on_picture), MonitorPicture(off_picture),
                    QSize(kLedSize, kLedSize), parent),
      on_hint_(std::move(on_hint)),
      off_hint_(std::move(off_hint)) {
  // The tooltip starts as the off hint until set_lit changes the state.
  setToolTip(off_hint_);
}

void MonitorLed::set_lit(bool lit) {
  if (set_state(lit)) setToolTip(lit ? on_hint_ : off_hint_);
}

LinePicture::LinePicture(QWidget* parent)
    : PictureSwitch(MonitorPicture(QStringLiteral("CHIGH")), MonitorPicture(QStringLiteral("CLOW")),
                    QSize(kLinePictureWidth, kLinePictureHeight), parent) {}

VoltageGauge::VoltageGauge(QWidget* parent)
    : QWidget(parent), canvas_(kGaugeWidth, 20, QImage::Format_RGB32), scale_(VoltageScale()) {
  setFixedSize(canvas_.size());
  canvas_.fill(Qt::white);
  draw_scale();
}

void VoltageGauge::draw_scale() {
  QPainter p(&canvas_);
  // This raster op ANDs the scale onto the canvas: white scale pixels keep the bar colour and
  // black ticks force black.
  p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  p.drawImage(0, 0, scale_);
}

void VoltageGauge::draw(const GaugeLook& look) {
  {
    QPainter p(&canvas_);
    // Clamping lets a bar end past 280 (56 tenths gives 281) fill the whole width and a negative
    // end fill nothing.
    const int end = std::clamp(look.bar_end, 0, kGaugeWidth);
    // Clearing the rest first stops a shrinking bar from leaving old colour; both fills erase the
    // ticks, so the scale is redrawn after.
    p.fillRect(QRect(end, 0, kGaugeWidth - end, kGaugeBarHeight), Qt::white);
    p.fillRect(QRect(0, 0, end, kGaugeBarHeight), look.bar);
  }
  draw_scale();
  update();
}

void VoltageGauge::fill(const QColor& colour) {
  QPainter(&canvas_).fillRect(QRect(0, 0, kGaugeWidth, kGaugeBarHeight), colour);
  draw_scale();
  update();
}

void VoltageGauge::paintEvent(QPaintEvent*) {
  QPainter(this).drawImage(0, 0, canvas_);
}

StatusLineBox::StatusLineBox(QWidget* parent) : QWidget(parent) {
  setFixedSize(145, 36);
}

void StatusLineBox::set_levels(const std::array<bool, 4>& levels) {
  levels_ = levels;
  update();
}

QImage StatusLineBox::Render(const std::array<bool, 4>& levels, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  // For the 145 by 36 box: q = 9, w = 36, x = 0, 35, 71, 107, 143; a high level sits at y = 9, a
  // low one at 27, with the midline at 18.
  const int q = size.height() / 4, w = size.width() / 4;
  const int x[5] = {0, w - 1, 2 * w - 1, 3 * w - 1, 4 * w - 1};
  const auto y = [&](int k) { return levels[std::size_t(k)] ? q : 3 * q; };
  QPainter p(&image);
  p.setPen(QColor(128, 128, 128));
  p.drawLine(0, 2 * q, x[4], 2 * q);
  QPolygon wave;
  // The wave rises or falls from the midline to the first level, runs flat per line with vertical
  // edges between them, and returns to the midline.
  wave << QPoint(0, 2 * q) << QPoint(0, y(0));
  for (int k = 0; k < 4; ++k) {
    wave << QPoint(x[k + 1], y(k));
    if (k < 3) wave << QPoint(x[k + 1], y(k + 1));
  }
  wave << QPoint(x[4], 2 * q);
  p.setPen(QColor(0, 255, 255));
  p.drawPolyline(wave);
  return image;
}

void StatusLineBox::paintEvent(QPaintEvent*) {
  // repaints_ counts every paint of the box.
  ++repaints_;
  QPainter(this).drawImage(0, 0, Render(levels_, size()));
}

}  // namespace vantix::monitor
