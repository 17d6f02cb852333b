// The program folder: the executable's folder when writable, else the configuration folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "gui/platform/program_folder.h"
#include "gui/platform/system_folders.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include "support/unprivileged.h"
#endif

using vantix::platform::choose_program_folder;
using vantix::platform::ProgramFolder;

namespace {

// The program's folder in the configuration folder `config` (vantix; Windows: Vantix).
QString user_folder_in(const QString& config) {
  // Joins the configuration folder with `kUserFolderName`, so the tests never spell the folder
  // name themselves.
  return QDir(config).filePath(QLatin1String(vantix::platform::kUserFolderName));
}

}  // namespace

// Every test gets a fresh root holding an empty folder `bin` and an empty file `plain`. `config`
// does not exist until `choose_program_folder` creates it.
class ProgramFolderTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // emplace destroys the previous test's QTemporaryDir, which removes its folder, and then makes
    // a new one, so no test sees another's files.
    root_.emplace();
    QVERIFY(QDir(root_->path()).mkpath("bin"));
    QFile plain(root_->filePath("plain"));
    // `plain` is a file, so it serves both as an executable folder that is not a folder and as a
    // configuration folder that cannot hold a subfolder.
    QVERIFY(plain.open(QIODevice::WriteOnly));
  }

  void writable_executable_folder_is_used() {
    const ProgramFolder chosen =
        choose_program_folder(root_->filePath("bin") + "/", root_->filePath("config"));
    QCOMPARE(chosen.path, root_->filePath("bin"));
    QVERIFY(chosen.problem.isEmpty());
    // When the executable folder is chosen, the configuration folder is left uncreated.
    QVERIFY(!QFileInfo::exists(root_->filePath("config")));
  }

  void unusable_executable_folder_falls_back_data() {
    QTest::addColumn<QString>("executable_folder");
    QTest::newRow("missing") << "gone";
    QTest::newRow("a file") << "plain";
    QTest::newRow("empty") << "";
  }

  void unusable_executable_folder_falls_back() {
    QFETCH(QString, executable_folder);
    // The `empty` row passes a null QString rather than a path under the root.
    const QString given =
        executable_folder.isEmpty() ? QString() : root_->filePath(executable_folder);
    const ProgramFolder chosen = choose_program_folder(given, root_->filePath("config"));
    QCOMPARE(chosen.path, user_folder_in(root_->filePath("config")));
    QVERIFY(chosen.problem.isEmpty());
    // Falling back creates the user folder inside `config`, not just names it.
    QVERIFY(QFileInfo(chosen.path).isDir());
  }

  void read_only_executable_folder_falls_back() {
#ifdef Q_OS_WIN
    QSKIP(
        "Windows keeps no one out of a folder by its read-only attribute (access control "
        "lists do that); windows_files_test has the fallback to %APPDATA%\\Vantix");
#else
    // Root may write anywhere, so the choice is made in a child without privileges.
    QVERIFY(::chmod(QFile::encodeName(root_->path()).constData(), 0777) == 0);
    // The root is opened to everyone so the unprivileged child can create `config` beside `bin`.
    // Mode 0555 takes write permission off `bin` for all, including the child.
    QVERIFY(::chmod(QFile::encodeName(root_->filePath("bin")).constData(), 0555) == 0);
    const QString config = root_->filePath("config");
    const std::string answer = pinbus::driverx::testing::run_unprivileged([&] {
      const ProgramFolder chosen = choose_program_folder(root_->filePath("bin"), config);
      // The child hands back path and problem joined by `|`. An empty problem leaves the answer
      // ending in `|`, which the comparison below expects.
      return (chosen.path + "|" + chosen.problem).toStdString();
    });
    QCOMPARE(QString::fromStdString(answer), user_folder_in(config) + "|");
#endif
  }

  // An installed copy keeps nothing beside itself, even where it could write (root in
  // /usr/bin): it is known by the documentation folder beside its programs' folder
  // (share/doc/vantix; in the Windows ZIP doc).
  void installed_copy_uses_the_configuration_folder() {
    const QString bin = root_->filePath("bin");
    QVERIFY(!vantix::platform::is_installed_copy(bin));
    // cleanPath resolves the relative documentation path against `bin` before mkpath creates it.
    // From then on `bin` counts as an installed copy.
    QVERIFY(QDir().mkpath(QDir::cleanPath(QDir(bin).filePath(VANTIX_DOCDIR_FROM_BINDIR))));
    QVERIFY(vantix::platform::is_installed_copy(bin));
    QVERIFY(!vantix::platform::is_installed_copy(QString()));

    // With the third argument true, the writable `bin` is passed over and the configuration folder
    // is used.
    const ProgramFolder chosen = choose_program_folder(bin, root_->filePath("config"), true);
    QCOMPARE(chosen.path, user_folder_in(root_->filePath("config")));
    QVERIFY(chosen.problem.isEmpty());
    // `bin` is still empty: the documentation folder was made outside it, and the choice wrote
    // nothing into it.
    QVERIFY(QDir(bin).isEmpty());
  }

  void no_usable_folder_is_reported() {
    const ProgramFolder chosen =
        choose_program_folder(root_->filePath("gone"), root_->filePath("plain"));
    // Because `plain` is a file, the user folder under it cannot be created. The path is still
    // reported, and the problem names it.
    QCOMPARE(chosen.path, user_folder_in(root_->filePath("plain")));
    QCOMPARE(chosen.problem, "Cannot create the folder " + chosen.path);
  }

 private:
  std::optional<QTemporaryDir> root_;
};

QTEST_GUILESS_MAIN(ProgramFolderTest)
#include "program_folder_test.moc"
