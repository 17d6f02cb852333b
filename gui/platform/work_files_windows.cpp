// Work files on Windows: made with CreateFileW and CREATE_NEW, so an existing file is never
// opened; the temporary folder lies in the user's profile, whose access control list keeps
// them private to the user.
#include <windows.h>

#include <QDir>
#include <string>

#include "gui/platform/work_file_names.h"
#include "gui/platform/work_files.h"
#include "portable/system_utf8.h"

namespace vantix::platform {
namespace {

std::wstring native(const QString& path) {
  return QDir::toNativeSeparators(path).toStdWString();
}

FileOutcome failed(const QString& path, DWORD error) {
  return {path, QString::fromStdString(portable::system_error_text(error))};
}

}  // namespace

FileOutcome create_work_file(const QString& folder) {
  QString path;
  for (int attempt = 0; attempt < kWorkFileNameAttempts; ++attempt) {
    path = candidate_work_file_name(folder);
    const HANDLE file = ::CreateFileW(native(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return {path, {}};
    }
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return failed(path, error);
  }
  return {path, QStringLiteral("no unused name found")};
}

FileOutcome truncate_work_file(const QString& path) {
  const std::wstring name = native(path);
  // A link (symbolic link or junction) put in its place is refused rather than followed.
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
    return {path, QStringLiteral("a link stands in place of the file")};
  const HANDLE file = ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return failed(path, ::GetLastError());
  ::CloseHandle(file);
  return {path, {}};
}

FileOutcome delete_work_file(const QString& path) {
  if (!::DeleteFileW(native(path).c_str())) {
    const DWORD error = ::GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return failed(path, error);
  }
  return {path, {}};
}

}  // namespace vantix::platform
