// What the transfer core tells the user, and the one call it tells it through. The core
// never shows anything itself: the desktop program presents a notice as a message box, the
// console program as a line on the terminal.
#pragma once

#include <QString>

#include "gui/platform/message_kinds.h"

namespace vantix::transfer {

// Something to tell the user, with the answers a question offers.
struct Notice {
  QString caption;
  QString text;
  platform::Icon icon = platform::Icon::kExclamation;
  platform::Buttons buttons = platform::Buttons::kOk;
  platform::Beep beep = platform::Beep::kExclamation;
};

// A file error of a transfer: caption "File " + word + " Error", text `status` + ":" + "\r" +
// `detail`, the beep of its icon.
Notice file_error(const QString& word, const QString& status, const QString& detail,
                  platform::Icon icon, platform::Buttons buttons);

class Notices {
 public:
  // Presents `notice`; a question answers the button chosen, a plain notice kOk.
  virtual platform::Answer Tell(const Notice& notice) = 0;

 protected:
  ~Notices() = default;
};

}  // namespace vantix::transfer
