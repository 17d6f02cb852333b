// The emulator service's reports and questions as message boxes: every kind of report the
// service gives shows as the box it always was (caption and text, information icon, the
// exclamation beep, OK or Yes and No, owned by the main window or by no window, in front or
// not), and the checksum question's answer becomes the retry callback's.
#include <QTest>
#include <QWidget>

#include "gui/platform/testing/scripted_dialogs.h"
#include "gui/workbench/service_boxes.h"

using namespace vantix;
using platform::Answer;
using platform::Beep;
using platform::Buttons;
using platform::Icon;
using service::ReportOwner;
using service::ServiceReport;
using workbench::ServiceBoxes;

class ServiceBoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // The kinds of report the service gives: its options, the port, the sizes and the
  // arbitration of a read belong to the main window; a write's or a verify's report and the
  // checksum question have a box of their own; time-outs and mismatches stay behind.
  void reports_and_questions_keep_their_boxes_data() {
    QTest::addColumn<ReportOwner>("owner");
    QTest::addColumn<bool>("foreground");
    QTest::addColumn<bool>("question");
    QTest::newRow("option, port or size error") << ReportOwner::kMainWindow << true << false;
    QTest::newRow("read's arbitration time-out") << ReportOwner::kMainWindow << false << false;
    QTest::newRow("verify mismatch, write's time-out") << ReportOwner::kNone << false << false;
    QTest::newRow("port-change question") << ReportOwner::kMainWindow << true << true;
    QTest::newRow("checksum question") << ReportOwner::kNone << true << true;
  }
  void reports_and_questions_keep_their_boxes() {
    QFETCH(ReportOwner, owner);
    QFETCH(bool, foreground);
    QFETCH(bool, question);
    QWidget main_window;
    const ServiceBoxes boxes(&main_window);
    const ServiceReport report{.caption = "Some Caption",
                               .text = "First line\rsecond line",
                               .owner = owner,
                               .foreground = foreground};
    platform::testing::ScriptedDialogs dialogs;
    dialogs.expect_text(report.caption, report.text, question ? Answer::kNo : Answer::kOk);

    if (question)
      QCOMPARE(boxes.Ask(report), Answer::kNo);
    else
      boxes.Show(report);

    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
    const platform::testing::RecordedBox& box = dialogs.boxes().front();
    QCOMPARE(box.owner, owner == ReportOwner::kMainWindow ? &main_window : nullptr);
    QCOMPARE(box.icon, Icon::kInformation);
    QCOMPARE(box.buttons, question ? Buttons::kYesNo : Buttons::kOk);
    QCOMPARE(box.foreground, foreground);
    QCOMPARE(box.beep, Beep::kExclamation);
  }

  // Only Yes writes the block again. The callback keeps its own copy of the boxes, so it
  // may outlive the object that made it.
  void checksum_retry_is_the_answer_yes_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("again");
    QTest::newRow("Yes") << Answer::kYes << true;
    QTest::newRow("No") << Answer::kNo << false;
  }
  void checksum_retry_is_the_answer_yes() {
    QFETCH(Answer, answer);
    QFETCH(bool, again);
    QWidget main_window;
    const service::RetryQuestion retry = ServiceBoxes(&main_window).checksum_retry();
    const ServiceReport question{.caption = "Communication Error",
                                 .text = "Checksum ERRORs, Retry?.",
                                 .owner = ReportOwner::kMainWindow};
    platform::testing::ScriptedDialogs dialogs;
    dialogs.expect_text(question.caption, question.text, answer);

    QCOMPARE(retry(question), again);
    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(dialogs.boxes().front().owner, &main_window);
    QCOMPARE(dialogs.boxes().front().buttons, Buttons::kYesNo);
  }
};

QTEST_MAIN(ServiceBoxesTest)
#include "service_boxes_test.moc"
