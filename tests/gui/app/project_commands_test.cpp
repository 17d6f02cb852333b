// The project commands on the main window's tree and pages: open or create, save, save as,
// add and remove file, the tree's selection and the current-file commit, the busy refusal,
// and saves that a full disk or a read-only folder interrupts. Emulator detection, the
// busy refusal and the history are the window's; here they are recorded.
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <array>

#include "gui/app/project/project_tree.h"
#include "gui/app/project/project_workflow.h"
#include "gui/model/records/startup_values.h"
#include "gui/platform/application.h"
#include "gui/platform/ini_file.h"
#include "gui/platform/testing/scripted_dialogs.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>

#include "gui/platform/file_size_limit.h"
#include "support/unprivileged.h"
#endif

using namespace vantix;
using platform::IniFile;

namespace {

// Holds everything one workflow needs around a fresh temporary folder: the state, a tree, a tab
// widget with six pages, scripted file dialogs and hooks that only record. Members are built in
// declaration order, so `project` comes last and everything it is given already exists, including
// the lists its hooks append to.
struct WorkflowFixture {
  WorkflowFixture() {
    // Startup values fill the session and file records first. `busy` is then forced to 0 so that
    // no command is refused unless a test sets it, as busy_refusal does.
    model::records::apply_startup_values(state.session, state.files);
    state.session.busy = 0;
    // Project1.vxp in the temporary folder is the default project. open_or_create expects it as
    // the dialog's starting path and as the path kept after a cancel or a refusal.
    state.project_path = folder.filePath("Project1.vxp");
    // Six tabs are added so that the page indexes the tests use (3, 4 and 5) exist. The pages are
    // reparented into the tab widget, which is why `page_widgets` must be destroyed before
    // `pages`.
    for (QWidget& page : page_widgets) pages.addTab(&page, QString());
  }

