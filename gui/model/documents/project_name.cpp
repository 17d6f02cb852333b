/*
 * Turns a dialog's answer into a project file name, judged by the file name and suffix that
 * QFileInfo reports.
 */
#include "gui/model/documents/project_name.h"

#include <QFileInfo>

namespace vantix::model {

std::optional<QString> project_file_name(const QString& chosen) {
  const QFileInfo info(chosen);
  if (info.fileName().isEmpty()) return std::nullopt;
  const QString suffix = info.suffix();
  const QString extension = QString::fromLatin1(kProjectExtension);
  // A name ending in a bare dot has an empty suffix but is not extended: "a." reaches the
  // comparison below and is refused.
  if (suffix.isEmpty() && !info.fileName().endsWith(QLatin1Char('.')))
    return chosen + QLatin1Char('.') + extension;
  if (suffix.compare(extension, Qt::CaseInsensitive) == 0) return chosen;
  return std::nullopt;
}

}  // namespace vantix::model
