// A simulated rack behind port 0x278 (the port a settings file in the program folder names),
// private program and temporary folders, a dialog script and the program itself: what every test
// of the running program starts from.
#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <string_view>

#include "gui/app/program.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "support/temp_rack.h"

namespace vantix::test {

inline constexpr int kStartupPort = 0x278;
// The hardware timer's tick in the tests (the desktop's is 500 ms).
inline constexpr int kTestTickMs = 1;

// The program's private folders: a program folder whose settings file names the port the
// program opens, and a temporary folder; and the environment the program starts in. The
// benchmarks that drive the running program start from these too, with the desktop's tick.
struct ProgramFolders {
  ProgramFolders(int port, bool tray, int tick_ms);

  // The settings file in the program folder.
  QString settings_path() const;
  // The environment the program gets: these folders, the tray and the tick.
  app::Environment environment() const;

  QTemporaryDir program_folder;
  QTemporaryDir temp_folder;
  bool tray;
  int tick_ms;
};

struct ProgramFixture : ProgramFolders {
  // `chain` as `pinbus-sim --help` describes it.
  explicit ProgramFixture(std::string_view chain, bool tray = false);

  // Creates the forms (script the boxes start-up shows before calling start()).
  app::Program& create();
  // Creates the forms and runs the start-up sequence.
  app::Program& start();
  // Gives every detected emulator the configured size it presents (a Tessel II: its
  // memory), as a project made for this rack would, so that the configuration check before
  // a transfer passes. Asks each Tessel III and BR3 for its size on the bus.
  void configure_as_presented();
  // Ends the program as its entry does: the forms go, in reverse order.
  void end() { program.reset(); }

  model::records::TVXPdata& session() { return program->state().session; }
  app::TSetupOP& main_window() { return program->SetupOP(); }
  QAction& action(model::Command command) { return program->SetupOP().actions()[command]; }
  // The action with that object name, for the suites whose rows name commands; null when
  // there is none.
  QAction* action_named(const QString& name) {
    for (const auto& action : program->SetupOP().actions().all())
      if (action->objectName() == name) return action.get();
    return nullptr;
  }

  TempRack rack;
  platform::testing::ScriptedDialogs dialogs;
  std::optional<app::Program> program;  // last: its end may still show a box
};

// Runs the event loop until the program asks it to end; false when it never does.
bool event_loop_ends();

// Lets the event loop deliver what is queued, so that the idle step runs.
void let_idle_run();

// Pulls emulator `unit` off the chain during a status read sent straight through the library.
// Its `unplug` knob must equal the number of commands start-up sent it, so that it drops off
// at this read: the read still selects it (it was there after start-up) and the program's
// next command to it finds the bus lost.
void pull_out(int unit);

// The idle step's question after a lost bus; the reason follows after an empty line.
inline const QString kLostBusPrompt =
    "The number of Pinbus Devices has changed...\r\rSelect  OK  to DETECT available "
    "Memopods.\ror CANCEL to Detect Emulators manually.";

}  // namespace vantix::test

// The program's application object, with its default error handler, around a Qt Test suite.
#define VANTIX_APP_TEST_MAIN(TestClass)                    \
  int main(int argc, char** argv) {                        \
    vantix::platform::Application application(argc, argv); \
    TestClass test;                                        \
    return QTest::qExec(&test, argc, argv);                \
  }
