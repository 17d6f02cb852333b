// How a work file is named, the same on every system: the prefix and six random letters or
// digits, tried afresh until an unused name is found (work_files_posix.cpp,
// work_files_windows.cpp).
#pragma once

#include <QDir>
#include <QRandomGenerator>
#include <QString>

#include "gui/platform/work_files.h"

namespace vantix::platform {

// How many names are tried before creating a work file gives up.
inline constexpr int kWorkFileNameAttempts = 100;

// A new name in `folder`: kWorkFilePrefix and six random characters.
inline QString candidate_work_file_name(const QString& folder) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QString name = QLatin1String(kWorkFilePrefix);
  for (int i = 0; i < 6; ++i)
    name += QLatin1Char(
        kAlphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kAlphabet - 1))]);
  return QDir(folder).filePath(name);
}

}  // namespace vantix::platform
