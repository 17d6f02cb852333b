// The progress dialog "Data Transfer": its fields and bar under the three update modes, the
// application title, the abort latch that lasts until the dialog is shown again, events
// served inside an update, and a dialog the user cannot close.
#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTimer>

#include "gui/app/progress_dialog.h"
#include "gui/platform/testing/manual_clock.h"
#include "program_fixture.h"

using namespace vantix;
using app::TDloadform;

using vantix::model::BarMove;

namespace {

// Saves a picture of `widget` when VXLOADER_TEST_SCREENSHOTS names a folder.
void save_picture(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("VXLOADER_TEST_SCREENSHOTS");
  if (!folder.isEmpty()) QVERIFY(widget.grab().save(QDir(folder).filePath(name)));
}

// No label or button shows less than its text needs.
void verify_nothing_cut(QWidget& dialog) {
  for (QWidget* child : dialog.findChildren<QWidget*>()) {
    if (!child->isVisible() || !(qobject_cast<QLabel*>(child) || qobject_cast<QPushButton*>(child)))
      continue;
    QVERIFY2(child->width() >= child->minimumSizeHint().width(), qPrintable(child->objectName()));
    QVERIFY2(child->height() >= child->minimumSizeHint().height(), qPrintable(child->objectName()));
  }
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

}  // namespace

class ProgressDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void created_empty() {
    QGuiApplication::setApplicationDisplayName("Orvane Vantix");
    workbench::AppState state;
    TDloadform dialog(state);
    QCOMPARE(dialog.tag(), 1);
    QCOMPARE(dialog.windowTitle(), QString("Data Transfer"));
    QCOMPARE(dialog.step(), 1);
    QCOMPARE(dialog.abort_flag(), 0);
    QCOMPARE(dialog.activestatus().text(), QString());
    QCOMPARE(dialog.activefile().text(), QString());
    QCOMPARE(dialog.activetotal().text(), QString("0"));
    QCOMPARE(dialog.activetransfered().text(), QString("0"));
    QCOMPARE(dialog.Label1().text(), QString("Total Bytes:  "));
    QCOMPARE(dialog.Label2().text(), QString("Bytes Transfered:  "));
    QCOMPARE(dialog.Bdataabort().text(), QString("&Abort"));
    QCOMPARE(dialog.ProgressBar1().value(), 0);
    QCOMPARE(dialog.cursor().shape(), Qt::BusyCursor);
    // A title bar without a close button.
    QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    // The program entry's title stays until the first update.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Orvane Vantix"));
  }

  void updates_fields_bar_and_title() {
    workbench::AppState state;
    TDloadform dialog(state);
    dialog.SetMaximum(65535);
    struct Case {
      int position;
      BarMove move;
      int transferred;
      int expected_bar;
      const char* title;
    };
    dialog.SetStep(4096);
    const Case cases[] = {
        {100, BarMove::kSet, 4096, 100, "VX: 4096 /Bytes"},
        {7, BarMove::kStep, 8192, 4196, "VX: 8192 /Bytes"},  // the step, whatever the position
        {9999, BarMove::kKeep, 0, 4196, "Vantix"},
        {0, BarMove::kSet, 1, 0, "VX: 1 /Bytes"},
    };
    for (const Case& c : cases) {
      QCOMPARE(dialog.UpdateProgress(c.position, c.move, c.transferred, 70000, "/tmp/a.bin",
                                     " Transfering Data To Emulator"),
               0);
      QCOMPARE(dialog.ProgressBar1().value(), c.expected_bar);
      QCOMPARE(QGuiApplication::applicationDisplayName(), QString(c.title));
      QCOMPARE(dialog.activetransfered().text(), QString::number(c.transferred));
    }
    QCOMPARE(dialog.activetotal().text(), QString("70000"));
    QCOMPARE(dialog.activefile().text(), QString("/tmp/a.bin"));
    QCOMPARE(dialog.activestatus().text(), QString(" Transfering Data To Emulator"));
    QCOMPARE(dialog.activetotal().alignment() & Qt::AlignRight, Qt::AlignRight);

    // Past the maximum the bar stays full; the position goes on counting.
    dialog.SetMaximum(16);
    dialog.SetStep(1);
    for (int i = 0; i < 20; ++i) dialog.UpdateProgress(0, BarMove::kStep, 1, 1, {}, {});
    QCOMPARE(dialog.position(), 20);
    QCOMPARE(dialog.ProgressBar1().value(), 16);

    dialog.SetCountCaptions("Line Count:  ", "Bytes Converted:  ");
    QCOMPARE(dialog.Label1().text(), QString("Line Count:  "));
    QCOMPARE(dialog.Label2().text(), QString("Bytes Converted:  "));
  }

