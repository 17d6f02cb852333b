// The desktop program started against a simulated rack, for the benchmarks that drive the
// running program: the tests' program folders (a settings file naming the rack's port), the
// desktop's hardware tick, every box recorded instead of shown.
#pragma once

#include <optional>

#include "gui/app/environment.h"
#include "gui/app/program.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "program_fixture.h"

namespace vantix::bench {

struct StartedProgram {
  explicit StartedProgram(int port, bool tray_capable = false)
      : folders(port, tray_capable, app::Environment{}.hardware_tick_ms) {
    program.emplace(folders.environment());
    program->start();
  }

  platform::testing::ScriptedDialogs dialogs{platform::testing::ScriptedDialogs::Mode::kRecordOnly};
  test::ProgramFolders folders;
  std::optional<app::Program> program;  // last: it ends before its folders go
};

}  // namespace vantix::bench
