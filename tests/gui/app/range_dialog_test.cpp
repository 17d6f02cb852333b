// The range dialog lends the main window's transfer group: what the dialog shows with and
// without its header and with each button set, the group's controls acting on the current
// file's options while lent, and the group back at its place in the main window after OK,
// Abort, closing and Escape.
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QTimer>
#include <functional>

#include "gui/app/range_dialog.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using app::TRangeform;

namespace {

// Saves a picture of `widget` when VXLOADER_TEST_SCREENSHOTS names a folder.
void save_picture(QWidget& widget, const QString& name) {
  const QString folder = qEnvironmentVariable("VXLOADER_TEST_SCREENSHOTS");
  if (!folder.isEmpty()) QVERIFY(widget.grab().save(QDir(folder).filePath(name)));
}

// Where the group sits in the main window.
struct Place {
  QWidget* parent = nullptr;
  int index = -1;
  QRect geometry;
  bool hidden = false;
};

Place place_of(QWidget& group) {
  QWidget* parent = group.parentWidget();
  return {parent, parent && parent->layout() ? parent->layout()->indexOf(&group) : -1,
          group.geometry(), group.isHidden()};
}

// Runs ShowTransferOptions and, while the dialog is up, `inside` (which ends the dialog).
int show_and(TRangeform& dialog, QWidget& group, int buttons, bool header,
             const std::function<void()>& inside) {
  bool ran = false;
  QTimer::singleShot(0, &dialog, [&] {
    ran = true;
    inside();
  });
  const int result =
      dialog.ShowTransferOptions(group, buttons, header, "C:/data/a.bin", " Emulator");
  if (!ran) qWarning("the dialog ended before the test acted in it");
  return result;
}

}  // namespace

class RangeDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    fixture_.emplace("3");
    fixture_->start();
    group_ = fixture_->main_window().findChild<QGroupBox*>("Grp_transfer");
    QVERIFY(group_);
    // The group on its page, laid out as the user sees it.
    fixture_->main_window().setupTabs().setCurrentWidget(group_->parentWidget());
    QCoreApplication::processEvents();
  }
  void cleanup() { fixture_.reset(); }

  void lends_the_group_with_its_header() {
    TRangeform& dialog = fixture_->program->Rangeform();
    const Place before = place_of(*group_);
    QVERIFY(before.index >= 0);
    QVERIFY(fixture_->main_window().isVisible() && before.geometry.width() > 100);
    auto* fill = group_->findChild<QCheckBox*>("fill_check");
    const bool use_fill = fixture_->program->state().files.current.use_fill;

    const int result = show_and(dialog, *group_, workbench::kRangeOkAndAbort, true, [&] {
      QVERIFY(dialog.isVisible());
      QCOMPARE(group_->parentWidget(), &dialog.Panel5());
      QVERIFY(group_->isVisible());
      QCOMPARE(dialog.windowTitle(), QString("Data Transfer Options"));
      QVERIFY(dialog.Ptop().isVisible());
      QCOMPARE(dialog.label1().text(), QString("C:/data/a.bin"));
      QCOMPARE(dialog.label2().text(), QString(" Emulator"));
      QVERIFY(dialog.Bok().isVisible());
      QVERIFY(dialog.Bdataabort().isVisible());
      QVERIFY(dialog.width() >= group_->sizeHint().width() + 91 + 16);
      QVERIFY(dialog.height() >= group_->sizeHint().height() + 65 + 16);
      // The place in the main window is kept meanwhile.
      QWidget* keeper = before.parent->layout()->itemAt(before.index)->widget();
      QVERIFY(keeper && keeper != group_);
      QCOMPARE(keeper->size(), before.geometry.size());
      // The group's handlers act on the current file's options as on the main window.
      fill->click();
      QCOMPARE(fixture_->program->state().files.current.use_fill, !use_fill);
      save_picture(dialog, "range_dialog.png");
      dialog.Bok().click();
    });
    QCOMPARE(result, workbench::kRangeResultOk);
    QCoreApplication::processEvents();
    const Place after = place_of(*group_);
    QCOMPARE(after.parent, before.parent);
    QCOMPARE(after.index, before.index);
    QCOMPARE(after.geometry, before.geometry);
    QVERIFY(!after.hidden);
    QVERIFY(!dialog.Bok().isVisible() && !dialog.Bdataabort().isVisible());
    QVERIFY(!dialog.Bok().isVisibleTo(&dialog) && !dialog.Bdataabort().isVisibleTo(&dialog));
  }

  // Every way out but OK answers 2, and the group goes back each time.
  void abort_and_close_answer_2() {
    TRangeform& dialog = fixture_->program->Rangeform();
    const Place before = place_of(*group_);
    struct Case {
      const char* name;
      int buttons;
      std::function<void(TRangeform&)> leave;
    };
    const Case cases[] = {
        {"Abort", workbench::kRangeOkAndAbort, [](TRangeform& d) { d.Bdataabort().click(); }},
        {"Abort only", workbench::kRangeAbortOnly, [](TRangeform& d) { d.Bdataabort().click(); }},
        {"closed", workbench::kRangeOkAndAbort, [](TRangeform& d) { d.close(); }},
        {"closed, OK only", workbench::kRangeOkOnly, [](TRangeform& d) { d.close(); }},
        {"Escape", workbench::kRangeOkAndAbort,
         [](TRangeform& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
    };
    for (const Case& c : cases) {
      const int result = show_and(dialog, *group_, c.buttons, true, [&] {
        QCOMPARE(dialog.Bok().isVisible(), c.buttons != workbench::kRangeAbortOnly);
        QCOMPARE(dialog.Bdataabort().isVisible(), c.buttons != workbench::kRangeOkOnly);
        c.leave(dialog);
      });
      QVERIFY2(result == workbench::kRangeResultAbort, c.name);
      QCoreApplication::processEvents();
      const Place after = place_of(*group_);
      QVERIFY2(after.parent == before.parent && after.index == before.index, c.name);
      QCOMPARE(after.geometry, before.geometry);
      QVERIFY(!dialog.isVisible());
    }
  }

  // Without the header the first text is the caption; a hidden group comes back hidden.
  void without_header() {
    TRangeform& dialog = fixture_->program->Rangeform();
    group_->hide();
    const Place before = place_of(*group_);
    const int result = show_and(dialog, *group_, workbench::kRangeOkOnly, false, [&] {
      QCOMPARE(dialog.windowTitle(), QString("C:/data/a.bin"));
      QVERIFY(!dialog.Ptop().isVisible());
      QVERIFY(group_->isVisible());
      QVERIFY(dialog.Bok().isVisible());
      QVERIFY(!dialog.Bdataabort().isVisible());
      QTest::keyClick(&dialog, Qt::Key_Return);  // OK is the default button
    });
    QCOMPARE(result, workbench::kRangeResultOk);
    const Place after = place_of(*group_);
    QCOMPARE(after.parent, before.parent);
    QCOMPARE(after.index, before.index);
    QVERIFY(after.hidden);
  }

 private:
  std::optional<ProgramFixture> fixture_;
  QGroupBox* group_ = nullptr;
};

VANTIX_APP_TEST_MAIN(RangeDialogTest)
#include "range_dialog_test.moc"
