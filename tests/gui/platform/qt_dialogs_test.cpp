// The Qt message box behind the seam: the text as shown, the icon, the buttons offered and
// the answer each button gives. A timer plays the user.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "gui/platform/dialogs.h"

using namespace vantix::platform;

namespace {

// Holds what the live box showed. If the timer finds no message box, these stay default and the
// comparisons fail.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// Once the box is up, notes what it shows and presses `press` (or Escape when NoButton).
void answer_next_box(SeenBox& seen, QMessageBox::StandardButton press) {
  // A zero-delay single shot runs once events are processed, which first happens inside the modal
  // box's own loop in `show_message`. `seen` is captured by reference and must outlive that call.
  QTimer::singleShot(0, [&seen, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no message box active, nothing is noted and nothing is pressed.
    if (box == nullptr) return;
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
    // Escape stands in for closing the box; the table rows give the answer each button set yields
    // for it.
    if (press == QMessageBox::NoButton)
      QTest::keyClick(box, Qt::Key_Escape);
    else
      box->button(press)->click();
  });
}

}  // namespace

// QFETCH needs StandardButton registered as a metatype.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class QtDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void message_boxes_data() {
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<QMessageBox::StandardButton>("press");
    QTest::addColumn<Answer>("answer");
    QTest::newRow("OK") << Buttons::kOk << QMessageBox::Ok << Answer::kOk;
    // Escape on a box with only OK still answers kOk. The other rows show Escape giving kCancel,
    // kNo or kAbort depending on the buttons.
    QTest::newRow("OK, Escape") << Buttons::kOk << QMessageBox::NoButton << Answer::kOk;
    QTest::newRow("OK/Cancel, OK") << Buttons::kOkCancel << QMessageBox::Ok << Answer::kOk;
    QTest::newRow("OK/Cancel, Escape")
        << Buttons::kOkCancel << QMessageBox::NoButton << Answer::kCancel;
    QTest::newRow("Yes/No, Yes") << Buttons::kYesNo << QMessageBox::Yes << Answer::kYes;
    QTest::newRow("Yes/No, Escape") << Buttons::kYesNo << QMessageBox::NoButton << Answer::kNo;
    QTest::newRow("Yes/No/Cancel, No") << Buttons::kYesNoCancel << QMessageBox::No << Answer::kNo;
    QTest::newRow("Yes/No/Cancel, Escape")
        << Buttons::kYesNoCancel << QMessageBox::NoButton << Answer::kCancel;
    QTest::newRow("Retry/Cancel, Retry")
        << Buttons::kRetryCancel << QMessageBox::Retry << Answer::kRetry;
    QTest::newRow("Retry/Cancel, Escape")
        << Buttons::kRetryCancel << QMessageBox::NoButton << Answer::kCancel;
    QTest::newRow("Abort/Retry/Ignore, Ignore")
        << Buttons::kAbortRetryIgnore << QMessageBox::Ignore << Answer::kIgnore;
    QTest::newRow("Abort/Retry/Ignore, Escape")
        << Buttons::kAbortRetryIgnore << QMessageBox::NoButton << Answer::kAbort;
  }

  void message_boxes() {
    QFETCH(Buttons, buttons);
    QFETCH(QMessageBox::StandardButton, press);
    QFETCH(Answer, answer);
    SeenBox seen;
    answer_next_box(seen, press);
    // The text is passed with `\r`, and the box shows it with `\n` (checked below), so
    // `show_message` turns carriage returns into line breaks.
    QCOMPARE(show_message(nullptr, "PORT Address Changed.\rOpen New PORT?", "Port Change",
                          Icon::kQuestion, buttons, Beep::kNone, false),
             answer);
    QCOMPARE(seen.title, QString("Port Change"));
    QCOMPARE(seen.text, QString("PORT Address Changed.\nOpen New PORT?"));
    QCOMPARE(seen.icon, QMessageBox::Question);
    // Indexed by the integer value of `buttons`, so the order of this array must follow the order
    // of the Buttons enumerators.
    const QMessageBox::StandardButtons offered[] = {
        QMessageBox::Ok,
        QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Yes | QMessageBox::No,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
        QMessageBox::Retry | QMessageBox::Cancel,
        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore};
    QCOMPARE(seen.buttons, offered[static_cast<int>(buttons)]);
  }

  void icons_data() {
    QTest::addColumn<Icon>("icon");
    QTest::addColumn<QMessageBox::Icon>("shown");
    QTest::newRow("none") << Icon::kNone << QMessageBox::NoIcon;
    QTest::newRow("information") << Icon::kInformation << QMessageBox::Information;
    // kExclamation shows Qt's Warning icon and kError shows Critical; the other two map to the
    // icon of the same name.
    QTest::newRow("exclamation") << Icon::kExclamation << QMessageBox::Warning;
    QTest::newRow("error") << Icon::kError << QMessageBox::Critical;
    QTest::newRow("question") << Icon::kQuestion << QMessageBox::Question;
  }

  void icons() {
    QFETCH(Icon, icon);
    QFETCH(QMessageBox::Icon, shown);
    SeenBox seen;
    answer_next_box(seen, QMessageBox::Ok);
    // Only icon and text are checked here; the beep and foreground arguments differ from
    // `message_boxes` but are not observed.
    show_message(nullptr, "Emulator Not Available", "Communication Error", icon, Buttons::kOk,
                 Beep::kExclamation, true);
    QCOMPARE(seen.icon, shown);
    QCOMPARE(seen.text, QString("Emulator Not Available"));
  }
};

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_test.moc"
