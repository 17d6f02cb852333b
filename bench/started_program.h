// The desktop program started against a simulated rack, for the benchmarks that drive the
// running program: its own program folder (with a settings file naming the rack's port) and
// temporary folder, every box recorded instead of shown.
#pragma once

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "gui/app/environment.h"
#include "gui/app/program.h"
#include "gui/platform/ini_file.h"
#include "gui/platform/testing/scripted_dialogs.h"

namespace vantix::bench {

struct StartedProgram {
  explicit StartedProgram(int port, bool tray_capable = false) {
    platform::IniFile settings;
    settings.write_int(u"HARDWARE", u"Port", port);
    if (!settings.save_as(program_folder.filePath("ORvx3.cfg")).ok()) {
      std::fprintf(stderr, "cannot write the settings file in %s\n",
                   qPrintable(program_folder.path()));
      std::abort();
    }
    app::Environment environment;
    environment.tray_capable = tray_capable;
    environment.program_folder = program_folder.path();
    environment.program_file = program_folder.filePath("vxloader");
    environment.temp_folder = temp_folder.path();
    program.emplace(environment);
    program->start();
  }

  platform::testing::ScriptedDialogs dialogs{platform::testing::ScriptedDialogs::Mode::kRecordOnly};
  QTemporaryDir program_folder;
  QTemporaryDir temp_folder;
  std::optional<app::Program> program;  // last: it ends before its folders go
};

}  // namespace vantix::bench
