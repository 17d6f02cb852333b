// The recently opened projects: HISTORY "0".."9" with HCOUNT in the settings file, most
// recent first.
#pragma once

#include <QString>
#include <QStringList>

#include "gui/platform/ini_file.h"

namespace vantix::model {

// Puts `path` at the front of the history (an equal entry, compared exactly, moves there),
// keeps at most ten entries, rewrites HISTORY and HCOUNT and returns the entries in order.
// Entries HCOUNT promises but the file lacks read as "{EMPTY}" and are kept.
QStringList UpdateProjectHistory(platform::IniFile& ini, const QString& path);

}  // namespace vantix::model
