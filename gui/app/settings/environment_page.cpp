/*
 * Builds the environment check boxes on the Environment page and "Auto Update Emulator" on the
 * Advanced Features page, then ties each box to a 0/1 byte in the session. Toggling a box writes
 * its byte at once. The two menu items are wired so that triggering one sets its box, and the
 * box's handler updates both the session and the item's check mark. show_options copies the
 * session into the boxes and items, and runs after wiring.
 */
#include "gui/app/settings/environment_page.h"

namespace vantix::app {
namespace {

void name(QCheckBox& box, const char* object_name) {
  box.setObjectName(QString::fromLatin1(object_name));
}

}  // namespace

// The layouts are built on the given tab widgets, so the boxes appear on those tabs.
EnvironmentPage::EnvironmentPage(model::records::TVXPdata& session, QWidget& env_tab,
                                 QWidget& advanced_tab, QAction& release_reset_item,
                                 QAction& auto_update_item)
    : session_(session),
      release_reset_item_(release_reset_item),
      auto_update_item_(auto_update_item),
      env_layout_(&env_tab),
      advanced_layout_(&advanced_tab),
      verify_(QStringLiteral("Verify AFTER Download")),
      verify_only_(QStringLiteral("Verify ONLY / No Download")),
      auto_release_reset_(QStringLiteral("Auto Release Reset")),
      auto_last_(QStringLiteral("Auto Load Last Project")),
      auto_save_(QStringLiteral("Auto Save Project on exit")),
      window_positions_(QStringLiteral("Remember Window Positions")),
      load_damaged_hex_(QStringLiteral("Load HEX Files with Record Errors")),
      auto_update_(QStringLiteral("Auto Update Emulator")) {
  name(verify_, "Verify");
  name(verify_only_, "VerifyOnly");
  name(auto_release_reset_, "Autor_check");
  name(auto_last_, "Auto_last");
  name(auto_save_, "Auto_save");
  name(window_positions_, "CK_winpos");
  name(load_damaged_hex_, "CK_hexerrors");
  load_damaged_hex_.setToolTip(QStringLiteral(
      "Convert a HEX file even when a record's checksum is wrong, a record is cut short or "
      "it holds no data records"));
  name(auto_update_, "Autou_check");
  for (QCheckBox* box : {&verify_, &verify_only_, &auto_release_reset_, &auto_last_, &auto_save_,
                         &window_positions_, &load_damaged_hex_})
    env_layout_.addWidget(box);
  env_layout_.addStretch(1);
  advanced_layout_.addWidget(&auto_update_);
  advanced_layout_.addStretch(1);
  // Wiring comes first, so any box that show_options changes fires its handler, which writes back
  // the same value and sets its menu mark.
  wire();
  show_options();
}

void EnvironmentPage::wire() {
  // Maps a checked state to 1 and an unchecked state to 0; verify_'s handler does the same inline.
  const auto byte = [](bool on) { return std::uint8_t(on ? 1 : 0); };
  connect(&verify_, &QCheckBox::toggled, this,
          [this](bool on) { session_.verify_after_download = on ? 1 : 0; });
  connect(&verify_only_, &QCheckBox::toggled, this, [this, byte](bool on) {
    session_.verify_only = byte(on);
    // Only enabling changes: the verify box keeps its check, and the session keeps its
    // verify_after_download value.
    verify_.setEnabled(!on);
  });
  connect(&auto_release_reset_, &QCheckBox::toggled, this, [this, byte](bool on) {
    session_.auto_release_reset = byte(on);
    release_reset_item_.setChecked(on);
  });
  connect(&auto_update_, &QCheckBox::toggled, this, [this, byte](bool on) {
    session_.auto_update = byte(on);
    auto_update_item_.setChecked(on);
  });
  connect(&auto_last_, &QCheckBox::toggled, this,
          [this, byte](bool on) { session_.auto_load_last = byte(on); });
  connect(&auto_save_, &QCheckBox::toggled, this,
          [this, byte](bool on) { session_.auto_save = byte(on); });
  connect(&window_positions_, &QCheckBox::toggled, this,
          [this, byte](bool on) { session_.remember_window_positions = byte(on); });
  connect(&load_damaged_hex_, &QCheckBox::toggled, this,
          [this, byte](bool on) { session_.load_damaged_hex = byte(on); });

  // The menu items toggle their boxes, which set the options and the marks.
  release_reset_item_.setEnabled(true);
  auto_update_item_.setEnabled(true);
  // triggered carries the item's new check state. setChecked emits toggled only when that state
  // differs from the box's, and the handler then sets the same mark again.
  connect(&release_reset_item_, &QAction::triggered, &auto_release_reset_, &QCheckBox::setChecked);
  connect(&auto_update_item_, &QAction::triggered, &auto_update_, &QCheckBox::setChecked);
}

// The item marks and verify_'s enabled state are set directly because setChecked emits nothing
// when a box already matches the session.
void EnvironmentPage::show_options() {
  verify_.setChecked(session_.verify_after_download != 0);
  verify_only_.setChecked(session_.verify_only != 0);
  verify_.setEnabled(session_.verify_only == 0);
  auto_release_reset_.setChecked(session_.auto_release_reset != 0);
  release_reset_item_.setChecked(session_.auto_release_reset != 0);
  auto_update_.setChecked(session_.auto_update != 0);
  auto_update_item_.setChecked(session_.auto_update != 0);
  auto_last_.setChecked(session_.auto_load_last != 0);
  auto_save_.setChecked(session_.auto_save != 0);
  window_positions_.setChecked(session_.remember_window_positions != 0);
  load_damaged_hex_.setChecked(session_.load_damaged_hex != 0);
}

}  // namespace vantix::app
