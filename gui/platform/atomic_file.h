// Replacing a file's contents all at once: the new contents go to a temporary file in the
// same folder, reach the disk, and the temporary file is then renamed over the old one. A
// crash, a full disk or a refused write leaves either the old file or the new one, never a
// mixture, and never a stray temporary file when the failure is seen.
#pragma once

#include <QByteArrayView>
#include <QString>

#include "gui/platform/file_outcome.h"

namespace vantix::platform {

// Writes `contents` as the file at `path` (a symbolic link is followed: its target is
// replaced). A new file gets mode 0666 less the umask; an existing file keeps its mode.
// On failure the old file is untouched and `error` says which step failed and why.
// (atomic_file_posix.cpp; atomic_file_windows.cpp replaces the file with MoveFileExW, write
// through, and refuses a read-only file, whose attribute it keeps.)
FileOutcome write_file_atomically(const QString& path, QByteArrayView contents);

}  // namespace vantix::platform
