/*
 * Builds and reads a project tree held in a QTreeWidget: one top-level root for the project path
 * and one checkable child per project file. Each child stores its slot under kSlotRole and its
 * image kind under kImageRole. Because of this, file_entries can rebuild the file list from the
 * tree alone, taking the hex flag from the stored image kind rather than from the icon.
 * add_file_node hangs new nodes under the first top-level item, so reset_project_tree must run
 * first.
 */
#include "gui/app/project/project_tree.h"

#include <QApplication>
#include <QStyle>

namespace vantix::app {
namespace {

void set_image(QTreeWidgetItem& node, TreeImage image) {
  // Indexed by the TreeImage value, so the order must stay project, binary, hex to match the
  // enum's 0, 1 and 2.
  static constexpr QStyle::StandardPixmap kPictures[] = {QStyle::SP_DirIcon, QStyle::SP_FileIcon,
                                                         QStyle::SP_FileDialogDetailedView};
  // The kind is kept as item data because an icon cannot be compared; file_entries reads this role
  // to tell hex from binary.
  node.setData(0, kImageRole, int(image));
  node.setIcon(0, QApplication::style()->standardIcon(kPictures[image]));
}

}  // namespace

QTreeWidgetItem& reset_project_tree(QTreeWidget& tree, const QString& project_path) {
  tree.clear();
  auto* root = new QTreeWidgetItem(&tree, QStringList{project_path});  // owned by the tree
  set_image(*root, kProjectImage);
  return *root;
}

QTreeWidgetItem* project_root(const QTreeWidget& tree) {
  return tree.topLevelItemCount() > 0 ? tree.topLevelItem(0) : nullptr;
}

bool is_file_node(const QTreeWidgetItem* node) {
  // Only the root has no parent, so any node with a parent counts as a file node.
  return node != nullptr && node->parent() != nullptr;
}

QTreeWidgetItem& add_file_node(QTreeWidget& tree, const model::ProjectFileEntry& entry) {
  QTreeWidgetItem* root = project_root(tree);
  auto* node = new QTreeWidgetItem(root, QStringList{entry.path});  // owned by the root
  node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
  node->setCheckState(0, entry.checked ? Qt::Checked : Qt::Unchecked);
  node->setData(0, kSlotRole, entry.slot);
  set_node_image(*node, entry.hex);
  return *node;
}

void set_node_image(QTreeWidgetItem& node, bool hex) {
  set_image(node, hex ? kHexImage : kBinaryImage);
}

std::vector<model::ProjectFileEntry> file_entries(const QTreeWidget& tree) {
  std::vector<model::ProjectFileEntry> entries;
  const QTreeWidgetItem* root = project_root(tree);
  if (root == nullptr) return entries;
  // Children are read in tree order, and that order is the order in which save_to writes them.
  for (int i = 0; i < root->childCount(); ++i) {
    const QTreeWidgetItem* node = root->child(i);
    entries.push_back({node->text(0), slot_of(*node), node->checkState(0) == Qt::Checked,
                       node->data(0, kImageRole).toInt() == kHexImage});
  }
  return entries;
}

int slot_of(const QTreeWidgetItem& node) {
  return node.data(0, kSlotRole).toInt();
}

QTreeWidgetItem* file_node_of_slot(QTreeWidgetItem& root, int slot) {
  for (int i = 0; i < root.childCount(); ++i)
    if (slot_of(*root.child(i)) == slot) return root.child(i);
  return nullptr;
}

}  // namespace vantix::app
