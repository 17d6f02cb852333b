// Temporary work files: uniquely named files in the temporary folder, private to the user,
// created once at start-up, emptied while the program runs and deleted at exit.
#pragma once

#include <QDir>
#include <QString>

#include "gui/platform/file_outcome.h"

namespace vantix::platform {

inline constexpr char kWorkFilePrefix[] = "ORvx3";

// Creates a new, empty file named kWorkFilePrefix + six random characters in `folder`,
// readable and writable by the owner only (0600; on Windows the temporary folder's access
// control list). It never opens an existing file, so each call gives a distinct file. On
// failure `path` is the name last tried. (work_files_posix.cpp, work_files_windows.cpp)
FileOutcome create_work_file(const QString& folder = QDir::tempPath());

// Empties the file at `path`, creating it (0600) when it is missing. A symbolic link (on
// Windows also a junction) put in its place is refused rather than followed.
FileOutcome truncate_work_file(const QString& path);

// Removes the file at `path`; a file that is already gone counts as removed.
FileOutcome delete_work_file(const QString& path);

}  // namespace vantix::platform
