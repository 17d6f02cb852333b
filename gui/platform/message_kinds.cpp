/*
 * Maps a message's icon to the system sound that announces it; an icon with no case of its own,
 * kNone, gets the default sound.
 */
#include "gui/platform/message_kinds.h"

namespace vantix::platform {

Beep beep_of(Icon icon) {
  switch (icon) {
    case Icon::kInformation:
      return Beep::kInformation;
    case Icon::kExclamation:
      return Beep::kExclamation;
    case Icon::kError:
      return Beep::kError;
    case Icon::kQuestion:
      return Beep::kQuestion;
    case Icon::kNone:
      break;
  }
  return Beep::kDefault;
}

}  // namespace vantix::platform
