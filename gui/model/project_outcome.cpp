/*
 * Builds the closing status text of a project download or verify from the file count and the paths
 * that failed.
 */
#include "gui/model/project_outcome.h"

#include <QFileInfo>

namespace vantix::model {
namespace {

QString done_word(ProjectRun run) {
  switch (run) {
    case ProjectRun::kDownload:
      return QStringLiteral("downloaded");
    case ProjectRun::kDownloadAndVerify:
      return QStringLiteral("downloaded and verified");
    case ProjectRun::kVerify:
      return QStringLiteral("verified");
  }
  // Reached only for a value outside the enum, which gets no word.
  return {};
}

// The name a user knows the file by; a path that ends in a separator keeps its whole text.
QString file_name(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? path : name;
}

}  // namespace

ProjectOutcome project_outcome(ProjectRun run, int files, const QStringList& failed_paths) {
  // Files that went through; for example, 3 files with one failed path gives 2, shown as "2 of 3
  // files downloaded".
  const int through = files - int(failed_paths.size());
  const QString count = QString::number(through) + QStringLiteral(" of ") + QString::number(files) +
                        (files == 1 ? QStringLiteral(" file ") : QStringLiteral(" files ")) +
                        done_word(run);
  if (failed_paths.isEmpty())
    return {QStringLiteral(" Success: ") + count + QLatin1Char('.'), true};
  QStringList names;
  for (const QString& path : failed_paths) names << file_name(path);
  return {count + QStringLiteral("; FAILED: ") + names.join(QStringLiteral(", ")), false};
}

}  // namespace vantix::model