  QString path(const QString& name) const { return folder.filePath(name); }
  // Creates or truncates the file and writes the bytes; the file closes when `file` leaves scope.
  void write(const QString& name, const QByteArray& text) const {
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QByteArray read(const QString& name) const {
    QFile file(path(name));
    // A file that cannot be opened reads as an empty array, so add_file can compare an unwritten
    // project with the empty text of its first row.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  IniFile saved(const QString& name = "Project1.vxp") const { return IniFile::load(path(name)); }
  // Gives null when no project node exists; the line-break test relies on that.
  QTreeWidgetItem* root() { return app::project_root(tree); }
  // Lists the paths of the tree's file entries in tree order; the project node itself is not
  // included.
  QStringList children() {
    QStringList names;
    for (const model::ProjectFileEntry& entry : app::file_entries(tree)) names << entry.path;
    return names;
  }

  // The folder and everything in it are removed when the fixture is destroyed.
  QTemporaryDir folder;
  // Each answer_open_file call queues the result for the next file dialog, and file_dialogs()
  // records every request in order.
  platform::testing::ScriptedDialogs dialogs;
  workbench::AppState state;
  QWidget owner;
  QTreeWidget tree;
  QTabWidget pages;
  // Declared after `pages`, so these are destroyed first and leave the tab widget before it could
  // delete them as children; they are array elements, not heap objects.
  std::array<QWidget, 6> page_widgets;  // after the tabs: they go first
  QStringList status_at_detection;
  QStringList history;
  int busy_refusals = 0;
  // hooks() runs inside this initializer. It captures `this`, and the lists it writes to are
  // declared earlier, so they are already built.
  app::ProjectWorkflow project{state, tree, pages, owner, hooks()};

  // The workflow on its own: no command-state step, option controls or range steps.
  app::ProjectHooks hooks() {
    app::ProjectHooks h;
    // Records the status text at the moment detection runs, so a test sees what the command had
    // set by then and not what later steps change.
    h.detect = [this] { status_at_detection << state.session.status_text; };
    h.report_busy = [this] { ++busy_refusals; };
    h.update_history = [this](const QString& p) { history << p; };
    return h;
  }
};

// Two files: FILE0 has a path with a space, a load offset of 16 and is active; FILE1 has file type
// 1 and is inactive. The tree, save and removal tests all start from this text.
const QByteArray kTwoFiles =
    "[FILES]\nFILE0=/src/first image.bin\nFILE1=/src/second.hex\n"
    "[FILE0]\nLOADOFFSET=16\nACTIVE=1\n[FILE1]\nFILETYPE=1\nACTIVE=0\n";

// The expected status line: "%1" in `status` stands for the project path. Most statuses
// name no path, and arg() on them would only warn.
QString expected_status(const QString& status, const QString& project_path) {
  // Example: "Opened Project: %1" with /tmp/x/two.vxp gives "Opened Project: /tmp/x/two.vxp",
  // while "Opening Project - Aborted" comes back unchanged.
  return status.contains(QLatin1String("%1")) ? status.arg(project_path) : status;
}

}  // namespace

class ProjectCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the dialog's answer (none means cancelled), the project file name expected
  // afterwards (relative to the folder), the status at detection and the file paths in the tree.
  void open_or_create_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("project");  // the project path afterwards
    QTest::addColumn<QString>("status");   // as detection finds it ("%1": the project)
    QTest::addColumn<QStringList>("files");
    QTest::newRow("cancelled") << std::optional<QString>() << "Project1.vxp"
                               << "Opening Project - Aborted" << QStringList();
    QTest::newRow("txt refused") << std::optional<QString>("notes.txt") << "Project1.vxp"
                                 << "ERROR: An Invalid Project Name was Specified."
                                 << QStringList();
    QTest::newRow("existing project")
        << std::optional<QString>("two.vxp") << "two.vxp"
        << "Opened Project: %1" << QStringList{"/src/first image.bin", "/src/second.hex"};
    // A name without an extension is given .vxp.
    QTest::newRow("name without extension") << std::optional<QString>("new one") << "new one.vxp"
                                            << "Opened Project: %1" << QStringList();
    // A project that does not exist is accepted as an empty project; the name also checks
    // non-ASCII characters.
    QTest::newRow("missing project: created by the next save")
        << std::optional<QString>("Neu ä.vxp") << "Neu ä.vxp"
        << "Opened Project: %1" << QStringList();
  }
  void open_or_create() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, project);
    QFETCH(QString, status);
    QFETCH(QStringList, files);
    WorkflowFixture fixture;
    fixture.write("two.vxp", kTwoFiles);
    // Turns the relative answer into a path in the temporary folder, or passes a cancel through
    // unchanged.
    fixture.dialogs.answer_open_file(answer ? std::optional(fixture.path(*answer)) : std::nullopt);
    fixture.project.Act_ProjectExecute();

    const QString expected_path = fixture.path(project);
    QCOMPARE(fixture.state.project_path, expected_path);
    // Detection runs exactly once in every row, cancelled and refused ones too.
    QCOMPARE(fixture.status_at_detection, QStringList{expected_status(status, expected_path)});
    QCOMPARE(fixture.children(), files);
    // The command leaves `busy` at 0 again, whatever the outcome.
    QCOMPARE(int{fixture.state.session.busy}, 0);
    // Only an opened project is added to the history.
    QCOMPARE(fixture.history,
             status.startsWith("Opened") ? QStringList{expected_path} : QStringList());

    const auto& dialog = fixture.dialogs.file_dialogs().at(0);
    QCOMPARE(dialog.save, false);
    QCOMPARE(dialog.request.title, QString("Open or Create Project"));
    QCOMPARE(dialog.request.filter, QString("Project (*.vxp)"));
    QCOMPARE(dialog.request.default_suffix, QString("vxp"));
    QCOMPARE(dialog.request.initial_path, fixture.path("Project1.vxp"));
    // The file need not exist, which is what lets the user type the name of a new project.
    QCOMPARE(dialog.request.must_exist, false);
    // Nothing is written by opening.
    QVERIFY(!QFile::exists(fixture.path("new one.vxp")));
  }

  void the_tree_after_a_load() {
    WorkflowFixture fixture;
    fixture.write("two.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.path("two.vxp"));
    QTreeWidgetItem* root = fixture.root();
    QCOMPARE(fixture.tree.topLevelItemCount(), 1);
    QCOMPARE(root->text(0), fixture.path("two.vxp"));
    // The image role follows the file type and not the check box: 0 for the project node, 1 for
    // the binary FILE0 and 2 for FILE1, whose type is 1. add_file checks the same mapping.
    QCOMPARE(root->data(0, app::kImageRole).toInt(), 0);
    QCOMPARE(root->childCount(), 2);
    QCOMPARE(root->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(root->child(0)->data(0, app::kImageRole).toInt(), 1);
    QCOMPARE(root->child(1)->checkState(0), Qt::Unchecked);
    QCOMPARE(root->child(1)->data(0, app::kImageRole).toInt(), 2);
    // Slots are numbered from 1, so the second entry, loaded from FILE1, holds slot 2.
    QCOMPARE(app::slot_of(*root->child(1)), 2);
    QVERIFY(root->isExpanded());
    // The project node is selected: its source name, the template, command state 4.
    QCOMPARE(fixture.tree.currentItem(), root);
    QCOMPARE(fixture.state.current_name, QString("PROJECT"));
    QCOMPARE(fixture.state.files.current.slot, 0);
    QCOMPARE(fixture.state.session.current_slot, 2);
    QCOMPARE(fixture.state.session.command_state, 4);

    // A project that is missing or not a file is an empty one.
    for (const QString& name : {fixture.path("missing.vxp"), fixture.folder.path()}) {
      fixture.project.LoadProject(name);
      QCOMPARE(fixture.root()->text(0), name);
      QCOMPARE(fixture.root()->childCount(), 0);
      QCOMPARE(fixture.state.session.command_state, 2);
    }
  }

  void selection_and_the_current_file() {
    WorkflowFixture fixture;
    fixture.write("two.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.path("two.vxp"));
    model::records::FileOptionRecords& files = fixture.state.files;
    QTreeWidgetItem* first = fixture.root()->child(0);
    // The page shown while the project node is selected is stored as the project page when the
    // selection moves to a file.
    fixture.pages.setCurrentIndex(3);  // remembered as the project page

    // Selecting a file copies its slot into `files.current`, so the offset of 16 loaded from
    // LOADOFFSET appears there. It also sets command state 8 and switches to page 5.
    fixture.tree.setCurrentItem(first);
    QCOMPARE(fixture.state.current_name, QString("/src/first image.bin"));
    QCOMPARE(files.current.slot, 1);
    QCOMPARE(files.current.destination_offset, 16);
    QCOMPARE(fixture.state.session.command_state, 8);
    QCOMPARE(int{fixture.state.session.project_page}, 3);
    QCOMPARE(fixture.pages.currentIndex(), 5);  // the start-up file page

    // An edit reaches the slot through the commit only when marked...
    files.current.destination_offset = 99;
    // `modified` is still false, so this commit leaves the slot at 16 although the current copy
    // holds 99.
    fixture.project.CommitCurrentFile();
    QCOMPARE(files.file_slots[1].destination_offset, 16);
    files.modified = true;
    // With `modified` set, the commit copies 99 into slot 1 and clears the flag.
    fixture.project.CommitCurrentFile();
    QCOMPARE(files.file_slots[1].destination_offset, 99);
    QVERIFY(!files.modified);
    // ...and through leaving the node, marked or not.
    files.current.destination_offset = 123;
    fixture.pages.setCurrentIndex(4);
    fixture.tree.setCurrentItem(fixture.root());
    QCOMPARE(files.file_slots[1].destination_offset, 123);
    QCOMPARE(int{fixture.state.session.file_page}, 4);
    QCOMPARE(fixture.pages.currentIndex(), 3);
    QCOMPARE(fixture.state.current_name, QString("PROJECT"));
    QCOMPARE(fixture.state.session.current_slot, 1);
  }

  void save_writes_active_from_the_check_box() {
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.state.project_path);
    // The boxes are changed in the opposite direction to the loaded ACTIVE values, so the saved
    // values can only come from the boxes.
    fixture.root()->child(0)->setCheckState(0, Qt::Unchecked);
    fixture.root()->child(1)->setCheckState(0, Qt::Checked);
    // Unchecking the box leaves slot 1's record active; only the save reads the box.
    QVERIFY(fixture.state.files.file_slots[1].active);
    QVERIFY(fixture.project.Act_SaveExecute());
    QCOMPARE(fixture.state.session.status_text,
             "Project File: " + fixture.state.project_path + " Saved.");
    const IniFile saved = fixture.saved();
    QCOMPARE(saved.read_string(u"FILE0", u"ACTIVE"), QString("0"));
    QCOMPARE(saved.read_string(u"FILE1", u"ACTIVE"), QString("1"));
    QCOMPARE(saved.read_string(u"FILES", u"FILE0"), QString("/src/first image.bin"));
    QCOMPARE(saved.read_int(u"FILE0", u"LOADOFFSET", -1), 16);
    // Only the project's own sections are written; no EDITOR section gains an ACTIVE key.
    QVERIFY(!saved.has_key(u"EDITOR", u"ACTIVE"));
  }

  void removing_the_only_file() {
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", "[FILES]\nFILE0=/src/only.bin\n[FILE0]\nSSTART=5\n");
    fixture.project.LoadProject(fixture.state.project_path);
    // After a load the project node is selected, and remove acts only on a file node.
    fixture.project.Act_removeExecute();  // the project node is selected: nothing happens
    QCOMPARE(fixture.children(), QStringList{"/src/only.bin"});

    fixture.tree.setCurrentItem(fixture.root()->child(0));
    // Removal saves at once: FILES keeps one key, FILE0, with the "{Empty}" placeholder, and the
    // command state returns to 2.
    fixture.project.Act_removeExecute();
    QCOMPARE(fixture.children(), QStringList());
    QCOMPARE(fixture.saved().keys(u"FILES"), QStringList{"FILE0"});
    QCOMPARE(fixture.saved().read_string(u"FILES", u"FILE0"), QString("{Empty}"));
    QCOMPARE(fixture.state.session.command_state, 2);

    // A plain save of the empty project writes no FILES keys at all, so the placeholder comes only
    // from a removal's save.
    QVERIFY(fixture.project.Act_SaveExecute());
    QCOMPARE(fixture.saved().keys(u"FILES"), QStringList());
    // The old section stays; nothing reads it.
    QCOMPARE(fixture.saved().read_int(u"FILE0", u"SSTART", -1), 5);
  }

  void removing_numbers_the_rest_again() {
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.state.project_path);
    // Removing the first of two moves the remaining node to slot 1. The next save writes it as
    // FILE0, with FILETYPE 1 carried over from FILE1.
    fixture.tree.setCurrentItem(fixture.root()->child(0));
    fixture.project.Act_removeExecute();
    QCOMPARE(fixture.children(), QStringList{"/src/second.hex"});
    QCOMPARE(app::slot_of(*fixture.root()->child(0)), 1);
    QVERIFY(fixture.project.Act_SaveExecute());
    QCOMPARE(fixture.saved().read_string(u"FILES", u"FILE0"), QString("/src/second.hex"));
    QCOMPARE(fixture.saved().read_string(u"FILE0", u"FILETYPE"), QString("1"));
  }

  // The conversion type comes from the file's contents, whatever its name and the template
  // say; a file that cannot be read is taken as binary.
  void add_file_data() {
    QTest::addColumn<QByteArray>("project");
    QTest::addColumn<std::optional<QByteArray>>("contents");  // none: no such file
    QTest::addColumn<int>("first_unit");
    QTest::addColumn<int>("hex_fill");
    QTest::addColumn<int>("file_type");
    // Without a FILE255 section the new slot gets first unit 1, fill 255 and binary type 0. No
    // file is written, so the unreadable source counts as binary.
    QTest::newRow("defaults without FILE255")
        << QByteArray() << std::optional<QByteArray>() << 1 << 255 << 0;
    // FILE255 is the template: FIRSTUNIT 3 is taken, but `full_range` is still checked true below
    // despite ALWAYSFULLSIZE=0.
    QTest::newRow("FILE255 as the template")
        << QByteArray("[FILE255]\nFIRSTUNIT=3\nALWAYSFULLSIZE=0\nACTIVE=0\n")
        << std::optional<QByteArray>() << 3 << 255 << 0;
    QTest::newRow("HEX text named .bin")
        << QByteArray() << std::optional<QByteArray>(":00000001FF\r\n") << 1 << 255 << 1;
    QTest::newRow("binary file, FILE255 says HEX")
        << QByteArray("[FILE255]\nFILETYPE=1\n")
        << std::optional<QByteArray>(QByteArray("\x00\x01\xFF:", 4)) << 1 << 255 << 0;
  }
  void add_file() {
    QFETCH(QByteArray, project);
    QFETCH(std::optional<QByteArray>, contents);
    QFETCH(int, first_unit);
    QFETCH(int, hex_fill);
    QFETCH(int, file_type);
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", project);
    fixture.project.LoadProject(fixture.state.project_path);
    const QString source = fixture.path("image one.bin");
    // Without contents the source is never created, which covers a file that cannot be read.
    if (contents) fixture.write("image one.bin", *contents);
    fixture.dialogs.answer_open_file(source);
    fixture.project.Act_addExecute();

    const auto& request = fixture.dialogs.file_dialogs().at(0).request;
    QCOMPARE(request.title, QString("Add File To Project"));
    QCOMPARE(request.default_suffix, QString("bin"));
    // With the project node selected, the dialog starts in the project's folder.
    QCOMPARE(request.initial_path, fixture.folder.path());
    QVERIFY(request.must_exist);
    QCOMPARE(request.filter,
             QString("Hex (*.hex *.ihx *.s19 *.s28 *.s37 *.srec *.mot *.tek);;Binary (*.bin);;"
                     "All files (*);;Text Files (*.txt)"));

    // The added file is the only child and becomes the selected node.
    QCOMPARE(fixture.children(), QStringList{source});
    QTreeWidgetItem* node = fixture.root()->child(0);
    QCOMPARE(fixture.tree.currentItem(), node);
    const model::records::TVXfileopt& slot = fixture.state.files.file_slots[1];
    QCOMPARE(slot.slot, 1);
    QVERIFY(slot.full_range);
    QCOMPARE(slot.first_emulator, first_unit);
    QCOMPARE(slot.hex_fill, hex_fill);
    QCOMPARE(int(slot.file_type), file_type);
    // HEX (type 1) gets image 2 and everything else gets image 1, the same mapping as after a
    // load.
    QCOMPARE(node->data(0, app::kImageRole).toInt(), file_type == 1 ? 2 : 1);
    QCOMPARE(node->checkState(0), slot.active ? Qt::Checked : Qt::Unchecked);
    // Adding switches to page 4 and records it as the file page.
    QCOMPARE(int{fixture.state.session.file_page}, 4);
    QCOMPARE(fixture.pages.currentIndex(), 4);
    QCOMPARE(int{fixture.state.session.busy}, 0);
    // Not written until the next save.
    QCOMPARE(fixture.read("Project1.vxp"), project);

    // A second file starts at the selected file.
    fixture.dialogs.answer_open_file(std::nullopt);
    fixture.project.Act_addExecute();
    QCOMPARE(fixture.dialogs.file_dialogs().at(1).request.initial_path, source);
    QCOMPARE(fixture.state.session.status_text, QString("Opening File - Aborted"));
    QCOMPARE(fixture.root()->childCount(), 1);
  }

  void adding_to_a_full_project() {
    WorkflowFixture fixture;
    QByteArray text = "[FILES]\n";
    // Writes FILE0=/f0 through FILE252=/f252, 253 entries in all.
    for (int n = 0; n < 253; ++n) text += QString("FILE%1=/f%1\n").arg(n).toLatin1();
    fixture.write("Project1.vxp", text);
    fixture.project.LoadProject(fixture.state.project_path);
    QCOMPARE(fixture.root()->childCount(), 253);
    fixture.dialogs.answer_open_file(fixture.path("one more.bin"));
    fixture.project.Act_addExecute();
    QCOMPARE(fixture.root()->childCount(), 253);
    // With 253 files loaded the add is refused with this status and the tree keeps 253 children.
    QCOMPARE(fixture.state.session.status_text, QString("File Limit Reached. ADD FILE - Aborted."));
  }

  void a_file_name_with_a_line_break_is_not_added() {
    WorkflowFixture fixture;
    // A name containing a line break gives an error status and creates neither a node nor a
    // project root.
    fixture.dialogs.answer_open_file(fixture.path("two\nlines.bin"));
    fixture.project.Act_addExecute();
    QCOMPARE(fixture.root(), nullptr);
    QVERIFY(fixture.state.session.status_text.startsWith("ERROR: "));
  }

  // While busy, both commands go to report_busy: two refusals, no dialog, no detection, and `busy`
  // left at 1.
  void busy_refusal() {
    WorkflowFixture fixture;
    fixture.state.session.busy = 1;
    fixture.project.Act_ProjectExecute();
    fixture.project.Act_addExecute();
    QCOMPARE(fixture.busy_refusals, 2);
    QVERIFY(fixture.dialogs.file_dialogs().empty());
    QVERIFY(fixture.status_at_detection.isEmpty());
    QCOMPARE(int{fixture.state.session.busy}, 1);
  }

  void save_as_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("status");
    // Each row: the dialog's answer, the project file name expected afterwards and the status,
    // with "%1" standing for the new path.
    QTest::newRow("cancelled") << std::optional<QString>() << "Project1.vxp"
                               << "Save Project - Aborted";
    QTest::newRow("bad extension") << std::optional<QString>("copy.bin") << "Project1.vxp"
                                   << "ERROR: Invalid Filename";
    QTest::newRow("new name") << std::optional<QString>("copy ü.vxp") << "copy ü.vxp"
                              << "Re-opened Project As: %1";
  }
  void save_as() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, project);
    QFETCH(QString, status);
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.state.project_path);
    fixture.dialogs.answer_open_file(answer ? std::optional(fixture.path(*answer)) : std::nullopt);
    fixture.project.ACT_SaveAsExecute();
    const QString expected = fixture.path(project);
    QCOMPARE(fixture.state.project_path, expected);
    QCOMPARE(fixture.state.session.status_text, expected_status(status, expected));
    QCOMPARE(fixture.root()->text(0), expected);
    QCOMPARE(fixture.dialogs.file_dialogs().at(0).request.title, QString("Save Project As"));
    // In every row the old project file stays byte for byte as it was.
    QCOMPARE(fixture.read("Project1.vxp"), kTwoFiles);  // the old file stays as it was
    // Only the new-name row writes a file, so only it checks the copied FILES entries, the tree
    // and the history.
    if (project != "Project1.vxp") {
      QCOMPARE(fixture.saved(project).read_string(u"FILES", u"FILE1"), QString("/src/second.hex"));
      QCOMPARE(fixture.children(), QStringList({"/src/first image.bin", "/src/second.hex"}));
      QCOMPARE(fixture.history.back(), expected);
    }
  }

  // Saving over an existing file leaves FILES with the project's two keys in place of the three,
  // while an unrelated section such as NOTES is kept.
  void save_as_over_an_existing_file() {
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", kTwoFiles);
    fixture.write("other.vxp", "[FILES]\nFILE0=a\nFILE1=b\nFILE2=c\n[NOTES]\nkept=yes\n");
    fixture.project.LoadProject(fixture.state.project_path);
    fixture.dialogs.answer_open_file(fixture.path("other.vxp"));
    fixture.project.ACT_SaveAsExecute();
    const IniFile saved = fixture.saved("other.vxp");
    QCOMPARE(saved.keys(u"FILES").size(), 2);
    QCOMPARE(saved.read_string(u"NOTES", u"kept"), QString("yes"));
  }

  void a_full_disk_keeps_the_old_file() {
#ifdef Q_OS_WIN
    QSKIP(
        "Windows has no file size limit per process to stand in for a full disk; "
        "windows_files_test has a save that Windows refuses (a read-only file)");
#else
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.state.project_path);
    fixture.tree.setCurrentItem(fixture.root()->child(0));
    // This removal saves with FILE0 "{Empty}"; `before` captures that file.
    fixture.project.Act_removeExecute();  // saved with FILE0 "{Empty}"
    const QByteArray before = fixture.read("Project1.vxp");
    // Checking the remaining file changes what the next save would write, so a save that got
    // through would differ from `before`.
    fixture.root()->child(0)->setCheckState(0, Qt::Checked);
    bool saved = true;
    {
      // The size limit holds only inside these braces, so the reads and checks afterwards are not
      // limited.
      platform::testing::FileSizeLimit limit(64);
      QVERIFY(limit.active());
      saved = fixture.project.Act_SaveExecute();
    }
    QVERIFY(!saved);
    QVERIFY2(fixture.state.session.status_text.startsWith(
                 "ERROR: Project File: " + fixture.state.project_path + " NOT Saved: "),
             qPrintable(fixture.state.session.status_text));
    // The save that would have numbered the rest from FILE0 again did not land.
    QCOMPARE(fixture.read("Project1.vxp"), before);
    // Confirms `before` holds the placeholder, so the unchanged file shows the failed save left
    // the old text.
    QCOMPARE(IniFile::parse(before).read_string(u"FILES", u"FILE0"), QString("{Empty}"));

    // A removal whose save fails keeps the file in the tree.
    fixture.tree.setCurrentItem(fixture.root()->child(0));
    {
      platform::testing::FileSizeLimit limit(64);
      // The removal's save fails here, yet the node stays in the tree and the file is unchanged.
      fixture.project.Act_removeExecute();
    }
    QCOMPARE(fixture.children(), QStringList{"/src/second.hex"});
    QCOMPARE(fixture.read("Project1.vxp"), before);
    QVERIFY(fixture.state.session.status_text.startsWith("ERROR: "));

    // Save As into a file that cannot be written stays with the old project.
    fixture.dialogs.answer_open_file(fixture.path("elsewhere.vxp"));
    {
      platform::testing::FileSizeLimit limit(64);
      // Save As under the limit keeps the old project path and the root's text, and leaves no new
      // file behind.
      fixture.project.ACT_SaveAsExecute();
    }
    QCOMPARE(fixture.state.project_path, fixture.path("Project1.vxp"));
    QCOMPARE(fixture.root()->text(0), fixture.path("Project1.vxp"));
    QVERIFY(!QFile::exists(fixture.path("elsewhere.vxp")));
    QVERIFY(fixture.state.session.status_text.startsWith("ERROR: "));
