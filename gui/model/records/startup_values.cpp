#include "gui/model/records/startup_values.h"

namespace vantix::model::records {

namespace {

void apply_session_values(TVXPdata& s) {
  s.busy = 1;  // until start-up ends
  s.emulator_count = 0;
  s.port_open = 0;
  s.eight_bit = 0;
  s.arbitration_index = 0;
  s.use_arbitration = 0;
  s.swap_bytes = 0;
  s.checksums = 0;
  s.link_closed = 1;
  s.reset_access = 0;
  s.port_changed = 0;
  s.status_text = QString::fromLatin1(kReadyStatus);
  s.port_address = kStartupPortAddress;
  s.verify_after_download = 0;
  s.editor_mode = 0;
  s.project_transfer_running = 0;
  s.nothing_transferred = 1;
  s.verify_only = 0;
  s.auto_load_last = 1;
  s.auto_save = 1;
  s.auto_update = 0;
  s.auto_release_reset = 1;
  s.operation_code = kStartupOperationCode;
  s.command_state = kStartupCommandState;
  s.project_page = 0;
  s.file_page = kStartupFilePage;
  s.selected_emulator = 1;
  s.monitor = MonitorState{};
  s.editor_monitor = EditorMonitorState{};
}

// The start-up file options: the stored defaults without the full-range and active
// marks and without a saved size, as the option pages first show them.
TVXfileopt startup_file_options() {
  TVXfileopt o = stored_defaults();
  o.full_range = false;
  o.active = false;
  o.saved_size = 0;
  return o;
}

}  // namespace

void apply_startup_values(TVXPdata& session, FileOptionRecords& files) {
  apply_session_values(session);
  files.current = startup_file_options();
  files.modified = false;
  files.file_slots[kTemplateSlot] = files.current;
}

}  // namespace vantix::model::records
