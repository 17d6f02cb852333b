// Where "&Help File" looks for the guide: the program folder, then the documentation folder
// of an installed copy beside the executable's folder (../share/doc/vantix; in the Windows
// ZIP ../doc); and the running program opening the guide it finds there.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "gui/app/main_window.h"
#include "gui/model/help_file.h"
#include "program_fixture.h"

using namespace vantix;
using test::ProgramFixture;

namespace {

// The documentation folder of an installed copy whose programs are in `executable_folder`.
QString docs_beside(const QString& executable_folder) {
  return QDir::cleanPath(QDir(executable_folder).filePath(VANTIX_DOCDIR_FROM_BINDIR));
}

void write_guide(const QString& folder) {
  QVERIFY(QDir().mkpath(folder));
  QFile file(QDir(folder).filePath("vx4help.html"));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("<html><body>Vantix</body></html>");
}

class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  void open(const QUrl& url) { opened.append(url); }
};

}  // namespace

class HelpFileTest : public QObject {
  Q_OBJECT

 private slots:
  void folders_in_order() {
    const QStringList folders = model::help_file_folders("/home/u/.config/vantix/", "/opt/vx/bin");
    QVERIFY(folders.size() >= 2);
    QCOMPARE(folders[0], QString("/home/u/.config/vantix"));
    QCOMPARE(folders[1], docs_beside("/opt/vx/bin"));
    // The same folder twice (program folder = documentation folder) is looked in once.
    const QStringList same = model::help_file_folders(folders[1], "/opt/vx/bin");
    QCOMPARE(same.count(folders[1]), 1);
    // No executable folder known: the program folder and the configured absolute folder; a
    // Windows copy, unpacked anywhere, has none.
    const QStringList configured = model::help_file_folders("/p", "");
#ifdef Q_OS_WIN
    QCOMPARE(configured, QStringList{"/p"});
#else
    QCOMPARE(configured.size(), 2);
    QVERIFY(configured[1].startsWith('/') && configured[1].endsWith("/share/doc/vantix"));
#endif
  }

  void first_folder_with_the_guide_wins() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = root.filePath("program");
    const QString docs = root.filePath("share/doc/vantix");
    const QStringList folders{program, docs};
    QVERIFY(QDir().mkpath(program));

    QCOMPARE(model::find_help_file("vx4help.html", folders), QString());  // none: nothing
    write_guide(docs);
    QCOMPARE(model::find_help_file("vx4help.html", folders), QDir(docs).filePath("vx4help.html"));
    write_guide(program);
    QCOMPARE(model::find_help_file("vx4help.html", folders),
             QDir(program).filePath("vx4help.html"));
    // A folder of that name is no guide.
    QVERIFY(QDir(program).remove("vx4help.html"));
    QVERIFY(QDir(program).mkdir("vx4help.html"));
    QCOMPARE(model::find_help_file("vx4help.html", folders), QDir(docs).filePath("vx4help.html"));
  }

  // The running program, its program folder without a guide: the guide in the
  // documentation folder seen from the executable's folder opens.
  void installed_guide_opens() {
    ProgramFixture fixture("3,3,3");
    app::Program& program = fixture.start();
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    const QString executable_folder = QCoreApplication::applicationDirPath();
    const QString docs = model::help_file_folders(QString(), executable_folder).value(0);
    QCOMPARE(docs, docs_beside(executable_folder));
    // Made beside the test's build folder for this test alone, and removed again: the first
    // folder of the documentation folder's path below the executable's parent.
    const QString share = QDir::cleanPath(
        QDir(executable_folder).filePath(QString(VANTIX_DOCDIR_FROM_BINDIR).section('/', 0, 1)));
    QVERIFY(!QDir(share).exists());
    write_guide(docs);
    program.SetupOP().menu_items().HelpFile1->trigger();
    QCOMPARE(recorder.opened,
             QList<QUrl>{QUrl::fromLocalFile(QDir(docs).filePath("vx4help.html"))});
    QDesktopServices::unsetUrlHandler("file");
    QVERIFY(QDir(share).removeRecursively());
    QVERIFY(fixture.dialogs.boxes().empty());
  }
};

VANTIX_APP_TEST_MAIN(HelpFileTest)
#include "help_file_test.moc"
