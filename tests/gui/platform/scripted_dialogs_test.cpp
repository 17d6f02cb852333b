// The dialog seam and the scripted provider tests use: recording, answering from the
// script, and reporting whatever goes against the script.
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include "gui/platform/dialogs.h"
#include "gui/platform/testing/scripted_dialogs.h"

using namespace vantix::platform;
using testing::ScriptedDialogs;

// Each test puts a ScriptedDialogs on the stack. While it lives it is the provider `dialogs()`
// returns, and on destruction the previous provider returns.
class ScriptedDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void show_message_beeps_then_shows_the_box_in_force() {
    QWidget owner;
    ScriptedDialogs dialogs;
    // Constructing the provider is enough to install it.
    QVERIFY(&vantix::platform::dialogs() == &dialogs);
    // `expect` returns the provider so scripts chain; the expectations are met in the order given.
    dialogs.expect("Port Change", Answer::kYes).expect("Pinbus Tool Detection", Answer::kCancel);

    // Beep and foreground are left out here, and the recorded box below shows the defaults,
    // Beep::kExclamation and foreground true.
    QCOMPARE(show_message(&owner, "PORT Address Changed.\rOpen New PORT?", "Port Change",
                          Icon::kQuestion, Buttons::kYesNo),
             Answer::kYes);
    QCOMPARE(show_message(nullptr, "Detect?", "Pinbus Tool Detection", Icon::kInformation,
                          Buttons::kOkCancel, Beep::kNone, false),
             Answer::kCancel);

