// The settings file without windows: defaults of a missing file, the options written on
// exit and read back, the timing defaults, the window-position rules and the history.
#include <QTest>

#include "gui/model/documents/program_settings.h"
#include "gui/model/documents/project_history.h"
#include "gui/model/documents/window_positions.h"
#include "gui/model/records/startup_values.h"
#include "gui/model/timing_settings.h"

using namespace vantix;
using model::SavedWindow;
using platform::IniFile;

// These registrations let SavedWindow and std::optional<int> serve as columns in the data-driven
// tests through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(SavedWindow)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Builds a session the way a start-up does: start-up values first, then read_program_settings on
// top. The file-option records are filled only because apply_startup_values needs them, and they
// are then discarded.
model::records::TVXPdata read_session(const IniFile& ini) {
  model::records::TVXPdata pd;
  model::records::FileOptionRecords files;
  model::records::apply_startup_values(pd, files);
  model::read_program_settings(ini, pd);
  return pd;
}

// Reads HCOUNT from ENVIRONMENT and then that many numbered keys from HISTORY. If HCOUNT is
// missing, the default -1 makes the loop read nothing.
QStringList history_of(const IniFile& ini) {
  QStringList entries;
  const int count = ini.read_int(u"ENVIRONMENT", u"HCOUNT", -1);
  for (int i = 0; i < count; ++i) entries << ini.read_string(u"HISTORY", QString::number(i));
  return entries;
}

// Gives a distinct project path for each number; for example, 3 gives /projects/p3.vxp.
QString project(int n) {
  return QString("/projects/p%1.vxp").arg(n);
}

}  // namespace

class SettingsFileTest : public QObject {
  Q_OBJECT

 private slots:
  // Loading a path that does not exist gives an IniFile that reads as empty, so every value below
  // is a default.
  void no_settings_file_gives_every_default() {
    const IniFile none = IniFile::load("/nonexistent/ORvx3.cfg");
    const model::records::TVXPdata pd = read_session(none);
    // The result is 0x378, not the 0x278 that apply_startup_values sets, so read_program_settings
    // sets this field from its own default when the key is missing.
    QCOMPARE(pd.port_address, 0x378);
    QCOMPARE(pd.port_index, 0);  // LPT1
    QCOMPARE(pd.custom_port_text, QString("3BC"));
    QCOMPARE(pd.verify_after_download, 0);
    QCOMPARE(int{pd.verify_only}, 0);
    QCOMPARE(int{pd.auto_load_last}, 1);
    QCOMPARE(int{pd.auto_save}, 1);
    QCOMPARE(int{pd.auto_update}, 0);
    QCOMPARE(int{pd.auto_release_reset}, 1);
    QCOMPARE(int{pd.remember_window_positions}, 1);
    QCOMPARE(int{pd.load_damaged_hex}, 0);  // damaged HEX files are refused
    // With no settings file, startup_project returns the fallback path unchanged.
    QCOMPARE(model::startup_project(none, pd, "/here/Project1.vxp"), QString("/here/Project1.vxp"));
    // A missing timing section gives a default-constructed TVXtiming.
    QCOMPARE(model::read_timing(none, u"CSDefaults"), model::TVXtiming{});
  }

