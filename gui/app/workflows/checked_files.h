// The walk over the project's checked files that downloads, verifies and the editor's
// composition share.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <functional>

#include "gui/workbench/app_state.h"

namespace vantix::app {

// True when `name` is the project node's source name, compared without regard to case.
bool is_project_source(const QString& name);

// Every checked child of the project node in tree order clears "nothing transferred"; each
// one that names a file with options becomes the current file (the previous current slot
// remembered in the session) and `per_file` runs. `per_file` returns false to stop the walk;
// the result is false then.
bool for_each_checked_file(workbench::AppState& state, QTreeWidget& tree,
                           const std::function<bool()>& per_file);

}  // namespace vantix::app
