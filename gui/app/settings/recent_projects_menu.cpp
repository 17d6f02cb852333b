/*
 * Rebuilds the recent-projects menu from a list of paths. Each item stores its unescaped path as
 * data, which recent_entry returns.
 */
#include "gui/app/settings/recent_projects_menu.h"

#include <QAction>

#include "gui/platform/application.h"

namespace vantix::app {

void rebuild_recent_projects(QMenu& menu, const QStringList& entries,
                             const std::function<void(const QString&)>& clicked) {
  menu.clear();
  for (qsizetype i = 0; i < entries.size(); ++i) {
    // A '&' in a path is a character of the name, not an accelerator mark.
    QString caption = entries[i];
    // For example, "A&B.vxp" becomes "A&&B.vxp", which the menu shows as "A&B.vxp".
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* item = menu.addAction(caption);
    item->setData(entries[i]);
    item->setCheckable(true);
    item->setChecked(i == 0);
    // Captured by value, so the handler does not depend on the list after the call returns.
    const QString entry = entries[i];
    QObject::connect(item, &QAction::triggered, &menu,
                     platform::guarded([clicked, entry] { clicked(entry); }));
  }
  // An empty list leaves the menu with no items and disabled.
  menu.setEnabled(!entries.isEmpty());
}

QString recent_entry(const QAction& item) {
  return item.data().toString();
}

}  // namespace vantix::app
