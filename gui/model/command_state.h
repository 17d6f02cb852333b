// The command states of the main window, without widgets: which commands a state enables
// and disables, which option pages it shows and hides, and into which state it continues.
// The option pages apply the outcome to the window's actions and pages.
//
//   0, 2  nothing selected / a project without files      16  no emulators
//   4     the project node of a project with files         18  emulators present
//   8     a file node                                      20  editor ready
//   22    emulators lost                                   24  ready to transfer
//   32    lock for an operation                            34  unlock
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <vector>

namespace vantix::model {

// The main window's commands, by the name of their action.
enum class Command : std::size_t {
  Act_Project,
  Act_Save,
  ACT_SaveAs,
  Act_add,
  Act_remove,
  Act_Download,
  ACT_Adownload,
  Act_verify,
  ACT_Averify,
  ACT_read,
  ACT_Aread,
  ACT_reset,
  ACT_hreset,
  ACT_rreset,
  Act_Mode,  // the editor action (the tray menu's editing-mode item follows it)
  Act_savebin,
  ACT_configem,
  // The commands no state switches.
  Act_Monitor,
  Act_detect,
  ACT_test,
  ACT_exit,
};
// The commands the states switch: the first kCommandCount.
inline constexpr std::size_t kCommandCount = std::size_t(Command::ACT_configem) + 1;
inline constexpr std::size_t kAllCommandCount = std::size_t(Command::ACT_exit) + 1;
// The action's object name.
const char* action_name(Command command);

inline constexpr int kStateNothingSelected = 0;
inline constexpr int kStateNoFiles = 2;
inline constexpr int kStateProjectNode = 4;
inline constexpr int kStateFileNode = 8;
inline constexpr int kStateNoEmulators = 16;
inline constexpr int kStateEmulatorsPresent = 18;
inline constexpr int kStateEditorReady = 20;
inline constexpr int kStateEmulatorsLost = 22;
inline constexpr int kStateReadyToTransfer = 24;
inline constexpr int kStateLock = 32;
inline constexpr int kStateUnlock = 34;

inline constexpr int kConversionPage = 4;
inline constexpr int kTransferPage = 5;

// What the states look at.
struct CommandContext {
  bool emulators_present = false;
  bool editor_mode = false;
  bool project_transfer_running = false;  // a download over all checked files runs
  bool project_has_files = false;
  bool use_arbitration = false;
  bool project_source = false;    // the source name is "PROJECT"
  int project_page = 0;           // remembered page of the project node, 0..3
  int file_page = kTransferPage;  // remembered page of a file node, 4..5
};

// The commands' enabled flags, and the marks of those the lock disabled.
struct CommandSet {
  std::bitset<kCommandCount> enabled;
  std::bitset<kCommandCount> marked;

  bool on(Command c) const { return enabled[std::size_t(c)]; }
};

// What a state does besides the commands.
struct CommandEffects {
  std::optional<bool> conversion_page_visible;
  std::optional<bool> transfer_page_visible;
  std::optional<int> page_shown;  // the page made current
  std::optional<bool> emulator_controls_enabled;
  int emulator_info_shown = 0;  // ShowEmulatorInfo runs (with the monitor's panels)
  std::vector<int> chain;       // the states run, in order
  // A state outside the table, or a stop because a project-wide transfer runs: the
  // remembered command state stays as it was.
  bool keeps_command_state = false;
};

// Runs `state` and the states it continues into over `commands`.
CommandEffects run_command_state(int state, const CommandContext& context, CommandSet& commands);

}  // namespace vantix::model
