// ProjTree, the project tree: one root node for the project file (image 0) and one
// checkable child per source file (image 1 binary, 2 HEX) carrying its slot.
#pragma once

#include <QString>
#include <QTreeWidget>
#include <vector>

#include "gui/model/documents/project_document.h"

namespace vantix::app {

enum TreeImage { kProjectImage = 0, kBinaryImage = 1, kHexImage = 2 };

// Item data roles of the tree's nodes.
inline constexpr int kSlotRole = Qt::UserRole;
inline constexpr int kImageRole = Qt::UserRole + 1;

// Clears the tree and adds the root node for `project_path`.
QTreeWidgetItem& reset_project_tree(QTreeWidget& tree, const QString& project_path);
QTreeWidgetItem* project_root(const QTreeWidget& tree);
bool is_file_node(const QTreeWidgetItem* node);

// Adds a child under the root for `entry`.
QTreeWidgetItem& add_file_node(QTreeWidget& tree, const model::ProjectFileEntry& entry);
// The node's image follows the file type at once.
void set_node_image(QTreeWidgetItem& node, bool hex);

// The children in tree order, each with its check box.
std::vector<model::ProjectFileEntry> file_entries(const QTreeWidget& tree);
int slot_of(const QTreeWidgetItem& node);
// The child of `root` holding slot `slot`, or null.
QTreeWidgetItem* file_node_of_slot(QTreeWidgetItem& root, int slot);

}  // namespace vantix::app
