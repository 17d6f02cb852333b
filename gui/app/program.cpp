#include "gui/app/program.h"

#include <QApplication>

#include "gui/monitor/monitor_windows.h"
#include "gui/platform/application.h"

namespace vantix::app {

Program::Program(Environment environment)
    : environment_(std::move(environment)), state_(std::make_unique<workbench::AppState>()) {
  QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kProductName));
  // The main window is hidden most of the time; only the exit command ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  workbench::AppState& state = *state_;
  state.tray_capable = environment_.tray_capable;
  dummy_ = std::make_unique<TDummy>(state, environment_.hardware_tick_ms);
  vx2em_ = std::make_unique<service::TVX2em>();
  setup_op_ = std::make_unique<TSetupOP>(state, *dummy_, *vx2em_);
  hexed_ = std::make_unique<editor::THexed>(state, *vx2em_, *setup_op_);
  popform_ = std::make_unique<Tpopform>(state, *setup_op_, *dummy_);
  hmonitor_ = std::make_unique<monitor::THMonitor>(state, *vx2em_, *setup_op_);
  ssl_form_ = std::make_unique<monitor::TSSLform>(state, *hmonitor_, *setup_op_);
  dload_form_ = std::make_unique<TDloadform>(state);
  about_box_ = std::make_unique<TAboutBox1>(dummy_->flex_icon());
  range_form_ = std::make_unique<TRangeform>();
  data_module_ = std::make_unique<TDataModule1>(setup_op_.get());
  filter_form_ = std::make_unique<monitor::Tfilterform>(state, *setup_op_);
  connect_forms();
}

// What the constructors cannot say, since the main window comes before the forms it uses.
void Program::connect_forms() {
  setup_op_->attach({*hexed_, *popform_, *hmonitor_, *ssl_form_, *dload_form_, *about_box_,
                     *range_form_, *data_module_});
  dummy_->never_remember({dload_form_.get(), popform_.get(), range_form_.get(), about_box_.get()});
  monitor::connect_monitor_windows(*hmonitor_, *ssl_form_, *filter_form_);
  // What the emulator service reports shows as its box, owned by the main window where the
  // report says so. (Its questions are asked where the answer is needed.)
  QObject::connect(
      vx2em_.get(), &service::TVX2em::reportIssued, setup_op_.get(),
      [this](const service::ServiceReport& report) { setup_op_->service_boxes().Show(report); });
  // What the monitor drives shows in the main window: the tray picture follows the reset
  // line, the hardware page's emulator row the monitor's selector.
  QObject::connect(hmonitor_.get(), &monitor::THMonitor::resetLineChanged, setup_op_.get(),
                   platform::guarded([this](bool held) { setup_op_->ShowTrayImage(held); }));
  QObject::connect(hmonitor_.get(), &monitor::THMonitor::selectedEmulatorChanged, setup_op_.get(),
                   platform::guarded([this](int row) { setup_op_->ShowEmulatorRow(row); }));
  // A loaded project's trigger and ranges show in the monitor and its windows.
  QObject::connect(&setup_op_->project(), &ProjectWorkflow::projectLoaded, hmonitor_.get(),
                   platform::guarded([this] { hmonitor_->ShowLoadedAddresses(); }));
}

// The forms go in the reverse order of creation (the members' order does that); the main
// window's own end reports a fatal start-up error.
Program::~Program() = default;

void Program::start() {
  setup_op_->InitialiseApplication(environment_);
  hmonitor_->InitMonitor();
}

}  // namespace vantix::app
