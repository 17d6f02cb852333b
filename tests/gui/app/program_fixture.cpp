#include "program_fixture.h"

#include <QCoreApplication>
#include <QTimer>

#include "gui/platform/ini_file.h"
#include "pbus32.h"

namespace vantix::test {

ProgramFolders::ProgramFolders(int port, bool with_tray, int tick)
    : tray(with_tray), tick_ms(tick) {
  // Without a settings file the program would open 0x378.
  platform::IniFile settings;
  settings.write_int(u"HARDWARE", u"Port", port);
  if (!settings.save_as(settings_path()).ok())
    qFatal("cannot write the settings file in %s", qPrintable(program_folder.path()));
}

QString ProgramFolders::settings_path() const {
  return program_folder.filePath("ORvx3.cfg");
}

app::Environment ProgramFolders::environment() const {
  app::Environment environment;
  environment.tray_capable = tray;
  environment.program_folder = program_folder.path();
  environment.program_file = program_folder.filePath("vxloader");
  environment.temp_folder = temp_folder.path();
  environment.hardware_tick_ms = tick_ms;
  return environment;
}

// The same sequence of ticks as on the desktop, without its half second each: a target held
// in reset goes on at the next tick.
ProgramFixture::ProgramFixture(std::string_view chain, bool with_tray)
    : ProgramFolders(kStartupPort, with_tray, kTestTickMs), rack(chain) {
  rack.set(0, "port", "0x278");
}

app::Program& ProgramFixture::create() {
  program.emplace(environment());
  return *program;
}

app::Program& ProgramFixture::start() {
  create().start();
  return *program;
}

void ProgramFixture::configure_as_presented() {
  model::records::TVXPdata& pd = session();
  for (int k = 1; k <= pd.emulator_count; ++k) {
    model::records::TVXemcfg& e = pd.emulators[k - 1];
    const bool reports_size = e.type_code >= 2;
    e.configured_size = reports_size ? program->VX2em().GetCurrentSize(pd, std::uint8_t(k)) * 1024
                                     : static_cast<std::int32_t>(rack.memory(k).size());
  }
}

bool event_loop_ends() {
  // A guard against a program that never asks: the loop is ended from outside.
  bool ended_by_guard = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] {
    ended_by_guard = true;
    QCoreApplication::exit(1);
  });
  guard.start(20000);
  const int status = QCoreApplication::exec();
  return status == 0 && !ended_by_guard;
}

void let_idle_run() {
  // A queued call is an event like any other: it arms the idle step, which runs once
  // the queue is empty.
  bool delivered = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [&] { delivered = true; }, Qt::QueuedConnection);
  for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
  QVERIFY(delivered);
}

void pull_out(int unit) {
  // It drops off after its selection has answered, so this read cannot tell yet.
  QVERIFY2(dp_read_stat(static_cast<unsigned char>(unit)) != -10,
           "the emulator was gone before it was pulled out");
}

}  // namespace vantix::test
