// What the emulator service has to tell the user, or to ask: a caption and a text, and how
// the box that shows it behaves. The service puts the text on the status line and hands the
// report over; the desktop program shows it as a message box (gui/workbench/service_boxes.h),
// a console program may print it.
#pragma once

#include <QString>

namespace vantix::service {

// The window a report's box belongs to.
enum class ReportOwner {
  kMainWindow,  // the program's main window
  kNone,        // a box of its own, owned by no window
};

struct ServiceReport {
  QString caption;
  QString text;  // lines broken by a lone carriage return, as on the status line
  ReportOwner owner = ReportOwner::kMainWindow;
  bool foreground = true;  // brings the box, and the program, to the front

  bool operator==(const ServiceReport&) const = default;
};

}  // namespace vantix::service
