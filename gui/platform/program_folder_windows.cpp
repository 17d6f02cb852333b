// The program folder's system side on Windows: whether a folder takes a new file is tried
// (its access control list decides, which no attribute shows), and the user's folder is the
// roaming application data folder (%APPDATA%).
#include <windows.h>
// After <windows.h>:
#include <knownfolders.h>
#include <shlobj.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <memory>

#include "gui/platform/program_folder.h"
#include "gui/platform/system_folders.h"

namespace vantix::platform {
namespace {

constexpr int kNameAttempts = 100;

const wchar_t* wide(const QString& text) {
  return reinterpret_cast<const wchar_t*>(text.utf16());
}

struct TaskMemoryFree {
  void operator()(wchar_t* text) const { ::CoTaskMemFree(text); }
};

}  // namespace

const char kUserFolderName[] = "Vantix";

bool is_writable_folder(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  // A probe file, removed by the system when its handle closes.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const QString probe = QDir::toNativeSeparators(
        QDir(folder).filePath(QStringLiteral(".vantix-probe-") +
                              QString::number(QRandomGenerator::system()->generate(), 36)));
    const HANDLE file = ::CreateFileW(
        wide(probe), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      ::CloseHandle(file);
      return true;
    }
    if (::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

QString user_config_home() {
  wchar_t* found = nullptr;
  const HRESULT result =
      ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &found);
  const std::unique_ptr<wchar_t, TaskMemoryFree> owned(found);
  if (FAILED(result) || found == nullptr) return QString();
  return QDir::fromNativeSeparators(QString::fromWCharArray(found));
}

// A copy unpacked where the user may write keeps its files beside itself; one where the
// user may not (C:\Program Files) keeps them in %APPDATA%\Vantix.
ProgramFolder program_folder() {
  return choose_program_folder(QCoreApplication::applicationDirPath(), user_config_home(), false);
}

}  // namespace vantix::platform
