// The forms the program creates after the main window. Their order of creation is fixed,
// so the program hands them to the main window once all exist (Program's constructor);
// a main window built alone, as in some tests, has none.
#pragma once

namespace vantix::editor {
class THexed;
}
namespace vantix::monitor {
class THMonitor;
class TSSLform;
}  // namespace vantix::monitor

namespace vantix::app {

class TAboutBox1;
class TDataModule1;
class TDloadform;
class Tpopform;
class TRangeform;

struct LaterForms {
  editor::THexed& editor;
  Tpopform& popups;
  monitor::THMonitor& monitor;
  monitor::TSSLform& snapshot_list;
  TDloadform& progress;
  TAboutBox1& about_box;
  TRangeform& range_dialog;
  TDataModule1& file_helpers;
};

}  // namespace vantix::app