#endif
  }

  void a_read_only_folder_keeps_the_old_file() {
#ifdef Q_OS_WIN
    QSKIP(
        "Windows keeps no one out of a folder by its read-only attribute (access control "
        "lists do that); windows_files_test has a read-only file Windows refuses to replace");
#else
    WorkflowFixture fixture;
    fixture.write("Project1.vxp", kTwoFiles);
    fixture.project.LoadProject(fixture.state.project_path);
    fixture.root()->child(0)->setCheckState(0, Qt::Unchecked);
    const QByteArray folder = QFile::encodeName(fixture.folder.path());
    // The folder is made read-only and the project file too, so the save can neither replace the
    // file nor write it in place.
    QCOMPARE(::chmod(folder.constData(), 0555), 0);
    ::chmod(QFile::encodeName(fixture.state.project_path).constData(), 0444);
    // The lambda packs the outcome and the status into one string, "saved|" or "refused|" followed
    // by the status text, which the checks below test.
    const std::string answer = pinbus::driverx::testing::run_unprivileged([&] {
      const bool saved = fixture.project.Act_SaveExecute();
      return std::string(saved ? "saved|" : "refused|") +
             fixture.state.session.status_text.toStdString();
    });
    ::chmod(folder.constData(), 0700);
    // An answer starting with "probe:" is passed on as the reason for skipping.
    if (answer.starts_with("probe:")) QSKIP(answer.c_str());
    QVERIFY2(answer.starts_with("refused|ERROR: Project File: "), answer.c_str());
    QCOMPARE(fixture.read("Project1.vxp"), kTwoFiles);
#endif
  }
};

// Runs the tests under vantix's own application object, which lives for the whole of qExec.
int main(int argc, char** argv) {
  vantix::platform::Application application(argc, argv);
  ProjectCommandsTest test;
  return QTest::qExec(&test, argc, argv);
}
#include "project_commands_test.moc"