  // Every option is changed from its default. The settings are then serialised with to_bytes and
  // parsed again, so the round trip goes through the file text.
  void options_written_on_exit_read_back() {
    model::records::TVXPdata pd = read_session(IniFile());
    pd.verify_after_download = 1;
    pd.verify_only = 1;
    pd.auto_load_last = 0;
    pd.auto_save = 0;
    pd.auto_update = 1;
    pd.auto_release_reset = 0;
    pd.remember_window_positions = 0;
    pd.load_damaged_hex = 1;
    pd.port_address = 0x3BC;
    pd.custom_port_text = "2E8";
    pd.port_index = 3;
    IniFile ini;
    // The path is stored under Project/LASTPROJECT exactly as given, spaces included.
    model::write_program_settings(ini, pd, "/p/last one.vxp");
    const IniFile reread = IniFile::parse(ini.to_bytes());
    // ENVIRONMENT receives exactly these eight keys in this order. The port fields are not among
    // them, yet they still read back below.
    QCOMPARE(reread.keys(u"ENVIRONMENT"),
             QStringList({"Verify", "VerifyOnly", "AutoLast", "AutoSave", "AutoLoad", "AutoReset",
                          "WinPos", "HexErrors"}));
    QCOMPARE(reread.read_string(u"ENVIRONMENT", u"WinPos"), QString("0"));
    QCOMPARE(reread.read_string(u"Project", u"LASTPROJECT"), QString("/p/last one.vxp"));
    const model::records::TVXPdata back = read_session(reread);
    QCOMPARE(back.verify_after_download, 1);
    QCOMPARE(int{back.verify_only}, 1);
    QCOMPARE(int{back.auto_load_last}, 0);
    QCOMPARE(int{back.auto_save}, 0);
    QCOMPARE(int{back.auto_update}, 1);
    QCOMPARE(int{back.auto_release_reset}, 0);
    QCOMPARE(int{back.remember_window_positions}, 0);
    QCOMPARE(int{back.load_damaged_hex}, 1);
    QCOMPARE(back.port_address, 0x3BC);
    QCOMPARE(back.custom_port_text, QString("2E8"));
    QCOMPARE(back.port_index, 3);
    // Auto load last is off: the path stays.
    QCOMPARE(model::startup_project(reread, back, "/p/default.vxp"), QString("/p/default.vxp"));
  }

