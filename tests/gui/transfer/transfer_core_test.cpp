// The transfer core on a simulated rack, without a window: a download and its verify, a
// source that is not there (the question asked and answered), the user ending a transfer,
// an emulator dropping off the chain, the configuration check with and without asking,
// and the run over a project's checked files.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <deque>
#include <functional>

#include "gui/model/work_file_set.h"
#include "gui/transfer/emulator_access.h"
#include "gui/transfer/project_run.h"
#include "gui/transfer/transfer_core.h"
#include "service_fixture.h"

using namespace vantix;
using platform::Answer;
using transfer::TransferEnd;

namespace {

// Records what the core says and answers its questions from a script (Cancel when the
// script is empty); asks for the end at progress step `cancel_at_step` (0: never).
class RecordingUser final : public transfer::TransferUser, public transfer::AccessUser {
 public:
  Answer Tell(const transfer::Notice& notice) override {
    notices.push_back(notice);
    if (while_asked) while_asked();
    if (answers.empty()) return Answer::kCancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ScaleProgress(std::int32_t, std::int32_t) override {}
  void CaptionProgress(transfer::ProgressCaptions) override {}
  void ShowProgress(std::int32_t, model::BarMove move, std::int32_t, std::int32_t, const QString&,
                    const QString&) override {
    if (move == model::BarMove::kStep && ++steps == cancel_at_step) cancellation().request();
  }
  bool RetryChecksums(const service::ServiceReport&) override { return false; }
  service::PortChange AnswerPortChange(const service::ServiceReport&) override {
    return service::PortChange::kOpenNew;
  }
  void EmulatorsFound(bool found) override { emulators_found = found; }
  void PortReverted() override {}
  void SetTargetReset(bool hold) override { reset_line << hold; }
  void ConfiguredSizePending(bool pending) override { size_pending = pending; }

  std::vector<transfer::Notice> notices;
  std::deque<Answer> answers;
  std::function<void()> while_asked;  // what happens while a notice is up
  int steps = 0;
  int cancel_at_step = 0;
  bool emulators_found = false;
  bool size_pending = false;
  QList<bool> reset_line;
};

QByteArray random_bytes(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 7919 + 13) % 251);
  return bytes;
}

// A rack, its service and session, and the core's records with work files.
struct CoreFixture {
  explicit CoreFixture(std::string_view chain) : service(chain) {
    QVERIFY(!model::create_work_files(work_files, dir.path()));
  }
  ~CoreFixture() { model::delete_work_files(work_files); }

  transfer::TransferRecords records() {
    return {service.pd, service.files.current, transfer_record, work_files, current_name};
  }
  QString source(const QByteArray& bytes) {
    const QString path = dir.filePath(QStringLiteral("image.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
  }

  test::ServiceFixture service;
  QTemporaryDir dir;
  model::VXTransData transfer_record;
  model::WorkFiles work_files;
  QString current_name;
  RecordingUser user;
};

}  // namespace

class TransferCoreTest : public QObject {
  Q_OBJECT

