// The save dialog for a binary image, which the editor and the main window's save command
// both open.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vantix::workbench {

inline constexpr char kSaveAborted[] = "Save Binary Image - Aborted";

// The name the save dialog proposes: `current_name` with its extension changed to ".bin"
// ("PROJECT" gives "PROJECT.bin").
QString proposed_image_name(const QString& current_name);
// The save dialog for a binary image, titled `title`, proposing that name; empty on Cancel.
std::optional<QString> ask_image_file(QWidget* owner, const QString& title,
                                      const QString& current_name);

}  // namespace vantix::workbench
