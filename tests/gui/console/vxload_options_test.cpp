// vxload's command line: the options in either order, "--" before a file that looks like
// an option, the answers to --help and --version, and what a wrong line says.
#include <QTest>

#include "gui/console/vxload_options.h"

using vantix::console::parse_vxload_options;
using vantix::console::VxloadOptions;
using Action = VxloadOptions::Action;

// Registering the enum lets QTest::addColumn<Action> and QFETCH carry it through the data rows
// below.
Q_DECLARE_METATYPE(Action)

class VxloadOptionsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives the argument list and the whole expected result: action, verify flag, project
  // path and error text. An empty error means the line was accepted.
  void parse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("verify");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("error");
    QTest::newRow("project") << QStringList{"a.vxp"} << Action::kRun << false << "a.vxp"
                             << "";
    QTest::newRow("verify first") << QStringList{"--verify", "a.vxp"} << Action::kRun << true
                                  << "a.vxp"
                                  << "";
    QTest::newRow("verify last") << QStringList{"a.vxp", "--verify"} << Action::kRun << true
                                 << "a.vxp"
                                 << "";
    // "--" ends option parsing, so the "--help" after it is taken as the project file. The
    // "--verify" before it still counts.
    QTest::newRow("a file named like an option")
        << QStringList{"--verify", "--", "--help"} << Action::kRun << true << "--help"
        << "";
    QTest::newRow("a lone dash is a file") << QStringList{"-"} << Action::kRun << false << "-"
                                           << "";
    // "--help" wins over a project file and over an unknown option after it. Such a line gives no
    // error text and no project.
    QTest::newRow("help wins") << QStringList{"a.vxp", "--help", "--bogus"} << Action::kHelp
                               << false << ""
                               << "";
    QTest::newRow("version") << QStringList{"--version"} << Action::kVersion << false << ""
                             << "";
    QTest::newRow("nothing") << QStringList{} << Action::kUsageError << false << ""
                             << "no project file given";
    // The verify flag is still reported as set on a usage error, so the flag is recorded before
    // the missing project is found.
    QTest::newRow("only verify") << QStringList{"--verify"} << Action::kUsageError << true << ""
                                 << "no project file given";
    QTest::newRow("unknown option")
        << QStringList{"-v", "a.vxp"} << Action::kUsageError << false << ""
        << "unknown option '-v'";
    // The error text carries the number of project files given, here 2.
    QTest::newRow("two projects") << QStringList{"a.vxp", "b.vxp"} << Action::kUsageError << false
                                  << ""
                                  << "one project file at a time, not 2";
  }
  void parse() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, verify);
    QFETCH(QString, project);
    QFETCH(QString, error);
    // All four fields are compared on every row. A usage error must still report its verify flag
    // and an empty project.
    const VxloadOptions options = parse_vxload_options(arguments);
    QCOMPARE(options.action, action);
    QCOMPARE(options.verify, verify);
    QCOMPARE(options.project, project);
    QCOMPARE(options.error, error);
  }
};

QTEST_GUILESS_MAIN(VxloadOptionsTest)
#include "vxload_options_test.moc"
