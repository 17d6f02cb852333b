// The process-wide state of vxloader: the session record, the file option records, the
// start-up paths, the work files and the start-up and fatal-stop flags. The program entry
// owns the one instance; every form gets a reference to it.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/model/timing_settings.h"
#include "gui/model/transfer_record.h"
#include "gui/model/work_file_set.h"
#include "gui/transfer/transfer_records.h"

namespace vantix::workbench {

inline constexpr char kDefaultFatalText[] = "Unknown System Error: Unable to Continue.";
using transfer::kProjectSourceName;

struct AppState {
  model::records::TVXPdata session;
  model::records::FileOptionRecords files;
  model::TimingSettings timing;  // in force, pending, defaults
  model::VXTransData transfer;   // the transfer in progress or last computed

  QString program_folder;  // where the settings file and the default project live
  QString program_file;    // the executable's file name
  QString settings_path;   // program folder + "ORvx3.cfg"
  QString project_path;    // program folder + "Project1.vxp" until a project is loaded
  model::WorkFiles work_files;

  bool tray_capable = false;  // the desktop shows tray icons (read once at start)
  bool fatal_stop = false;    // start-up failed; the program ends after its message
  QString fatal_text = QString::fromLatin1(kDefaultFatalText);
  bool close_allowed = false;          // closing the main window may end the program
  bool startup_complete = false;       // InitialiseApplication has run to its end
  bool application_restored = true;    // false while the program is minimised
  bool termination_requested = false;  // the event loop has been asked to end
  QPointer<QWidget> remembered_form;   // gets the focus back when the program is restored
  QString current_name = QString::fromLatin1(kProjectSourceName);  // shown after " Source: "
};

}  // namespace vantix::workbench
