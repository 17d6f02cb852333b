/*
 * Builds every action from the kActions table, in the order the tool bar shows them, each disabled
 * until a workflow enables it. The actions are indexed by command, so operator[] finds one with a
 * single array lookup. A compile-time check keeps the table and the command list one to one.
 */
#include "gui/app/action_list.h"

#include <QKeySequence>
#include <array>

namespace vantix::app {
namespace {

using model::Command;

// Ctrl+Alt+R belongs to "&Read Emulator" alone: Qt delivers a shortcut that two enabled
// actions share to neither, and removing a file stays one menu click away.
constexpr std::array kActions{
    ActionDefinition{Command::Act_Project, "&Open or Create Project", "Ctrl+O", "",
                     Glyph::kOpenProject, false},
    ActionDefinition{Command::Act_Save, "&Save Project", "Ctrl+S", "", Glyph::kSaveProject, false},
    ActionDefinition{Command::ACT_SaveAs, "Save Project As...", "", "", Glyph::kSaveProjectAs,
                     false},
    ActionDefinition{Command::Act_add, "&Add File to project", "Ctrl+A", "", Glyph::kAddFile,
                     false},
    ActionDefinition{Command::Act_remove, "R&emove File from project", "", "", Glyph::kRemoveFile,
                     false},
    ActionDefinition{Command::Act_Download, "&Download", "Ctrl+D", "Download File(s) to Emulator",
                     Glyph::kDownload, false},
    ActionDefinition{Command::ACT_Adownload, "&Arbitrated Download", "",
                     "Download with Arbritration", Glyph::kArbitratedDownload, false},
    ActionDefinition{Command::Act_verify, "&Verify", "Ctrl+Alt+V",
                     "Verify last Download with selected file", Glyph::kVerify, false},
    ActionDefinition{Command::ACT_Averify, "Arbitrated Verify", "", "", Glyph::kArbitratedVerify,
                     false},
    ActionDefinition{Command::ACT_read, "&Read Emulator", "Ctrl+Alt+R", "", Glyph::kReadEmulator,
                     false},
    ActionDefinition{Command::ACT_Aread, "Arbitrated Read", "", "", Glyph::kArbitratedRead, false},
    ActionDefinition{Command::Act_savebin, "&Save Binary Image", "", "Save to File",
                     Glyph::kSaveBinary, false},
    ActionDefinition{Command::Act_Mode, "File &To Editor", "Ctrl+E", "Open files in Editor",
                     Glyph::kEditor, true},
    ActionDefinition{Command::Act_Monitor, "&Hardware Monitor", "Ctrl+M", "", Glyph::kMonitor,
                     true},
    ActionDefinition{Command::Act_detect, "Detect Emulators", "", "Identify Emulators",
                     Glyph::kDetect, false},
    ActionDefinition{Command::ACT_configem, "Configure Size", "", "", Glyph::kDetect, false},
    ActionDefinition{Command::ACT_test, "Run Self Test", "", "", Glyph::kDetect, false},
    ActionDefinition{Command::ACT_reset, "&Pulse Reset", "Ctrl+R", "", Glyph::kPulseReset, false},
    ActionDefinition{Command::ACT_hreset, "&Hold in Reset", "", "", Glyph::kHoldReset, false},
    ActionDefinition{Command::ACT_rreset, "&Release Reset", "", "", Glyph::kReleaseReset, false},
    ActionDefinition{Command::ACT_exit, "E&xit Program", "Ctrl+Alt+X", "", Glyph::kExit, false},
};

// Each command has exactly one action.
constexpr bool one_action_per_command() {
  // One counter per command value, indexed by the enum's number. A command left out counts 0 and
  // one listed twice counts 2, and either case returns false.
  std::array<int, model::kAllCommandCount> count{};
  for (const ActionDefinition& definition : kActions) ++count[std::size_t(definition.command)];
  for (const int n : count)
    if (n != 1) return false;
  return true;
}
// This fails the build rather than the run. Because every command then has an entry, every slot of
// by_command_ is filled and operator[] never meets a null pointer.
static_assert(one_action_per_command(), "every command needs exactly one action");

}  // namespace

ActionList::ActionList() {
  for (const ActionDefinition& definition : kActions) {
    auto action = std::make_unique<QAction>(QString::fromLatin1(definition.caption));
    action->setObjectName(QString::fromLatin1(model::action_name(definition.command)));
    // An empty shortcut text gives an empty key sequence, so the action has no shortcut.
    action->setShortcut(QKeySequence(QString::fromLatin1(definition.shortcut)));
    action->setToolTip(QString::fromLatin1(definition.hint));
    // Configure Size, Run Self Test and Detect Emulators all use the Detect glyph, so the three
    // show the same icon.
    action->setIcon(tool_icon(definition.glyph));
    action->setCheckable(definition.checkable);
    action->setEnabled(false);
    // The raw pointer stays valid as actions_ grows, because the vector moves only the unique_ptr
    // and never the QAction, which actions_ owns.
    by_command_[std::size_t(definition.command)] = action.get();
    actions_.push_back(std::move(action));
  }
}

}  // namespace vantix::app
