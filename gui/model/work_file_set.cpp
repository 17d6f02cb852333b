/*
 * Creates and deletes the three work files as a set. A failed creation leaves that name as it was,
 * and the remaining files are still tried.
 */
#include "gui/model/work_file_set.h"

#include "gui/platform/work_files.h"

namespace vantix::model {

std::optional<platform::FileOutcome> create_work_files(WorkFiles& files, const QString& folder) {
  std::optional<platform::FileOutcome> first_failure;
  for (QString* name : {&files.hex_work_file, &files.editor_file, &files.scratch_file}) {
    const platform::FileOutcome created = platform::create_work_file(folder);
    if (created.ok())
      *name = created.path;
    else if (!first_failure)
      first_failure = created;
  }
  return first_failure;
}

void delete_work_files(WorkFiles& files) {
  for (QString* name : {&files.hex_work_file, &files.editor_file, &files.scratch_file}) {
    // An empty name was never created and is skipped; every name is cleared in either case.
    if (!name->isEmpty()) platform::delete_work_file(*name);
    name->clear();
  }
}

}  // namespace vantix::model
