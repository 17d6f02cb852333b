// The records a transfer reads and writes: the session (status text, operation code, the
// emulators and the link), the current file's options, the transfer record and the work
// files. Their owner lives as long as the transfer core that is given them.
#pragma once

#include <QString>

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/model/transfer_record.h"
#include "gui/model/work_file_set.h"

namespace vantix::transfer {

// The name the project node goes by where a file's path would stand: nothing to transfer.
inline constexpr char kProjectSourceName[] = "PROJECT";
bool is_project_name(const QString& name);

struct TransferRecords {
  model::records::TVXPdata& session;
  model::records::TVXfileopt& file;  // the current file's options
  model::VXTransData& transfer;      // the transfer in progress or last computed
  const model::WorkFiles& work_files;
  const QString& current_name;  // the current file's path, or the project's name
};

}  // namespace vantix::transfer
