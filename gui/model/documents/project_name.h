// The project file names the dialogs accept: the extension "vxp".
#pragma once

#include <QString>
#include <optional>

namespace vantix::model {

inline constexpr char kProjectExtension[] = "vxp";

// The project file a dialog's answer names: a name without an extension gets ".vxp" (as
// the dialog itself adds it), one with "vxp" in any case is taken as it is, any other
// extension is refused (nullopt).
std::optional<QString> project_file_name(const QString& chosen);

}  // namespace vantix::model
