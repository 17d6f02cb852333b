// vxload: downloads the checked files of a vxloader project into the emulators from the
// console, through the same transfer core as a click on vxloader's tray icon.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "gui/console/console_run.h"
#include "gui/model/records/storage_keys.h"
#include "gui/platform/program_folder.h"
#include "portable/system_utf8.h"

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

void write(std::FILE* to, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vantix::console;
  vantix::portable::use_utf8_console();
  QCoreApplication application(argc, argv);
  const VxloadOptions options = parse_vxload_options(application.arguments().mid(1));
  switch (options.action) {
    case VxloadOptions::Action::kHelp:
      write(stdout, vxload_help());
      return kAllWentThrough;
    case VxloadOptions::Action::kVersion:
      write(stdout, QStringLiteral("vxload (Vantix %1)\n").arg(QLatin1String(VANTIX_VERSION)));
      return kAllWentThrough;
    case VxloadOptions::Action::kUsageError:
      write(stderr, QStringLiteral("vxload: ") + options.error +
                        QStringLiteral("\nUsage: vxload [--verify] PROJECT.vxp (vxload --help "
                                       "tells more)\n"));
      return kUsageError;
    case VxloadOptions::Action::kRun:
      break;
  }
  // vxloader's own settings file: its port and environment options.
  const vantix::platform::ProgramFolder folder = vantix::platform::program_folder();
  ConsoleUser user(stderr, isatty(fileno(stderr)) != 0);
  return run_project(
      options,
      QDir(folder.path)
          .filePath(QString::fromLatin1(vantix::model::records::keys::kSettingsFileName)),
      QDir::tempPath(), user, stdout);
}
