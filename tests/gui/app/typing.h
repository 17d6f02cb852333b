// Typing as a person does: the window comes to the front, the field takes the focus as a
// Tab gives it, and the keys go to whatever widget has the focus.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vantix::test {

// Shows `window` and brings it to the front, as a click on it would.
inline void activate(QWidget& window) {
  window.show();
  window.raise();
  window.activateWindow();
  for (int round = 0; round < 20 && QApplication::activeWindow() != &window; ++round)
    QCoreApplication::processEvents();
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
