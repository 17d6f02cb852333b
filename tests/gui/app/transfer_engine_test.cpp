// The transfer engine in the running program against simulated racks, called in the order
// the transfer commands use (access bracket, transfer, end of the bracket): blocks of 4096
// bytes, empty and refused ranges, the emulator count check, a source shorter than the range,
// the fill limit, fill-limited saves through the scratch file, data placed beyond the editor
// image, verify mismatches; faults from the rack's knobs and the file system (checksum
// errors, arbitration time-outs, an emulator unplugged, a source that shrinks, a full and a
// read-only destination); Abort; and input that does not fit 32 bits.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <sstream>

#include "gui/app/project/project_tree.h"
#include "gui/app/transfer/access_bracket.h"
#include "gui/app/transfer/transfer_engine.h"
#include "gui/transfer/access_scope.h"
#include "program_fixture.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/mount.h>
#endif

using namespace vantix;
using namespace vantix::test;
using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

using Bytes = QByteArray;

Bytes pattern(int size, int seed = 1) {
  Bytes bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + seed) & 0xFF);
  return bytes;
}

bool write_file(const QString& path, const Bytes& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

Bytes read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : Bytes();
}

#ifdef Q_OS_WIN
// True while a handle is open on `path`: an open that shares nothing fails then. Only this
// process opens the test's files.
bool held_open(const QString& path) {
  const HANDLE file =
      ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ::GetLastError() == ERROR_SHARING_VIOLATION;
  ::CloseHandle(file);
  return false;
}
#else
// True while this process holds a descriptor on `path`.
bool held_open(const QString& path) {
  const QString target = QFileInfo(path).absoluteFilePath();
  const QDir fds(QStringLiteral("/proc/self/fd"));
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target) return true;
  return false;
}
#endif

QString success(const char* operation, int bytes) {
  return QStringLiteral(" Success: ") + QString::fromLatin1(operation) + QStringLiteral(": [") +
         QString::number(bytes) + QStringLiteral("]bytes");
}

constexpr char kDownload[] = " Transfering Data To Emulator";

// A project of one binary file, selected, in the running program.
struct EngineFixture {
  // `preset`: every byte of each emulator's memory before the program starts.
  EngineFixture(std::string_view chain, const Bytes& source_bytes, const QByteArray& options = {},
                std::optional<std::uint8_t> preset = std::nullopt)
      : fixture(chain) {
    fixture.rack.set(0, "trace", "1");
    if (preset) {
      sim::Rack rack = fixture.rack.open();
      for (int e = 1; e <= rack.emulator_count(); ++e)
        std::fill(rack.memory(e).begin(), rack.memory(e).end(), *preset);
      rack.save();
    }
    fixture.start();
    source = fixture.program_folder.filePath("image.bin");
    QVERIFY(write_file(source, source_bytes));
    const QString project = fixture.program_folder.filePath("engine.vxp");
    QVERIFY(write_file(project, "[FILES]\nFILE0=" + source.toUtf8() + "\n[FILE0]\n" + options +
                                    "ALWAYSFULLSIZE=0\nSSTART=0\nSEND=" +
                                    QByteArray::number(source_bytes.size() - 1) + "\n"));
    main().project().LoadProject(project);
    main().ProjTree().setCurrentItem(app::project_root(main().ProjTree())->child(0));
    fixture.configure_as_presented();
    session().auto_release_reset = 1;
  }

  app::TSetupOP& main() { return fixture.main_window(); }
  workbench::AppState& state() { return fixture.program->state(); }
  model::records::TVXPdata& session() { return state().session; }
  model::records::TVXfileopt& current() { return state().files.current; }
  model::VXTransData& t() { return state().transfer; }
  app::TransferEngine& engine() { return main().engine(); }
  Bytes memory(int emul) {
    const std::vector<std::uint8_t> bytes = fixture.rack.memory(emul);
    return Bytes(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  }
  void poke(int emul, qint64 at, char value) {
    QFile memory(QString::fromStdString(
        (fixture.rack.dir() / ("emu" + std::to_string(emul) + ".mem")).string()));
    QVERIFY(memory.open(QIODevice::ReadWrite));
    QVERIFY(memory.seek(at));
    QCOMPARE(memory.write(&value, 1), qint64{1});
  }
  // The byte counts of the write streams of the program's port session, which ends here.
  std::vector<int> write_streams() {
    fixture.program->VX2em().ClosePort(session());
    std::vector<int> sizes;
    std::istringstream in(fixture.rack.trace());
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("# burst ")) sizes.push_back(std::stoi(line.substr(8)) / 2);
    return sizes;
  }

