// The controls that edit the stored environment options: the Environment page's check
// boxes, "Auto Update Emulator" on the Advanced Features page, and the Target menu's
// "&Auto Release Reset" and "Auto &Update Emulator" check items, which follow their boxes.
// Every change takes effect in the session at once; the exit command stores it.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QObject>
#include <QVBoxLayout>

#include "gui/model/records/session_record.h"

namespace vantix::app {

class EnvironmentPage : public QObject {
  Q_OBJECT

 public:
  EnvironmentPage(model::records::TVXPdata& session, QWidget& env_tab, QWidget& advanced_tab,
                  QAction& release_reset_item, QAction& auto_update_item);

  // The controls and the menu items show the session's options.
  void show_options();

  QCheckBox& Verify() { return verify_; }
  QCheckBox& VerifyOnly() { return verify_only_; }
  QCheckBox& Autor_check() { return auto_release_reset_; }
  QCheckBox& Autou_check() { return auto_update_; }
  QCheckBox& Auto_last() { return auto_last_; }
  QCheckBox& Auto_save() { return auto_save_; }
  QCheckBox& CK_winpos() { return window_positions_; }
  QCheckBox& CK_hexerrors() { return load_damaged_hex_; }
  // The Advanced Features page's layout: the arbitration and transfer options go above
  // "Auto Update Emulator".
  QVBoxLayout& advanced_layout() { return advanced_layout_; }

 private:
  void wire();

  model::records::TVXPdata& session_;
  QAction& release_reset_item_;
  QAction& auto_update_item_;
  QVBoxLayout env_layout_;
  QVBoxLayout advanced_layout_;
  QCheckBox verify_;
  QCheckBox verify_only_;
  QCheckBox auto_release_reset_;
  QCheckBox auto_last_;
  QCheckBox auto_save_;
  QCheckBox window_positions_;
  QCheckBox load_damaged_hex_;
  QCheckBox auto_update_;
};

}  // namespace vantix::app
