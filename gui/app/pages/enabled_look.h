// The enabled look of the option fields: an enabled field has the window colour and
// window-text font, a disabled one the button-face colour and a grey (0x808080) font.
// Fields that follow a check box or the conversion type switch look and state together.
#pragma once

class QWidget;

namespace vantix::app {

inline constexpr unsigned kDisabledFieldText = 0x808080;

// Enables or disables `field` and gives it the matching look.
void set_field_enabled(QWidget& field, bool enabled);

}  // namespace vantix::app