  // Sets a knob of the rack: the program lets go of the port, and the next access opens
  // it afresh with the knob in force.
  void set_knob(int emul, std::string_view key, std::string_view value) {
    fixture.program->VX2em().ClosePort(session());
    fixture.rack.set(emul, key, value);
  }

  // What a transfer command does around the engine.
  bool transfer(int code, int reset_access = 1) {
    session().operation_code = code;
    session().reset_access = std::uint8_t(reset_access);
    const transfer::AccessScope access(main(), transfer::reset_access_of(session()), session());
    return access.granted() && main().RunTransfer();
  }

  ProgramFixture fixture;
  QString source;
};

#ifdef Q_OS_UNIX
// A tmpfs of `kilobytes` at a fresh folder, read-only when asked; empty path when the system
// does not let the test mount one.
struct SmallFileSystem {
  SmallFileSystem(int kilobytes, bool read_only) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    if (::mount("tmpfs", dir.path().toUtf8(), "tmpfs", 0, options.constData()) != 0) return;
    mounted = true;
    if (read_only && ::mount("tmpfs", dir.path().toUtf8(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                             options.constData()) != 0)
      return;
    usable = true;
  }
  ~SmallFileSystem() {
    if (mounted) ::umount(dir.path().toUtf8());
  }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  bool mounted = false;
  bool usable = false;
};
#endif

}  // namespace

class TransferEngineTest : public QObject {
  Q_OBJECT

