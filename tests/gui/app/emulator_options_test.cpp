// The arbitration choice and the transfer options on the Advanced Features page in the
// running program: the arbitrated actions follow the choice, the files and the emulators;
// the check boxes set the session's options; the page shows what a project holds.
#include <QFile>

#include "gui/app/pages/emulator_pages.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

const model::Command kArbitrated[] = {model::Command::ACT_Adownload, model::Command::ACT_Averify,
                                      model::Command::ACT_Aread};

app::AdvancedOptions& options(ProgramFixture& fixture) {
  return fixture.main_window().emulator_pages().advanced();
}

// The state of the three arbitrated actions, "on" or "off" each.
QStringList arbitrated(ProgramFixture& fixture) {
  QStringList states;
  for (model::Command command : kArbitrated)
    states << (fixture.action(command).isEnabled() ? "on" : "off");
  return states;
}

void set_arbitrated(ProgramFixture& fixture, bool on) {
  for (model::Command command : kArbitrated) fixture.action(command).setEnabled(on);
}

// Loads a project holding one file (or none) with `advanced` in its ADVANCED section.
void load_project(ProgramFixture& fixture, bool with_file, const QByteArray& advanced = {}) {
  const QString source = fixture.program_folder.filePath("image.bin");
  QFile image(source);
  QVERIFY(image.open(QIODevice::WriteOnly));
  image.write(QByteArray(16, '\x55'));
  image.close();
  const QString project = fixture.program_folder.filePath("options.vxp");
  QFile file(project);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("[FILES]\n");
  if (with_file) file.write("FILE0=" + source.toUtf8() + "\n");
  file.write("[ADVANCED]\n" + advanced);
  file.close();
  fixture.main_window().project().LoadProject(project);
  fixture.main_window().emulator_pages().ShowProjectOptions();
}

}  // namespace

class EmulatorOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void arbitration_choice_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<bool>("with_file");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("before");  // the actions' state before the choice
    QTest::addColumn<QString>("after");
    QTest::newRow("READY Line without files") << "3" << false << 2 << true << "off";
    QTest::newRow("READY Line with a file") << "3" << true << 2 << false << "on";
    QTest::newRow("BUS Req/Grant with a file") << "3" << true << 1 << false << "on";
    QTest::newRow("NONE with a file") << "3" << true << 0 << true << "off";
    // Without emulators the actions stay as they were, unless NONE turns them off.
    QTest::newRow("READY Line without emulators") << "" << true << 2 << false << "off";
    QTest::newRow("NONE without emulators") << "" << true << 0 << true << "off";
  }
  void arbitration_choice() {
    QFETCH(QString, chain);
    QFETCH(bool, with_file);
    QFETCH(int, item);
    QFETCH(bool, before);
    QFETCH(QString, after);
    ProgramFixture fixture(chain.toStdString());
    if (chain.isEmpty()) fixture.dialogs.expect("Communication Error", Answer::kOk);
    fixture.start();
    load_project(fixture, with_file);
    set_arbitrated(fixture, before);
    fixture.program->state().files.modified = false;
    options(fixture).RG_arb->button(item)->click();
    const model::records::TVXPdata& pd = fixture.session();
    QCOMPARE(int{pd.arbitration_index}, item);
    QCOMPARE(int{pd.use_arbitration}, item != 0 ? 1 : 0);
    QVERIFY(fixture.program->state().files.modified);
    QCOMPARE(arbitrated(fixture), QStringList(3, after));
  }

  void transfer_option_boxes() {
    ProgramFixture fixture("3");
    fixture.start();
    app::AdvancedOptions& a = options(fixture);
    model::records::TVXPdata& pd = fixture.session();
    a.Swapbytes->click();
    a.make8bit->click();
    a.Checksums->click();
    QCOMPARE((QList<int>{pd.swap_bytes, pd.eight_bit, pd.checksums}), (QList<int>{1, 1, 1}));
    a.make8bit->click();
    QCOMPARE((QList<int>{pd.swap_bytes, pd.eight_bit, pd.checksums}), (QList<int>{1, 0, 1}));
  }

  void page_shows_the_project_data() {
    QTest::addColumn<QByteArray>("advanced");
    QTest::addColumn<int>("checked");  // -1: no item
    QTest::addColumn<QList<bool>>("boxes");
    QTest::newRow("READY Line, swap, checksums")
        << QByteArray("ARBINDEX=2\nUSEARB=1\nSWAPBYTES=1\nCHECKSUMS=1\n") << 2
        << QList<bool>{true, false, true};
    QTest::newRow("eight bit") << QByteArray("EIGHTBIT=1\n") << 0
                               << QList<bool>{false, true, false};
    // An index no item stands for is not shown as another one.
    QTest::newRow("index beyond the items")
        << QByteArray("ARBINDEX=5\n") << -1 << QList<bool>{false, false, false};
  }
  void page_shows_the_project() {
    QFETCH(QByteArray, advanced);
    QFETCH(int, checked);
    QFETCH(QList<bool>, boxes);
    ProgramFixture fixture("3");
    fixture.start();
    options(fixture).RG_arb->button(1)->click();
    load_project(fixture, false, advanced);
    app::AdvancedOptions& a = options(fixture);
    QCOMPARE(a.RG_arb->checkedId(), checked);
    QCOMPARE(
        (QList<bool>{a.Swapbytes->isChecked(), a.make8bit->isChecked(), a.Checksums->isChecked()}),
        boxes);
  }
};

VANTIX_APP_TEST_MAIN(EmulatorOptionsTest)
#include "emulator_options_test.moc"
