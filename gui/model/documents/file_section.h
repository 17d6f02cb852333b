// One file's options in a project file: the keys of a FILEn, EDITOR or FILE255 section.
#pragma once

#include <QStringView>
#include <optional>

#include "gui/model/records/file_options.h"
#include "gui/platform/ini_file.h"

namespace vantix::model {

// Reads every option key of `section` into `record` (a missing or unusable value takes
// its default; a file type outside 0..255 is binary) and sets the slot field to `slot`.
void ReadFileSection(const platform::IniFile& ini, QStringView section, int slot,
                     records::TVXfileopt& record);

// Writes the option keys in their stored order; `active` is the tree's check mark, and no
// ACTIVE key is written without one (the editor's section).
void write_file_section(platform::IniFile& ini, QStringView section,
                        const records::TVXfileopt& record, std::optional<bool> active);

}  // namespace vantix::model
