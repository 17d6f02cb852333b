/*
 * Wraps a QSystemTrayIcon and turns its activation signal into two signals: a trigger and a
 * context request.
 */
#include "gui/platform/tray.h"

#include <QCursor>

namespace vantix::platform {

bool tray_available() {
  return QSystemTrayIcon::isSystemTrayAvailable();
}

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {
  connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::on_activated);
}

void TrayIcon::on_activated(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      emit left_released();
      break;
    case QSystemTrayIcon::Context:
      // The position is read from the cursor when the signal is handled, since activated() carries
      // none.
      emit right_released(QCursor::pos());
      break;
    // These reasons emit nothing.
    case QSystemTrayIcon::DoubleClick:
    case QSystemTrayIcon::MiddleClick:
    case QSystemTrayIcon::Unknown:
      break;
  }
}

}  // namespace vantix::platform
