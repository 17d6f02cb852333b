#include "gui/platform/application.h"

#include <exception>
#include <optional>

#include "gui/platform/dialogs.h"

namespace vantix::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  std::optional<QString> failure;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  } catch (...) {
    failure = QStringLiteral("Unknown error");
  }
  // The box runs its own event loop: show it once the exception is finished with.
  show_error(*failure);
  return false;
}

void show_error(const QString& message) {
  show_message(nullptr, message, QGuiApplication::applicationDisplayName(), Icon::kError,
               Buttons::kOk, Beep::kError);
}

}  // namespace vantix::platform
