// The emulator service's reports and questions as the message boxes the user knows: the
// exclamation beep, then an information box with the report's caption and text, owned by
// the main window or by no window as the report says, brought to the front when it asks.
// A report gets OK; a question Yes and No.
#pragma once

#include "gui/platform/dialogs.h"
#include "gui/service/emulator_service.h"
#include "gui/service/service_report.h"

class QWidget;

namespace vantix::workbench {

class ServiceBoxes {
 public:
  // `main_window` owns the boxes of the reports that name it; null where there is none.
  explicit ServiceBoxes(QWidget* main_window) : main_window_(main_window) {}

  void Show(const service::ServiceReport& report) const;
  // The button the user pressed.
  platform::Answer Ask(const service::ServiceReport& question) const;
  // WriteBlock's question after a block whose checksums did not match: Yes writes it again.
  service::RetryQuestion checksum_retry() const;
  // The port-change question: Yes opens the new port, No keeps the open one.
  service::PortChange AnswerPortChange(const service::ServiceReport& question) const;

 private:
  platform::Answer box(const service::ServiceReport& report, platform::Buttons buttons) const;

  QWidget* main_window_;
};

}  // namespace vantix::workbench
