// The line a download or verify of the project's checked files ends with: the count of the
// files that went through, the success prefix only when all did, the failed files by name.
#include <QTest>

#include "gui/model/project_outcome.h"

using namespace vantix;
using model::ProjectRun;

class ProjectOutcomeTest : public QObject {
  Q_OBJECT

 private slots:
  void the_end_of_a_run_data() {
    QTest::addColumn<ProjectRun>("run");
    QTest::addColumn<int>("files");
    QTest::addColumn<QStringList>("failed");
    QTest::addColumn<QString>("text");
    QTest::newRow("all downloaded")
        << ProjectRun::kDownload << 3 << QStringList() << " Success: 3 of 3 files downloaded.";
    QTest::newRow("the only file verified")
        << ProjectRun::kVerify << 1 << QStringList() << " Success: 1 of 1 file verified.";
    QTest::newRow("all downloaded and verified")
        << ProjectRun::kDownloadAndVerify << 2 << QStringList()
        << " Success: 2 of 2 files downloaded and verified.";
    QTest::newRow("the second of three failed")
        << ProjectRun::kDownload << 3 << QStringList{"/work/images/b.hex"}
        << "2 of 3 files downloaded; FAILED: b.hex";
    QTest::newRow("two failed, in tree order")
        << ProjectRun::kDownloadAndVerify << 3 << QStringList{"/a/first image.bin", "/b/c.s19"}
        << "1 of 3 files downloaded and verified; FAILED: first image.bin, c.s19";
    QTest::newRow("the only file failed") << ProjectRun::kVerify << 1 << QStringList{"rel/a.bin"}
                                          << "0 of 1 file verified; FAILED: a.bin";
    QTest::newRow("a folder entry keeps its whole name")
        << ProjectRun::kDownload << 2 << QStringList{"/data/images/"}
        << "1 of 2 files downloaded; FAILED: /data/images/";
  }
  void the_end_of_a_run() {
    QFETCH(ProjectRun, run);
    QFETCH(int, files);
    QFETCH(QStringList, failed);
    QFETCH(QString, text);
    const model::ProjectOutcome outcome = model::project_outcome(run, files, failed);
    QCOMPARE(outcome.text, text);
    QCOMPARE(outcome.succeeded, failed.isEmpty());
    // Only a run in which nothing failed may look like a success.
    QCOMPARE(outcome.text.startsWith(" Success"), outcome.succeeded);
  }
};

QTEST_GUILESS_MAIN(ProjectOutcomeTest)
#include "project_outcome_test.moc"