 private slots:
  void download_and_verify() {
    CoreFixture f("0/capacity=0x10000");
    const QByteArray image = random_bytes(5000);
    f.current_name = f.source(image);
    f.service.file(1, 1).destination_offset = 16;
    QVERIFY(f.service.open() > 0);
    transfer::TransferCore core(f.records(), f.service.vx, f.user);
    f.service.pd.operation_code = model::OpDownload;
    // As a file that follows its length is made current: its range is the whole file.
    QVERIFY(core.ApplyFullRange());
    QCOMPARE(f.service.files.current.source_end, 4999);
    QVERIFY(core.RunTransfer());
    QCOMPARE(core.last_end(), TransferEnd::kDone);
    QCOMPARE(f.service.pd.status_text,
             QString(" Success:  Transfering Data To Emulator: [5000]bytes"));
    QVERIFY(f.user.steps >= 2);  // 5000 bytes go in two blocks
    f.service.pd.operation_code = model::OpVerifyFile;
    QVERIFY(core.RunTransfer());
    QVERIFY(f.user.notices.empty());
    f.service.close();
    const std::vector<std::uint8_t> memory = f.service.rack.memory(1);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(memory.data()) + 16, image.size()), image);
  }

  // Whatever ends a transfer early: the end, the status text, the question asked.
  void ends_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("caption");
    QTest::newRow("no source file")
        << "missing" << int(TransferEnd::kRefused) << "File Not Found : "
        << "File Open Error";
    QTest::newRow("the user ends it")
        << "cancel" << int(TransferEnd::kAborted) << " Process Aborted by User. "
        << "";
    QTest::newRow("the emulator drops off") << "unplug" << int(TransferEnd::kEmulatorFailed)
                                            << "Emulator Bus Lost: Transfering Data To Emulator"
                                            << "";
  }
  void ends() {
    QFETCH(QString, fault);
    QFETCH(int, end);
    QFETCH(QString, status);
    QFETCH(QString, caption);
    CoreFixture f("0/capacity=0x10000");
    f.current_name = f.source(random_bytes(20000));
    f.service.file(1, 1).source_end = 19999;
    if (fault == "missing") f.current_name = f.dir.filePath("gone.bin");
    if (fault == "cancel") f.user.cancel_at_step = 1;
    if (fault == "unplug") f.service.rack.set(1, "unplug", "3");
    QVERIFY(f.service.open() > 0);
    transfer::TransferCore core(f.records(), f.service.vx, f.user);
    f.service.pd.operation_code = model::OpDownload;
    QVERIFY(!core.RunTransfer());
    QCOMPARE(int(core.last_end()), end);
    QVERIFY2(f.service.pd.status_text.startsWith(status), qPrintable(f.service.pd.status_text));
    if (caption.isEmpty()) {
      QVERIFY(f.user.notices.empty());
    } else {
      // Asked Retry or Cancel; Cancel gives up.
      QCOMPARE(f.user.notices.size(), std::size_t{1});
      QCOMPARE(f.user.notices.front().caption, caption);
      QCOMPARE(f.user.notices.front().buttons, platform::Buttons::kRetryCancel);
    }
  }

  // Retry after the missing file has come: the transfer goes through.
  void retry_after_the_file_came() {
    CoreFixture f("0/capacity=0x10000");
    f.current_name = f.dir.filePath("late.bin");
    f.service.file(1, 1).source_end = 299;
    QVERIFY(f.service.open() > 0);
    transfer::TransferCore core(f.records(), f.service.vx, f.user);
    f.service.pd.operation_code = model::OpDownload;
    f.user.answers = {Answer::kRetry};
    // The file appears while the question is up.
    f.user.while_asked = [&] {
      QFile late(f.current_name);
      if (late.open(QIODevice::WriteOnly)) late.write(random_bytes(300));
    };
    QVERIFY(core.RunTransfer());
    QCOMPARE(core.last_end(), TransferEnd::kDone);
    QCOMPARE(f.user.notices.size(), std::size_t{1});
    QCOMPARE(f.service.pd.status_text,
             QString(" Success:  Transfering Data To Emulator: [300]bytes"));
  }

  // A Tessel III presenting another size than configured: a plain access applies it with
  // the target held in reset meanwhile; an arbitrated one asks first.
  void configuration_check_data() {
    QTest::addColumn<bool>("auto_update");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("size_code");
    QTest::newRow("applied at once") << true << int(Answer::kCancel) << true << "5";
    QTest::newRow("asked, OK") << false << int(Answer::kOk) << true << "5";
    QTest::newRow("asked, Cancel") << false << int(Answer::kCancel) << false << "8";
  }
  void configuration_check() {
    QFETCH(bool, auto_update);
    QFETCH(int, answer);
    QFETCH(bool, passes);
    QFETCH(QString, size_code);
    CoreFixture f("3");
    f.service.file(1, 1);
    f.service.pd.emulators[0].configured_size = 128 * 1024;  // size code 5
    model::TVXtiming timing{};
    QVERIFY(f.service.open() > 0);
    transfer::EmulatorAccess access(f.records(), timing, f.service.vx, f.user);
    f.user.answers = {Answer(answer)};
    QCOMPARE(access.CheckEmulatorConfig(auto_update), passes);
    QCOMPARE(f.user.size_pending, !passes);
    QCOMPARE(f.user.notices.size(), std::size_t(auto_update ? 0 : 1));
    if (passes) QCOMPARE(f.user.reset_line, (QList<bool>{true, false}));
    f.service.close();
    QCOMPARE(QString::fromStdString(f.service.rack_value(1, "size")), size_code);
  }

  // The run over checked files: unchecked and empty entries are not run, a failure does
  // not stop the others, the summary names the failed file and keeps what it said.
  void project_run() {
    model::records::TVXPdata pd;
    const std::vector<model::ProjectFileEntry> entries = {
        {"/p/a.bin", 1, true, false}, {"/p/b.bin", 2, false, false}, {"{Empty}", 3, true, false},
        {"/p/c.hex", 4, true, true},  {"/p/d.bin", 5, true, false},
    };
    QStringList selected;
    const transfer::ProjectRunResult run = transfer::run_checked_files(
        entries, pd, [&](const model::ProjectFileEntry& e) { selected << e.path; },
        [&] {
          const bool fails = selected.back().endsWith(".hex");
          pd.status_text = fails ? "conversion failed" : "fine";
          return !fails;
        });
    QCOMPARE(selected, (QStringList{"/p/a.bin", "/p/c.hex", "/p/d.bin"}));
    QVERIFY(!run.nothing_checked);
    QCOMPARE(run.files, 3);
    QCOMPARE(run.failed, QStringList{"/p/c.hex"});
    const model::ProjectOutcome outcome = transfer::end_of_run(
        transfer::project_run_kind(transfer::ProjectCommand::kDownload, pd), run, pd);
    QVERIFY(!outcome.succeeded);
    QCOMPARE(pd.status_text, QString("2 of 3 files downloaded; FAILED: c.hex\rconversion failed"));

    const std::vector<model::ProjectFileEntry> unchecked = {{"/p/a.bin", 1, false, false}};
    QVERIFY(transfer::run_checked_files(unchecked, pd, {}, {}).nothing_checked);
  }
};

QTEST_GUILESS_MAIN(TransferCoreTest)
#include "transfer_core_test.moc"
