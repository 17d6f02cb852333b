// hex_job_compare: times the desktop program's HEX conversion job (the real passes with the
// progress dialog shown, its updates and event processing every 100 lines, and the file
// helpers' fill) beside the loader's conversion (the one dpload32 /H runs), on the same
// 16 MiB image written as Intel HEX with 16 data bytes a record, and checks that both make
// the same image. Then it times the progress updates alone, as many as the job made, to
// show their share.
//
//   QT_QPA_PLATFORM=offscreen hex_job_compare [RUNS]      (default 3; best run counts)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

#include "gui/app/progress_dialog.h"
#include "gui/app/transfer/dialog_transfer_user.h"
#include "gui/platform/dialogs.h"
#include "gui/transfer/hex_conversion.h"
#include "loader/hex_conversion.h"
#include "loader/options.h"

namespace {

constexpr int kImageSize = 16 * 1024 * 1024;
constexpr int kRecordBytes = 16;

QByteArray intel_line(quint16 address, quint8 type, const char* data, int n) {
  QByteArray record;
  record.append(char(n)).append(char(address >> 8)).append(char(address & 0xFF)).append(char(type));
  record.append(data, n);
  quint8 sum = 0;
  for (char c : record) sum = quint8(sum + quint8(c));
  record.append(char(quint8(0x100 - sum)));
  return ":" + record.toHex().toUpper() + "\r\n";
}

// The image as Intel HEX: an extended linear address record before every 64 KiB.
QByteArray intel_hex(const QByteArray& image) {
  QByteArray text;
  text.reserve(image.size() * 3);
  for (int at = 0; at < image.size(); at += kRecordBytes) {
    if (at % 0x10000 == 0) {
      const char upper[2] = {char(at >> 24), char((at >> 16) & 0xFF)};
      text += intel_line(0, 4, upper, 2);
    }
    text += intel_line(quint16(at & 0xFFFF), 0, image.constData() + at, kRecordBytes);
  }
  return text + ":00000001FF\r\n";
}

QByteArray read_all(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Best of `runs` runs of `work`, in milliseconds.
double best_ms(int runs, const std::function<void()>& work) {
  double best = 0;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer clock;
    clock.start();
    work();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (i == 0 || ms < best) best = ms;
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  QTemporaryDir dir;
  if (!dir.isValid()) return 1;

  QByteArray image(kImageSize, '\0');
  QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(image.data()), image.size() / 4);
  const QString hex_path = dir.filePath("image.hex");
  {
    QFile hex(hex_path);
    if (!hex.open(QIODevice::WriteOnly) || hex.write(intel_hex(image)) < 0) return 1;
  }
  const qint64 hex_bytes = QFileInfo(hex_path).size();

  // The loader's conversion writes its work file into the current folder.
  if (!QDir::setCurrent(dir.path())) return 1;
  xt3ld::Settings settings;
  settings.rom_kib = kImageSize / 1024;
  settings.hex = true;
  settings.image_kib = kImageSize / 1024;
  settings.fill = 0xFF;
  std::fflush(stdout);
  const double loader_ms = best_ms(runs, [&] {
    xt3ld::File hex(std::fopen(hex_path.toLocal8Bit().constData(), "rb"));
    xt3ld::File work = xt3ld::convert_hex_file(std::move(hex), hex_path.toStdString(), settings);
  });
  std::printf("\n");
  const bool loader_same = read_all(dir.filePath(xt3ld::kWorkFileName)) == image;

  // The job, with the dialog up as the program shows it during a conversion.
  vantix::workbench::AppState state;
  state.files.current.file_type = 1;
  state.files.current.converted_size = kImageSize;
  state.files.current.hex_fill = 0xFF;
  state.work_files.hex_work_file = dir.filePath("ORvx3hex.tmp");
  state.current_name = hex_path;
  vantix::service::TVX2em vx;
  vantix::app::TDloadform progress(state);
  // A file error is answered Cancel: the run ends.
  struct Cancelling final : vantix::app::DialogTransferUser {
    using DialogTransferUser::DialogTransferUser;
    vantix::platform::Answer Tell(const vantix::transfer::Notice&) override {
      return vantix::platform::Answer::kCancel;
    }
  } user(nullptr, [&] { return &progress; });
  vantix::transfer::FileHelpers helpers(user);
  // The scale the main window's SetupProgress(1) gives for this size: 65535 steps.
  const int divisor = kImageSize / 65535;
  progress.SetMaximum(65535);
  progress.show();
  int updates = 0;
  QObject::connect(&progress, &vantix::app::TDloadform::progressShown, [&] { ++updates; });
  bool converted = true;
  const double job_ms = best_ms(runs, [&] {
    updates = 0;
    vantix::transfer::HexConversion conversion(
        {state.session, state.files.current, state.transfer, state.work_files, state.current_name},
        vx, user, helpers);
    converted = conversion.Run(divisor) && converted;
  });
  const bool job_same = read_all(state.work_files.hex_work_file) == image;

  // As many updates alone, with the same figures and event processing.
  const int job_updates = updates;
  const double updates_ms = best_ms(runs, [&] {
    for (int i = 0; i < job_updates; ++i)
      progress.UpdateProgress(i, vantix::model::BarMove::kSet, i * 1600, i * 100, hex_path,
                              "Converting HEX file to Binary Image");
  });

  std::printf("16 MiB image as Intel HEX (%.1f MB of text, %d-byte records), best of %d runs:\n",
              double(hex_bytes) / 1e6, kRecordBytes, runs);
  std::printf("  %-52s %8.1f ms  %6.1f MiB/s of image\n", "loader (dpload32 /H conversion)",
              loader_ms, 16.0 / (loader_ms / 1000));
  std::printf("  %-52s %8.1f ms  %6.1f MiB/s of image\n", "vxloader HEX conversion job", job_ms,
              16.0 / (job_ms / 1000));
  std::printf("  %-52s %8.2f\n", "job / loader", job_ms / loader_ms);
  std::printf("  %-52s %8.1f ms  (%d updates, %.1f%% of the job)\n",
              "progress updates with event processing alone", updates_ms, job_updates,
              100.0 * updates_ms / job_ms);
  std::printf("  images: loader %s, job %s\n", loader_same ? "identical" : "DIFFER",
              converted && job_same ? "identical" : "DIFFER");
  return loader_same && converted && job_same ? 0 : 1;
}
