// The settings file ORvx3.cfg: the environment options, the printer port choice and the
// last project, as the session holds them. Read at start-up, written by the exit command.
#pragma once

#include <QString>

#include "gui/model/records/session_record.h"
#include "gui/platform/ini_file.h"

namespace vantix::model {

// ENVIRONMENT (Verify, VerifyOnly, AutoLast, AutoSave, AutoLoad, AutoReset, WinPos,
// HexErrors) and HARDWARE (Port, CustomPort, PortIndex) into the session; a missing file
// gives every default.
void read_program_settings(const platform::IniFile& ini, records::TVXPdata& session);

// The project to open at start: Project/LASTPROJECT when "Auto Load Last Project" is on,
// else `project_path` unchanged.
QString startup_project(const platform::IniFile& ini, const records::TVXPdata& session,
                        const QString& project_path);

// What the exit command writes apart from the window positions: ENVIRONMENT's options,
// HARDWARE, Project/LASTPROJECT := `project_path`, and WinPos.
void write_program_settings(platform::IniFile& ini, const records::TVXPdata& session,
                            const QString& project_path);

}  // namespace vantix::model
