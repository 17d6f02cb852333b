// The download and verify commands over a project's checked files, as the desktop program
// runs them from the tray icon or the toolbar: each checked file in project order is made
// current, then converted (a HEX file), downloaded and verified inside the access bracket;
// a failed file does not stop the others. The run ends with how many went through and
// which failed.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

#include "gui/model/documents/project_document.h"
#include "gui/model/project_outcome.h"
#include "gui/transfer/emulator_access.h"
#include "gui/transfer/transfer_core.h"

namespace vantix::transfer {

inline constexpr char kNoFileChecked[] = "One or more files must be Selected (Checked).";

// What a command does to each file.
enum class ProjectCommand { kDownload, kVerify };

// The current file downloaded as the download command does it: a HEX file converted into
// HexWorkFile first, then inside the access bracket downloaded, verified after it when the
// session asks, or only verified ("Verify Only"). True when every step went through.
bool download_current_file(TransferCore& core, AccessGate& access,
                           model::records::TVXPdata& session, bool hex_file);
// The current file verified against the emulators (a HEX file against the image its last
// conversion left). True when it matched.
bool verify_current_file(TransferCore& core, AccessGate& access, model::records::TVXPdata& session);

struct ProjectRunResult {
  bool nothing_checked = true;  // no entry was checked
  int files = 0;                // checked files that were run
  QStringList failed;           // their paths, in project order
  QString first_failure;        // what the first failed file left in the status text
};

// Runs `per_file` on each checked entry after `select` has made it current; entries that
// hold no file ("{Empty}", no slot) count as checked but are not run.
ProjectRunResult run_checked_files(
    std::span<const model::ProjectFileEntry> entries, model::records::TVXPdata& session,
    const std::function<void(const model::ProjectFileEntry&)>& select,
    const std::function<bool()>& per_file);

// What was done to each file, from the command and the session's verify options.
model::ProjectRun project_run_kind(ProjectCommand command, const model::records::TVXPdata& session);

// The status text that ends a run over checked files: the summary, and under it what the
// first failure said.
model::ProjectOutcome end_of_run(model::ProjectRun kind, const ProjectRunResult& result,
                                 model::records::TVXPdata& session);

}  // namespace vantix::transfer
