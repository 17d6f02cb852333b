/*
 * Takes one file through conversion, download and verify, and takes a project through its checked
 * entries. The core reads its endpoints from the session's operation code, so
 * download_current_file and verify_current_file set that code before each RunTransfer call. Both
 * run inside an AccessScope, which must be granted first. run_checked_files counts the files and
 * collects the failures, and end_of_run turns them into the final status text.
 */
#include "gui/transfer/project_run.h"

#include "gui/model/records/storage_keys.h"
#include "gui/transfer/access_scope.h"

namespace vantix::transfer {

bool download_current_file(TransferCore& core, AccessGate& access, model::records::TVXPdata& pd,
                           bool hex_file) {
  // The conversion runs before the access scope opens, with the download code set so that the
  // range it computes uses the download endpoints.
  if (hex_file) {
    pd.operation_code = model::OpDownload;
    if (!core.ConvertHexSource()) return false;
  }
  // The scope lives until the function returns, so every RunTransfer below runs inside it; a
  // refused scope ends the download with false.
  const AccessScope scope(access, reset_access_of(pd), pd);
  if (!scope.granted()) return false;
  if (pd.verify_only) {
    pd.operation_code = model::OpVerifyFile;
    return core.RunTransfer();
  }
  pd.operation_code = model::OpDownload;
  if (!core.RunTransfer()) return false;
  if (!pd.verify_after_download) return true;
  pd.operation_code = model::OpVerifyFile;
  return core.RunTransfer();
}

bool verify_current_file(TransferCore& core, AccessGate& access, model::records::TVXPdata& pd) {
  const AccessScope scope(access, reset_access_of(pd), pd);
  return scope.granted() && core.RunTransfer();
}

ProjectRunResult run_checked_files(
    std::span<const model::ProjectFileEntry> entries, model::records::TVXPdata& pd,
    const std::function<void(const model::ProjectFileEntry&)>& select,
    const std::function<bool()>& per_file) {
  ProjectRunResult result;
  for (const model::ProjectFileEntry& entry : entries) {
    if (!entry.checked) continue;
    // This is set before the empty-entry check, so a checked {Empty} entry still counts as
    // something checked.
    result.nothing_checked = false;
    const bool empty_entry =
        entry.path.compare(QLatin1String(model::records::keys::kEmptyFileEntry),
                           Qt::CaseInsensitive) == 0;
    if (empty_entry || entry.slot == 0) continue;
    select(entry);
    ++result.files;
    if (!per_file()) {
      result.failed << entry.path;
      // Only the first failure's status text is kept; it is read right after per_file, before the
      // next entry can change it.
      if (result.first_failure.isEmpty()) result.first_failure = pd.status_text;
    }
  }
  return result;
}

model::ProjectRun project_run_kind(ProjectCommand command, const model::records::TVXPdata& pd) {
  // "Verify Only" makes a download command a verify run too.
  if (command == ProjectCommand::kVerify || pd.verify_only) return model::ProjectRun::kVerify;
  return pd.verify_after_download ? model::ProjectRun::kDownloadAndVerify
                                  : model::ProjectRun::kDownload;
}

model::ProjectOutcome end_of_run(model::ProjectRun kind, const ProjectRunResult& result,
                                 model::records::TVXPdata& pd) {
  const model::ProjectOutcome outcome = model::project_outcome(kind, result.files, result.failed);
  // Each file's own " Success" would otherwise be the last word after an earlier failure;
  // what the first failure said stays under the summary, so that it still says why.
  pd.status_text = outcome.text;
  // If one file of three failed, the text is the summary from project_outcome, then a carriage
  // return, then what that file left in the status text.
  if (!outcome.succeeded && !result.first_failure.isEmpty())
    pd.status_text += QStringLiteral("\r") + result.first_failure;
  return outcome;
}

}  // namespace vantix::transfer
