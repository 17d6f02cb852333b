// How a download or verify of the project's checked files ends: how many of them went
// through and, when any did not, which ones. A user who started it from the tray icon sees
// no status line, so a failure is told in a box as well.
#pragma once

#include <QString>
#include <QStringList>

namespace vantix::model {

// What was done to each file.
enum class ProjectRun { kDownload, kDownloadAndVerify, kVerify };

struct ProjectOutcome {
  QString text;  // " Success: 3 of 3 files downloaded." or "2 of 3 files ...; FAILED: b.hex"
  bool succeeded = false;
};

// `files` went; `failed_paths` are those that did not, in tree order, named by their file
// names only.
ProjectOutcome project_outcome(ProjectRun run, int files, const QStringList& failed_paths);

}  // namespace vantix::model
