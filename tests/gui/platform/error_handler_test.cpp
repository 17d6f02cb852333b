// The application's default error handler: an exception escaping an event handler or a
// guarded slot becomes an error box captioned with the program's name, and the program goes on.
#include <QAction>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "gui/platform/application.h"
#include "gui/platform/checked_arithmetic.h"
#include "gui/platform/testing/scripted_dialogs.h"

using namespace vantix::platform;
using testing::ScriptedDialogs;

class ErrorHandlerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QGuiApplication::setApplicationDisplayName("Orvane Vantix"); }

  void overflow_in_an_event_handler_is_shown_and_the_program_goes_on_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("message");
    QTest::newRow("overflow") << 1 << QString(kIntegerOverflow);
    QTest::newRow("range check") << 2 << QString(kRangeCheckError);
    QTest::newRow("other exception") << 3 << QString("bad emulator record");
  }

  void overflow_in_an_event_handler_is_shown_and_the_program_goes_on() {
    QFETCH(int, step);
    QFETCH(QString, message);
    ScriptedDialogs dialogs;
    dialogs.expect_text("Orvane Vantix", message, Answer::kOk);

    int reached = 0;  // how far the failing handler got
    bool later_event_ran = false;
    QTimer::singleShot(0, [&] {
      const int bus_position = 255;
      if (step == 1) checked_add(std::numeric_limits<int>::max(), bus_position);
      if (step == 2) checked_range(bus_position + 2, kEmulatorNumberRange);
      if (step == 3) throw std::runtime_error("bad emulator record");
      reached = 1;
    });
    QTimer::singleShot(0, [&] { later_event_ran = true; });
    QTRY_VERIFY(later_event_ran);

    QCOMPARE(reached, 0);
    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
    const auto& box = dialogs.boxes().front();
    QCOMPARE(box.icon, Icon::kError);
    QCOMPARE(box.buttons, Buttons::kOk);
    QCOMPARE(box.beep, std::optional<Beep>(Beep::kError));
    QVERIFY(box.owner == nullptr);
  }

  // A guarded slot's failure ends that slot only: the box is shown, the exception does not
  // leave the slot (it would unwind through QAction's frames), and the signal's later slots
  // still run.
  void guarded_slot_failure_is_shown_and_the_signal_goes_on() {
    ScriptedDialogs dialogs;
    dialogs.expect_text("Orvane Vantix", QString(kIntegerOverflow), Answer::kOk);
    QAction action;
    action.setCheckable(true);
    bool argument = false;
    bool later_slot_ran = false;
    QObject::connect(&action, &QAction::toggled, &action, guarded([&](bool checked) {
      argument = checked;
      checked_add(std::numeric_limits<int>::max(), 1);
    }));
    QObject::connect(&action, &QAction::toggled, &action, [&] { later_slot_ran = true; });
    action.trigger();
    QVERIFY(argument);
    QVERIFY(later_slot_ran);
    QVERIFY(action.isChecked());
    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(dialogs.boxes().front().icon, Icon::kError);
  }

  void events_without_errors_show_nothing() {
    ScriptedDialogs dialogs;
    int sum = 0;
    QTimer::singleShot(0, [&] { sum = checked_add(40, 2); });
    QTRY_COMPARE(sum, 42);
    QVERIFY(dialogs.boxes().empty());
  }
};

int main(int argc, char** argv) {
  Application application(argc, argv);
  ErrorHandlerTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "error_handler_test.moc"
