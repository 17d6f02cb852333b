// Typing as a person does: the window comes to the front, the field takes the focus as a
// Tab gives it, and the keys go to whatever widget has the focus.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vantix::test {

// Lets the display server answer until `done()` holds, for at most `round_trips` round
// trips to it; answers done(). On X11 a window comes to the front through requests the
// server answers with events (MapNotify; then FocusIn, once Qt has asked for the focus), and
// QGuiApplication::sync() returns only when the server has handled every request sent
// before it, with what it sent back delivered. So the bound counts the server's answers,
// not passes of the event loop: a pass takes no time, and on a busy machine the server, a
// process of its own, may not have run at all during twenty of them. Offscreen, the
// activation has happened already.
template <typename Done>
bool display_answers(Done done, int round_trips = 50) {
  for (int trip = 0; trip < round_trips && !done(); ++trip) QGuiApplication::sync();
  return done();
}

// Shows `window` and brings it to the front, as a click on it would.
inline void activate(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
  display_answers([&] { return QApplication::activeWindow() == &window; });
  QCOMPARE(QApplication::activeWindow(), &window);
}

// Tabs into `field`: its window comes to the front, the field takes the focus and, as after
// a Tab, its whole text is selected.
inline void tab_into(QWidget& field) {
  activate(*field.window());
  field.setFocus(Qt::TabFocusReason);
  QCOMPARE(QApplication::focusWidget(), &field);
}

// Where the keys go: the widget that has the focus.
inline QWidget& focused() {
  QWidget* widget = QApplication::focusWidget();
  if (!widget) qFatal("nothing has the focus");
  return *widget;
}

}  // namespace vantix::test