 private slots:
  // 4096 bytes go in one block, 4097 in 4096 and 1; an empty range moves nothing.
  void blocks_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("send");  // last source address
    QTest::addColumn<std::vector<int>>("streams");
    QTest::newRow("4096") << 4096 << 4095 << std::vector<int>{4096};
    QTest::newRow("4097") << 4097 << 4096 << std::vector<int>{4096, 1};
    QTest::newRow("SEND + 1 = SSTART") << 4096 << -1 << std::vector<int>{};
  }
  void blocks() {
    QFETCH(int, size);
    QFETCH(int, send);
    QFETCH(std::vector<int>, streams);
    const Bytes data = pattern(size);
    EngineFixture b("0/capacity=0x10000", data, {}, 0xEE);
    b.current().source_end = send;
    QVERIFY(b.transfer(model::OpDownload));
    const int moved = send + 1;
    QCOMPARE(b.session().status_text, success(kDownload, moved));
    QCOMPARE(b.main().findChild<QLabel*>("LAB_Bytexfer")->text(), QString::number(moved));
    const Bytes memory = b.memory(1);
    QCOMPARE(memory.first(moved), data.first(moved));
    QCOMPARE(memory.at(moved), '\xEE');
    QCOMPARE(b.write_streams(), streams);
    QVERIFY(b.fixture.dialogs.boxes().empty());
    QVERIFY(!b.main().access().target_held_in_reset());
    QVERIFY(!held_open(b.source));
  }

  void labels_show_the_range() {
    EngineFixture b("0/capacity=0x10000", pattern(100), "LOADOFFSET=240\n");
    QVERIFY(b.main().ComputeTransferRange());
    QCOMPARE(b.main().findChild<QLabel*>("LAB_Bytexfer")->text(), QString("100"));
    QCOMPARE(b.main().findChild<QLabel*>("LAB_lastadd")->text(), QString("154"));
    b.current().destination_offset = 0;
    b.current().source_end = 9;
    QVERIFY(b.main().ComputeTransferRange());
    QCOMPARE(b.main().findChild<QLabel*>("LAB_lastadd")->text(), QString("0A"));

    // The full range is written back into the options the page shows.
    QVERIFY(b.main().ApplyFullRange());
    QCOMPARE(b.current().source_end, 99);
    QCOMPARE(b.current().source_start, 0);
    auto* end_field = b.main().findChild<QComboBox*>("cb_Edb_end");
    QVERIFY(end_field);
    QCOMPARE(end_field->currentText(), QString("63"));
    QVERIFY(b.engine().range_enabled());

    // The scale of a HEX conversion's bar.
    b.current().converted_size = 131072;
    QVERIFY(b.main().ComputeTransferRange());
    QCOMPARE(b.main().SetupProgress(model::ProgressKind::kHexConversion), 2);
    QCOMPARE(b.main().SetupProgress(model::ProgressKind::kTransfer), 1);
    QCOMPARE(b.engine().block_size(), 100);
  }

  // A HEX file is transferred from its converted image in HexWorkFile, over its converted
  // size.
  void hex_file_goes_from_the_work_file() {
    EngineFixture b("0/capacity=0x10000", "not the image", "FILETYPE=1\nCSIZE=8192\n", 0xEE);
    const Bytes converted = pattern(8192, 9);
    QVERIFY(write_file(b.state().work_files.hex_work_file, converted));
    b.session().operation_code = model::OpDownload;
    QVERIFY(b.main().ApplyFullRange());
    QCOMPARE(b.current().source_end, 8191);
    QCOMPARE(b.t().SourceName, b.state().work_files.hex_work_file);
    QCOMPARE(b.main().findChild<QLabel*>("LAB_Bytexfer")->text(), QString("8192"));
    QVERIFY(b.transfer(model::OpDownload));
    QCOMPARE(b.session().status_text, success(kDownload, 8192));
    QCOMPARE(b.memory(1).first(8192), converted);
  }

  void refused_range_moves_nothing() {
    EngineFixture b("0/capacity=0x10000", pattern(4096), {}, 0xEE);
    b.current().source_start = 0x100;
    b.current().source_end = 0xFE;
    const QString text =
        "Source Size Error - ,\rEnd Address [255]is Smaller than Start Address [256].";
    b.fixture.dialogs.expect_text("File Transfer Size Error", text + ":\r ", Answer::kOk);
    QVERIFY(!b.transfer(model::OpDownload));
    QCOMPARE(b.session().status_text, text);
    QCOMPARE(b.fixture.dialogs.boxes().back().icon, Icon::kExclamation);
    QCOMPARE(b.fixture.dialogs.boxes().back().beep, std::optional(platform::Beep::kExclamation));
    QVERIFY(b.write_streams().empty());
    QVERIFY(!b.main().access().target_held_in_reset());
  }

  // FIRSTUNIT 2 and EMULATORS 2 need three emulators.
  void emulator_count_check_data() {
    QTest::addColumn<QString>("chain");
    QTest::addColumn<bool>("fits");
    QTest::newRow("three present") << "0,0,0" << true;
    QTest::newRow("two present") << "0,0" << false;
  }
  void emulator_count_check() {
    QFETCH(QString, chain);
    QFETCH(bool, fits);
    const Bytes data = pattern(64);
    EngineFixture b(chain.toStdString(), data, "FIRSTUNIT=2\nEMULATORS=2\n");
    if (!fits)
      b.fixture.dialogs.expect_text(
          "Size Error", "Project configured for 3 emulators.\r Only 2 Emulators Available.",
          Answer::kOk);
    QCOMPARE(b.transfer(model::OpDownload), fits);
    if (fits) {
      QCOMPARE(b.session().status_text, success(kDownload, 64));
      // Interleaved over emulators 2 and 3.
      QCOMPARE(b.memory(2).at(1), data.at(2));
      QCOMPARE(b.memory(3).at(1), data.at(3));
    } else {
      QVERIFY(b.write_streams().empty());
    }
  }

  void source_shorter_than_the_range() {
    EngineFixture b("0/capacity=0x10000", pattern(1000), {}, 0xEE);
    b.current().source_end = 999;
    QVERIFY(b.transfer(model::OpDownload));
    QCOMPARE(b.session().status_text, success(kDownload, 1000));

    b.current().source_end = 1000;
    const QString text = "Too many bytes requested from Source file - Operation Aborted.";
    b.fixture.dialogs.expect_text("File Source Size Error", text + ":\r" + b.source, Answer::kOk);
    QVERIFY(!b.transfer(model::OpDownload));
    QCOMPARE(b.session().status_text, text);
    QVERIFY(!held_open(b.source));
    QCOMPARE(b.write_streams(), std::vector<int>{1000});  // the first transfer only
  }

  // An empty file is no image: neither a download nor a verify of it says success, and the
  // emulator keeps what it holds.
  void empty_source_file_data() {
    QTest::addColumn<int>("operation");
    QTest::newRow("download") << int{model::OpDownload};
    QTest::newRow("verify") << int{model::OpVerifyFile};
  }
  void empty_source_file() {
    QFETCH(int, operation);
    EngineFixture b("0/capacity=0x10000", Bytes(), {}, 0xEE);
    const QString text = "Source file is empty - Operation Aborted.";
    b.fixture.dialogs.expect_text("File Source Size Error", text + ":\r" + b.source, Answer::kOk);
    QVERIFY(!b.transfer(operation));
    QCOMPARE(b.session().status_text, text);
    QVERIFY(!held_open(b.source));
    QCOMPARE(b.memory(1), Bytes(b.memory(1).size(), '\xEE'));
  }

  // 8 KBytes at 0xF000 with "FILL Destination up to" 64 KBytes: warned with 69632 and
  // 65536; the fill and the data end at 0x10000.
  void fill_limit() {
    const Bytes data = pattern(8192);
    EngineFixture b("0/capacity=0x20000", data, "LOADOFFSET=61440\nPREFILL=119\n", 0xEE);
    b.current().use_forced_size = true;
    b.current().use_fill = true;
    b.current().forced_size = 65536;
    const QString warning =
        "Bytes to Transfer + Destination Offset [69632],\ris Larger Than Specified FILL Size "
        "[65536].";
    b.fixture.dialogs.expect_text("File Transfer Size Error", warning + ":\r ", Answer::kOk);
    QVERIFY(b.transfer(model::OpDownload));
    // Only what fitted below the limit moved, and the text says so.
    QCOMPARE(b.session().status_text, success(kDownload, 4096));
    const Bytes memory = b.memory(1);
    QCOMPARE(memory.first(0xF000), Bytes(0xF000, '\x77'));
    QCOMPARE(memory.mid(0xF000, 0x1000), data.first(0x1000));
    QCOMPARE(memory.mid(0x10000), Bytes(0x10000, '\xEE'));
  }

  // A fill limit of 0: warned, and nothing is written anywhere.
  void fill_limit_of_zero() {
    EngineFixture b("0/capacity=0x10000", pattern(256), "PREFILL=119\n", 0xEE);
    b.current().use_forced_size = true;
    b.current().use_fill = true;
    b.current().forced_size = 0;
    b.fixture.dialogs.expect("File Transfer Size Error",
                             QRegularExpression(".*\\[256\\],\ris Larger Than Specified FILL Size "
                                                "\\[0\\]\\.:\r "),
                             Answer::kOk);
    QVERIFY(b.transfer(model::OpDownload));
    QCOMPARE(b.session().status_text, success(kDownload, 0));
    QVERIFY(b.write_streams().empty());
    QCOMPARE(b.memory(1), Bytes(0x10000, '\xEE'));
  }

  // Emulator data saved with a fill limit goes through ScratchFile, which is then copied
  // over the chosen file; whatever an earlier save left in the scratch file is gone.
  void fill_limited_save_through_the_scratch_file() {
    EngineFixture b("0/capacity=0x10000", pattern(16), "LOADOFFSET=256\nPREFILL=51\n");
    const Bytes emulator = pattern(256, 5);
    QVERIFY(b.main().BeginAccess(workbench::ResetAccess::kHoldInReset));
    b.session().operation_code = model::OpDownload;
    const QString staged = b.fixture.program_folder.filePath("staged.bin");
    QVERIFY(write_file(staged, emulator));
    QVERIFY(write_file(b.state().work_files.scratch_file, Bytes(0x20000, '\x99')));

    b.current().destination_offset = 0;
    b.state().current_name = staged;
    b.current().source_end = 255;
    QVERIFY(b.main().RunTransfer());  // the emulator now holds `emulator` at 0

    const QString target = b.fixture.program_folder.filePath("saved.bin");
    b.engine().set_save_file(target);
    b.current().destination_offset = 0x100;
    b.current().use_forced_size = true;
    b.current().use_fill = true;
    b.current().forced_size = 0x1000;
    QVERIFY(b.transfer(model::OpSaveEmulator));
    QCOMPARE(b.session().status_text, success(" Saving Emulator Data To File", 256));
    const Bytes saved = read_file(target);
    QCOMPARE(saved.size(), 0x1000);
    QCOMPARE(saved.first(0x100), Bytes(0x100, '\x33'));
    QCOMPARE(saved.mid(0x100, 0x100), emulator);
    QCOMPARE(saved.mid(0x200), Bytes(0xE00, '\x33'));
    QCOMPARE(read_file(b.state().work_files.scratch_file), saved);
    QCOMPARE(b.t().DestName, target);
    QVERIFY(!b.engine().copy_pending());
    QVERIFY(b.fixture.dialogs.boxes().empty());
  }

  // A file loaded into the editor image beyond its end: the gap gets the fill byte, the
  // image before it stays.
  void editor_file_beyond_the_image_end() {
    const Bytes data = pattern(0x100);
    EngineFixture b("0/capacity=0x10000", data, "LOADOFFSET=4096\nPREFILL=90\n");
    const QString editor = b.state().work_files.editor_file;
    QVERIFY(write_file(editor, Bytes(0x100, '\xAB')));
    b.t().EditorSize = 0x100;
    b.session().operation_code = model::OpFileToEditor;
    QVERIFY(b.main().RunTransfer());
    QCOMPARE(b.session().status_text, success(" Transfering Data To Editor File", 0x100));
    const Bytes image = read_file(editor);
    QCOMPARE(image.size(), 0x1100);
    QCOMPARE(image.first(0x100), Bytes(0x100, '\xAB'));
    QCOMPARE(image.mid(0x100, 0xF00), Bytes(0xF00, '\x5A'));
    QCOMPARE(image.mid(0x1000), data);
    QCOMPARE(b.t().EditorSize, 0x1100);
    QVERIFY(!held_open(editor));
  }

  // The comparison stops at the first block that differs: one message, for that block.
  void verify_stops_at_the_first_differing_block() {
    const Bytes data = pattern(3 * 4096);
    EngineFixture b("0/capacity=0x10000", data);
    QVERIFY(b.transfer(model::OpDownload));
    QVERIFY(b.transfer(model::OpVerifyFile));
    QCOMPARE(b.session().status_text,
             success(" Verifying File Data With Emulator Contents", 3 * 4096));
    b.poke(1, 0x1005, '\x00');
    b.poke(1, 0x2003, '\x00');
    b.fixture.dialogs.expect_text("Data Error", "Verify ERROR at: 1005 HEX.", Answer::kOk);
    QVERIFY(!b.transfer(model::OpVerifyFile));
    QCOMPARE(b.session().status_text, QString("Verify ERROR at: 1005 HEX."));
    QVERIFY(!b.main().access().target_held_in_reset());
  }

  // A source that went missing asks Retry or Cancel, and nothing moves.
  void missing_source_file() {
    EngineFixture b("0/capacity=0x10000", pattern(64), {}, 0xEE);
    QVERIFY(QFile::remove(b.source));
    const QString text = "File Not Found : " + b.source + ":\r";
    b.fixture.dialogs.expect_text("File Open Error", text, Answer::kRetry)
        .expect_text("File Open Error", text, Answer::kCancel);
    QVERIFY(!b.transfer(model::OpDownload));
    QCOMPARE(b.fixture.dialogs.boxes().front().icon, Icon::kQuestion);
    QCOMPARE(b.fixture.dialogs.boxes().front().beep, std::optional(platform::Beep::kQuestion));
    QVERIFY(b.write_streams().empty());
  }

  // A save target that cannot be created: Cancel leaves the data in ScratchFile, and the
  // transfer is no success.
  void save_target_that_cannot_be_created() {
    EngineFixture b("0/capacity=0x10000", pattern(16), "PREFILL=51\n");
    const QString target = b.fixture.program_folder.filePath("missing/saved.bin");
    b.engine().set_save_file(target);
    b.current().source_end = 0xFF;
    b.current().use_forced_size = true;
    b.current().use_fill = true;
    b.current().forced_size = 0x400;
    const QString text = "Error Accessing File:\r" + target;
    b.fixture.dialogs.expect_text("File Access Error", text, Answer::kRetry)
        .expect_text("File Access Error", text, Answer::kCancel);
    QVERIFY(!b.transfer(model::OpSaveEmulator));
    QCOMPARE(b.session().status_text, QString("Error Accessing File"));
    QCOMPARE(b.t().DestName, target);
    QVERIFY(!b.engine().copy_pending());
    const Bytes scratch = read_file(b.state().work_files.scratch_file);
    QCOMPARE(scratch.size(), 0x400);
    QCOMPARE(scratch.first(0x100), b.memory(1).first(0x100));
    QCOMPARE(scratch.mid(0x100), Bytes(0x300, '\x33'));
  }

  // --- Faults ---

  void checksum_error_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Retry (Yes)") << Answer::kYes;
    QTest::newRow("No") << Answer::kNo;
  }
  void checksum_error() {
    QFETCH(Answer, answer);
    const Bytes data = pattern(8192);
    EngineFixture b("0/capacity=0x10000", data, {}, 0xEE);
    b.session().checksums = 1;
    b.set_knob(1, "corrupt", "1");
    const QString why =
        "emulator 1: its checksum answer did not match the data sent (noise on the cable, or a "
        "port too fast for the emulator)";
    b.fixture.dialogs.expect_text("Communication Error", "Checksum ERRORs, Retry?.\r" + why,
                                  answer);
    const bool ok = b.transfer(model::OpDownload);
    QCOMPARE(ok, answer == Answer::kYes);
    if (ok) {
      QCOMPARE(b.session().status_text, success(kDownload, 8192));
      QCOMPARE(b.memory(1).first(8192), data);
    } else {
      QCOMPARE(b.session().status_text, "Checksum ERRORs, Aborted Transfer.\r" + why);
    }
    QVERIFY(!held_open(b.source));
    QVERIFY(!b.main().access().target_held_in_reset());
  }

  void arbitration_time_out() {
    EngineFixture b("3", pattern(8192), {}, 0xEE);
    b.session().use_arbitration = 1;
    b.session().arbitration_index = 2;
    b.set_knob(1, "noready", "1");
    const QString text =
        "Arbitration TIMEOUT\remulator 1 did not grant the bus within the arbitration time (is "
        "the target running and its bus request or ready line wired?)";
    b.fixture.dialogs.expect_text("Arbitration Error", text, Answer::kOk);
    QVERIFY(!b.transfer(model::OpDownload, 0));
    QCOMPARE(b.session().status_text, text);
    QVERIFY(!held_open(b.source));
    QCOMPARE(b.memory(1).mid(4096, 4096), Bytes(4096, '\xEE'));  // no second block
  }

  // The emulator drops off the chain during the transfer: the bus is lost, nothing says
  // success, and the program offers detection.
  void unplugged_emulator() {
    EngineFixture b("0/capacity=0x10000", pattern(16 * 4096), {}, 0xEE);
    b.set_knob(1, "unplug", "12");
    QVERIFY(!b.transfer(model::OpDownload));
    QVERIFY(!b.session().status_text.contains("Success"));
    QCOMPARE(int(b.session().link_closed), 1);
    QCOMPARE(int(b.session().link_request), 1);
    QCOMPARE(b.session().command_state, 16);
    QVERIFY(!held_open(b.source));
  }

  // The source file shrinks after it was measured: into a file the rest is padded with the
  // fill byte; into the emulators the rest is left alone. Neither is a success.
  void source_that_shrinks_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("into the editor image") << int(model::OpFileToEditor);
    QTest::newRow("into the emulators") << int(model::OpDownload);
  }
  void source_that_shrinks() {
    QFETCH(int, code);
    const Bytes data = pattern(3 * 4096);
    EngineFixture b("0/capacity=0x10000", data, "PREFILL=90\n", 0xEE);
    const QString editor = b.state().work_files.editor_file;
    // Once the transfer has the source open, the file is cut to 5000 bytes.
    QTimer shrink;
    QObject::connect(&shrink, &QTimer::timeout, [&] {
      if (held_open(b.source) && QFileInfo(b.source).size() > 5000) QFile::resize(b.source, 5000);
    });
    shrink.start(0);
    const bool to_file = code == model::OpFileToEditor;
    const QString text = "Requested [7288] more bytes than Available [5000] in file.\r" +
                         QString(to_file ? " Padding remaining bytes with FILL value."
                                         : " Iqnoring remaining requests");
    b.fixture.dialogs.expect_text("File Access Error", text + ":\r" + (to_file ? editor : b.source),
                                  Answer::kOk);
    QVERIFY(!b.transfer(code));
    shrink.stop();
    QCOMPARE(b.session().status_text, text);
    QVERIFY(!held_open(b.source));
    QVERIFY(!held_open(editor));
    if (to_file) {
      const Bytes image = read_file(editor);
      QCOMPARE(image.size(), 3 * 4096);
      QCOMPARE(image.first(5000), data.first(5000));
      QCOMPARE(image.mid(5000), Bytes(7288, '\x5A'));
    } else {
      const Bytes memory = b.memory(1);
      QCOMPARE(memory.first(5000), data.first(5000));
      QCOMPARE(memory.mid(5000, 8000), Bytes(8000, '\xEE'));
    }
  }

  // 128 KBytes saved onto a file system of 64 KBytes: the short write ends the transfer.
  void destination_on_a_full_file_system() {
#ifdef Q_OS_WIN
    QSKIP("Windows has no file system that a test may mount at a folder of its own (tmpfs)");
#else
    SmallFileSystem small(64, false);
    if (!small.usable) QSKIP("cannot mount a small file system here");
    EngineFixture b("0/capacity=0x20000", pattern(16));
    b.engine().set_save_file(small.path("saved.bin"));
    b.current().source_end = 0x1FFFF;
    QVERIFY(!b.transfer(model::OpSaveEmulator));
    QCOMPARE(b.session().status_text, QString("Unable to write to file."));
    QVERIFY(b.fixture.dialogs.boxes().empty());
    QVERIFY(!held_open(small.path("saved.bin")));
    QVERIFY(!b.main().access().target_held_in_reset());
#endif
  }

  // A destination that cannot be opened asks Retry or Cancel; Retry runs the whole
  // transfer again. Windows mounts no file system for a test; there a read-only file, which
  // no one may open for writing, refuses the destination instead.
  void destination_on_a_read_only_file_system() {
#ifdef Q_OS_WIN
    QTemporaryDir folder;
    const QString target = folder.filePath("saved.bin");
    QVERIFY(write_file(target, "kept"));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner));
    if (QFile probe(target); probe.open(QIODevice::Append))
      QSKIP(
          "a read-only file opens for writing here (Wine run as root maps the attribute to "
          "a file mode, which root passes)");
