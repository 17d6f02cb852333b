// Work files on Linux and other POSIX systems (Windows: work_files_windows.cpp).
#include "gui/platform/work_file_names.h"
#include "gui/platform/work_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace vantix::platform {
namespace {

// strerror's text comes in the local 8-bit encoding, hence fromLocal8Bit.
QString system_error(int error_number) {
  return QString::fromLocal8Bit(std::strerror(error_number));
}

FileOutcome failed(const QString& path, int error_number) {
  return {path, system_error(error_number)};
}

}  // namespace

FileOutcome create_work_file(const QString& folder) {
  QString path;
  for (int attempt = 0; attempt < kWorkFileNameAttempts; ++attempt) {
    path = candidate_work_file_name(folder);
    // With O_EXCL an existing name fails with EEXIST instead of being opened, and O_NOFOLLOW
    // refuses a symbolic link at the name.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // The umask may only take bits away; make the mode exactly 0600 regardless.
      const bool mode_set = ::fchmod(fd, 0600) == 0;
      // errno is saved before close(), which may overwrite it.
      const int error_number = errno;
      ::close(fd);
      if (!mode_set) {
        ::unlink(QFile::encodeName(path).constData());
        return failed(path, error_number);
      }
      return {path, {}};
    }
    // Only a name clash leads to another name; any other error, such as a missing folder, ends the
    // search at once.
    if (errno != EEXIST) return failed(path, errno);
  }
  // After kWorkFileNameAttempts clashes, path holds the last name tried.
  return {path, QStringLiteral("no unused name found")};
}

FileOutcome truncate_work_file(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  // O_NOFOLLOW makes the open fail where the name is a symbolic link, so the link's target is
  // never truncated.
  if (fd < 0) return failed(path, errno);
  ::close(fd);
  return {path, {}};
}

FileOutcome delete_work_file(const QString& path) {
  if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
    return failed(path, errno);
  return {path, {}};
}

}  // namespace vantix::platform
