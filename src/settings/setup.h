// The setup file "kosetup4.1": the user's lasting preferences (printer type,
// calculation interval, screen delay, colour or monochrome, default bodies).
// Data only: the setup screen and the first start's colour question are the
// shell's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/run_settings.h"

namespace kos {

// The record as stored: exactly 77 bytes, integers little-endian.
struct SetupRecord {
  std::array<uint8_t, 66> reserved1{};       // offset 0: carried unchanged
  std::array<uint8_t, 4> reserved2{};        // offset 66: carried unchanged
  uint8_t DefaultBodyMask = kDefaultBodies;  // offset 70: bit i = BodyIndex i
  int16_t CalcInterval = 1;                  // offset 71: days between calculations
  int16_t TimeDelay = 0;                     // offset 73: screen delay 0..9
  char PrinterType = kLaserPrinter;          // offset 75: "L", "N" or "T"
  char ColorMode = 'M';                      // offset 76: "C" colour, "M" monochrome
};

constexpr size_t kSetupRecordSize = 77;
using SetupBytes = std::array<uint8_t, kSetupRecordSize>;

// The in-memory setup record, global for the whole run.
extern SetupRecord Setup;
// At most 19 characters; no directory: the file lives in the current one.
extern std::string SetupFileName;

// Resets the setup state (the record and the file name) to its values
// before start-up (tests); the body colours have their own reset
// (ResetBodyColors).
void ResetSetupState();

// The record's file image, and back.
SetupBytes EncodeSetup(const SetupRecord& record);
SetupRecord DecodeSetup(const SetupBytes& bytes);

// Reads the setup file's first 77 bytes into Setup. A missing, unreadable or
// short file is a run-time error naming the file.
void LoadSetup();
// Writes Setup to the setup file (exactly 77 bytes). The record goes to a
// temporary file in the same folder that is then renamed over the old one,
// so the file on disk is always either the old record or the new one.
void SaveSetup();

}  // namespace kos
