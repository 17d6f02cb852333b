// An emulator that leaves the chain during a download is never reported as loaded: a
// write stream has no answer on the wire, so after the last block of a write every
// emulator of the group must still answer. The status line and the detection prompt then
// say which emulator went.
#include "workflow_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

class WorkflowLostEmulatorTest : public QObject {
  Q_OBJECT

 private slots:
  // Neither verify nor packet checksums: the second emulator of the group drops off at its
  // write command (commands to it after the port opened: two identifications, the address),
  // so the whole stream goes nowhere.
  void unplugged_during_an_unverified_download() {
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000/unplug=3");
    b.load({{b.file("image.bin", pattern(2048, 5)), "FIRSTUNIT=1\nEMULATORS=2\n"}});
    b.session().verify_after_download = 0;
    b.session().checksums = 0;

    b.fixture.dialogs.expect("Project Error", Answer::kOk);
    b.fixture.action(model::Command::Act_Download).trigger();

    // The run's summary names the file, then what it stopped on and why.
    QVERIFY2(!b.status().startsWith(" Success"), qPrintable(b.status()));
    const QStringList lines = b.status().split('\r');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], QString("0 of 1 file downloaded; FAILED: image.bin"));
    QVERIFY2(lines[1].startsWith("Emulator Bus Lost:"), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith("emulator 2 no longer answers"), qPrintable(lines[2]));
    QCOMPARE(b.fixture.dialogs.boxes().front().text, b.status());
    QCOMPARE(b.memory(2), Bytes(b.memory(2).size(), kPreset));  // nothing reached it
    QCOMPARE(int{b.session().link_closed}, 1);

    // The idle step offers detection and says why.
    b.fixture.dialogs.expect("Pinbus Tool Detection", Answer::kCancel);
    QTRY_COMPARE(b.fixture.dialogs.boxes().size(), std::size_t{2});
    const QString prompt = b.fixture.dialogs.boxes().back().text;
    QVERIFY2(prompt.startsWith(kLostBusPrompt + "\r\r"), qPrintable(prompt));
    QVERIFY2(prompt.endsWith(lines[2]), qPrintable(prompt));
  }

  // The same download with every emulator in place goes through, and a verify after it
  // finds the data.
  void a_whole_chain_is_loaded() {
    ProjectFixture b("0/capacity=0x10000,0/capacity=0x10000");
    b.load({{b.file("image.bin", pattern(2048, 5)), "FIRSTUNIT=1\nEMULATORS=2\n"}});
    b.session().verify_after_download = 0;
    b.fixture.action(model::Command::Act_Download).trigger();
    QVERIFY2(b.status().startsWith(" Success"), qPrintable(b.status()));
    QVERIFY(b.fixture.dialogs.boxes().empty());
    b.fixture.action(model::Command::Act_verify).trigger();
    QVERIFY2(b.status().startsWith(" Success"), qPrintable(b.status()));
  }
};

VANTIX_APP_TEST_MAIN(WorkflowLostEmulatorTest)
#include "workflow_lost_emulator_test.moc"
