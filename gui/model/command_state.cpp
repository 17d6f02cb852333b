/*
 * Turns a command state number into enabled flags, page visibility and a follow-on state, with no
 * widgets involved. run_command_state runs the given state and keeps following the state each one
 * returns until one returns kNoState, so one call can apply several states. All states of a chain
 * write into the caller's CommandSet and into one shared CommandEffects, so a later state
 * overrides an earlier one's settings. Lock and unlock pair up through the marked bits: the lock
 * records what it turned off, and the unlock turns those back on.
 */
#include "gui/model/command_state.h"

#include <array>
#include <initializer_list>

namespace vantix::model {
namespace {

using enum Command;

// Indexed by the Command value, so the names must stay in the enum's order.
constexpr std::array<const char*, kAllCommandCount> kActionNames = {
    "Act_Project",   "Act_Save",   "ACT_SaveAs",  "Act_add",     "Act_remove",   "Act_Download",
    "ACT_Adownload", "Act_verify", "ACT_Averify", "ACT_read",    "ACT_Aread",    "ACT_reset",
    "ACT_hreset",    "ACT_rreset", "Act_Mode",    "Act_savebin", "ACT_configem", "Act_Monitor",
    "Act_detect",    "ACT_test",   "ACT_exit"};

constexpr std::initializer_list<Command> kProjectCommands = {Act_Project, Act_Save, ACT_SaveAs,
                                                             Act_add};
constexpr std::initializer_list<Command> kTransferCommands = {
    Act_Download, ACT_Adownload, Act_verify, ACT_Averify, ACT_read, ACT_Aread};
constexpr std::initializer_list<Command> kResetCommands = {ACT_reset, ACT_hreset, ACT_rreset};
constexpr std::initializer_list<Command> kArbitratedCommands = {ACT_Adownload, ACT_Averify,
                                                                ACT_Aread};
// What the lock disables (when enabled) and the unlock enables again.
constexpr std::initializer_list<Command> kLockedCommands = {
    Act_Save,      ACT_SaveAs, Act_add,     Act_remove, Act_Download,
    ACT_Adownload, Act_verify, ACT_Averify, ACT_read,   ACT_Aread,
    Act_Mode,      ACT_reset,  ACT_hreset,  ACT_rreset, Act_savebin};

// No state uses -1, so it ends the chain in run_command_state.
constexpr int kNoState = -1;

class StateRun {
 public:
  StateRun(const CommandContext& context, CommandSet& commands, CommandEffects& effects)
      : c_(context), commands_(commands), effects_(effects) {}

