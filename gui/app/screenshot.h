// A picture of the running program for looking at it: with VXLOADER_SCREENSHOT naming a
// PNG file, the screen is saved to it once start-up has settled, and the program then ends
// through "E&xit Program". VXLOADER_SCREENSHOT_MENU=1 opens the tray's pop-up menu first;
// VXLOADER_SCREENSHOT_PAGE=n shows option page n (0..5; for 4 and 5 the project's first
// file is selected).
#pragma once

namespace vantix::app {

class Program;

void schedule_screenshot_from_environment(Program& program);

}  // namespace vantix::app
