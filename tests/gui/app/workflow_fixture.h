// What the workflow tests share: byte patterns, Intel HEX text, where image bytes land in an
// interleaved group, and the running program with a tray icon, every emulator's memory
// preset and a project of given entries.
#pragma once

#include <QFile>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <vector>

#include "gui/app/project/project_tree.h"
#include "gui/app/range_dialog.h"
#include "program_fixture.h"

namespace vantix::test {

using Bytes = QByteArray;

inline constexpr char kPreset = '\xEE';

inline Bytes pattern(int size, int seed = 1) {
  Bytes bytes(size, '\0');
  for (int i = 0; i < size; ++i) bytes[i] = char((i * 7 + seed) & 0xFF);
  return bytes;
}

inline bool write_file(const QString& path, const Bytes& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Intel HEX: `data` from `address` in records of 16 bytes, then the end record.
inline Bytes intel_hex(quint16 address, const Bytes& data) {
  Bytes text;
  for (int at = 0; at < data.size(); at += 16) {
    const Bytes chunk = data.mid(at, 16);
    const quint16 where = quint16(address + at);
    Bytes record;
    record.append(char(chunk.size())).append(char(where >> 8)).append(char(where & 0xFF));
    record.append('\0').append(chunk);
    quint8 sum = 0;
    for (char c : record) sum = quint8(sum + quint8(c));
    record.append(char(quint8(-sum)));
    text += ":" + record.toHex().toUpper() + "\r\n";
  }
  return text + ":00000001FF\r\n";
}

// Where image bytes land in an interleaved group (8-bit units one byte of a row, 16-bit
// units two, lower address first, no byte swap).
struct GroupImage {
  std::vector<bool> wide;
  std::vector<Bytes>& memories;  // of the group's emulators, in bus order

  void place(int offset, const Bytes& data) {
    int width = 0;
    for (bool w : wide) width += w ? 2 : 1;
    for (int i = 0; i < data.size(); ++i) {
      const int row = (offset + i) / width;
      int pos = (offset + i) % width;
      for (std::size_t e = 0; e < wide.size(); ++e) {
        const int span = wide[e] ? 2 : 1;
        if (pos >= span) {
          pos -= span;
          continue;
        }
        memories[e][wide[e] ? 2 * row + pos : row] = data[i];
        break;
      }
    }
  }
};

// Answers the next range dialogs, in order, with OK (true) or Abort (false) as soon as each
// one shows; `asked()` counts the dialogs answered.
class RangeAnswers : public QObject {
 public:
  RangeAnswers(app::TRangeform& dialog, std::vector<bool> answers)
      : dialog_(dialog), answers_(std::move(answers)) {
    connect(&poll_, &QTimer::timeout, this, [this] { answer_if_shown(); });
    poll_.start(5);
  }
  ~RangeAnswers() override {
    if (asked_ != answers_.size())
      qWarning("range dialog: %zu of %zu answers used", asked_, answers_.size());
  }
  std::size_t asked() const { return asked_; }

 private:
  void answer_if_shown() {
    if (!dialog_.isVisible() || asked_ >= answers_.size()) return;
    if (answers_[asked_++])
      dialog_.Bok().click();
    else
      dialog_.Bdataabort().click();
  }

  app::TRangeform& dialog_;
  std::vector<bool> answers_;
  std::size_t asked_ = 0;
  QTimer poll_;
};

// One project file entry: its path (or "{Empty}") and its section's options.
struct Entry {
  QString path;
  Bytes options;
};

// The running program with a tray icon, every emulator's memory preset, and a project.
struct ProjectFixture {
  explicit ProjectFixture(std::string_view chain) : fixture(chain, true) {
    {
      sim::Rack rack = fixture.rack.open();  // the lock goes before the program opens the port
      for (int e = 1; e <= rack.emulator_count(); ++e)
        std::fill(rack.memory(e).begin(), rack.memory(e).end(), std::uint8_t(kPreset));
      rack.save();
    }
    fixture.start();
  }

  QString file(const char* name, const Bytes& bytes) {
    const QString path = fixture.program_folder.filePath(QString::fromLatin1(name));
    if (!write_file(path, bytes)) qWarning("cannot write %s", name);
    return path;
  }

  void load(const std::vector<Entry>& entries) {
    Bytes text = "[FILES]\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
      text += "FILE" + Bytes::number(qsizetype(i)) + "=" + entries[i].path.toUtf8() + "\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
      text += "[FILE" + Bytes::number(qsizetype(i)) + "]\n" + entries[i].options;
    const QString project = fixture.program_folder.filePath("workflow.vxp");
    QVERIFY(write_file(project, text));
    main().project().LoadProject(project);
    main().ProjTree().setCurrentItem(app::project_root(main().ProjTree()));
    fixture.configure_as_presented();
    session().auto_release_reset = 1;
  }

  void tray_click() { emit main().tray()->qt_icon().activated(QSystemTrayIcon::Trigger); }

  app::TSetupOP& main() { return fixture.main_window(); }
  model::records::TVXPdata& session() { return fixture.session(); }
  Bytes memory(int emul) {
    const std::vector<std::uint8_t> bytes = fixture.rack.memory(emul);
    return Bytes(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  }
  std::vector<Bytes> memories(int first, int count) {
    std::vector<Bytes> all;
    for (int e = first; e < first + count; ++e) all.push_back(memory(e));
    return all;
  }
  // Changes an emulator's memory from `at` behind the program's back.
  void poke(int emul, qint64 at, const Bytes& bytes) {
    QFile memory(QString::fromStdString(
        (fixture.rack.dir() / ("emu" + std::to_string(emul) + ".mem")).string()));
    QVERIFY(memory.open(QIODevice::ReadWrite));
    QVERIFY(memory.seek(at));
    QCOMPARE(memory.write(bytes), qint64(bytes.size()));
  }
  QString status() { return fixture.program->state().session.status_text; }
  Bytes work_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : Bytes();
  }
  workbench::AppState& state() { return fixture.program->state(); }

  ProgramFixture fixture;
};

}  // namespace vantix::test
