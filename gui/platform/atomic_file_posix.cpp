// Atomic saves on Linux and other POSIX systems (Windows: atomic_file_windows.cpp).
#include "gui/platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace vantix::platform {
namespace {

// Only a name that is already taken (EEXIST) leads to another try; any other error ends the loop
// at once.
constexpr int kNameAttempts = 100;

// Closes the descriptor and removes the temporary file unless released.
class TemporaryFile {
 public:
  TemporaryFile(int fd, QByteArray path) : fd_(fd), path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!released_) ::unlink(path_.constData());
  }
  int fd() const { return fd_; }
  const QByteArray& path() const { return path_; }
  // Closes the descriptor; false (with errno) when the last write-back failed.
  bool close() {
    // fd_ is cleared before closing, so the destructor never closes the same descriptor a second
    // time, even when this close fails.
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void release() { released_ = true; }

 private:
  int fd_;
  QByteArray path_;
  bool released_ = false;
};

FileOutcome failed(const QString& path, const char* step, int error_number) {
  return {path, QString::fromLatin1(step) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(std::strerror(error_number))};
}

// The file a write to `path` really lands in: the target of a symbolic link, else `path`.
QByteArray destination(const QString& path) {
  const QByteArray encoded = QFile::encodeName(path);
  // Only a symbolic link is resolved; if lstat or realpath fails, the path as given is used.
  char resolved[PATH_MAX];
  struct stat link_info {};
  if (::lstat(encoded.constData(), &link_info) == 0 && S_ISLNK(link_info.st_mode) &&
      ::realpath(encoded.constData(), resolved) != nullptr)
    return QByteArray(resolved);
  return encoded;
}

// Examples: "notes.txt" gives ".", "/notes.txt" gives "/", and "a/b.txt" gives "a".
QByteArray folder_of(const QByteArray& file) {
  const qsizetype slash = file.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  if (slash == 0) return QByteArrayLiteral("/");
  return file.left(slash);
}

bool write_all(int fd, QByteArrayView contents) {
  const char* next = contents.data();
  qsizetype left = contents.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, next, static_cast<size_t>(left));
    // A write interrupted by a signal is retried as is; a short write moves next on and loops for
    // the rest.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A zero-byte write sets no errno, so EIO is stored to give the caller's message a reason.
      if (written == 0) errno = EIO;
      return false;
    }
    next += written;
    left -= written;
  }
  return true;
}

// Makes the rename itself durable; failure here does not undo the save, so it is ignored.
void sync_folder(const QByteArray& folder) {
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FileOutcome write_file_atomically(const QString& path, QByteArrayView contents) {
  const QByteArray target = destination(path);
  const QByteArray folder = folder_of(target);
  // With no slash, lastIndexOf gives -1 and base is the whole name.
  const QByteArray base = target.mid(target.lastIndexOf('/') + 1);

  struct stat old_info {};
  const bool replacing = ::stat(target.constData(), &old_info) == 0;
  // A directory or device at the target is refused before any temporary file exists.
  if (replacing && !S_ISREG(old_info.st_mode)) return {path, QStringLiteral("not a regular file")};

  std::optional<TemporaryFile> temporary;
  for (int attempt = 0; attempt < kNameAttempts && !temporary; ++attempt) {
    // For example ".notes.txt.tmp" followed by a random 32-bit number in base 36, in the target's
    // own folder, so the rename never crosses file systems.
    const QByteArray name = folder + '/' + '.' + base + ".tmp" +
                            QByteArray::number(QRandomGenerator::system()->generate(), 36);
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0)
      temporary.emplace(fd, name);
    else if (errno != EEXIST)
      return failed(path, "cannot create a temporary file beside it", errno);
  }
  if (!temporary) return {path, QStringLiteral("cannot find a free temporary name beside it")};

  // The old mode is copied with its setuid, setgid and sticky bits before any data goes in.
  if (replacing && ::fchmod(temporary->fd(), old_info.st_mode & 07777) != 0)
    return failed(path, "cannot keep the file's permissions", errno);
  if (!write_all(temporary->fd(), contents)) return failed(path, "write failed", errno);
  // The contents must be on the disk before the rename points the name at them.
  if (::fsync(temporary->fd()) != 0) return failed(path, "cannot flush to disk", errno);
  // close can report a deferred write error, so its result is checked as well.
  if (!temporary->close()) return failed(path, "write failed", errno);
  if (::rename(temporary->path().constData(), target.constData()) != 0)
    return failed(path, "cannot replace the file", errno);
  // The temporary name no longer exists after the rename, so the destructor must not unlink it; on
  // every earlier return the optional's destructor removes it.
  temporary->release();
  sync_folder(folder);
  return {path, {}};
}

}  // namespace vantix::platform
