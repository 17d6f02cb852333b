// Test helper: a symbolic link. On Windows QFile::link makes a shortcut (a .lnk file), which
// the file system does not follow, so a real symbolic link is made with CreateSymbolicLinkW.
// Windows lets only administrators, or any user in developer mode, make one; Wine reports
// success and makes none. Either way there is no link afterwards, and the test says so.
#pragma once

#include <QFile>
#include <QString>
#include <QTest>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <QDir>
#include <string>
#endif

namespace vantix::test {

// A symbolic link at `link` to the file `target`; false when none could be made.
inline bool make_symbolic_link(const QString& target, const QString& link) {
#ifdef Q_OS_WIN
  const std::wstring name = QDir::toNativeSeparators(link).toStdWString();
  const std::wstring to = QDir::toNativeSeparators(target).toStdWString();
  const bool made = ::CreateSymbolicLinkW(name.c_str(), to.c_str(),
                                          SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
                    // Windows before 10 knows no such flag.
                    (::GetLastError() == ERROR_INVALID_PARAMETER &&
                     ::CreateSymbolicLinkW(name.c_str(), to.c_str(), 0));
  const DWORD attributes = ::GetFileAttributesW(name.c_str());
  return made && attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
  return QFile::link(target, link);
#endif
}

}  // namespace vantix::test

// In a Qt Test case: makes the link or fails the case; on Windows, where the user may not be
// allowed to make one (and Wine makes none), the case is skipped instead.
#ifdef Q_OS_WIN
#define VANTIX_MAKE_SYMBOLIC_LINK_OR_SKIP(target, link)                                       \
  do {                                                                                        \
    if (!vantix::test::make_symbolic_link(target, link))                                      \
      QSKIP(                                                                                  \
          "no symbolic link can be made here: Windows lets only administrators or developer " \
          "mode make one, and Wine's CreateSymbolicLinkW makes none");                        \
  } while (false)
#else
#define VANTIX_MAKE_SYMBOLIC_LINK_OR_SKIP(target, link) \
  QVERIFY(vantix::test::make_symbolic_link(target, link))
#endif
