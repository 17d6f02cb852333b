/*
 * Holds the loader's usage text as two arrays of strings, printed verbatim to standard output.
 * print_help shows the first page and a <MORE> prompt, waits for one key, then shows the second
 * page. print_help_unpaged prints both pages with only a newline between them, so it never reads
 * input.
 */
#include "loader/help_pages.h"

#include <cstdio>
#include <span>

#include "portable/raw_key.h"

namespace xt3ld {

namespace {

// Each entry carries its own leading newlines and print_page adds none, so the layout depends
// entirely on these embedded breaks and on the order of the entries.
constexpr const char* kFirstPage[] = {
    "\nUSAGE: DPLoad32",
    "  FILE_NAME /Rxxxx [/Pxxx]  [/Vx]  [/Bxxxxxx] [/Dx]  [/Fxx]",
    "\n       [/Ex] [/A] [/H] [/Oxxxxxx] [/Lxx] [/W]\n",
    "\n  FLAGS             DESCRIPTION                        DEFAULT",
    "\n  ---------------------------------------------------------------------",
    "\n   /R   ROM size in decimal Kbytes    (REQUIRED)       NONE",
    "\n   /P   Printer port address (in HEX)                  378",
    "\n   /V   Verify (0/1/2) -> OFF/ON/ONLY                  VERIFY ON(1)",
    "\n   /B   Begin loading at byte offset xxxxxx (in HEX)   0",
    "\n   /D   Delay for slow ports (0,1,2,3,4) (4=Max delay) 2",
    "\n\n   --------------- Emulator OPTIONS -----------------------------------",
    "\n   /F   First emulator involved in transfer            1",
    "\n   /E   number of Emulators involved in transfer       1",
    "\n   /A   Arb.(0/1/2/3)->(reset/FE gnt/rdy/RE gnt)       reset (0)",
    "\n   /C   verify packet Checksums                        Ignore checksums",
    "\n\n   -------------- 16 bit Emulator OPTIONS -----------------------------",
    "\n   /S   Swap bytes in 16 bit units                     NO SWAP",
    "\n   /8   treat 16-bit emulators as 8-bit                Treat as 16bit",
};

// Timing and HEX conversion flags. The first entry starts with its own newline, which separates it
// from whatever came before in either print function.
constexpr const char* kSecondPage[] = {
    "\n   --------------- Timing parameters (TL3 only) -----------------------",
    "\n   /TC  fast CS access enabled                         disabled",
    "\n   /TO  fast OE access enabled                         disabled",
    "\n   /TB  Byte Enable latching DISABLED                  enabled",
    "\n   /TA  ALE (0/1/2/3) => (cs/wt/rd|wt/not rd)          wt (1)",
    "\n   /TD  delay latching (0/1-4)=(none/min..max)         min (1)",
    "\n   /TF  control filter (0/-4)=(none/min..max)          min (1)",
    "\n\n   --------------- HEX CONVERSION OPTIONS -----------------------------",
    "\n   /H   source file is in HEX.                         Source is BINARY",
    "\n   /I   IMAGE size in decimal Kbytes                   (/R * /E - /B)",
    "\n   /O   Offset in HEX (usually 0 or the ROM address.)  0",
    "\n   /L   fiLl value in HEX                              FF",
    "\n   /W   load HEX files With errors anyway              stop on errors",
    "\n\n  Each FLAG (except /I) is optional.",
    "\n  Flags may be entered in any order and MUST be seperated by spaces\n",
};

// The span takes either array with its length from the array type, so adding a line to a page
// needs no count changed anywhere else.
void print_page(std::span<const char* const> lines) {
  for (const char* line : lines) std::fputs(line, stdout);
}

}  // namespace

void print_help() {
  print_page(kFirstPage);
  std::fputs("\n\n<MORE>", stdout);
  // Flushed so the prompt is visible before the wait blocks on input.
  std::fflush(stdout);
  vantix::portable::wait_for_key();
  print_page(kSecondPage);
}

void print_help_unpaged() {
  print_page(kFirstPage);
  // Only a newline separates the pages here, since no prompt is shown.
  std::fputs("\n", stdout);
  print_page(kSecondPage);
}

}  // namespace xt3ld
