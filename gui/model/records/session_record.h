// The session record of vxloader: link state, program options, the status text, the
// selected emulator, the values the monitor and the editor share, the snapshot settings
// and the 256 emulator records. One instance lives for the whole run; every window reads
// and writes it and the emulator service receives it with every operation.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "gui/model/records/emulator_record.h"

namespace vantix::model::records {

inline constexpr int kEmulatorRecords = 256;
inline constexpr int kSnapshotFilters = 4;

// Working values of the hardware monitor.
struct MonitorState {
  std::int16_t last_status = 0;                   // last status word read
  std::uint8_t control_lines = 0;                 // output image of control lines 1..4
  std::array<std::uint8_t, 8> capture_scratch{};  // working values of the capture
};

// Values the hex editor and the monitor share.
struct EditorMonitorState {
  std::int32_t jump_address = 0;         // the editor's jump-address field
  std::int32_t editor_value = 0;         // working value of the editor
  std::uint8_t voltage_refresh_due = 0;  // set by the hidden window's timer, cleared by the monitor
};

// Fields in their storage order, created zeroed; the start-up values come from
// apply_startup_values(). Flags are 0/1 bytes as the files store them.
struct TVXPdata {
  std::uint8_t busy = 0;               // a user operation runs; other commands are refused
  std::uint8_t emulator_count = 0;     // found by the last detection; 0 = none
  std::int32_t port_open = 0;          // non-zero while the printer port is open
  std::uint8_t link_closed = 0;        // port closed or lost: emulator commands do nothing
  std::uint8_t link_request = 0;       // a command met a lost link: the idle step offers detection
  std::uint8_t port_changed = 0;       // the port address was reverted; refresh the port controls
  std::uint8_t reset_access = 0;       // 1 plain commands (target in reset), 0 arbitrated
  QString status_text;                 // text of the status line
  std::int32_t port_address = 0;       // printer port I/O base
  QString custom_port_text;            // text of the custom-address field
  std::int32_t port_index = 0;         // 0 LPT1, 1 LPT2, 2 LPT3, 3 custom
  std::uint8_t arbitration_index = 0;  // 0 off, 1..3 arbitration mode + 1
  std::uint8_t use_arbitration = 0;    // 1 when the arbitration index is not 0
  std::uint8_t swap_bytes = 0;         // swap the byte order of 16-bit units
  std::uint8_t eight_bit = 0;          // treat 16-bit emulators as 8 bit
  std::uint8_t checksums = 0;          // verify packet checksums on writes
  std::int32_t verify_after_download = 0;
  std::int32_t editor_mode = 0;               // 1 while the hex editor owns the transfer
  std::uint8_t project_transfer_running = 0;  // a download over all checked files runs
  std::int32_t current_slot = 0;              // slot of the file whose options were last shown
  std::uint8_t nothing_transferred = 0;       // result flag of a project-wide transfer
  std::uint8_t verify_only = 0;
  std::uint8_t auto_load_last = 0;      // load the last project at start
  std::uint8_t auto_save = 0;           // save the project on exit
  std::uint8_t auto_update = 0;         // write editor changes through to the emulator
  std::uint8_t auto_release_reset = 0;  // release the target's reset after a transfer
  std::uint8_t remember_window_positions = 0;
  std::uint8_t load_damaged_hex = 0;  // convert HEX files whose records fail their checks
  std::int32_t operation_code = 0;    // kind of the transfer in progress
  std::int32_t command_state = 0;     // last argument of the command-state step
  std::uint8_t project_page = 0;      // last page shown for the project node, 0..3
  std::uint8_t file_page = 0;         // last page shown for a file node, 4..5
  MonitorState monitor;
  std::uint8_t selected_emulator = 0;  // 1-based, shown on the hardware page and the monitor
  std::int64_t trigger_address = 0;    // snapshot trigger address
  std::int64_t rom_address = 0;        // base of the ROM address translation
  EditorMonitorState editor_monitor;
  // Start and end of filters 1..4: F1START, F1END, F2START ... F4END.
  std::array<std::int64_t, 2 * kSnapshotFilters> filter_ranges{};
  std::array<std::uint8_t, kSnapshotFilters> filter_enables{};
  std::uint8_t use_filters = 0;
  // Colours 0x00BBGGRR: F1BGCOLOR, F1FONTCOLOR, F2BGCOLOR ... F4FONTCOLOR.
  std::array<std::int32_t, 2 * kSnapshotFilters> filter_colours{};
  // Element k describes emulator k + 1.
  std::array<TVXemcfg, kEmulatorRecords> emulators{};
};

}  // namespace vantix::model::records
