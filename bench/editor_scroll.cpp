// The hex editor over a 1 MiB image: reading one page of the image file, scrolling the real
// grid through the whole image a screen at a time (every screen painted, so every page the
// grid needs is read), and one finished cell edit, written to the file alone and through to
// a simulated emulator.
// Usage: editor_scroll [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <random>

#include "bench/started_program.h"
#include "gui/app/program.h"
#include "gui/editor/editor_grid.h"
#include "gui/editor/editor_page.h"
#include "gui/platform/application.h"
#include "gui/platform/testing/scripted_dialogs.h"
#include "support/temp_rack.h"

namespace {

using namespace vantix;

constexpr int kImageBytes = 1 << 20;
constexpr int kImageRows = kImageBytes / 16;

QByteArray image() {
  QByteArray bytes(kImageBytes, '\0');
  for (int i = 0; i < kImageBytes; ++i) bytes[i] = char((i * 13 + 1) & 0xFF);
  return bytes;
}

QString write_image(const QTemporaryDir& dir) {
  const QString path = dir.filePath("image.bin");
  QFile file(path);
  const QByteArray bytes = image();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  return path;
}

void BM_PageLoad(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = write_image(dir);
  editor::EditorPage page;
  std::mt19937 random(1);
  std::uniform_int_distribution<int> rows(1, kImageRows);
  for (auto _ : state) {
    page.load(path, rows(random));
    benchmark::DoNotOptimize(page.bytes_held());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["pages/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageLoad);

// The grid scrolled from the top to the bottom of the image, one screen (16 rows) at a time.
// Arg 0: every cell of each screen asked for as the painting asks for it (the model's cost);
// arg 1: each screen really painted (the first 1/16 of the image only: painting dominates).
void BM_ScrollImage(benchmark::State& state) {
  const bool paint = state.range(0) != 0;
  const int last_top = paint ? kImageRows / 16 : kImageRows;
  QTemporaryDir dir;
  const QString path = write_image(dir);
  editor::EditorGrid grid;
  grid.resize(720, 16 * editor::kEditorRowHeight + editor::kEditorRowHeight + 4);
  editor::EditorGridModel& model = grid.grid_model();
  model.set_image_path(path);
  model.show_image(kImageBytes);
  model.set_ready(true);
  grid.setEnabled(true);
  grid.show();
  QCoreApplication::processEvents();
  long screens = 0;
  const long loads_before = model.page().loads();
  for (auto _ : state) {
    for (int top = 1; top <= last_top; top += 16) {
      grid.scrollTo(model.index_of({top, 1}), QAbstractItemView::PositionAtTop);
      const auto [first, last] = grid.visible_rows();
      if (first != top && top + 16 <= kImageRows) {
        state.SkipWithError("the grid did not scroll");
        return;
      }
      if (paint) {
        benchmark::DoNotOptimize(grid.viewport()->grab());
      } else {
        for (int row = first; row <= last; ++row)
          for (int column = 0; column < editor::kGridColumns; ++column)
            benchmark::DoNotOptimize(model.data(model.index_of({row, column})));
      }
      ++screens;
    }
  }
  const long loads = model.page().loads() - loads_before;
  state.counters["screens/s"] = benchmark::Counter(double(screens), benchmark::Counter::kIsRate);
  state.counters["page_loads"] = double(loads) / double(state.iterations());
  state.counters["page_loads/s"] = benchmark::Counter(double(loads), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScrollImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// One edit in the running program against a simulated rack: the byte into the image file,
// and with auto update (arg 1) to the emulator as well, with the target held in reset.
void BM_EditOneByte(benchmark::State& state) {
  const bool auto_update = state.range(0) != 0;
  test::TempRack rack("0/capacity=0x100000");
  rack.set(0, "port", "0x278");
  bench::StartedProgram started(0x278);
  app::Program& program = *started.program;
  const platform::testing::ScriptedDialogs& dialogs = started.dialogs;
  model::records::TVXPdata& pd = program.state().session;
  pd.emulators[0].configured_size = kImageBytes;
  pd.auto_update = auto_update ? 1 : 0;
  pd.auto_release_reset = 1;
  QFile file(program.state().work_files.editor_file);
  const QByteArray bytes = image();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
  file.close();
  editor::THexed& editor = program.Hexed();
  editor.show();
  if (!editor.ReloadEditorImage()) std::abort();
  editor::EditorGridModel& model = editor.Editor1().grid_model();
  std::mt19937 random(2);
  std::uniform_int_distribution<int> offsets(0, kImageBytes - 1);
  int offset = 0;
  for (auto _ : state) {
    offset = offsets(random);
    const editor::Cell cell{offset / 16 + 1, offset % 16 + 1};
    model.begin_edit(cell);
    if (!model.finish_edit(cell, QStringLiteral("A5"))) std::abort();
  }
  if (!dialogs.boxes().empty()) {
    state.SkipWithError(qPrintable(dialogs.boxes().front().text));
    return;
  }
  // The last edit is in the emulator exactly when it is written through.
  const bool in_emulator = rack.memory(1).at(std::size_t(offset)) == 0xA5;
  if (in_emulator != (auto_update || bytes[offset] == char(0xA5))) {
    state.SkipWithError("the emulator does not hold what the edits wrote");
    return;
  }
  state.counters["edits/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EditOneByte)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  platform::Application application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
