// Section and key names of the project file (.vxp) and of the settings file (ORvx3.cfg),
// with the defaults a missing key yields where no record type carries them. Names compare
// without regard to case in both files.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace vantix::model::records::keys {

// A key or section constant as the INI files take it.
inline QString key(const char* name) {
  return QString::fromLatin1(name);
}

// --- Project file ---

inline constexpr char kFilesSection[] = "FILES";  // FILE0, FILE1 ...: source paths
inline constexpr char kEmptyFileEntry[] = "{Empty}";
inline constexpr char kEditorSection[] = "EDITOR";   // options of the editor's pseudo-file
inline constexpr int kNewFileTemplateSection = 255;  // FILE255: options of newly added files

// Option keys of a file section (TVXfileopt).
inline constexpr char kFirstUnit[] = "FIRSTUNIT";
inline constexpr char kEmulators[] = "EMULATORS";
inline constexpr char kLoadOffset[] = "LOADOFFSET";
inline constexpr char kSourceStart[] = "SSTART";
inline constexpr char kSourceEnd[] = "SEND";
inline constexpr char kPrefill[] = "PREFILL";
inline constexpr char kTransferTotal[] = "SSIZE";
inline constexpr char kFileType[] = "FILETYPE";
inline constexpr char kHexOffset[] = "HEXOFFSET";
inline constexpr char kConvertedSize[] = "CSIZE";
inline constexpr char kHexFill[] = "HEXFILL";
inline constexpr char kUsePrefill[] = "USEPREFILL";
inline constexpr char kUseTransferTotal[] = "USESSIZE";
inline constexpr char kUseRange[] = "USERANGE";
inline constexpr char kUseForcedSize[] = "USEFORCEDSIZE";
inline constexpr char kForcedSize[] = "FORCEDSIZE";
inline constexpr char kSavedSize[] = "TSAVESIZE";
inline constexpr char kAlwaysFullSize[] = "ALWAYSFULLSIZE";
inline constexpr char kActive[] = "ACTIVE";  // not written in EDITOR

// The order in which a file section is written.
inline constexpr std::array<const char*, 19> kFileOptionWriteOrder = {
    kFirstUnit,  kEmulators,     kLoadOffset,       kSourceStart, kSourceEnd,
    kPrefill,    kTransferTotal, kFileType,         kHexOffset,   kConvertedSize,
    kHexFill,    kUsePrefill,    kUseTransferTotal, kUseRange,    kUseForcedSize,
    kForcedSize, kSavedSize,     kAlwaysFullSize,   kActive};

// Section EMULATORS: ECOUNT, then EMn (configured size) and EMnRADD (ROM address text)
// for emulator n + 1.
inline constexpr char kEmulatorsSection[] = "EMULATORS";
inline constexpr char kEmulatorCount[] = "ECOUNT";
inline constexpr char kDefaultRomAddressText[] = "0";

// Section ADVANCED: integers 0..255, default 0.
inline constexpr char kAdvancedSection[] = "ADVANCED";
inline constexpr char kEightBit[] = "EIGHTBIT";
inline constexpr char kArbitrationIndex[] = "ARBINDEX";
inline constexpr char kUseArbitration[] = "USEARB";
inline constexpr char kSwapBytes[] = "SWAPBYTES";
inline constexpr char kChecksums[] = "CHECKSUMS";

// Section SNAPSHOT: ROMADD, TRIGADD (addresses, stored_address.h),
// USEFILTERS, then per filter n = 1..4: FnSTART, FnEND, FnBGCOLOR, FnFONTCOLOR, FnENABLE.
inline constexpr char kSnapshotSection[] = "SNAPSHOT";
inline constexpr char kRomAddress[] = "ROMADD";
inline constexpr char kTriggerAddress[] = "TRIGADD";
inline constexpr char kUseFilters[] = "USEFILTERS";
// Background colours of filters 1..4 (0x00BBGGRR); font colours default to 0.
inline constexpr std::array<std::int32_t, 4> kDefaultFilterBackground = {0x8080FF, 0x80FFFF,
                                                                         0x80FF80, 0xFFFF80};

