/*
 * Turns the emulator service's reports and questions into message boxes. Every box goes through
 * one helper that picks the owner window and shows an information icon with the exclamation beep.
 * The checksum retry and the port-change answer are both read from the Yes/No question.
 */
#include "gui/workbench/service_boxes.h"

namespace vantix::workbench {

using platform::Answer;
using platform::Buttons;

void ServiceBoxes::Show(const service::ServiceReport& report) const {
  box(report, Buttons::kOk);
}

Answer ServiceBoxes::Ask(const service::ServiceReport& question) const {
  return box(question, Buttons::kYesNo);
}

service::RetryQuestion ServiceBoxes::checksum_retry() const {
  // The lambda holds its own copy of these boxes, so it can be kept after this object is gone;
  // only Yes asks for the block again.
  return [boxes = *this](const service::ServiceReport& question) {
    return boxes.Ask(question) == Answer::kYes;
  };
}

service::PortChange ServiceBoxes::AnswerPortChange(const service::ServiceReport& question) const {
  // Only No keeps the open port; every other answer opens the new one.
  return Ask(question) == Answer::kNo ? service::PortChange::kKeepCurrent
                                      : service::PortChange::kOpenNew;
}

Answer ServiceBoxes::box(const service::ServiceReport& report, Buttons buttons) const {
  // A report that does not name the main window gets a box without an owner.
  QWidget* owner = report.owner == service::ReportOwner::kMainWindow ? main_window_ : nullptr;
  return platform::show_message(owner, report.text, report.caption, platform::Icon::kInformation,
                                buttons, platform::Beep::kExclamation, report.foreground);
}

}  // namespace vantix::workbench
