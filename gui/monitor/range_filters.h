// Tfilterform, the four address range filters of the snapshot list: per range a swatch
// showing its colours, an enable box, the start and end fields and the two colour panels.
// Every change goes straight into the session record's filter fields.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <cstdint>

#include "gui/monitor/address_field.h"
#include "gui/workbench/app_state.h"

namespace vantix::monitor {

class Tfilterform : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRanges = model::records::kSnapshotFilters;

  Tfilterform(workbench::AppState& state, workbench::Workbench& bench);

  // A change of the ROM address from `old_rom` to `new_rom`: every range field's items move
  // with it and each field is committed again (range 1 start and end, then 2, 3 and 4).
  void RebaseRanges(std::int64_t old_rom, std::int64_t new_rom);

  // Shows the session's filter values after a project load: each bound is written into its
  // field and committed, the boxes and colours follow the record.
  void ShowSessionValues();

  // Range k = 1..4.
  AddressField& start_field(int k) { return *rows_[k - 1].start; }
  AddressField& end_field(int k) { return *rows_[k - 1].end; }
  QCheckBox& enable_box(int k) { return *rows_[k - 1].enable; }
  QLabel& swatch(int k) { return *rows_[k - 1].swatch; }
  QLabel& font_panel(int k) { return *rows_[k - 1].font_panel; }
  QLabel& background_panel(int k) { return *rows_[k - 1].background_panel; }

  // A click on range k's background (or font) colour panel: the colour dialog, preset with
  // the panel's colour, chooses the range's colour.
  void ColourClick(int k, bool background);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  struct RangeRow {
    QLabel* swatch = nullptr;
    QCheckBox* enable = nullptr;
    AddressField* start = nullptr;
    AddressField* end = nullptr;
    QLabel* font_panel = nullptr;
    QLabel* background_panel = nullptr;
  };

  // The field of bound `index` (0 = range 1 start, 1 = range 1 end, ... 7 = range 4 end).
  AddressField& bound_field(int index);
  void RangeKeyUp(int index, int key);
  // The session's values in the fields; without `commit_all` only the bounds whose field
  // shows another address are written and committed (the window showing again).
  void show_values(bool commit_all);
  void show_colours(int k);

  workbench::AppState& state_;
  workbench::Workbench& bench_;
  std::array<RangeRow, kRanges> rows_{};
  QPushButton close_;
};

}  // namespace vantix::monitor
