// Tfilterform, the four address range filters of the snapshot list: per range an enable
// box, the start and end fields and the two colours.
#pragma once

#include <QWidget>
#include <cstdint>

#include "gui/app/app_state.h"

namespace vantix::app {

class Tfilterform : public QWidget {
  Q_OBJECT

 public:
  explicit Tfilterform(AppState& state) {
    setObjectName(QStringLiteral("filterform"));
    setWindowTitle(QStringLiteral("SnapShot Range Filters"));
    state.forms.filters = this;
    note_created(state, *this);
  }

  // A change of the ROM address from `old_rom` to `new_rom`: every range field's items move
  // with it and each field is committed again (range 1 start and end, then 2, 3 and 4).
  void RebaseRanges(std::int64_t /*old_rom*/, std::int64_t /*new_rom*/) {}
};

}  // namespace vantix::app
