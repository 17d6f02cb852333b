/*
 * Selects each checked child of the project node that qualifies and calls back. The session's
 * current slot is written just before each selection.
 */
#include "gui/app/workflows/checked_files.h"

#include "gui/app/project/project_tree.h"
#include "gui/model/records/storage_keys.h"

namespace vantix::app {

bool is_project_source(const QString& name) {
  return transfer::is_project_name(name);
}

bool for_each_checked_file(workbench::AppState& state, QTreeWidget& tree,
                           const std::function<bool()>& per_file) {
  QTreeWidgetItem* root = project_root(tree);
  // With no project node the walk counts as finished: true, and no callback runs.
  if (!root) return true;
  for (int i = 0; i < root->childCount(); ++i) {
    QTreeWidgetItem* child = root->child(i);
    if (child->checkState(0) != Qt::Checked) continue;
    // Cleared for every checked child, including the ones skipped just below.
    state.session.nothing_transferred = 0;
    const bool empty_entry =
        child->text(0).compare(QLatin1String(model::records::keys::kEmptyFileEntry),
                               Qt::CaseInsensitive) == 0;
    // Skipped without a callback: the empty-file placeholder, compared without case, and any child
    // whose slot is 0.
    if (empty_entry || slot_of(*child) == 0) continue;
    state.session.current_slot = state.files.current.slot;
    tree.setCurrentItem(child);  // makes it the current file
    // A false from the callback stops at this child; later children are neither selected nor
    // cleared.
    if (!per_file()) return false;
  }
  return true;
}

}  // namespace vantix::app
