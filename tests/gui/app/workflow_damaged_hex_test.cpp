// A HEX file whose records fail their checks is never loaded as if it were sound: the
// download stops before the emulators are touched, the box names the file and the line,
// and only the Environment page's "Load HEX Files with Record Errors" loads it anyway.
#include <QApplication>
#include <QCheckBox>

#include "typing.h"
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

class WorkflowDamagedHexTest : public QObject {
  Q_OBJECT

 private slots:
  void damaged_file_keeps_the_emulator_as_it_was() {
    ProjectFixture b("0/capacity=0x10000");
    const Bytes data = pattern(64, 7);
    Bytes text = intel_hex(0x0000, data);
    const int third = text.indexOf(":", text.indexOf(":", 1) + 1);  // the third record
    text[third + 12] = text[third + 12] == '0' ? '1' : '0';         // a data digit
    const QString path = b.file("firmware.hex", text);
    b.load({{path, "FILETYPE=1\nFIRSTUNIT=1\nCSIZE=1024\nHEXFILL=255\n"}});

    b.fixture.dialogs.expect("File Record Error", Answer::kOk).expect("Project Error", Answer::kOk);
    b.tray_click();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{2});
    const QString box = b.fixture.dialogs.boxes().front().text;
    QVERIFY2(box.startsWith("HEX Record Error in line 3: the record's checksum is wrong:\r" + path),
             qPrintable(box));
    QCOMPARE(b.status(), QString("0 of 1 file downloaded; FAILED: firmware.hex\r"
                                 "HEX Record Error in line 3: the record's checksum is wrong"));
    QCOMPARE(b.memory(1), Bytes(b.memory(1).size(), kPreset));

    // The option, as a user sets it: the Environment page from the View menu, the box takes
    // the focus, the space bar checks it.
    b.main().menu_items().EnvironmentSettings1->trigger();
    QCheckBox* option = b.main().findChild<QCheckBox*>("CK_hexerrors");
    QVERIFY(option);
    QVERIFY(!option->isChecked());
    tab_into(*option);
    QTest::keyClick(&focused(), Qt::Key_Space);
    QCOMPARE(int{b.session().load_damaged_hex}, 1);

    b.tray_click();
    QCOMPARE(b.fixture.dialogs.boxes().size(), std::size_t{2});  // no further box
    QVERIFY2(b.status().startsWith(" Success"), qPrintable(b.status()));
    QCOMPARE(b.memory(1).left(32), data.left(32));  // the records before the damaged one
  }
};

VANTIX_APP_TEST_MAIN(WorkflowDamagedHexTest)
#include "workflow_damaged_hex_test.moc"
