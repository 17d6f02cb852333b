// vxloader, the Orvane Vantix desktop program: the application object, the forms, the
// start-up sequence and the event loop.
//
// Looking at the program: with VXLOADER_SCREENSHOT set to a file name, the program saves a
// picture of the screen to that file (PNG) shortly after start-up and then ends as
// "E&xit Program" does (scripts/screenshot uses it under xvfb-run).
#include <QGuiApplication>

#include "gui/app/environment.h"
#include "gui/app/program.h"
#include "gui/app/screenshot.h"
#include "gui/platform/application.h"

int main(int argc, char** argv) {
  vantix::platform::Application application(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("vxloader"));

  // Declared before the program, so that it outlives the boxes the program's end shows.
  const auto unattended = vantix::app::refuse_boxes_in_screenshot_mode();
  vantix::app::Program program(vantix::app::desktop_environment());
  program.start();
  vantix::app::schedule_screenshot_from_environment(program);
  return vantix::platform::Application::exec();
}
