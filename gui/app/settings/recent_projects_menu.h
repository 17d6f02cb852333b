// "&Recent Projects": one item per history entry, the first (the project being loaded)
// checked.
#pragma once

#include <QMenu>
#include <QString>
#include <QStringList>
#include <functional>

namespace vantix::app {

// Replaces the menu's items with `entries`; a click on an item runs `clicked` with its
// entry.
void rebuild_recent_projects(QMenu& menu, const QStringList& entries,
                             const std::function<void(const QString&)>& clicked);

// The entry of a recent-project item.
QString recent_entry(const QAction& item);

}  // namespace vantix::app