#else
    SmallFileSystem read_only(64, true);
    if (!read_only.usable) QSKIP("cannot mount a read-only file system here");
    const QString target = read_only.path("saved.bin");
#endif
    EngineFixture b("0/capacity=0x10000", pattern(16));
    b.engine().set_save_file(target);
    b.current().source_end = 0xFF;
    const QString text = "Can not Access File:\r" + target;
    b.fixture.dialogs.expect_text("File Access Error", text, Answer::kRetry)
        .expect_text("File Access Error", text, Answer::kCancel);
    QVERIFY(!b.transfer(model::OpSaveEmulator));
    QCOMPARE(b.session().status_text, QString("Can not Access File"));
    QCOMPARE(b.fixture.dialogs.boxes().front().buttons, Buttons::kRetryCancel);
    QCOMPARE(b.fixture.dialogs.boxes().front().icon, Icon::kQuestion);
    QVERIFY(!b.main().access().target_held_in_reset());
#ifdef Q_OS_WIN
    QCOMPARE(read_file(target), Bytes("kept"));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
#endif
  }

  // --- Abort and responsiveness ---

  // Events are served once per block; Abort ends the transfer after the block in hand.
  void abort_during_a_transfer() {
    const Bytes data = pattern(64 * 4096);
    EngineFixture b("0/capacity=0x40000", data, {}, 0xEE);
    int ticks = 0;
    QTimer ticker;
    // Counted once blocks move: the target's reset settles first, serving events meanwhile.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (b.fixture.program->Dloadform().ProgressBar1().value() <= 0) return;
      if (++ticks == 8)
        b.fixture.program->Dloadform().findChild<QPushButton*>("Bdataabort")->click();
    });
    b.main().BeginBusyUi(true);
    QVERIFY(b.fixture.program->Dloadform().isVisible());
    QVERIFY(!b.fixture.action(model::Command::Act_Download).isEnabled());
    ticker.start(0);
    QVERIFY(!b.transfer(model::OpDownload));
    ticker.stop();
    b.main().EndBusyUi();
    QVERIFY(!b.fixture.program->Dloadform().isVisible());
    QCOMPARE(b.session().status_text, QString(" Process Aborted by User. "));
    const Bytes memory = b.memory(1);
    const int written = memory.indexOf(Bytes(4096, '\xEE'));
    QVERIFY(written > 0 && written % 4096 == 0 && written < 16 * 4096);
    QCOMPARE(memory.first(written), data.first(written));
    QVERIFY(!held_open(b.source));
  }

  void events_are_served_once_per_block() {
    EngineFixture b("0/capacity=0x40000", pattern(64 * 4096));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    QVERIFY(b.transfer(model::OpDownload));
    ticker.stop();
    QVERIFY2(ticks >= 64, qPrintable(QString::number(ticks)));
  }

  // --- Input that does not fit ---

  // Sums beyond 32 bits end in the error box of the application; nothing is written.
  void offsets_beyond_32_bits() {
    EngineFixture b("0/capacity=0x10000", pattern(8192), {}, 0xEE);
    b.current().destination_offset = 0x7FFFF000;
    QVERIFY(b.main().BeginAccess(workbench::ResetAccess::kHoldInReset));
    b.fixture.dialogs.expect_text(QGuiApplication::applicationDisplayName(), "Integer overflow",
                                  Answer::kOk);
    QMetaObject::invokeMethod(
        qApp, [&] { b.main().RunTransfer(); }, Qt::QueuedConnection);
    QTRY_COMPARE(b.fixture.dialogs.boxes().size(), std::size_t{1});
    QVERIFY(!b.session().status_text.contains("Success"));

    // A negative offset is no emulator address. The progress dialog's reset has made the
    // application title "Vantix" by now, and the error box carries it.
    b.current().destination_offset = -4096;
    b.fixture.dialogs.expect_text("Vantix", "Range check error", Answer::kOk);
    QMetaObject::invokeMethod(
        qApp, [&] { b.main().RunTransfer(); }, Qt::QueuedConnection);
    QTRY_COMPARE(b.fixture.dialogs.boxes().size(), std::size_t{2});
    QVERIFY(!held_open(b.source));
    QCOMPARE(b.memory(1), Bytes(0x10000, '\xEE'));
  }
};

VANTIX_APP_TEST_MAIN(TransferEngineTest)
#include "transfer_engine_test.moc"
