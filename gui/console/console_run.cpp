/*
 * Runs one console download of a project. Session holds the records a run needs, and load fills
 * them from the start-up values, the settings file and the project. run_project then opens the
 * port, downloads each checked file through the transfer core, and turns the run's result into an
 * exit status. The work files go into the temp folder and WorkFilesGuard deletes them on every
 * return after it is declared; the port is closed once the file loop ends, before any summary.
 */
#include "gui/console/console_run.h"

#include <QFileInfo>

#include "gui/model/documents/program_settings.h"
#include "gui/model/documents/project_document.h"
#include "gui/model/records/startup_values.h"
#include "gui/model/records/storage_keys.h"
#include "gui/model/timing_settings.h"
#include "gui/model/work_file_set.h"
#include "gui/platform/ini_file.h"
#include "gui/service/emulator_service.h"
#include "gui/transfer/emulator_access.h"
#include "gui/transfer/project_run.h"
#include "gui/transfer/transfer_core.h"

namespace vantix::console {
namespace {

namespace records = model::records;

// The records vxloader keeps for its session, for one run.
struct Session {
  records::TVXPdata session;
  records::FileOptionRecords files;
  model::TimingSettings timing;
  model::VXTransData transfer;
  model::WorkFiles work_files;
  QString current_name = QString::fromLatin1(transfer::kProjectSourceName);

  // Builds the record set handed to the transfer core and to the emulator access from this
  // session's own members; each call makes a fresh set over the same members.
  transfer::TransferRecords records() {
    return {session, files.current, transfer, work_files, current_name};
  }
};

// The work files are deleted however the run ends.
struct WorkFilesGuard {
  model::WorkFiles& files;
  ~WorkFilesGuard() { model::delete_work_files(files); }
};

// Appends a newline, writes the UTF-8 bytes and flushes, so each line shows at once even when out
// is piped.
void print(std::FILE* out, const QString& text) {
  const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
  std::fflush(out);
}

// As vxloader starts: the start-up values, then the settings file (the port, the
// environment options, the timing defaults), then the project.
model::ProjectContents load(Session& s, const VxloadOptions& options,
                            const QString& settings_path) {
  records::TVXPdata& pd = s.session;
  records::apply_startup_values(pd, s.files);
  const platform::IniFile settings = platform::IniFile::load(settings_path);
  model::read_program_settings(settings, pd);
  s.timing.defaults =
      model::read_timing(settings, QString::fromLatin1(records::keys::kTimingDefaultsSection));
  // The in-force and pending timing start equal to the defaults; read_project then receives the
  // whole set.
  s.timing.in_force = s.timing.defaults;
  s.timing.pending = s.timing.defaults;
  const model::ProjectContents contents =
      model::read_project(platform::IniFile::load(options.project), pd, s.files, s.timing);
  // The tray icon's command: the target held in reset while the emulators are written.
  pd.reset_access = 1;
  // These are set after read_project, so verify comes only from --verify, and verify-only and busy
  // are cleared whatever the project stored.
  pd.verify_after_download = options.verify ? 1 : 0;
  pd.verify_only = 0;
  pd.busy = 0;
  return contents;
}

}  // namespace

int run_project(const VxloadOptions& options, const QString& settings_path,
                const QString& temp_folder, ConsoleUser& user, std::FILE* out) {
  const QFileInfo project(options.project);
  // Checked before anything is loaded, so an unreadable project ends with status 1 and no work
  // files.
  if (!project.isFile() || !project.isReadable()) {
    print(out, QStringLiteral("vxload: cannot read the project file %1").arg(options.project));
    return kRunFailed;
  }
  Session s;
  const model::ProjectContents contents = load(s, options, settings_path);
  records::TVXPdata& pd = s.session;
  // Declared before creation, so the guard's destructor also runs on the failure return just
  // below.
  const WorkFilesGuard work_files{s.work_files};
  if (const auto failure = model::create_work_files(s.work_files, temp_folder)) {
    print(out, QStringLiteral("vxload: Can Not Create %1: %2").arg(failure->path, failure->error));
    return kRunFailed;
  }

  service::TVX2em vx;
  transfer::TransferCore core(s.records(), vx, user);
  transfer::EmulatorAccess access(s.records(), s.timing.in_force, vx, user);
  // The console user drives the target's reset line through the service: hold maps to 1, release
  // to 0.
  user.set_reset_line([&](bool hold) { vx.ResetTarget(pd, hold ? 1 : 0); });
  QObject::connect(&vx, &service::TVX2em::reportIssued,
                   [&user](const service::ServiceReport& report) { user.Report(report); });
  // A result of zero or less counts as no emulators. A question about changing the port goes to
  // the console user, whose Yes/No answer at the console is always No, so the current port is
  // kept.
  if (transfer::open_port(vx, pd, [&user](const service::ServiceReport& question) {
        return user.AnswerPortChange(question);
      }) <= 0) {
    print(out,
          QStringLiteral("vxload: no emulators at port %1: %2")
              .arg(QString::number(pd.port_address, 16).toUpper(), console_text(pd.status_text)));
    return kRunFailed;
  }

  // Each checked file is made current as a click on its node makes it: its options, and
  // its range (the whole file when it follows the file's length).
  const auto select = [&](const model::ProjectFileEntry& entry) {
    s.files.current = s.files.file_slots[std::size_t(entry.slot)];
    s.current_name = entry.path;
    if (s.files.current.full_range)
      core.ApplyFullRange();
    else
      core.ComputeTransferRange();
  };
  const auto download = [&] {
    const bool through =
        transfer::download_current_file(core, access, pd, s.files.current.file_type == 1);
    // The progress line is cleared before each file's result is printed, so the result starts on a
    // clean line.
    user.EndProgress();
    print(out, s.current_name + QStringLiteral(": ") + console_text(pd.status_text));
    return through;
  };
  const transfer::ProjectRunResult run =
      transfer::run_checked_files(contents.files, pd, select, download);
  // Cleared again in case the loop ended mid-progress, and the port is closed before any summary
  // whatever the outcome.
  user.EndProgress();
  vx.ClosePort(pd);
  // Nothing checked and no file run are told apart: both fail, each with its own text.
  if (run.nothing_checked) {
    print(out, QStringLiteral("vxload: ") + QString::fromLatin1(transfer::kNoFileChecked));
    return kRunFailed;
  }
  if (run.files == 0) {
    print(out, QStringLiteral("vxload: no file of the project could be run"));
    return kRunFailed;
  }
  const model::ProjectOutcome outcome = transfer::end_of_run(
      transfer::project_run_kind(transfer::ProjectCommand::kDownload, pd), run, pd);
  print(out, outcome.text);
  return outcome.succeeded ? kAllWentThrough : kRunFailed;
}

}  // namespace vantix::console
