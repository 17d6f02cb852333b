/*
 * Builds the ordered list of folders that may hold the user's guide, then returns the first path
 * in that list that names an existing file.
 */
#include "gui/model/help_file.h"

#include <QDir>
#include <QFileInfo>

namespace vantix::model {

QStringList help_file_folders(const QString& program_folder, const QString& executable_folder) {
  QStringList folders;
  // Each folder is cleaned before the duplicate check, so two spellings of one folder appear only
  // once; empty folders are skipped.
  const auto add = [&folders](const QString& folder) {
    if (folder.isEmpty()) return;
    const QString clean = QDir::cleanPath(folder);
    if (!folders.contains(clean)) folders.append(clean);
  };
  add(program_folder);
  if (!executable_folder.isEmpty())
    add(QDir(executable_folder).filePath(QStringLiteral(VANTIX_DOCDIR_FROM_BINDIR)));
  add(QStringLiteral(VANTIX_INSTALL_DOCDIR));
  return folders;
}

QString find_help_file(const QString& file_name, const QStringList& folders) {
  for (const QString& folder : folders) {
    const QString path = QDir(folder).filePath(file_name);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

}  // namespace vantix::model
