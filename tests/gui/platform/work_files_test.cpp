// Work files: unique, private, prefixed names in the temporary folder; emptying and deleting.
// Private means mode 0600 on Linux; on Windows the temporary folder's access control list
// keeps them to the user, and the files carry no mode of their own.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "gui/platform/work_files.h"
#include "support/symbolic_link.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace vantix::platform;

namespace {

#ifdef Q_OS_UNIX
// lstat does not follow a symbolic link. Masking with 07777 keeps the permission and special bits
// and drops the file type. A failed lstat leaves `info` zeroed, so the result is 0.
mode_t mode_of(const QString& path) {
  struct stat info {};
  ::lstat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}
#endif

}  // namespace

class WorkFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void three_calls_give_three_private_empty_files() {
    QTemporaryDir folder;
    QSet<QString> paths;
    for (int n = 0; n < 3; ++n) {
      const FileOutcome created = create_work_file(folder.path());
      QVERIFY2(created.ok(), qPrintable(created.error));
      const QFileInfo info(created.path);
      QCOMPARE(info.absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
      QVERIFY(info.fileName().startsWith("ORvx3"));
      // The five characters of `ORvx3` plus six more.
      QCOMPARE(info.fileName().size(), 5 + 6);
      QVERIFY(info.isFile());
      QCOMPARE(info.size(), 0);
#ifdef Q_OS_UNIX
      QCOMPARE(mode_of(created.path), mode_t{0600});
#endif
      paths.insert(created.path);
    }
    // Three distinct names in the set prove each call made a new file.
    QCOMPARE(paths.size(), 3);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);
  }

  void mode_is_0600_under_any_umask() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no file modes and no umask; windows_files_test makes work files there");
#else
    QTemporaryDir folder;
    // With the umask at 0, nothing is masked away, so the test passes only if the file ends up
    // 0600 however the mask is set.
    const mode_t previous = ::umask(0);
    const FileOutcome created = create_work_file(folder.path());
    ::umask(previous);
    QVERIFY(created.ok());
    QCOMPARE(mode_of(created.path), mode_t{0600});
#endif
  }

  void default_folder_is_the_temporary_folder() {
    const FileOutcome created = create_work_file();
    QVERIFY(created.ok());
    QCOMPARE(QFileInfo(created.path).absolutePath(),
             QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The file lives in the shared temporary folder, so the test removes it itself.
    QVERIFY(delete_work_file(created.path).ok());
  }

  void unusable_folder_gives_the_path_tried_and_the_reason_data() {
    QTest::addColumn<QString>("which");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("a file, not a folder") << "plain";
  }

  void unusable_folder_gives_the_path_tried_and_the_reason() {
    QFETCH(QString, which);
    QTemporaryDir root;
    QFile plain(root.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    // `plain` stays as an empty file; only its existence matters.
    plain.close();
    const QString folder = root.filePath(which);
    const FileOutcome created = create_work_file(folder);
    QVERIFY(!created.ok());
    // A failure still reports the path it tried, in the given folder and with the `ORvx3` prefix.
    QCOMPARE(QFileInfo(created.path).path(), folder);
    QVERIFY(QFileInfo(created.path).fileName().startsWith("ORvx3"));
    QVERIFY(!created.error.isEmpty());
  }

  void truncate_empties_or_creates() {
    QTemporaryDir folder;
    const FileOutcome created = create_work_file(folder.path());
    QFile file(created.path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    file.close();
    QVERIFY(truncate_work_file(created.path).ok());
    QCOMPARE(QFileInfo(created.path).size(), 0);

    // Truncating a file that does not exist creates it, with mode 0600 as for a created work file.
    const QString gone = folder.filePath("ORvx3gone");
    QVERIFY(truncate_work_file(gone).ok());
    QVERIFY(QFileInfo(gone).isFile());
#ifdef Q_OS_UNIX
    QCOMPARE(mode_of(gone), mode_t{0600});
#endif
  }

  void truncate_refuses_a_symbolic_link() {
    QTemporaryDir folder;
    const QString victim = folder.filePath("victim");
    QFile file(victim);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keep me");
    file.close();
    const QString link = folder.filePath("ORvx3link");
    // The test is skipped where the platform cannot make symbolic links.
    VANTIX_MAKE_SYMBOLIC_LINK_OR_SKIP(victim, link);
    const FileOutcome outcome = truncate_work_file(link);
    QVERIFY(!outcome.ok());
    // The link's target keeps its seven bytes, `keep me`.
    QCOMPARE(QFileInfo(victim).size(), 7);
  }

  void delete_removes_and_tolerates_a_missing_file() {
    QTemporaryDir folder;
    const FileOutcome created = create_work_file(folder.path());
    QVERIFY(delete_work_file(created.path).ok());
    QVERIFY(!QFileInfo::exists(created.path));
    // Deleting a file that is already gone counts as success, and so does deleting one whose
    // folder is missing. A folder with the prefix is refused.
    QVERIFY(delete_work_file(created.path).ok());
    QVERIFY(delete_work_file(folder.filePath("missing/ORvx3x")).ok());
    QVERIFY(QDir(folder.path()).mkdir("ORvx3dir"));
    QVERIFY(!delete_work_file(folder.filePath("ORvx3dir")).ok());
  }
};

QTEST_GUILESS_MAIN(WorkFilesTest)
#include "work_files_test.moc"