// Section CSUSER: the timing settings in force, in writing order. The settings file
// holds the defaults under the same keys in CSDefaults.
inline constexpr char kTimingSection[] = "CSUSER";
inline constexpr char kTimingDefaultsSection[] = "CSDefaults";
inline constexpr char kControlFilter[] = "CK_SDfilter";
inline constexpr char kLatchByteEnables[] = "CK_HLalso";
inline constexpr char kAleFilter[] = "CK_ALEfilter";
inline constexpr char kFastOe[] = "CK_FastOE";
inline constexpr char kFastCs[] = "CK_FastCS";
inline constexpr char kAleMode[] = "RG_ALE";
inline constexpr char kAleDelay[] = "ALEdelay";
inline constexpr char kFilterDelay[] = "CSFdelay";
inline constexpr std::array<const char*, 8> kTimingWriteOrder = {
    kControlFilter, kLatchByteEnables, kAleFilter, kFastOe,
    kFastCs,        kAleMode,          kAleDelay,  kFilterDelay};

// "FILE" + n: the FILES entry and the section of the n-th file.
QString file_key(int n);
// "EM" + n and "EM" + n + "RADD": configured size and ROM address text of emulator n + 1.
QString emulator_size_key(int n);
QString emulator_rom_address_key(int n);
// "F" + filter + "START" ... for filter 1..4.
QString filter_start_key(int filter);
QString filter_end_key(int filter);
QString filter_background_key(int filter);
QString filter_font_key(int filter);
QString filter_enable_key(int filter);

// --- Settings file ---

inline constexpr char kSettingsFileName[] = "ORvx3.cfg";

inline constexpr char kEnvironmentSection[] = "ENVIRONMENT";
inline constexpr char kVerify[] = "Verify";           // default 0
inline constexpr char kVerifyOnly[] = "VerifyOnly";   // default 0
inline constexpr char kAutoLast[] = "AutoLast";       // default true
inline constexpr char kAutoSave[] = "AutoSave";       // default true
inline constexpr char kAutoUpdate[] = "AutoLoad";     // "Auto Update Emulator", default false
inline constexpr char kAutoReset[] = "AutoReset";     // default true
inline constexpr char kWindowPositions[] = "WinPos";  // default true
inline constexpr char kHistoryCount[] = "HCOUNT";     // default 0
// "Load HEX Files with Record Errors", default false
inline constexpr char kLoadDamagedHex[] = "HexErrors";

inline constexpr char kHardwareSection[] = "HARDWARE";
inline constexpr char kPort[] = "Port";
inline constexpr std::int32_t kDefaultPort = 0x378;
inline constexpr char kCustomPort[] = "CustomPort";
inline constexpr char kDefaultCustomPort[] = "3BC";
inline constexpr char kPortIndex[] = "PortIndex";  // default 0

// Window positions; defaults: main window 0, 0; monitor 10, 10; editor 20, 20; snapshot
// list 30, 30 with size 195 x 200.
inline constexpr char kWindowsSection[] = "Windows";
inline constexpr char kMainWindowLeft[] = "SetupOPx";
inline constexpr char kMainWindowTop[] = "SetupOPy";
inline constexpr char kMonitorLeft[] = "HMonitorx";
inline constexpr char kMonitorTop[] = "HMonitory";
inline constexpr char kMonitorHeight[] = "HMonitorz";  // written, never read
inline constexpr char kEditorLeft[] = "HEXEDx";
inline constexpr char kEditorTop[] = "HEXEDy";
inline constexpr char kSnapshotListLeft[] = "SSLformx";
inline constexpr char kSnapshotListTop[] = "SSLformy";
inline constexpr char kSnapshotListWidth[] = "SSLformw";
inline constexpr char kSnapshotListHeight[] = "SSLformz";

inline constexpr char kProjectSection[] = "Project";
inline constexpr char kLastProject[] = "LASTPROJECT";  // default: the current project path

// Section HISTORY: keys "0" .. "9", most recent first.
inline constexpr char kHistorySection[] = "HISTORY";
inline constexpr char kEmptyHistoryEntry[] = "{EMPTY}";
inline constexpr int kHistoryLength = 10;
QString history_key(int n);

}  // namespace vantix::model::records::keys
