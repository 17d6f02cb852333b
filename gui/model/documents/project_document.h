// A project file's contents and the records that hold a project in memory: reading a
// project into the session, the file slots and the timing settings, and writing them back.
// No widgets: the tree is built from, and saved as, a list of file entries.
#pragma once

#include <QString>
#include <array>
#include <span>
#include <vector>

#include "gui/model/records/file_options.h"
#include "gui/model/records/session_record.h"
#include "gui/model/timing_settings.h"
#include "gui/platform/ini_file.h"

namespace vantix::model {

// One child of the project tree: the source file's path, its slot and its check mark.
struct ProjectFileEntry {
  QString path;
  int slot = 0;
  bool checked = true;
  bool hex = false;  // the slot's file type says HEX (tree image 2, else 1)
};

struct ProjectContents {
  std::vector<ProjectFileEntry> files;  // in the order of the FILES keys
  bool file_limit_reached = false;      // an entry found no free slot
  bool no_file_entries = false;         // FILES has no keys at all
};

// Reads a project: the slots start afresh from the current-file record, the files take
// slots 1, 2 ... in FILES order ("{Empty}" entries are skipped), then the editor's
// options, the emulators' sizes and ROM addresses, the advanced options, the snapshot
// settings and the timing settings in force (copied into the pending ones). Never fails:
// whatever is missing or unusable takes its default.
ProjectContents read_project(const platform::IniFile& ini, records::TVXPdata& session,
                             records::FileOptionRecords& files, TimingSettings& timing);

// Writes the project's files (FILES is rewritten from `entries`), the editor's options,
// the emulators, the advanced options, the snapshot and the timing settings in force.
// Sections and keys it does not write stay as they were.
void write_project(platform::IniFile& ini, std::span<const ProjectFileEntry> entries,
                   const records::FileOptionRecords& files, const records::TVXPdata& session,
                   const TVXtiming& in_force);

}  // namespace vantix::model
