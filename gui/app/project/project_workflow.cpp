/*
 * Carries out the project commands against the shared AppState, the tree and the option pages.
 * Loading reads the project file into the session, file and timing records and rebuilds the tree
 * while its signals are blocked. Saving writes the tree's entries, together with those records,
 * back to a file. The tree's current-item signal drives ProjTreeActiveChange, which stores the
 * outgoing file's record in its slot and copies the incoming one into files.current, the copy the
 * option controls edit. Commands that open a dialog hold session.busy for their span and are
 * refused while it is set.
 */
#include "gui/app/project/project_workflow.h"
#include "gui/model/command_state.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

#include "gui/app/project/project_tree.h"
#include "gui/model/documents/file_section.h"
#include "gui/model/documents/file_slots.h"
#include "gui/model/documents/project_document.h"
#include "gui/model/documents/project_name.h"
#include "gui/model/documents/source_file_type.h"
#include "gui/model/records/storage_keys.h"
#include "gui/platform/application.h"
#include "gui/platform/dialogs.h"

namespace vantix::app {
namespace {

namespace keys = model::records::keys;

// Shared by loading, when read_project reports the limit, and by adding, when no slot is free.
constexpr char kFileLimitReached[] = "File Limit Reached. ADD FILE - Aborted.";

// Pages 0..3 belong to the project node, 4 and 5 to file nodes.
constexpr int kFirstFilePage = 4;
// Adding a file selects it with this page remembered as its file page.
constexpr int kFileConversionPage = 4;

// OpenNewProj serves both "Open or Create Project" and "Save Project As".
platform::FileDialogRequest project_dialog(QWidget& owner, const char* title,
                                           const QString& project_path) {
  platform::FileDialogRequest request;
  request.owner = &owner;
  request.title = QString::fromLatin1(title);
  request.filter = QStringLiteral("Project (*.vxp)");
  request.initial_path = project_path;
  request.default_suffix = QString::fromLatin1(model::kProjectExtension);
  request.must_exist = false;  // a missing project is created by the next save
  return request;
}

// A file name the project file can hold: one line of text.
bool storable_path(const QString& path) {
  // Every control character, including tab, CR and LF, is refused, as is DEL.
  for (QChar c : path)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
  return true;
}

}  // namespace

ProjectWorkflow::ProjectWorkflow(workbench::AppState& state, QTreeWidget& tree, QTabWidget& pages,
                                 QWidget& owner, ProjectHooks hooks)
    : state_(state), tree_(tree), pages_(pages), owner_(owner), hooks_(std::move(hooks)) {
  // The signal delivers (current, previous), while ProjTreeActiveChange takes (old, new), so the
  // lambda swaps the two arguments.
  connect(&tree_, &QTreeWidget::currentItemChanged, this,
          platform::guarded([this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
            ProjTreeActiveChange(before, now);
          }));
}

void ProjectWorkflow::set_status(const QString& text) {
  state_.session.status_text = text;
}

void ProjectWorkflow::LoadProject(const QString& path) {
  if (hooks_.update_history) hooks_.update_history(path);
  const platform::IniFile ini = platform::IniFile::load(path);
  QTreeWidgetItem* root = nullptr;
  {
    // The old nodes go without a selection change: their slots are replaced as a whole.
    const QSignalBlocker quiet(tree_);
    root = &reset_project_tree(tree_, path);
    const model::ProjectContents contents =
        model::read_project(ini, state_.session, state_.files, state_.timing);
    // read_project has already filled the slot records, so each node's slot refers to a loaded
    // record.
    for (const model::ProjectFileEntry& entry : contents.files) add_file_node(tree_, entry);
    // A page of -1 leaves the shown page alone, because enter_command_state switches pages only
    // for a page of 0 or more.
    if (contents.no_file_entries) enter_command_state(model::kStateNoFiles, -1);
    if (contents.file_limit_reached) set_status(QString::fromLatin1(kFileLimitReached));
  }
  // The blocker has ended here, so when this call changes the current item, ProjTreeActiveChange
  // runs for the root and loads the template record into files.current.
  tree_.expandAll();
  tree_.setCurrentItem(root);
  emit projectLoaded();
}

bool ProjectWorkflow::Act_SaveExecute() {
  // Commits pending control edits first, so that the slot records written match what the controls
  // show.
  CommitCurrentFile();
  return save_to(state_.project_path);
}

bool ProjectWorkflow::save_to(const QString& path) {
  // The existing file is loaded and then updated in place by write_project, so any keys it does
  // not write keep their values.
  platform::IniFile ini = platform::IniFile::load(path);
  model::write_project(ini, file_entries(tree_), state_.files, state_.session,
                       state_.timing.in_force);
  const platform::FileOutcome outcome = ini.save();
  if (!outcome.ok()) {
    set_status(QStringLiteral("ERROR: Project File: ") + path + QStringLiteral(" NOT Saved: ") +
               outcome.error);
    return false;
  }
  set_status(QStringLiteral("Project File: ") + path + QStringLiteral(" Saved."));
  return true;
}

void ProjectWorkflow::ACT_SaveAsExecute() {
  CommitCurrentFile();
  // Clears the status text with a single space before the dialog opens.
  set_status(QStringLiteral(" "));
  const std::optional<QString> chosen =
      platform::dialogs().open_file(project_dialog(owner_, "Save Project As", state_.project_path));
  if (!chosen) {
    set_status(QStringLiteral("Save Project - Aborted"));
    return;
  }
  const std::optional<QString> name = model::project_file_name(*chosen);
  if (!name) {
    set_status(QStringLiteral("ERROR: Invalid Filename"));
    return;
  }
  QTreeWidgetItem* root = project_root(tree_);
  const QString previous = state_.project_path;
  // The path and root caption change before the save and are restored if it fails, so on either
  // outcome they agree.
  state_.project_path = *name;
  if (root) root->setText(0, *name);
  if (!save_to(*name)) {
    // The project stays the one it was; the status text tells why.
    state_.project_path = previous;
    if (root) root->setText(0, previous);
    return;
  }
  // Reloading rebuilds the records and the tree from the file just written, and update_history
  // receives the new path.
  LoadProject(*name);
  set_status(QStringLiteral("Re-opened Project As: ") + *name);
}

void ProjectWorkflow::Act_ProjectExecute() {
  open_or_create(state_.project_path);
}

void ProjectWorkflow::open_or_create(const QString& preselected) {
  model::records::TVXPdata& pd = state_.session;
  // Refuses to start while another command holds busy, for example during a nested dialog.
  if (pd.busy) {
    hooks_.report_busy();
    return;
  }
  pd.busy = 1;
  set_status(QString());
  const std::optional<QString> chosen =
      platform::dialogs().open_file(project_dialog(owner_, "Open or Create Project", preselected));
  if (!chosen) {
    set_status(QStringLiteral("Opening Project - Aborted"));
  } else if (const std::optional<QString> name = model::project_file_name(*chosen); !name) {
    set_status(QStringLiteral("ERROR: An Invalid Project Name was Specified."));
  } else {
    state_.project_path = *name;
    set_status(QStringLiteral("Opened Project: ") + *name);
    LoadProject(*name);
  }
  // detect runs on every outcome, including an abort, before busy is cleared. Unlike the other
  // hooks, detect and report_busy are called without a check, so both must be set.
  hooks_.detect();
  pd.busy = 0;
}

void ProjectWorkflow::Act_addExecute() {
  model::records::TVXPdata& pd = state_.session;
  if (pd.busy) {
    hooks_.report_busy();
    return;
  }
  pd.busy = 1;
  platform::FileDialogRequest request;
  request.owner = &owner_;
  request.title = QStringLiteral("Add File To Project");
  request.filter = QStringLiteral(
      "Hex (*.hex *.ihx *.s19 *.s28 *.s37 *.srec *.mot *.tek);;Binary (*.bin);;"
      "All files (*);;Text Files (*.txt)");
  request.default_suffix = QStringLiteral("bin");
  request.must_exist = true;
  const QTreeWidgetItem* selected = tree_.currentItem();
  // The dialog starts at the selected file, or in the project's folder when the root or nothing is
  // selected.
  request.initial_path =
      is_file_node(selected) ? selected->text(0) : QFileInfo(state_.project_path).absolutePath();

  const std::optional<QString> chosen = platform::dialogs().open_file(request);
  if (!chosen) {
    set_status(QStringLiteral("Opening File - Aborted"));
  } else if (!storable_path(*chosen)) {
    set_status(
        QStringLiteral("ERROR: A File Name with a Line Break can not be kept in a "
                       "Project. ADD FILE - Aborted."));
  } else if (const std::optional<int> slot = model::FindFreeSlot(state_.files); !slot) {
    set_status(QString::fromLatin1(kFileLimitReached));
  } else {
    model::records::TVXfileopt& record = state_.files.file_slots[*slot];
    // The new slot starts from the project file's new-file template section; full_range is then
    // forced on.
    model::ReadFileSection(platform::IniFile::load(state_.project_path),
                           keys::file_key(keys::kNewFileTemplateSection), *slot, record);
    record.full_range = true;
    // Whatever its name, a HEX text loaded as it is would put its characters in the target.
    record.file_type = model::file_type_from_contents(*chosen);
    // The entry's fourth field picks the hex image, so file type 1 is shown as hex. The check box
    // follows the template's active flag.
    QTreeWidgetItem& node =
        add_file_node(tree_, {*chosen, *slot, record.active, record.file_type == 1});
    pd.file_page = kFileConversionPage;
    // Signals are live here, so this runs ProjTreeActiveChange. The previous file's record is
    // saved, and the file state is entered on pd.file_page unless editor mode is on.
    tree_.setCurrentItem(&node);
  }
  pd.busy = 0;
}

void ProjectWorkflow::Act_removeExecute() {
  QTreeWidgetItem* node = tree_.currentItem();
  // The root, or no selection, does nothing.
  if (!is_file_node(node)) return;
  const QString path = node->text(0);
  // The node is saved under the empty-entry marker and the project is reloaded from that save. If
  // saving fails, the old name comes back.
  node->setText(0, QString::fromLatin1(keys::kEmptyFileEntry));
  if (!Act_SaveExecute()) {
    node->setText(0, path);  // not removed; the status text tells why
    return;
  }
  LoadProject(state_.project_path);
}

void ProjectWorkflow::ProjTreeActiveChange(QTreeWidgetItem* old_node, QTreeWidgetItem* new_node) {
  model::records::FileOptionRecords& files = state_.files;
  model::records::TVXPdata& pd = state_.session;
  // The outgoing record is written back only while files.current still belongs to that node's
  // slot.
  if (is_file_node(old_node) && slot_of(*old_node) == files.current.slot)
    files.file_slots[files.current.slot] = files.current;

  // Remembers the page being left in either the project or the file page field, so each kind of
  // node returns to its own last page. An index of -1 updates neither field.
  const int page = pages_.currentIndex();
  if (page >= 0 && page < kFirstFilePage)
    pd.project_page = std::uint8_t(page);
  else if (page >= kFirstFilePage)
    pd.file_page = std::uint8_t(page);

  if (new_node == nullptr) return;
  if (!is_file_node(new_node)) {
    state_.current_name = QString::fromLatin1(workbench::kProjectSourceName);
    // Keeps the slot of the record being replaced before the template record takes files.current.
    pd.current_slot = files.current.slot;
    files.current = files.file_slots[model::records::kTemplateSlot];
    // A root with children enters the project state and an empty project the no-files state; both
    // show the remembered project page.
    enter_command_state(
        new_node->childCount() > 0 ? model::kStateProjectNode : model::kStateNoFiles,
        pd.project_page);
    if (hooks_.refresh_option_controls) hooks_.refresh_option_controls();
    return;
  }
  state_.current_name = new_node->text(0);
  files.current = files.file_slots[slot_of(*new_node)];
  // In editor mode the command state and page stay as they are; the options are still shown.
  if (!pd.editor_mode) enter_command_state(model::kStateFileNode, pd.file_page);
  show_selected_options();
}

void ProjectWorkflow::enter_command_state(int state, int page) {
  // When the hook is set, it alone handles the state, and `page` is ignored.
  if (hooks_.set_command_state) {
    hooks_.set_command_state(state);
    return;
  }
  state_.session.command_state = state;
  if (page >= 0) pages_.setCurrentIndex(page);
}

// The full-file range is recomputed for the file, else its range; the controls show it.
// They are refilled after a failed full-range computation too, so that they never show the
// previous file's options.
void ProjectWorkflow::show_selected_options() {
  const bool full_range = state_.files.current.full_range;
  // Example: with full_range set and apply_full_range answering false, the controls are still
  // refilled below. With full_range clear, compute_range's answer is ignored and the refill always
  // runs.
  const bool refreshed = full_range && hooks_.apply_full_range && hooks_.apply_full_range();
  if (!full_range && hooks_.compute_range) hooks_.compute_range();
  if (!refreshed && hooks_.refresh_option_controls) hooks_.refresh_option_controls();
}

void ProjectWorkflow::CommitCurrentFile() {
  model::records::FileOptionRecords& files = state_.files;
  // Only edits flagged through modified are copied; the flag is then cleared, so a second call
  // does nothing.
  if (!files.modified) return;
  files.file_slots[files.current.slot] = files.current;
  files.modified = false;
}

}  // namespace vantix::app