    QCOMPARE(dialogs.boxes().size(), std::size_t{2});
    const testing::RecordedBox& first = dialogs.boxes()[0];
    QVERIFY(first.owner == &owner);
    // The scripted provider records the text as passed, `\r` included, unlike the Qt box, which
    // shows `\n`.
    QCOMPARE(first.text, QString("PORT Address Changed.\rOpen New PORT?"));
    QCOMPARE(first.icon, Icon::kQuestion);
    QCOMPARE(first.buttons, Buttons::kYesNo);
    QCOMPARE(first.beep, std::optional<Beep>(Beep::kExclamation));
    QVERIFY(first.foreground);
    QVERIFY(!dialogs.boxes()[1].foreground);
    QCOMPARE(dialogs.boxes()[1].beep, std::optional<Beep>(Beep::kNone));
    // `beeps()` has one entry per box, kNone included.
    QCOMPARE(dialogs.beeps(), (std::vector<Beep>{Beep::kExclamation, Beep::kNone}));
    QVERIFY(dialogs.problems().isEmpty());
  }

  // Providers nest like a stack: leaving each scope restores the one that was in force when it was
  // made.
  void the_previous_provider_returns_afterwards() {
    DialogProvider* const before = &vantix::platform::dialogs();
    {
      ScriptedDialogs outer;
      {
        ScriptedDialogs inner;
        QVERIFY(&vantix::platform::dialogs() == &inner);
      }
      QVERIFY(&vantix::platform::dialogs() == &outer);
    }
    QVERIFY(&vantix::platform::dialogs() == before);
  }

  void text_patterns_match_the_whole_text() {
    // kRecordOnly is used wherever the test expects problems and reads them from `problems()`
    // itself.
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::kRecordOnly);
    dialogs.expect("File Creation Error", QRegularExpression("ERROR: Can Not Create /.*/ORvx3\\w+"),
                   Answer::kOk);
    // `expect_text` wants the exact text. Showing `Verify Error at 1050` goes against `Verify
    // Error at 105`, which gives the single problem, and that problem names the text shown.
    dialogs.expect_text("Verify", "Verify Error at 105", Answer::kOk);
    show_message(nullptr, "ERROR: Can Not Create /tmp/x/ORvx3Ab12Cd", "File Creation Error",
                 Icon::kInformation);
    show_message(nullptr, "Verify Error at 1050", "Verify", Icon::kError);
    QCOMPARE(dialogs.problems().size(), 1);
    QVERIFY(dialogs.problems()[0].contains("Verify Error at 1050"));
  }

  void going_against_the_script_is_reported_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("scripted");
    QTest::addColumn<Answer>("answered");
    QTest::addColumn<QString>("problem");
    // With nothing scripted, the OK box is still answered kOk, and the problem reports the
    // unexpected caption.
    QTest::newRow("nothing scripted") << "Communication Error" << Buttons::kOk << Answer::kOk
                                      << Answer::kOk << "unexpected box \"Communication Error\"";
    // A Yes/No box with a caption other than the scripted one is answered kNo, not the scripted
    // kYes.
    QTest::newRow("another caption")
        << "Project Error" << Buttons::kYesNo << Answer::kYes << Answer::kNo
        << "while the script expects a box \"Communication Error\"";
    // A scripted kYes cannot be given by an OK/Cancel box, so the box answers kCancel instead.
    QTest::newRow("an answer the box cannot give")
        << "Communication Error" << Buttons::kOkCancel << Answer::kYes << Answer::kCancel
        << "which has no such button";
  }

  void going_against_the_script_is_reported() {
    QFETCH(QString, caption);
    QFETCH(Buttons, buttons);
    QFETCH(Answer, scripted);
    QFETCH(Answer, answered);
    QFETCH(QString, problem);
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::kRecordOnly);
    // The `nothing scripted` row leaves the script empty.
    if (QTest::currentDataTag() != QLatin1String("nothing scripted"))
      dialogs.expect("Communication Error", scripted);
    QCOMPARE(show_message(nullptr, "Emulator Not Available", caption, Icon::kExclamation, buttons),
             answered);
    QCOMPARE(dialogs.problems().size(), 1);
    QVERIFY2(dialogs.problems()[0].contains(problem), qPrintable(dialogs.problems()[0]));
    // The box is recorded even when it goes against the script.
    QCOMPARE(dialogs.boxes().size(), std::size_t{1});
  }

  void scripted_answers_left_unused_are_reported_at_the_end() {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::kRecordOnly);
    dialogs.expect("Vantix is Terminating", Answer::kOk)
        .answer_open_file(QString("/p/a.vxp"))
        .answer_colour(QColor(Qt::red));
    QVERIFY(dialogs.problems().isEmpty());
    // One problem per unused answer, in the order they were scripted. A second call adds none, as
    // the count of 3 below shows.
    dialogs.check_finished();  // what the destructor does
    const QStringList problems = dialogs.problems();
    QCOMPARE(problems.size(), 3);
    QVERIFY(problems[0].contains("\"Vantix is Terminating\" was never shown"));
    QVERIFY(problems[1].contains("open dialog was never shown"));
    QVERIFY(problems[2].contains("colour dialog was never shown"));
    dialogs.check_finished();
    QCOMPARE(dialogs.problems().size(), 3);
  }

  void file_and_colour_dialogs_answer_from_the_script() {
    ScriptedDialogs dialogs;
    // Answers are used in order for each kind of dialog. std::nullopt scripts a dialog that
    // returns no choice.
    dialogs.answer_open_file(QString("/projects/new.vxp"))
        .answer_open_file(std::nullopt)
        .answer_save_file(QString("/images/out.bin"))
        .answer_colour(QColor(0x80, 0x80, 0xFF))
        .answer_colour(std::nullopt);
    FileDialogRequest request;
    request.title = "Open or Create Project";
    request.filter = "Project (*.vxp)";
    QCOMPARE(vantix::platform::dialogs().open_file(request),
             std::optional<QString>("/projects/new.vxp"));
    request.title = "Add File To Project";
    QCOMPARE(vantix::platform::dialogs().open_file(request), std::optional<QString>());
    QCOMPARE(vantix::platform::dialogs().save_file(request),
             std::optional<QString>("/images/out.bin"));
    // The colour answer is returned whatever the initial colour; Qt::black plays no part.
    QCOMPARE(vantix::platform::dialogs().pick_colour(nullptr, Qt::black),
             std::optional<QColor>(QColor(0x80, 0x80, 0xFF)));
    QCOMPARE(vantix::platform::dialogs().pick_colour(nullptr, Qt::black), std::optional<QColor>());
    QCOMPARE(dialogs.file_dialogs().size(), std::size_t{3});
    QCOMPARE(dialogs.file_dialogs()[0].request.title, QString("Open or Create Project"));
    // Every file dialog is recorded with its request and whether it was a save; only the third
    // call was `save_file`.
    QVERIFY(dialogs.file_dialogs()[2].save);
  }

  void a_save_dialog_does_not_take_an_open_answer() {
    ScriptedDialogs dialogs(ScriptedDialogs::Mode::kRecordOnly);
    dialogs.answer_open_file(QString("/p/a.vxp"));
    // A save dialog with only an open answer queued returns nothing and reports a problem. The
    // open answer stays queued and is used by the next open dialog.
    QCOMPARE(dialogs.save_file({}), std::optional<QString>());
    QCOMPARE(dialogs.problems().size(), 1);
    QVERIFY(dialogs.problems()[0].contains("unexpected save dialog"));
    QCOMPARE(dialogs.open_file({}), std::optional<QString>("/p/a.vxp"));
  }
};

QTEST_MAIN(ScriptedDialogsTest)
#include "scripted_dialogs_test.moc"
