// The program's pictures, drawn at start-up: the product icon, the two tray icons and the
// tool bar glyphs (30 x 17, the size of the tool bar's image lists).
#pragma once

#include <QIcon>

namespace vantix::app {

// What a tool bar or menu picture shows.
enum class Glyph {
  kOpenProject,
  kSaveProject,
  kSaveProjectAs,
  kAddFile,
  kRemoveFile,
  kDownload,
  kArbitratedDownload,
  kVerify,
  kArbitratedVerify,
  kReadEmulator,
  kArbitratedRead,
  kSaveBinary,
  kEditor,
  kMonitor,
  kDetect,
  kPulseReset,
  kHoldReset,
  kReleaseReset,
  kExit,
};

// 32 x 32: an emulator pod on a ROM socket.
QIcon product_icon();
// 16 x 16 tray icons: normal, and the target held in reset.
QIcon tray_normal_icon();
QIcon tray_reset_icon();
// 30 x 17 tool bar picture.
QIcon tool_icon(Glyph glyph);

}  // namespace vantix::app
