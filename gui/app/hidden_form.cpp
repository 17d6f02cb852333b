/*
 * Holds the program's icons and its hardware timer, and tracks whether the program counts as
 * minimised. An application-wide event filter watches window state changes: ApplicationMinimize
 * remembers the active form and ApplicationRestore raises it again, while RestoreApplication first
 * un-minimises every window. AppState holds the shared restored flag and the remembered form.
 */
#include "gui/app/hidden_form.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include "gui/app/images.h"

namespace vantix::app {

TDummy::TDummy(workbench::AppState& state, int tick_ms)
    : state_(state),
      flex_icon_(product_icon()),
      tray_image_(tray_normal_icon()),
      tray_reset_(tray_reset_icon()) {
  setObjectName(QStringLiteral("Dummy"));
  setWindowTitle(QStringLiteral("Orvane"));
  state_.startup_complete = false;
  state_.application_restored = true;
  setWindowIcon(flex_icon_);
  QApplication::setWindowIcon(flex_icon_);

  // Each tick only sets voltage_refresh_due in the session; the timer is not started here.
  hw_timer_.setInterval(tick_ms);
  connect(&hw_timer_, &QTimer::timeout, this,
          [this] { state_.session.editor_monitor.voltage_refresh_due = 1; });
  // A filter on the application object sees events for every object, including every top-level
  // window; the destructor removes it again.
  qApp->installEventFilter(this);
}

TDummy::~TDummy() {
  qApp->removeEventFilter(this);
}

void TDummy::never_remember(std::initializer_list<const QWidget*> forms) {
  for (const QWidget* form : forms) never_remembered_.emplace_back(form);
}

bool TDummy::may_be_remembered(const QWidget* form) const {
  if (!form || form == this) return false;
  for (const QPointer<const QWidget>& excluded : never_remembered_)
    if (form == excluded) return false;
  return true;
}

void TDummy::ApplicationMinimize() {
  state_.application_restored = false;
  QWidget* active = QApplication::activeWindow();
  if (may_be_remembered(active)) state_.remembered_form = active;
}

void TDummy::ApplicationRestore() {
  state_.application_restored = true;
  // After the window that is coming back has finished doing so.
  if (QWidget* form = state_.remembered_form)
    QMetaObject::invokeMethod(
        form,
        [form] {
          // The call is queued, so it runs after the window's restore has been handled; a form
          // hidden in the meantime is left alone.
          if (!form->isVisible()) return;
          form->raise();
          form->activateWindow();
        },
        Qt::QueuedConnection);
}

void TDummy::RestoreApplication() {
  if (state_.application_restored) return;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->isMinimized()) window->showNormal();
  // showNormal can already have run ApplicationRestore through the event filter, and this check
  // keeps it from running twice.
  if (!state_.application_restored) ApplicationRestore();
}

bool TDummy::any_window_shown_normally() const {
  for (const QWidget* window : QApplication::topLevelWidgets())
    if (window != this && window->isVisible() && !window->isMinimized() &&
        !window->inherits("QMenu"))
      return true;
  return false;
}

// The program counts as minimised while every window it shows is minimised.
bool TDummy::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->isWindow()) {
    const auto* window = static_cast<QWidget*>(watched);
    // With two windows shown, minimising one leaves the other normal, so nothing is remembered;
    // minimising the last one calls ApplicationMinimize. Returning false lets every event go on.
    if (window->isMinimized() && state_.application_restored && !any_window_shown_normally())
      ApplicationMinimize();
    else if (!window->isMinimized() && !state_.application_restored)
      ApplicationRestore();
  }
  return false;
}

void TDummy::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F8) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vantix::app