  // Abort during the first of several transfers: every later update reports it until the
  // dialog is hidden and shown again.
  void abort_latches_until_shown_again() {
    workbench::AppState state;
    TDloadform dialog(state);
    dialog.show();
    QCOMPARE(dialog.UpdateProgress(0, BarMove::kSet, 4096, 8192, "a", "s"), 0);
    // The click waits in the queue; the update serves it.
    QTimer::singleShot(0, &dialog.Bdataabort(), &QPushButton::click);
    QCOMPARE(dialog.UpdateProgress(0, BarMove::kSet, 8192, 8192, "a", "s"), 1);
    // The button shows that it was heard, over the status the update had shown.
    QCOMPARE(dialog.activestatus().text(), QString(" Aborting Process . . . Please Wait."));
    for (int file = 0; file < 3; ++file)
      QCOMPARE(dialog.UpdateProgress(0, BarMove::kStep, 4096, 8192, "b", "t"), 1);
    QCOMPARE(dialog.abort_flag(), 1);

    // Hiding clears the fields and the title; showing clears the latch.
    dialog.hide();
    QCOMPARE(dialog.activestatus().text(), QString());
    QCOMPARE(dialog.activetransfered().text(), QString("0"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QString("Vantix"));
    QCOMPARE(dialog.abort_flag(), 1);
    dialog.show();
    QCOMPARE(dialog.abort_flag(), 0);
    QCOMPARE(dialog.UpdateProgress(0, BarMove::kSet, 4096, 8192, "a", "s"), 0);
  }

  // Updates in quick succession are painted together: the dialog paints the first at once
  // and the last one 40 ms later, while its labels always hold the latest figures.
  void paints_at_a_readable_pace() {
    workbench::AppState state;
    platform::testing::ManualClock clock;
    TDloadform dialog(state, &clock);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    clock.advance(41);  // a while after it was shown (and painted)
    dialog.UpdateProgress(0, BarMove::kSet, 1, 100, "a", "s");
    QVERIFY(dialog.updatesEnabled());
    PaintCounter paints(dialog.activetransfered());
    clock.advance(10);
    for (int i = 2; i <= 1000; ++i) dialog.UpdateProgress(i, BarMove::kSet, i, 100, "a", "s");
    QCOMPARE(dialog.activetransfered().text(), QString("1000"));
    QVERIFY2(paints.count < 500, qPrintable(QString::number(paints.count)));
    QVERIFY(!dialog.updatesEnabled());
    clock.advance(39);  // 49 ms after the first paint: still held
    QVERIFY(!dialog.updatesEnabled());
    clock.advance(1);  // 40 ms after the first held update
    QVERIFY(dialog.updatesEnabled());
    // After a quiet interval the next update is painted at once.
    clock.advance(41);
    dialog.UpdateProgress(1001, BarMove::kSet, 1001, 100, "a", "s");
    QVERIFY(dialog.updatesEnabled());
    // Abort is painted at once.
    clock.advance(1);
    for (int i = 0; i < 10; ++i) dialog.UpdateProgress(i, BarMove::kSet, i, 100, "a", "s");
    QVERIFY(!dialog.updatesEnabled());
    dialog.Bdataabort().click();
    QVERIFY(dialog.updatesEnabled());
  }

  void cannot_be_closed_by_the_user() {
    workbench::AppState state;
    TDloadform dialog(state);
    dialog.show();
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(dialog.isVisible());
  }

  // Long figures and a long path at the usual font: nothing is cut.
  void readable() {
    workbench::AppState state;
    platform::testing::ManualClock clock;
    TDloadform dialog(state, &clock);
    dialog.SetMaximum(65535);
    dialog.show();
    dialog.UpdateProgress(40000, BarMove::kSet, 2147483647, 2147483647,
                          "/home/user/projects/target-board/firmware/build/release/image.hex",
                          " Verifying File Data With Emulator Contents");
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    clock.advance(40);
    QVERIFY(dialog.updatesEnabled());  // the figures are painted
    QVERIFY(dialog.width() >= 508);
    QVERIFY(dialog.height() >= 104);
    verify_nothing_cut(dialog);
    save_picture(dialog, "progress_dialog.png");
  }
};

VANTIX_APP_TEST_MAIN(ProgressDialogTest)
#include "progress_dialog_test.moc"
