// The main window's three work files: the converted HEX image, the editor's image and the
// scratch file of fill-limited saves. Named and created together at start-up (a unique
// name is only safe when the file is created with it) and deleted at exit.
#pragma once

#include <QString>
#include <optional>

#include "gui/platform/file_outcome.h"

namespace vantix::model {

struct WorkFiles {
  QString hex_work_file;  // HexWorkFile
  QString editor_file;    // EditorFile
  QString scratch_file;   // ScratchFile
};

// Creates the three files empty in `folder`, in the order HexWorkFile, EditorFile,
// ScratchFile; every one is tried. The first failure, if any.
std::optional<platform::FileOutcome> create_work_files(WorkFiles& files, const QString& folder);

// Deletes those of the three that exist and forgets their names.
void delete_work_files(WorkFiles& files);

}  // namespace vantix::model
