// The running program: the application state and the twelve forms, created in their fixed
// order (hidden form, emulator service, main window, editor, pop-up holder, monitor,
// snapshot list, progress dialog, about box, range dialog, file helpers, range filters)
// and destroyed in the reverse order.
#pragma once

#include <memory>

#include "gui/app/about_box.h"
#include "gui/app/environment.h"
#include "gui/app/file_helpers.h"
#include "gui/app/hidden_form.h"
#include "gui/app/main_window.h"
#include "gui/app/popup_holder.h"
#include "gui/app/progress_dialog.h"
#include "gui/app/range_dialog.h"
#include "gui/editor/hex_editor.h"
#include "gui/monitor/hardware_monitor.h"
#include "gui/monitor/range_filters.h"
#include "gui/monitor/snapshot_list.h"
#include "gui/service/emulator_service.h"
#include "gui/workbench/app_state.h"

namespace vantix::app {

class Program {
 public:
  // Creates the forms; the main window stays hidden until start().
  explicit Program(Environment environment);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The start-up sequence. Afterwards the event loop runs the program.
  void start();

  workbench::AppState& state() { return *state_; }
  TDummy& Dummy() { return *dummy_; }
  service::TVX2em& VX2em() { return *vx2em_; }
  TSetupOP& SetupOP() { return *setup_op_; }
  editor::THexed& Hexed() { return *hexed_; }
  Tpopform& popform() { return *popform_; }
  monitor::THMonitor& HMonitor() { return *hmonitor_; }
  TAboutBox1& AboutBox1() { return *about_box_; }
  TDloadform& Dloadform() { return *dload_form_; }
  TRangeform& Rangeform() { return *range_form_; }
  TDataModule1& DataModule1() { return *data_module_; }
  monitor::TSSLform& SSLform() { return *ssl_form_; }
  monitor::Tfilterform& filterform() { return *filter_form_; }

 private:
  void connect_forms();

  Environment environment_;
  std::unique_ptr<workbench::AppState> state_;
  // The forms, in the order of creation.
  std::unique_ptr<TDummy> dummy_;
  std::unique_ptr<service::TVX2em> vx2em_;
  std::unique_ptr<TSetupOP> setup_op_;
  std::unique_ptr<editor::THexed> hexed_;
  std::unique_ptr<Tpopform> popform_;
  std::unique_ptr<monitor::THMonitor> hmonitor_;
  std::unique_ptr<monitor::TSSLform> ssl_form_;
  std::unique_ptr<TDloadform> dload_form_;
  std::unique_ptr<TAboutBox1> about_box_;
  std::unique_ptr<TRangeform> range_form_;
  std::unique_ptr<TDataModule1> data_module_;
  std::unique_ptr<monitor::Tfilterform> filter_form_;
};

}  // namespace vantix::app
