// The order in which widgets were created, as an event filter on the application sees it:
// Qt sends every new widget QEvent::Create from inside QWidget's constructor. The widget is
// not of its own class yet then, so only its address is noted; what it became is asked
// once it is built.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace vantix::test {

class WidgetCreations : public QObject {
 public:
  // Watches from now on (create it before what it watches).
  WidgetCreations() { QCoreApplication::instance()->installEventFilter(this); }

  // The class names (without namespaces) of `widgets` in the order they were created; a
  // widget not created while this watched is left out.
  QStringList class_names_in_order(std::initializer_list<const QWidget*> widgets) const {
    std::vector<std::pair<std::size_t, const QWidget*>> placed;
    for (const QWidget* widget : widgets) {
      // The last creation at that address: a widget made there before is gone.
      const auto last = std::find(created_.rbegin(), created_.rend(), widget);
      if (last != created_.rend())
        placed.emplace_back(static_cast<std::size_t>(created_.rend() - last - 1), widget);
    }
    std::sort(placed.begin(), placed.end());
    QStringList names;
    for (const auto& [place, widget] : placed)
      names << QString::fromLatin1(widget->metaObject()->className()).section("::", -1);
    return names;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Create) created_.push_back(watched);
    return false;
  }

 private:
  std::vector<const QObject*> created_;
};

}  // namespace vantix::test
