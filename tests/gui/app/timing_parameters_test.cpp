// The Timing Parameters page in the running program against simulated racks: the word
// Apply sends (0x348 with the defaults, 0xFFB with everything set) reaches the Tessel III
// units only; the sliders, their labels and colours; "Restore Defaults" with the settings
// file's defaults; a project's settings shown but not sent; a level no slider can show.
#include <QFile>
#include <QRadioButton>

#include "gui/app/pages/emulator_pages.h"
#include "gui/app/transfer/access_bracket.h"
#include "program_fixture.h"

using namespace vantix;
using namespace vantix::test;
using platform::Answer;

namespace {

app::TimingPage& page(ProgramFixture& fixture) {
  return fixture.main_window().emulator_pages().timing();
}

// The timing word each emulator holds, once the program let go of the port.
QStringList rack_timing(ProgramFixture& fixture) {
  fixture.program->VX2em().ClosePort(fixture.session());
  const sim::Rack rack = fixture.rack.open();
  QStringList words;
  for (int emul = 1; emul <= rack.emulator_count(); ++emul)
    words << QString::fromStdString(rack.get(emul, "timing"));
  return words;
}

void write_settings(ProgramFixture& fixture, const QByteArray& text) {
  QFile file(fixture.settings_path());
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("[HARDWARE]\nPort=632\n" + text);
}

QColor slider_colour(const QSlider& slider) {
  return slider.palette().color(QPalette::Window);
}

}  // namespace

class TimingParametersTest : public QObject {
  Q_OBJECT

 private slots:
  void apply_sends_the_word_to_tessel_iii_only_data() {
    QTest::addColumn<bool>("everything");
    QTest::addColumn<QString>("word");
    QTest::newRow("defaults") << false << "0x348";
    QTest::newRow("everything set") << true << "0xffb";
  }
  void apply_sends_the_word_to_tessel_iii_only() {
    QFETCH(bool, everything);
    QFETCH(QString, word);
    ProgramFixture fixture("3,0,2,3/mod=1");
    fixture.start();
    app::TimingPage& t = page(fixture);
    QVERIFY(!t.BChipApply->isEnabled());
    if (everything) {
      t.CK_FastOE->click();
      t.CK_FastCS->click();
      t.RG_ALE->button(3)->click();
      t.CSFdelay->setValue(3);
      t.ALEdelay->setValue(3);
    } else {
      // An edit and its undoing: Apply is offered all the same.
      t.CK_FastOE->click();
      t.CK_FastOE->click();
    }
    QVERIFY(t.BChipApply->isEnabled());
    t.BChipApply->click();
    QVERIFY(!t.BChipApply->isEnabled());
    const model::TimingSettings& timing = fixture.program->state().timing;
    QVERIFY(timing.in_force == timing.pending);
    QVERIFY(!fixture.main_window().access().target_held_in_reset());
    QVERIFY(fixture.dialogs.boxes().empty());
    QCOMPARE(rack_timing(fixture), (QStringList{word, "0x0", "0x0", word}));
  }

  // With only Tessel II and BR3 units Apply sends nothing and says nothing.
  void apply_without_a_tessel_iii() {
    ProgramFixture fixture("0,1,2");
    fixture.start();
    page(fixture).CK_FastCS->click();
    page(fixture).BChipApply->click();
    QVERIFY(fixture.dialogs.boxes().empty());
    QVERIFY(!page(fixture).BChipApply->isEnabled());
    QCOMPARE(rack_timing(fixture), (QStringList{"0x0", "0x0", "0x0"}));
  }

