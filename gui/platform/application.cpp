#include "gui/platform/application.h"

#include <exception>
#include <utility>

#include "gui/platform/dialogs.h"

namespace vantix::platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  std::exception_ptr failure;
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    failure = std::current_exception();
  }
  // The box runs its own event loop: show it once the exception is finished with.
  show_error(failure);
  return false;
}

void show_error(const QString& message) {
  show_message(nullptr, message, QGuiApplication::applicationDisplayName(), Icon::kError,
               Buttons::kOk, Beep::kError);
}

void show_error(std::exception_ptr error) {
  QString message = QStringLiteral("Unknown error");
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& caught) {
    message = QString::fromUtf8(caught.what());
  } catch (...) {
  }
  show_error(message);
}

}  // namespace vantix::platform
