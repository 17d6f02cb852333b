#include "gui/app/program.h"

#include <QApplication>

namespace vantix::app {

Program::Program(Environment environment)
    : environment_(std::move(environment)), state_(std::make_unique<AppState>()) {
  QGuiApplication::setApplicationDisplayName(QString::fromLatin1(kProductName));
  // The main window is hidden most of the time; only the exit command ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  AppState& state = *state_;
  state.tray_capable = environment_.tray_capable;
  dummy_ = std::make_unique<TDummy>(state, environment_.hardware_tick_ms);
  vx2em_ = std::make_unique<service::TVX2em>();
  note_created(state, *vx2em_);
  setup_op_ = std::make_unique<TSetupOP>(state, *dummy_, *vx2em_);
  hexed_ = std::make_unique<THexed>(state, *vx2em_, *setup_op_);
  popform_ = std::make_unique<Tpopform>(state, *setup_op_, *dummy_);
  hmonitor_ = std::make_unique<THMonitor>(state, *vx2em_, *setup_op_);
  ssl_form_ = std::make_unique<TSSLform>(state);
  dload_form_ = std::make_unique<TDloadform>(state);
  about_box_ = std::make_unique<TAboutBox1>(state, dummy_->flex_icon());
  range_form_ = std::make_unique<TRangeform>(state);
  data_module_ = std::make_unique<TDataModule1>(state);
  filter_form_ = std::make_unique<Tfilterform>(state, *setup_op_);
}

// The forms go in the reverse order of creation (the members' order does that); the main
// window's own end reports a fatal start-up error.
Program::~Program() = default;

void Program::start() {
  setup_op_->InitialiseApplication(environment_);
  hmonitor_->InitMonitor();
}

}  // namespace vantix::app
