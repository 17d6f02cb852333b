// The option pages of the selected file ("File &Conversion", "Tr&ansfer Options"), the
// keystroke validation of the option fields, the command states of the main window and the
// small commands of the window (Target menu resets, View menu pages, "&Help File").
//
// The option controls always show the current-file record: every edit changes that record
// at once and sets its modified flag; nothing reaches a file slot before the commit.
#pragma once

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/model/command_state.h"
#include "gui/model/field_validation.h"
#include "gui/model/transfer_range.h"
#include "gui/platform/text_fields.h"
#include "gui/workbench/app_state.h"

namespace vantix::app {

class TSetupOP;
class WindowCommands;

class FilePages : public QObject {
  Q_OBJECT

 public:
  FilePages(workbench::AppState& state, TSetupOP& window);
  ~FilePages() override;

  // Enables and disables the window's commands and shows the pages for `state` and the
  // states it continues into.
  void SetCommandState(int state);
  // Every option control shows the current-file record and the session.
  void RefreshOptionControls();
  // The keystroke validation of one field: kind 0 hexadecimal with `digits` digits, kind 1
  // decimal KBytes; `target` receives the value. False when the key was refused or the
  // field was left alone (after a fatal start-up, the Tab key).
  bool ValidateField(QLineEdit& field, std::int32_t& target, int key, int kind, int digits);
  // The Target menu's "&Release Reset".
  void ReleaseReset2Click();

  // The Transfer Options page's group, which the range dialog lends.
  QWidget& transfer_group() { return *transfer_group_; }
  // The result of a range computation in the page's two labels.
  void ShowTransferRange(const model::RangeLabels& labels);
  // The fill byte as its field shows it.
  QString FillValueText();

  // Editing mode: the conversion type set to "No Conversion" and locked; unlocked again when
  // the mode ends.
  void LockConversionType(bool locked);

  // The handlers of the controls.
  void DatatypeClick();
  void always_checkClick();
  void image_checkClick();
  void fill_checkClick();
  void limit_checkClick();
  void startEmChange();
  void endEmChange();
  void transfertabShow();
  void setupTabsChange(int page);

  // The edit-pending mark of a field: set by every key released in it, cleared when its
  // value is committed.
  static bool edit_pending(const QLineEdit& field);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct OptionField;

  void build_conversion_page(QWidget& page);
  void build_transfer_page(QWidget& page);
  QLineEdit& add_field(OptionField& field, QWidget& parent);
  void wire();
  OptionField& field_named(const char* name);
  OptionField* field_of(const QObject* widget);
  // The key handler of a field, then its validation.
  void field_key(OptionField& field, int key);
  void field_exit(OptionField& field);
  bool validate(QLineEdit& edit, std::int32_t& target, int key, model::FieldKind kind, int digits,
                std::int32_t limit);
  void show_field(OptionField& field);
  void show_conversion_state();
  void show_range_state();
  void rebuild_emulator_lists();
  void mark_modified();
  model::CommandContext command_context() const;

  workbench::AppState& state_;
  TSetupOP& window_;
  std::vector<OptionField> fields_;
  QButtonGroup datatype_buttons_;
  QWidget* datatype_ = nullptr;         // the "Conversion Type" group, owned by its page
  std::vector<QWidget*> hex_controls_;  // HEX fields and their labels
  QCheckBox* always_check_ = nullptr;
  QCheckBox* image_check_ = nullptr;
  QCheckBox* fill_check_ = nullptr;
  QCheckBox* limit_check_ = nullptr;
  QLabel* end_label_ = nullptr;
  QComboBox* start_em_ = nullptr;
  QComboBox* end_em_ = nullptr;
  QWidget* transfer_group_ = nullptr;
  QLabel* bytes_label_ = nullptr;
  QLabel* last_address_label_ = nullptr;
  platform::TypedKeys typed_;   // the keys typed into the plain fields
  model::CommandSet commands_;  // the marks the lock left
  bool filling_ = false;        // the controls are being filled from the records
  std::unique_ptr<WindowCommands> commands_menu_;
};

}  // namespace vantix::app
