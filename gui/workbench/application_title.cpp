/*
 * Sets the application's display name, skipping the call when it already holds that title.
 */
#include "gui/workbench/application_title.h"

#include <QGuiApplication>

namespace vantix::workbench {

void set_application_title(const QString& title) {
  if (QGuiApplication::applicationDisplayName() != title)
    QGuiApplication::setApplicationDisplayName(title);
}

}  // namespace vantix::workbench
