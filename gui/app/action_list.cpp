#include "gui/app/action_list.h"

#include <QKeySequence>
#include <array>
#include <stdexcept>

namespace vantix::app {
namespace {

// Ctrl+Alt+R belongs to "&Read Emulator" alone: Qt delivers a shortcut that two enabled
// actions share to neither, and removing a file stays one menu click away.
constexpr std::array kActions{
    ActionDefinition{"Act_Project", "&Open or Create Project", "Ctrl+O", "", Glyph::kOpenProject,
                     false},
    ActionDefinition{"Act_Save", "&Save Project", "Ctrl+S", "", Glyph::kSaveProject, false},
    ActionDefinition{"ACT_SaveAs", "Save Project As...", "", "", Glyph::kSaveProjectAs, false},
    ActionDefinition{"Act_add", "&Add File to project", "Ctrl+A", "", Glyph::kAddFile, false},
    ActionDefinition{"Act_remove", "R&emove File from project", "", "", Glyph::kRemoveFile, false},
    ActionDefinition{"Act_Download", "&Download", "Ctrl+D", "Download File(s) to Emulator",
                     Glyph::kDownload, false},
    ActionDefinition{"ACT_Adownload", "&Arbitrated Download", "", "Download with Arbritration",
                     Glyph::kArbitratedDownload, false},
    ActionDefinition{"Act_verify", "&Verify", "Ctrl+Alt+V",
                     "Verify last Download with selected file", Glyph::kVerify, false},
    ActionDefinition{"ACT_Averify", "Arbitrated Verify", "", "", Glyph::kArbitratedVerify, false},
    ActionDefinition{"ACT_read", "&Read Emulator", "Ctrl+Alt+R", "", Glyph::kReadEmulator, false},
    ActionDefinition{"ACT_Aread", "Arbitrated Read", "", "", Glyph::kArbitratedRead, false},
    ActionDefinition{"Act_savebin", "&Save Binary Image", "", "Save to File", Glyph::kSaveBinary,
                     false},
    ActionDefinition{"Act_Mode", "File &To Editor", "Ctrl+E", "Open files in Editor",
                     Glyph::kEditor, true},
    ActionDefinition{"Act_Monitor", "&Hardware Monitor", "Ctrl+M", "", Glyph::kMonitor, true},
    ActionDefinition{"Act_detect", "Detect Emulators", "", "Identify Emulators", Glyph::kDetect,
                     false},
    ActionDefinition{"ACT_configem", "Configure Size", "", "", Glyph::kDetect, false},
    ActionDefinition{"ACT_test", "Run Self Test", "", "", Glyph::kDetect, false},
    ActionDefinition{"ACT_reset", "&Pulse Reset", "Ctrl+R", "", Glyph::kPulseReset, false},
    ActionDefinition{"ACT_hreset", "&Hold in Reset", "", "", Glyph::kHoldReset, false},
    ActionDefinition{"ACT_rreset", "&Release Reset", "", "", Glyph::kReleaseReset, false},
    ActionDefinition{"ACT_exit", "E&xit Program", "Ctrl+Alt+X", "", Glyph::kExit, false},
};

}  // namespace

std::span<const ActionDefinition> action_definitions() {
  return kActions;
}

ActionList::ActionList() {
  for (const ActionDefinition& definition : kActions) {
    auto action = std::make_unique<QAction>(QString::fromLatin1(definition.caption));
    action->setObjectName(QString::fromLatin1(definition.name));
    action->setShortcut(QKeySequence(QString::fromLatin1(definition.shortcut)));
    action->setToolTip(QString::fromLatin1(definition.hint));
    action->setIcon(tool_icon(definition.glyph));
    action->setCheckable(definition.checkable);
    action->setEnabled(false);
    actions_.push_back(std::move(action));
  }
}

QAction& ActionList::named(std::string_view name) const {
  for (const auto& action : actions_)
    if (action->objectName() == QLatin1String(name.data(), static_cast<qsizetype>(name.size())))
      return *action;
  throw std::logic_error("no action named " + std::string(name));
}

}  // namespace vantix::app
