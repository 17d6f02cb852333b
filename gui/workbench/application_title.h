// The application's title, which every window of the program shows at the end of its own.
#pragma once

#include <QString>

namespace vantix::workbench {

// The application's title while nothing is being counted. Updates show the count instead
// ("VX: 4096 /Bytes"). The title is the application's display name, which also ends the
// title of every window of the program and captions the default error box.
inline constexpr char kIdleApplicationTitle[] = "Vantix";

// Sets the application's title (its display name) when it differs.
void set_application_title(const QString& title);

}  // namespace vantix::workbench
