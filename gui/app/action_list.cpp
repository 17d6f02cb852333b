#include "gui/app/action_list.h"

#include <QKeySequence>
#include <array>
#include <stdexcept>

namespace vantix::app {
namespace {

// Two commands share Ctrl+Alt+R ("R&emove File from project" and "&Read Emulator"); Qt
// delivers a shared shortcut to neither while both are enabled.
constexpr std::array kActions{
    ActionSpec{"Act_Project", "&Open or Create Project", "Ctrl+O", "", Glyph::kOpenProject, false},
    ActionSpec{"Act_Save", "&Save Project", "Ctrl+S", "", Glyph::kSaveProject, false},
    ActionSpec{"ACT_SaveAs", "Save Project As...", "", "", Glyph::kSaveProjectAs, false},
    ActionSpec{"Act_add", "&Add File to project", "Ctrl+A", "", Glyph::kAddFile, false},
    ActionSpec{"Act_remove", "R&emove File from project", "Ctrl+Alt+R", "", Glyph::kRemoveFile,
               false},
    ActionSpec{"Act_Download", "&Download", "Ctrl+D", "Download File(s) to Emulator",
               Glyph::kDownload, false},
    ActionSpec{"ACT_Adownload", "&Arbitrated Download", "", "Download with Arbritration",
               Glyph::kArbitratedDownload, false},
    ActionSpec{"Act_verify", "&Verify", "Ctrl+Alt+V", "Verify last Download with selected file",
               Glyph::kVerify, false},
    ActionSpec{"ACT_Averify", "Arbitrated Verify", "", "", Glyph::kArbitratedVerify, false},
    ActionSpec{"ACT_read", "&Read Emulator", "Ctrl+Alt+R", "", Glyph::kReadEmulator, false},
    ActionSpec{"ACT_Aread", "Arbitrated Read", "", "", Glyph::kArbitratedRead, false},
    ActionSpec{"Act_savebin", "&Save Binary Image", "", "Save to File", Glyph::kSaveBinary, false},
    ActionSpec{"Act_Mode", "File &To Editor", "Ctrl+E", "Open files in Editor", Glyph::kEditor,
               true},
    ActionSpec{"Act_Monitor", "&Hardware Monitor", "Ctrl+M", "", Glyph::kMonitor, true},
    ActionSpec{"Act_detect", "Detect Emulators", "", "Identify Emulators", Glyph::kDetect, false},
    ActionSpec{"ACT_configem", "Configure Size", "", "", Glyph::kDetect, false},
    ActionSpec{"ACT_test", "Run Self Test", "", "", Glyph::kDetect, false},
    ActionSpec{"ACT_reset", "&Pulse Reset", "Ctrl+R", "", Glyph::kReset, false},
    ActionSpec{"ACT_hreset", "&Hold in Reset", "", "", Glyph::kReset, false},
    ActionSpec{"ACT_rreset", "&Release Reset", "", "", Glyph::kReset, false},
    ActionSpec{"ACT_exit", "E&xit Program", "Ctrl+Alt+X", "", Glyph::kExit, false},
};

}  // namespace

std::span<const ActionSpec> action_specs() {
  return kActions;
}

ActionList::ActionList() {
  for (const ActionSpec& spec : kActions) {
    auto action = std::make_unique<QAction>(QString::fromLatin1(spec.caption));
    action->setObjectName(QString::fromLatin1(spec.name));
    action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
    action->setToolTip(QString::fromLatin1(spec.hint));
    action->setIcon(tool_icon(spec.glyph));
    action->setCheckable(spec.checkable);
    action->setEnabled(false);
    actions_.push_back(std::move(action));
  }
}

QAction& ActionList::operator[](std::string_view name) const {
  for (const auto& action : actions_)
    if (action->objectName() == QLatin1String(name.data(), static_cast<qsizetype>(name.size())))
      return *action;
  throw std::logic_error("no action named " + std::string(name));
}

}  // namespace vantix::app
