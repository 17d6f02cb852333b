// The monitor's small displays: an LED, a control line's level picture, a voltage gauge and
// the status-line waveform box.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <functional>

#include "gui/monitor/monitor_readings.h"

namespace vantix::monitor {

// A picture that switches between two states, one picture each. A click runs the click
// handler when one is set.
class PictureSwitch : public QWidget {
  Q_OBJECT

 public:
  PictureSwitch(QPixmap set_picture, QPixmap clear_picture, QSize size, QWidget* parent);
  bool state() const { return state_; }
  // Repaints when the state changes; returns whether it did.
  bool set_state(bool state);
  void set_click_handler(std::function<void()> handler) { click_ = std::move(handler); }
  QSize sizeHint() const override { return size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPixmap set_picture_, clear_picture_;
  bool state_ = false;
  std::function<void()> click_;
};

// An LED: the "on" picture under the "off" one; hiding the upper picture lights it. Each
// state has its own hint.
class MonitorLed : public PictureSwitch {
 public:
  MonitorLed(const QString& on_picture, const QString& off_picture, QString on_hint,
             QString off_hint, QWidget* parent = nullptr);
  void set_lit(bool lit);
  bool lit() const { return state(); }

 private:
  QString on_hint_, off_hint_;
};

// A control line's level: "CHIGH" under "CLOW"; the low picture shows while the line is low.
class LinePicture : public PictureSwitch {
 public:
  explicit LinePicture(QWidget* parent = nullptr);
  void set_high(bool high) { set_state(high); }
  bool high() const { return state(); }
};

// A voltage gauge: a 280 by 20 canvas that keeps what was drawn on it.
class VoltageGauge : public QWidget {
  Q_OBJECT

 public:
  explicit VoltageGauge(QWidget* parent = nullptr);
  // The bar of `look`, the rest of the scale white, the scale ANDed over it.
  void draw(const GaugeLook& look);
  // The whole scale in one colour (no reading).
  void fill(const QColor& colour);
  QSize sizeHint() const override { return canvas_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void draw_scale();
  QImage canvas_;
  QImage scale_;
};

// The four status lines as a waveform (145 by 36).
class StatusLineBox : public QWidget {
  Q_OBJECT

 public:
  explicit StatusLineBox(QWidget* parent = nullptr);
  void set_levels(const std::array<bool, 4>& levels);
  const std::array<bool, 4>& levels() const { return levels_; }
  // The waveform as DrawStatusLines paints it, for a box of `size`.
  static QImage Render(const std::array<bool, 4>& levels, QSize size);
  QSize sizeHint() const override { return {145, 36}; }
  int repaints() const { return repaints_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<bool, 4> levels_{};
  int repaints_ = 0;
};

}  // namespace vantix::monitor