  void sliders_follow_their_check_boxes_and_show_the_level() {
    ProgramFixture fixture("3");
    fixture.start();
    app::TimingPage& t = page(fixture);
    model::TVXtiming& pending = fixture.program->state().timing.pending;
    const QPalette standard = t.CSFdelay->style()->standardPalette();
    QVERIFY(t.CSFdelay->isEnabled());
    QCOMPARE(slider_colour(*t.CSFdelay), standard.color(QPalette::Mid));

    t.CK_SDfilter->click();
    QVERIFY(!pending.control_filter);
    QVERIFY(!t.CSFdelay->isEnabled());
    QCOMPARE(slider_colour(*t.CSFdelay), standard.color(QPalette::Button));
    t.CK_ALEfilter->click();
    QVERIFY(!t.ALEdelay->isEnabled());
    QCOMPARE(slider_colour(*t.ALEdelay), standard.color(QPalette::Button));
    t.CK_SDfilter->click();
    QVERIFY(t.CSFdelay->isEnabled());
    QCOMPARE(slider_colour(*t.CSFdelay), standard.color(QPalette::Mid));

    t.CSFdelay->setValue(2);
    QCOMPARE(pending.filter_delay, 2);
    QCOMPARE(t.CSFdelay_level->text(), QString("Filter Level 3"));
    t.ALEdelay->setValue(1);
    QCOMPARE(pending.ale_delay, 1);
    QCOMPARE(t.ALEdelay_level->text(), QString("Delay Level 2"));
    // Nothing goes out before Apply.
    QVERIFY(fixture.program->state().timing.in_force == model::TVXtiming{});
    QCOMPARE(rack_timing(fixture), QStringList{"0x0"});
  }

  // The settings file's defaults (fast CS on, ALE mode 0) replace the pending and the
  // in-force settings and go to the emulator.
  void restore_defaults() {
    ProgramFixture fixture("3");
    write_settings(fixture, "[CSDefaults]\nCK_FastCS=1\nRG_ALE=0\n");
    fixture.start();
    app::TimingPage& t = page(fixture);
    t.CK_FastOE->click();
    t.RG_ALE->button(2)->click();
    QVERIFY(t.BChipApply->isEnabled());
    t.BChipDefault->click();
    const model::TimingSettings& timing = fixture.program->state().timing;
    QVERIFY(timing.pending == timing.defaults);
    QVERIFY(timing.in_force == timing.defaults);
    QVERIFY(timing.defaults.fast_cs);
    QVERIFY(!t.CK_FastOE->isChecked());
    QVERIFY(t.CK_FastCS->isChecked());
    QCOMPARE(t.RG_ALE->checkedId(), 0);
    QVERIFY(!t.BChipApply->isEnabled());
    QVERIFY(!fixture.main_window().access().target_held_in_reset());
    QCOMPARE(rack_timing(fixture), QStringList{"0xb08"});
  }

  // A project's settings are shown and become the ones in force, but nothing is sent;
  // a level no slider can reach shows as stored and Apply refuses it with the checked
  // arithmetic's box, the target not left in reset.
  void project_settings_shown_not_sent() {
    ProgramFixture fixture("3");
    fixture.start();
    const QString project = fixture.program_folder.filePath("timing.vxp");
    QFile file(project);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[CSUSER]\nRG_ALE=3\nCK_FastOE=1\nCSFdelay=7\n");
    file.close();
    app::TSetupOP& main = fixture.main_window();
    main.project().LoadProject(project);
    main.emulator_pages().ShowProjectOptions();
    app::TimingPage& t = page(fixture);
    QCOMPARE(t.RG_ALE->checkedId(), 3);
    QVERIFY(t.CK_FastOE->isChecked());
    QCOMPARE(t.CSFdelay_level->text(), QString("Filter Level 8"));

    main.setupTabs().setCurrentIndex(1);
    t.CK_FastCS->click();
    fixture.dialogs.expect_text("Orvane Vantix", "Range check error", Answer::kOk);
    QTest::mouseClick(t.BChipApply, Qt::LeftButton);
    QCOMPARE(fixture.dialogs.boxes().size(), std::size_t{1});
    QCOMPARE(fixture.program->state().timing.in_force.fast_cs, false);
    QVERIFY(!main.access().target_held_in_reset());
    QCOMPARE(rack_timing(fixture), QStringList{"0x0"});
  }
};

VANTIX_APP_TEST_MAIN(TimingParametersTest)
#include "timing_parameters_test.moc"