  // Each row is a whole settings file. The expected value is what startup_project returns when
  // given /p/default.vxp as the fallback.
  void the_last_project_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    // AutoLast is absent, so its default of on applies and LASTPROJECT is used.
    QTest::newRow("auto load last")
        << QByteArray("[Project]\nLASTPROJECT=/p/x y.vxp\n") << "/p/x y.vxp";
    // AutoLast is on but there is no LASTPROJECT key, so the fallback is returned.
    QTest::newRow("no last project")
        << QByteArray("[ENVIRONMENT]\nAutoLast=1\n") << "/p/default.vxp";
    QTest::newRow("auto load last off")
        << QByteArray("[ENVIRONMENT]\nAutoLast=0\n[Project]\nLASTPROJECT=/p/x.vxp\n")
        << "/p/default.vxp";
  }
  void the_last_project() {
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    const IniFile ini = IniFile::parse(text);
    QCOMPARE(model::startup_project(ini, read_session(ini), "/p/default.vxp"), expected);
  }

  // Values that fail to read fall back to their defaults: VerifyOnly=300 gives 0, AutoLast=no
  // gives 1, and a PortIndex too large for an int gives 0. WinPos=0 is valid and is kept.
  void bad_values_take_their_defaults() {
    const IniFile ini = IniFile::parse(
        "[ENVIRONMENT]\nVerifyOnly=300\nAutoLast=no\nWinPos=0\n[HARDWARE]\nPort=0x3BC\n"
        "PortIndex=99999999999\n");
    const model::records::TVXPdata pd = read_session(ini);
    QCOMPARE(int{pd.verify_only}, 0);
    QCOMPARE(int{pd.auto_load_last}, 1);
    QCOMPARE(int{pd.remember_window_positions}, 0);
    QCOMPARE(pd.port_address, 0);  // "0x3BC": the leading digit
    QCOMPARE(pd.port_index, 0);
  }

  // Section names match without regard to case: [csdefaults] answers a read of CSDefaults, and the
  // CSUSER section has no effect. Keys not in the file keep the member defaults of TVXtiming.
  void timing_defaults() {
    const IniFile ini = IniFile::parse(
        "[csdefaults]\nCK_SDfilter=0\nCK_FastCS=1\nRG_ALE=2\nCSFdelay=3\n[CSUSER]\nRG_ALE=0\n");
    model::TVXtiming expected;
    expected.control_filter = false;
    expected.fast_cs = true;
    expected.ale_mode = 2;
    expected.filter_delay = 3;
    QCOMPARE(model::read_timing(ini, u"CSDefaults"), expected);
  }

  // Every row uses a 1024x768 screen. An empty optional means the saved coordinate was refused.
  // The defaults are 0, 10, 20 and 30 for the four windows, and only the snapshot list has a
  // default size, 195x200.
  void window_positions_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<SavedWindow>("window");
    QTest::addColumn<std::optional<int>>("left");
    QTest::addColumn<std::optional<int>>("top");
    QTest::addColumn<QSize>("size");
    const QByteArray none;
    QTest::newRow("main window default")
        << none << SavedWindow::kMainWindow << std::optional<int>(0) << std::optional<int>(0)
        << QSize();
    QTest::newRow("monitor default") << none << SavedWindow::kMonitor << std::optional<int>(10)
                                     << std::optional<int>(10) << QSize();
    QTest::newRow("editor default") << none << SavedWindow::kEditor << std::optional<int>(20)
                                    << std::optional<int>(20) << QSize();
    QTest::newRow("snapshot list default")
        << none << SavedWindow::kSnapshotList << std::optional<int>(30) << std::optional<int>(30)
        << QSize(195, 200);
    QTest::newRow("left beyond the screen")
        << QByteArray("[Windows]\nSetupOPx=2000\nSetupOPy=100\n") << SavedWindow::kMainWindow
        << std::optional<int>() << std::optional<int>(100) << QSize();
    // On a 1024-wide screen a left of 1019 is kept and 1020 is refused, so the bound lies between
    // those two values.
    QTest::newRow("left just inside")
        << QByteArray("[Windows]\nHEXEDx=1019\n") << SavedWindow::kEditor
        << std::optional<int>(1019) << std::optional<int>(20) << QSize();
    QTest::newRow("left at the limit")
        << QByteArray("[Windows]\nHEXEDx=1020\n") << SavedWindow::kEditor << std::optional<int>()
        << std::optional<int>(20) << QSize();
    // Both section and key names match without regard to case. A top of 728 on a 768-high screen
    // is refused, and HMonitorz produces no size for the monitor.
    QTest::newRow("top at the limit")
        << QByteArray("[windows]\nhmonitory=728\nHMonitorz=5\n") << SavedWindow::kMonitor
        << std::optional<int>(10) << std::optional<int>() << QSize();
    // A negative left is kept unchanged.
    QTest::newRow("negative left")
        << QByteArray("[Windows]\nSSLformx=-50\n") << SavedWindow::kSnapshotList
        << std::optional<int>(-50) << std::optional<int>(30) << QSize(195, 200);
    // Width and height come from SSLformw and SSLformz and are kept even when they exceed the
    // screen.
    QTest::newRow("snapshot size without a check")
        << QByteArray("[Windows]\nSSLformw=2000\nSSLformz=1500\n") << SavedWindow::kSnapshotList
        << std::optional<int>(30) << std::optional<int>(30) << QSize(2000, 1500);
  }
  void window_positions() {
    QFETCH(QByteArray, text);
    QFETCH(SavedWindow, window);
    QFETCH(std::optional<int>, left);
    QFETCH(std::optional<int>, top);
    QFETCH(QSize, size);
    const model::WindowPlacement placement =
        model::restored_placement(IniFile::parse(text), window, QSize(1024, 768));
    QCOMPARE(placement.left, left);
    QCOMPARE(placement.top, top);
    // value_or(QSize()) turns a missing size into an invalid QSize, so rows can write QSize() to
    // mean no size.
    QCOMPARE(placement.size.value_or(QSize()), size);
  }

  // Each window gets x and y keys. The monitor also gets HMonitorz holding its height (400), the
  // snapshot list gets SSLformw and SSLformz holding width and height, and no size is written for
  // the editor.
  void window_keys_written() {
    IniFile ini;
    model::write_placement(ini, SavedWindow::kMainWindow, QRect(5, 6, 700, 500));
    model::write_placement(ini, SavedWindow::kMonitor, QRect(7, 8, 300, 400));
    model::write_placement(ini, SavedWindow::kEditor, QRect(9, 10, 300, 400));
    model::write_placement(ini, SavedWindow::kSnapshotList, QRect(11, 12, 195, 250));
    QCOMPARE(ini.keys(u"Windows"),
             QStringList({"SetupOPx", "SetupOPy", "HMonitorx", "HMonitory", "HMonitorz", "HEXEDx",
                          "HEXEDy", "SSLformx", "SSLformy", "SSLformw", "SSLformz"}));
    QCOMPARE(ini.read_int(u"Windows", u"HMonitorz", 0), 400);
    QCOMPARE(ini.read_int(u"Windows", u"SSLformw", 0), 195);
    QCOMPARE(ini.read_int(u"Windows", u"SSLformz", 0), 250);
    QCOMPARE(ini.read_int(u"Windows", u"HEXEDy", 0), 10);
  }

  // After eleven opens the history holds ten entries, newest first. p1 has dropped off, and
  // HISTORY has exactly ten keys.
  void eleven_projects_leave_ten_entries() {
    IniFile ini;
    QStringList entries;
    for (int n = 1; n <= 11; ++n) entries = model::UpdateProjectHistory(ini, project(n));
    QStringList newest_first;
    for (int n = 11; n >= 2; --n) newest_first << project(n);
    QCOMPARE(entries, newest_first);
    QCOMPARE(history_of(ini), newest_first);
    QCOMPARE(ini.keys(u"HISTORY").size(), 10);

    // Reopening the third moves it to the front; the count stays.
    entries = model::UpdateProjectHistory(ini, project(9));
    QCOMPARE(entries.size(), 10);
    QCOMPARE(entries.front(), project(9));
    // Entries ahead of the reopened one move down by one place, and those after it keep their
    // places, so p8 stays at index 3.
    QCOMPARE(entries.mid(1, 2), QStringList({project(11), project(10)}));
    QCOMPARE(entries.mid(3, 1), QStringList({project(8)}));
    QCOMPARE(history_of(ini), entries);
  }

  // The expected list is both the return value and what a reparse of the written file reads back.
  // HCOUNT decides the count, so with HCOUNT 3 and only two keys the missing third entry becomes
  // {EMPTY}.
  void history_entries_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("HCOUNT 3 with two keys")
        << QByteArray("[ENVIRONMENT]\nHCOUNT=3\n[HISTORY]\n0=/a.vxp\n1=/b.vxp\n") << "/c.vxp"
        << QStringList{"/c.vxp", "/a.vxp", "/b.vxp", "{EMPTY}"};
    // Paths are compared case-sensitively, so /a.vxp and /A.vxp both stay in the list.
    QTest::newRow("exact comparison")
        << QByteArray("[ENVIRONMENT]\nHCOUNT=1\n[HISTORY]\n0=/A.vxp\n") << "/a.vxp"
        << QStringList{"/a.vxp", "/A.vxp"};
    // Opening the path that is already first leaves the list as it was, with no duplicate.
    QTest::newRow("the same project again")
        << QByteArray("[ENVIRONMENT]\nHCOUNT=2\n[HISTORY]\n0=/a.vxp\n1=/b.vxp\n") << "/a.vxp"
        << QStringList{"/a.vxp", "/b.vxp"};
    // A negative HCOUNT counts as zero, so the existing key 0 is not read.
    QTest::newRow("negative count") << QByteArray("[ENVIRONMENT]\nHCOUNT=-4\n[HISTORY]\n0=/a.vxp\n")
                                    << "/n.vxp" << QStringList{"/n.vxp"};
    // A huge HCOUNT is cut down so that the list holds ten entries: the new path plus nine {EMPTY}
    // fills.
    QTest::newRow("absurd count") << QByteArray("[ENVIRONMENT]\nHCOUNT=2000000000\n") << "/n.vxp"
                                  << QStringList{"/n.vxp",  "{EMPTY}", "{EMPTY}", "{EMPTY}",
                                                 "{EMPTY}", "{EMPTY}", "{EMPTY}", "{EMPTY}",
                                                 "{EMPTY}", "{EMPTY}"};
    // Spaces and letters beyond ASCII come through the to_bytes and parse round trip unchanged.
    QTest::newRow("spaces and letters beyond ASCII") << QByteArray() << "/home/me/Prüfung ä/x y.vxp"
                                                     << QStringList{"/home/me/Prüfung ä/x y.vxp"};
  }
  void history_entries() {
    QFETCH(QByteArray, text);
    QFETCH(QString, opened);
    QFETCH(QStringList, entries);
    IniFile ini = IniFile::parse(text);
    QCOMPARE(model::UpdateProjectHistory(ini, opened), entries);
    const IniFile reread = IniFile::parse(ini.to_bytes());
    QCOMPARE(history_of(reread), entries);
  }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
