/*
 * Builds the save dialog for a binary image and the file name it proposes.
 */
#include "gui/workbench/image_file_dialog.h"

#include <QFileInfo>

#include "gui/platform/dialogs.h"

namespace vantix::workbench {

QString proposed_image_name(const QString& current_name) {
  const QFileInfo info(current_name);
  const QString suffix = info.suffix();
  QString base = current_name;
  // Chopping the suffix and its dot leaves the base, and a name without a suffix is kept whole, so
  // "PROJECT" gives "PROJECT.bin" and "a/prog.hex" gives "a/prog.bin".
  if (!suffix.isEmpty()) base.chop(suffix.size() + 1);
  return base + QStringLiteral(".bin");
}

std::optional<QString> ask_image_file(QWidget* owner, const QString& title,
                                      const QString& current_name) {
  platform::FileDialogRequest request;
  request.owner = owner;
  request.title = title;
  request.filter = QStringLiteral("Binary (*.bin);;ALL (*)");
  request.default_suffix = QStringLiteral("bin");
  request.initial_path = proposed_image_name(current_name);
  // The dialog asks before an existing file is overwritten, since a saved image replaces it.
  request.confirm_overwrite = true;
  return platform::dialogs().save_file(request);
}

}  // namespace vantix::workbench
