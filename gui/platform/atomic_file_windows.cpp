// Atomic saves on Windows: the new contents go to a temporary file beside the old one, are
// flushed to the disk, and MoveFileExW puts the temporary file in the old one's place
// (MOVEFILE_REPLACE_EXISTING, and MOVEFILE_WRITE_THROUGH so that the call returns when the
// move itself is on the disk).
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>
#include <string>

#include "gui/platform/atomic_file.h"
#include "portable/system_utf8.h"

namespace vantix::platform {
namespace {

// Only a taken name leads to another try; any other error ends the save at once.
constexpr int kNameAttempts = 100;

// Backslash separators and a wide string, as the W functions expect.
std::wstring native(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

// The step's own wording, then the system's text for the error code.
FileOutcome failed(const QString& path, const char* step, DWORD error) {
  return {path, QString::fromLatin1(step) + QStringLiteral(": ") +
                    QString::fromStdString(portable::system_error_text(error))};
}

// Closes the handle and removes the temporary file unless released.
class TemporaryFile {
 public:
  TemporaryFile(HANDLE file, std::wstring path) : file_(file), path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
    if (!released_) ::DeleteFileW(path_.c_str());
  }
  HANDLE handle() const { return file_; }
  const std::wstring& path() const { return path_; }
  bool close() {
    const HANDLE file = file_;
    // file_ is cleared before closing, so the destructor never closes the handle a second time,
    // even when this close fails.
    file_ = INVALID_HANDLE_VALUE;
    return ::CloseHandle(file) != 0;
  }
  void release() { released_ = true; }

 private:
  HANDLE file_;
  std::wstring path_;
  bool released_ = false;
};

// The file a write to `path` really lands in: the target of a symbolic link, else `path`.
QString destination(const QString& path) {
  const std::wstring name = native(path);
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  // A missing path or one without the reparse-point flag is returned as given.
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
    return path;
  // No access rights are asked for, and without FILE_FLAG_OPEN_REPARSE_POINT the open follows the
  // link, so the handle is the final file's.
  const HANDLE file = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return path;
  std::wstring final_name(MAX_PATH, L'\0');
  DWORD length = ::GetFinalPathNameByHandleW(file, final_name.data(),
                                             static_cast<DWORD>(final_name.size()), 0);
  // When the buffer is too small, the call returns the size it needs, terminating null included,
  // so the buffer grows to that and the call is repeated.
  if (length >= final_name.size()) {
    final_name.resize(length);
    length = ::GetFinalPathNameByHandleW(file, final_name.data(),
                                         static_cast<DWORD>(final_name.size()), 0);
  }
  ::CloseHandle(file);
  // Zero means failure, and a length still not below the buffer size means the name did not fit;
  // both fall back to the path as given.
  if (length == 0 || length >= final_name.size()) return path;
  final_name.resize(length);
  QString resolved = QString::fromStdWString(final_name);
  if (resolved.startsWith(QLatin1String("\\\\?\\UNC\\")))
    resolved = QStringLiteral("\\\\") + resolved.mid(8);
  else if (resolved.startsWith(QLatin1String("\\\\?\\")))
    resolved = resolved.mid(4);
  return QDir::fromNativeSeparators(resolved);
}

bool write_all(HANDLE file, QByteArrayView contents) {
  const char* next = contents.data();
  qsizetype left = contents.size();
  while (left > 0) {
    // WriteFile takes a DWORD count, so at most 1 << 30 bytes go per call: a 3 GiB buffer takes
    // three calls.
    const DWORD chunk = static_cast<DWORD>(std::min<qsizetype>(left, 1 << 30));
    DWORD written = 0;
    if (!::WriteFile(file, next, chunk, &written, nullptr)) return false;
    // A call that writes nothing would loop forever, so it fails with ERROR_WRITE_FAULT as its
    // reason.
    if (written == 0) {
      ::SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    next += written;
    left -= written;
  }
  return true;
}

}  // namespace

FileOutcome write_file_atomically(const QString& path, QByteArrayView contents) {
  const QString target = destination(path);
  const QFileInfo target_info(target);
  // A directory at the target is refused before any temporary file exists; a missing target is a
  // new file.
  if (target_info.exists() && !target_info.isFile())
    return {path, QStringLiteral("not a regular file")};
  // Windows keeps a read-only file from being replaced; the check says so before any work.
  const DWORD attributes = ::GetFileAttributesW(native(target).c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
    return failed(path, "cannot replace the file", ERROR_ACCESS_DENIED);
  // The absolute folder keeps the temporary file on the same volume as the target.
  const QString folder = target_info.absolutePath();
  const QString base = target_info.fileName();

  std::optional<TemporaryFile> temporary;
  for (int attempt = 0; attempt < kNameAttempts && !temporary; ++attempt) {
    const std::wstring name =
        native(QDir(folder).filePath(QLatin1Char('.') + base + QStringLiteral(".tmp") +
                                     QString::number(QRandomGenerator::system()->generate(), 36)));
    // CREATE_NEW fails when the name is taken; share mode 0 keeps other processes from opening the
    // file while it is written.
    const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      temporary.emplace(file, name);
    } else {
      const DWORD error = ::GetLastError();
      // Only a taken name leads to another try; any other error ends the save with nothing
      // created.
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
        return failed(path, "cannot create a temporary file beside it", error);
    }
  }
  if (!temporary) return {path, QStringLiteral("cannot find a free temporary name beside it")};

  if (!write_all(temporary->handle(), contents))
    return failed(path, "write failed", ::GetLastError());
  // The contents must be on the disk before the move puts them in the target's place.
  if (!::FlushFileBuffers(temporary->handle()))
    return failed(path, "cannot flush to disk", ::GetLastError());
  // CloseHandle can fail as well, and then the save counts as failed.
  if (!temporary->close()) return failed(path, "write failed", ::GetLastError());
  if (!::MoveFileExW(temporary->path().c_str(), native(target).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return failed(path, "cannot replace the file", ::GetLastError());
  // The temporary name no longer exists after the move, so the destructor must not delete it; on
  // every earlier return the optional's destructor removes it.
  temporary->release();
  return {path, {}};
}

}  // namespace vantix::platform
