// The program's tray icon: an icon with a tip that reports a release of the left button and
// a release of the right button with the cursor position. It never shows a menu itself; the
// program pops up its own menu where it wants.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QSystemTrayIcon>

namespace vantix::platform {

// Whether the desktop shows tray icons; without one the program runs as a plain window.
bool tray_available();

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  explicit TrayIcon(QObject* parent = nullptr);

  void set_icon(const QIcon& icon) { icon_.setIcon(icon); }
  QIcon icon() const { return icon_.icon(); }
  void set_tip(const QString& tip) { icon_.setToolTip(tip); }
  QString tip() const { return icon_.toolTip(); }
  void show() { icon_.show(); }
  void hide() { icon_.hide(); }
  bool visible() const { return icon_.isVisible(); }

  // The Qt icon underneath (tests drive its activation signal).
  QSystemTrayIcon& qt_icon() { return icon_; }

 signals:
  void left_released();
  // `cursor` in global screen coordinates.
  void right_released(QPoint cursor);

 private:
  void on_activated(QSystemTrayIcon::ActivationReason reason);

  QSystemTrayIcon icon_;
};

}  // namespace vantix::platform
