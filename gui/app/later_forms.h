// The forms the program creates after the main window. Their order of creation is fixed,
// so the program hands them to the main window once all exist (Program's constructor);
// a main window built alone, as in some tests, has none.
#pragma once

namespace vantix::app {

class TAboutBox1;
class TDataModule1;
class TDloadform;
class THexed;
class THMonitor;
class Tpopform;
class TRangeform;
class TSSLform;

struct LaterForms {
  THexed& editor;
  Tpopform& popups;
  THMonitor& monitor;
  TSSLform& snapshot_list;
  TDloadform& progress;
  TAboutBox1& about_box;
  TRangeform& range_dialog;
  TDataModule1& file_helpers;
};

}  // namespace vantix::app
