// The project commands of the main window: open or create, save, save as, add file,
// remove file, loading a project into the tree, selection in the tree and the commit of
// the current file's options. The file format itself is project_document.h.
#pragma once

#include <QObject>
#include <QString>
#include <QTabWidget>
#include <QTreeWidget>
#include <functional>

#include "gui/workbench/app_state.h"

namespace vantix::app {

// What the commands need from the rest of the main window.
struct ProjectHooks {
  std::function<void()> detect;                        // "Detect Emulators"
  std::function<void()> report_busy;                   // the busy refusal
  std::function<void(const QString&)> update_history;  // first step of every load
  // The window's command-state step and option controls. Without them (the workflow on
  // its own) the selection sets the command state and the page itself.
  std::function<void(int)> set_command_state;
  std::function<void()> refresh_option_controls;
  // The transfer engine's range steps for a newly selected file.
  std::function<bool()> compute_range;
  std::function<bool()> apply_full_range;
};

class ProjectWorkflow : public QObject {
  Q_OBJECT

 public:
  ProjectWorkflow(workbench::AppState& state, QTreeWidget& tree, QTabWidget& pages, QWidget& owner,
                  ProjectHooks hooks);

  // Reads the project file at `path` into the records and rebuilds the tree; a file that
  // is missing or unreadable gives an empty project.
  void LoadProject(const QString& path);
  // "&Save Project"; false (and the status text says why) when the file could not be
  // written, which leaves the previous file as it was.
  bool Act_SaveExecute();
  void ACT_SaveAsExecute();
  // "&Open or Create Project", the dialog preset to the project path.
  void Act_ProjectExecute();
  // The same with the dialog preset to `preselected` (a recent project). The project path
  // changes only when the dialog is confirmed, so that a later save cannot write this
  // project over the one that was merely preselected.
  void open_or_create(const QString& preselected);
  void Act_addExecute();
  void Act_removeExecute();
  // The tree's selection moved from `old_node` to `new_node`.
  void ProjTreeActiveChange(QTreeWidgetItem* old_node, QTreeWidgetItem* new_node);
  // Copies the current-file record back into its slot when an option control changed it.
  void CommitCurrentFile();

 signals:
  // A project was read (or an empty one made) and its tree shown.
  void projectLoaded();

 private:
  bool save_to(const QString& path);
  void enter_command_state(int state, int page);
  void show_selected_options();
  void set_status(const QString& text);

  workbench::AppState& state_;
  QTreeWidget& tree_;
  QTabWidget& pages_;
  QWidget& owner_;
  ProjectHooks hooks_;
};

}  // namespace vantix::app
