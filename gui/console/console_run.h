// One run of vxload: the session as vxloader starts it (its settings file, then the
// project), the port opened, then the download command over the project's checked files
// through the transfer core, each file's outcome and the summary on the console.
#pragma once

#include <QString>
#include <cstdio>

#include "gui/console/console_user.h"
#include "gui/console/vxload_options.h"

namespace vantix::console {

// Exit statuses.
inline constexpr int kAllWentThrough = 0;
inline constexpr int kRunFailed = 1;
inline constexpr int kUsageError = 2;

// Runs the project `options` name with the settings file at `settings_path`; work files go
// into `temp_folder`. What each file and the run ended with goes to `out`, notices and the
// progress through `user`. Answers the exit status.
int run_project(const VxloadOptions& options, const QString& settings_path,
                const QString& temp_folder, ConsoleUser& user, std::FILE* out);

}  // namespace vantix::console