  // One state of the chain; the next state, kNoState at the end.
  int run(int state) {
    switch (state) {
      // Both enable the project commands and hide the file pages; with emulators present the chain
      // continues to 18.
      case kStateNothingSelected:
      case kStateNoFiles:
        set(kProjectCommands, true);
        set({Act_remove, Act_Mode}, false);
        set(kTransferCommands, false);
        effects_.conversion_page_visible = false;
        effects_.transfer_page_visible = false;
        effects_.page_shown = c_.project_page;
        return c_.emulators_present ? kStateEmulatorsPresent : kNoState;
      case kStateProjectNode:
        // A project-wide transfer selects its files one after the other: nodes selected
        // meanwhile change neither pages nor commands.
        if (c_.project_transfer_running) return stop();
        if (c_.editor_mode) return kNoState;
        effects_.conversion_page_visible = false;
        effects_.transfer_page_visible = false;
        effects_.page_shown = c_.project_page;
        set({Act_Project}, true);
        set({Act_remove}, false);
        return c_.emulators_present ? kStateReadyToTransfer : kNoState;
      case kStateFileNode:
        if (c_.project_transfer_running) return stop();
        set({Act_Mode}, true);
        if (!c_.editor_mode) {
          set({Act_Project}, true);
          effects_.conversion_page_visible = true;
          effects_.transfer_page_visible = true;
          effects_.page_shown = c_.file_page;
        }
        set({Act_remove}, true);
        // Editor mode ends the chain here, so a file node in the editor never reaches the emulator
        // states.
        return c_.emulators_present && !c_.editor_mode ? kStateEmulatorsPresent : kNoState;
      case kStateNoEmulators:
        set(kTransferCommands, false);
        set(kResetCommands, false);
        set({Act_savebin, ACT_configem}, false);
        effects_.emulator_controls_enabled = false;
        // Counted rather than set, so the caller learns how many states asked for the emulator
        // info.
        ++effects_.emulator_info_shown;
        return kNoState;
      case kStateEmulatorsPresent:
        if (c_.project_transfer_running) return stop();
        set(kResetCommands, true);
        if (c_.editor_mode) set({Act_savebin}, true);
        set({ACT_configem}, true);
        effects_.emulator_controls_enabled = true;
        ++effects_.emulator_info_shown;
        // Without files there is nothing to transfer: for example, 8 with emulators runs 8 and 18,
        // and then 24 only when the project has files.
        return c_.project_has_files ? kStateReadyToTransfer : kNoState;
      case kStateEditorReady:
        effects_.conversion_page_visible = false;
        effects_.transfer_page_visible = true;
        return c_.emulators_present ? kStateReadyToTransfer : kNoState;
      // Losing the emulators turns off download, verify and save-binary, but leaves the read
      // commands as they were.
      case kStateEmulatorsLost:
        set(kProjectCommands, true);
        set({Act_remove, Act_verify, ACT_Averify, Act_Download, ACT_Adownload, Act_savebin}, false);
        return kNoState;
      case kStateReadyToTransfer:
        set(kResetCommands, true);
        if (!c_.editor_mode) {
          set({Act_Save, ACT_SaveAs, Act_add, Act_Mode}, true);
          if (c_.project_has_files) set({Act_Download, Act_verify, ACT_read}, true);
        }
        // The arbitrated variants follow use_arbitration both ways, on and off, but only where
        // there is something to transfer.
        if (c_.editor_mode || c_.project_has_files) set(kArbitratedCommands, c_.use_arbitration);
        return kNoState;
      case kStateLock:
        // Only commands that are on at lock time are disabled and marked, so the unlock's loop
        // restores just what the lock changed.
        for (Command command : kLockedCommands) {
          if (!commands_.on(command)) continue;
          set({command}, false);
          commands_.marked.set(std::size_t(command));
        }
        return kNoState;
      case kStateUnlock:
        for (Command command : kLockedCommands) {
          if (!commands_.marked[std::size_t(command)]) continue;
          set({command}, true);
          commands_.marked.reset(std::size_t(command));
        }
        // Besides the marks, the unlock turns commands on by context, so these come back on even
        // if they were off before the lock.
        if (!c_.editor_mode) {
          set({Act_Save, ACT_SaveAs, Act_add}, true);
          if (!c_.project_source) set({Act_remove}, true);
        }
        if (c_.emulators_present) {
          set({Act_Download, Act_Mode}, true);
          set(kResetCommands, true);
          if (c_.editor_mode) set({Act_savebin, Act_verify}, true);
        }
        return kNoState;
      default:
        // Any other number, such as 1, changes nothing and only reports that the remembered state
        // stays.
        effects_.keeps_command_state = true;
        return kNoState;
    }
  }

 private:
  void set(std::initializer_list<Command> commands, bool on) {
    for (Command command : commands) commands_.enabled.set(std::size_t(command), on);
  }

  // Used by 4, 8 and 18 while a project-wide transfer runs: the chain ends and the caller keeps
  // its remembered state.
  int stop() {
    effects_.keeps_command_state = true;
    return kNoState;
  }

  const CommandContext& c_;
  CommandSet& commands_;
  CommandEffects& effects_;
};

}  // namespace

const char* action_name(Command command) {
  return kActionNames[std::size_t(command)];
}

CommandEffects run_command_state(int state, const CommandContext& context, CommandSet& commands) {
  CommandEffects effects;
  StateRun run(context, commands, effects);
  // Each state is appended before it runs; for example, 0 with emulators and files gives the chain
  // 0, 18, 24.
  for (int next = state; next != kNoState;) {
    effects.chain.push_back(next);
    next = run.run(next);
  }
  return effects;
}

}  // namespace vantix::model
