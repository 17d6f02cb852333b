// Atomic replacement of a file: the new contents or the old, never a mixture or a stray
// temporary file, and a failure that says why.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "gui/platform/atomic_file.h"
#include "support/file_bytes.h"
#include "support/symbolic_link.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include "file_size_limit.h"
#include "support/unprivileged.h"
#endif

using vantix::platform::write_file_atomically;

using vantix::test::contents_of;
using vantix::test::put;

namespace {

#ifdef Q_OS_UNIX
// Keeps only the permission bits: the 07777 mask drops the file-type bits, so a regular file with
// mode 0100640 gives 0640.
mode_t mode_of(const QString& path) {
  struct stat info {};
  ::stat(QFile::encodeName(path).constData(), &info);
  return info.st_mode & 07777;
}
#endif

}  // namespace

class AtomicFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test slot; emplace destroys the previous QTemporaryDir, which removes it with
  // its contents, and creates a fresh one, so each test starts in an empty folder.
  void init() {
    folder_.emplace();
    QVERIFY(folder_->isValid());
  }

  void creates_a_new_file() {
    const QString path = folder_->filePath("new.ini");
    const auto outcome = write_file_atomically(path, "[A]\nB=1\n");
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(contents_of(path), QByteArray("[A]\nB=1\n"));
    // QDir::Hidden is listed too, so a leftover temporary file counts even if its name starts with
    // a dot; the target must be the only entry.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"new.ini"});
  }

  // The file keeps its mode (Linux; Windows files have none).
  void replaces_the_old_contents_and_keeps_the_mode() {
    const QString path = folder_->filePath("old.ini");
    // The 10000-byte old file is much longer than "short", so a write that reused the old file
    // without truncating it would leave trailing 'x' bytes and fail the comparison.
    put(path, QByteArray(10000, 'x'));
#ifdef Q_OS_UNIX
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
#endif
    QVERIFY(write_file_atomically(path, "short").ok());
    QCOMPARE(contents_of(path), QByteArray("short"));
#ifdef Q_OS_UNIX
    QCOMPARE(mode_of(path), mode_t{0640});
#endif
  }

  void writes_through_a_symbolic_link_to_its_target() {
    const QString target = folder_->filePath("real.ini");
    const QString link = folder_->filePath("link.ini");
    put(target, "old");
    VANTIX_MAKE_SYMBOLIC_LINK_OR_SKIP(target, link);
    QVERIFY(write_file_atomically(link, "new").ok());
    QCOMPARE(contents_of(target), QByteArray("new"));
    // The link must still be a link: renaming a new file onto the link's own path would have
    // replaced it with a regular file.
    QVERIFY(QFileInfo(link).isSymLink());
  }

  void full_disk_leaves_the_old_file_and_no_temporary_file() {
#ifdef Q_OS_WIN
    QSKIP(
        "Windows has no file size limit per process to stand in for a full disk; "
        "windows_files_test has a save that Windows refuses (a read-only file)");
#else
    const QString path = folder_->filePath("project.vxp");
    const QByteArray old_contents = "[FILES]\nFILE0=/data/a.bin\n";
    put(path, old_contents);
    vantix::platform::FileOutcome outcome;
    {
      // The 64 KiB write passes the 4096-byte cap and fails. The inner scope ends the limit before
      // the checks, so contents_of and the listing run without it.
      vantix::platform::testing::FileSizeLimit limit(4096);
      QVERIFY(limit.active());
      outcome = write_file_atomically(path, QByteArray(64 * 1024, 'n'));
    }
    QVERIFY(!outcome.ok());
    // The failure must name its cause ("write failed" first) and the target's path; the old
    // contents stay and the folder lists only the target, so no partial temporary file is left.
    QVERIFY2(outcome.error.startsWith("write failed"), qPrintable(outcome.error));
    QCOMPARE(outcome.path, path);
    QCOMPARE(contents_of(path), old_contents);
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"project.vxp"});
#endif
  }

  void folder_that_is_not_a_folder_fails_with_a_reason() {
    const QString plain_file = folder_->filePath("plain");
    put(plain_file, "x");
    // "plain" is a regular file, so "plain/inside.ini" has no folder to hold a temporary file, and
    // the save fails at that first step.
    const auto outcome = write_file_atomically(plain_file + "/inside.ini", "data");
    QVERIFY(!outcome.ok());
    QVERIFY2(outcome.error.startsWith("cannot create a temporary file beside it: "),
             qPrintable(outcome.error));
    QCOMPARE(contents_of(plain_file), QByteArray("x"));
  }

  void a_folder_in_place_of_the_file_is_refused() {
    QVERIFY(QDir(folder_->path()).mkdir("taken"));
    const auto outcome = write_file_atomically(folder_->filePath("taken"), "data");
    QVERIFY(!outcome.ok());
    // The reason is exactly this text with nothing appended, and the folder is left in place.
    QCOMPARE(outcome.error, QString("not a regular file"));
    QVERIFY(QFileInfo(folder_->filePath("taken")).isDir());
  }

  void read_only_folder_leaves_the_old_file() {
#ifdef Q_OS_WIN
    QSKIP(
        "Windows keeps no one out of a folder by its read-only attribute (access control "
        "lists do that); windows_files_test has a read-only file Windows refuses to replace");
#else
    // Root ignores folder permissions, so the save runs in a child without privileges.
    const QString path = folder_->filePath("settings.cfg");
    put(path, "old");
    // 0555 takes write permission from the folder, so no new entry can be made beside settings.cfg
    // even though the file itself stays writable.
    QVERIFY(::chmod(QFile::encodeName(folder_->path()).constData(), 0555) == 0);
    // The lambda reports back as a string: "saved" on success, otherwise the error text, which is
    // then checked by its prefix.
    const std::string answer = pinbus::driverx::testing::run_unprivileged([&] {
      const auto outcome = write_file_atomically(path, "new");
      return outcome.ok() ? std::string("saved") : outcome.error.toStdString();
    });
    ::chmod(QFile::encodeName(folder_->path()).constData(), 0700);
    // rfind(prefix, 0) == 0 is a starts-with test on std::string.
    QVERIFY2(answer.rfind("cannot create a temporary file beside it: ", 0) == 0, answer.c_str());
    QCOMPARE(contents_of(path), QByteArray("old"));
#endif
  }

 private:
  // Held in an optional so init can replace it with a fresh folder for each test.
  std::optional<QTemporaryDir> folder_;
};

QTEST_GUILESS_MAIN(AtomicFileTest)
#include "atomic_file_test.moc"
