// One key press from the console.
#pragma once

namespace vantix::portable {

// Waits for one byte on standard input. From a terminal the byte is read raw and not
// echoed (any key continues, Ctrl-C included); from a file or pipe one byte is read and
// the end of input goes on as well, so scripts never hang.
void wait_for_key();

}  // namespace vantix::portable
