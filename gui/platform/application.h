// The program's application object. Its default error handler catches an exception that
// escapes an event handler (a failed arithmetic check, typically), shows its message in an
// error box captioned with the application's name and lets the program go on: the operation
// in progress ends, the event loop does not.
#pragma once

#include <QApplication>

namespace vantix::platform {

class Application : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;
};

// The default error handler's box: `message` with the application's display name as caption.
void show_error(const QString& message);

}  // namespace vantix::platform
