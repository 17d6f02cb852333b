// The platform layer's files on Windows, in a folder whose name holds blanks and letters
// outside ASCII (which the code page of the moment may not hold): work files, atomic saves
// and the program folder.
#include <windows.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "gui/platform/atomic_file.h"
#include "gui/platform/program_folder.h"
#include "gui/platform/system_folders.h"
#include "gui/platform/work_files.h"
#include "portable/system_utf8.h"
#include "support/file_bytes.h"

using namespace vantix::platform;

using vantix::test::contents_of;
using vantix::test::put;

namespace {

// Blanks, letters from several scripts and an en dash, so that no single code page holds the whole
// name and every path must go through the wide-character calls.
const QString kFolderName = QStringLiteral("Grüße aus Łódź – 東京 folder");

// Every entry of `folder`, hidden and system files included.
QStringList entries(const QString& folder) {
  // Hidden and system entries are listed too, so a temporary file left with such attributes still
  // counts. Sorting by name makes the lists comparable.
  return QDir(folder).entryList(
      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Asks Windows itself through the wide-character API with native separators, so the read-only bit
// is checked independently of Qt.
DWORD attributes_of(const QString& path) {
  return ::GetFileAttributesW(QDir::toNativeSeparators(path).toStdWString().c_str());
}

}  // namespace

class WindowsFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before each test function; emplace destroys the previous temporary folder
  // and its contents, so every test starts with a new, empty folder.
  void init() {
    root_.emplace();
    QVERIFY(root_->isValid());
    QVERIFY(QDir(root_->path()).mkdir(kFolderName));
    folder_ = root_->filePath(kFolderName);
  }

  void work_files_are_new_prefixed_and_empty() {
    QSet<QString> paths;
    for (int n = 0; n < 3; ++n) {
      const FileOutcome created = create_work_file(folder_);
      QVERIFY2(created.ok(), qPrintable(created.error));
      const QFileInfo info(created.path);
      QCOMPARE(info.absolutePath(), QFileInfo(folder_).absoluteFilePath());
      QVERIFY(info.fileName().startsWith("ORvx3"));
      // Five characters of prefix and six more.
      QCOMPARE(info.fileName().size(), 5 + 6);
      QVERIFY(info.isFile());
      QCOMPARE(info.size(), 0);
      paths.insert(created.path);
    }
    // Three distinct paths show that no name was handed out twice; three entries show that nothing
    // else was left in the folder.
    QCOMPARE(paths.size(), 3);
    QCOMPARE(entries(folder_).size(), 3);
  }

  void default_work_folder_is_the_temporary_folder() {
    const FileOutcome created = create_work_file();
    QVERIFY2(created.ok(), qPrintable(created.error));
    QCOMPARE(QFileInfo(created.path).absolutePath(),
             QFileInfo(QDir::tempPath()).absoluteFilePath());
    // The file lies outside the temporary root, so it is deleted here, and the deletion is checked
    // along the way.
    QVERIFY(delete_work_file(created.path).ok());
    QVERIFY(!QFileInfo::exists(created.path));
  }

  void missing_work_folder_gives_the_path_tried_and_the_reason() {
    const QString folder = QDir(folder_).filePath("missing");
    const FileOutcome created = create_work_file(folder);
    QVERIFY(!created.ok());
    // Even on failure the outcome names the path that was tried, inside the missing folder, with a
    // reason.
    QCOMPARE(QFileInfo(created.path).path(), folder);
    QVERIFY(QFileInfo(created.path).fileName().startsWith("ORvx3"));
    QVERIFY(!created.error.isEmpty());
  }

  void work_file_is_emptied_created_and_deleted() {
    const FileOutcome created = create_work_file(folder_);
    QVERIFY(created.ok());
    put(created.path, QByteArray(5000, 'x'));
    QVERIFY(truncate_work_file(created.path).ok());
    QCOMPARE(QFileInfo(created.path).size(), 0);

    const QString gone = QDir(folder_).filePath("ORvx3gone");
    // Truncating a file that is not there creates it, empty.
    QVERIFY(truncate_work_file(gone).ok());
    QVERIFY(QFileInfo(gone).isFile());

    QVERIFY(delete_work_file(created.path).ok());
    QVERIFY(!QFileInfo::exists(created.path));
    // Deleting counts as success when the file is already gone or its folder is missing, but not
    // when the name is a folder.
    QVERIFY(delete_work_file(created.path).ok());  // already gone
    QVERIFY(delete_work_file(QDir(folder_).filePath("missing/ORvx3x")).ok());
    QVERIFY(QDir(folder_).mkdir("ORvx3dir"));
    QVERIFY(!delete_work_file(QDir(folder_).filePath("ORvx3dir")).ok());
  }

  void atomic_save_creates_and_replaces() {
    const QString path = QDir(folder_).filePath("Projekt ä ü.vxp");
    // First a new file, then a replacement by shorter contents: the old 10000 bytes must not leave
    // a tail, and the final listing shows that no temporary file stays beside it.
    auto outcome = write_file_atomically(path, "[A]\r\nB=1\r\n");
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(contents_of(path), QByteArray("[A]\r\nB=1\r\n"));
    put(path, QByteArray(10000, 'x'));
    outcome = write_file_atomically(path, "short");
    QVERIFY2(outcome.ok(), qPrintable(outcome.error));
    QCOMPARE(contents_of(path), QByteArray("short"));
    QCOMPARE(entries(folder_), QStringList{"Projekt ä ü.vxp"});
  }

  void atomic_save_refuses_a_folder() {
    const QString path = QDir(folder_).filePath("a folder");
    QVERIFY(QDir(folder_).mkdir("a folder"));
    // A folder at the target is refused before anything is written, and the folder stays the only
    // entry.
    const auto outcome = write_file_atomically(path, "x");
    QVERIFY(!outcome.ok());
    QCOMPARE(outcome.error, QString("not a regular file"));
    QCOMPARE(entries(folder_), QStringList{"a folder"});
  }

  // A read-only file is not replaced (Windows refuses the move); it keeps its contents and
  // its attribute, and no temporary file is left beside it.
  void atomic_save_leaves_a_read_only_file_alone() {
    const QString path = QDir(folder_).filePath("kept.ini");
    put(path, "old");
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    QVERIFY(::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto outcome = write_file_atomically(path, "new");
    QVERIFY(!outcome.ok());
    QVERIFY2(outcome.error.startsWith("cannot replace the file: "), qPrintable(outcome.error));
    QCOMPARE(contents_of(path), QByteArray("old"));
    QVERIFY((attributes_of(path) & FILE_ATTRIBUTE_READONLY) != 0);
    QCOMPARE(entries(folder_), QStringList{"kept.ini"});
    // Clears the attribute so the temporary folder can be removed at the next init or at the end
    // of the run.
    QVERIFY(::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL));
  }

  void atomic_save_into_a_missing_folder_says_why() {
    const QString path = QDir(folder_).filePath("missing/new.ini");
    const auto outcome = write_file_atomically(path, "x");
    QVERIFY(!outcome.ok());
    // With the parent folder missing, the save fails when it creates its temporary file, and the
    // target never appears.
    QVERIFY2(outcome.error.startsWith("cannot create a temporary file beside it: "),
             qPrintable(outcome.error));
    QVERIFY(!QFileInfo::exists(path));
  }

  void writable_executable_folder_is_the_program_folder() {
    // The writable executable folder is taken as it is; the empty listing afterwards shows that
    // the writability probe left no file behind and that the configuration folder was not created.
    const ProgramFolder chosen = choose_program_folder(folder_, QDir(folder_).filePath("config"));
    QCOMPARE(chosen.path, folder_);
    QVERIFY(chosen.problem.isEmpty());
    // The probe of the folder leaves nothing behind.
    QVERIFY(entries(folder_).isEmpty());
  }

  void missing_executable_folder_falls_back_to_vantix_in_the_user_folder() {
    const QString config = QDir(folder_).filePath("Anwendungsdaten ß");
    // When the executable folder does not exist, Vantix inside the configuration folder is used
    // and created, and no problem is reported.
    const ProgramFolder chosen = choose_program_folder(QDir(folder_).filePath("gone"), config);
    QCOMPARE(chosen.path, QDir(config).filePath("Vantix"));
    QVERIFY(chosen.problem.isEmpty());
    QVERIFY(QFileInfo(chosen.path).isDir());
    QCOMPARE(entries(config), QStringList{"Vantix"});
  }

  void unusable_user_folder_is_reported() {
    put(QDir(folder_).filePath("plain"), "x");
    const ProgramFolder chosen =
        choose_program_folder(QDir(folder_).filePath("gone"), QDir(folder_).filePath("plain"));
    QCOMPARE(chosen.path, QDir(folder_).filePath("plain/Vantix"));
    QCOMPARE(chosen.problem, "Cannot create the folder " + chosen.path);
  }

  void user_folder_is_the_roaming_application_data_folder() {
    // The user folder must match APPDATA; a missing folder and an empty path both count as not
    // writable.
    const auto app_data = vantix::portable::env("APPDATA");
    QVERIFY(app_data.has_value());
    QCOMPARE(QFileInfo(user_config_home()).absoluteFilePath(),
             QFileInfo(QDir::fromNativeSeparators(QString::fromStdString(*app_data)))
                 .absoluteFilePath());
    QVERIFY(is_writable_folder(user_config_home()));
    QVERIFY(!is_writable_folder(QDir(folder_).filePath("gone")));
    QVERIFY(!is_writable_folder(QString()));
  }

 private:
  // Held in an optional so that init can replace the temporary folder for each test.
  std::optional<QTemporaryDir> root_;
  QString folder_;
};

QTEST_GUILESS_MAIN(WindowsFilesTest)
#include "windows_files_test.moc"
