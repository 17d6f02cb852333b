// What a message to the user is made of, apart from any window: its icon, the buttons it
// offers, the answer given and the system sound that announces it. The dialogs seam
// (dialogs.h) shows such messages; the parts without widgets describe them.
#pragma once

namespace vantix::platform {

enum class Icon { kNone, kInformation, kExclamation, kError, kQuestion };
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel, kAbortRetryIgnore };
enum class Answer { kOk, kCancel, kYes, kNo, kRetry, kAbort, kIgnore };
// The system sounds a message is announced with.
enum class Beep { kNone, kDefault, kInformation, kExclamation, kError, kQuestion };

// The system sound that goes with a box's icon (the default sound for none).
Beep beep_of(Icon icon);

}  // namespace vantix::platform
