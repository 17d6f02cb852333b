// A picture of the running program for looking at it: with VXLOADER_SCREENSHOT naming a
// PNG file, the screen is saved to it once start-up has settled, and the program then ends
// through "E&xit Program". VXLOADER_SCREENSHOT_MENU=1 opens the tray's pop-up menu first;
// VXLOADER_SCREENSHOT_PAGE=n shows option page n (0..5; for 4 and 5 the project's first
// file is selected); VXLOADER_SCREENSHOT_SNAPSHOTS=1 shows the snapshot list with sample
// entries coloured by the range filters, and the filter window.
//
// Nobody answers boxes in that mode: a box or dialog (a start-up error, a question) ends the
// program at once with its text on standard error and exit status 2, instead of waiting.
#pragma once

#include <memory>

#include "gui/platform/dialogs.h"

namespace vantix::app {

class Program;

void schedule_screenshot_from_environment(Program& program);

// While it lives, every box or dialog of the program ends the program.
class UnattendedDialogs final : public platform::DialogProvider {
 public:
  UnattendedDialogs() : scope_(*this) {}

  void beep(platform::Beep) override {}
  platform::Answer message(const platform::MessageRequest& request) override;
  std::optional<QString> open_file(const platform::FileDialogRequest& request) override;
  std::optional<QString> save_file(const platform::FileDialogRequest& request) override;
  std::optional<QColor> pick_colour(QWidget* owner, const QColor& initial) override;

 private:
  platform::ScopedDialogProvider scope_;
};

// Put in force before start-up; null outside screenshot mode.
std::unique_ptr<UnattendedDialogs> refuse_boxes_in_screenshot_mode();

}  // namespace vantix::app
