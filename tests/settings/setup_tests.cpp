// The setup record's file image and the colours that follow from ColorMode.
#include <gtest/gtest.h>

#include "settings/colours.h"
#include "settings/setup.h"

namespace kos {
namespace {

TEST(SetupRecordImage, FieldsSitAtTheirOffsetsLittleEndian) {
  const struct Case {
    uint8_t mask;
    int16_t interval, delay;
    char printer, colour;
    uint8_t interval_lo, interval_hi, delay_lo, delay_hi;
  } cases[] = {
      {119, 1, 0, 'L', 'M', 0x01, 0x00, 0x00, 0x00},
      {0x7F, 300, 9, 'N', 'C', 0x2C, 0x01, 0x09, 0x00},
      {0, -1, -32768, 'T', 'X', 0xFF, 0xFF, 0x00, 0x80},
  };
  for (const Case& c : cases) {
    SetupRecord r;
    r.DefaultBodyMask = c.mask;
    r.CalcInterval = c.interval;
    r.TimeDelay = c.delay;
    r.PrinterType = c.printer;
    r.ColorMode = c.colour;
    const SetupBytes b = EncodeSetup(r);
    EXPECT_EQ(b[70], c.mask) << c.interval;
    EXPECT_EQ(b[71], c.interval_lo) << c.interval;
    EXPECT_EQ(b[72], c.interval_hi) << c.interval;
    EXPECT_EQ(b[73], c.delay_lo) << c.delay;
    EXPECT_EQ(b[74], c.delay_hi) << c.delay;
    EXPECT_EQ(b[75], static_cast<uint8_t>(c.printer));
    EXPECT_EQ(b[76], static_cast<uint8_t>(c.colour));
    const SetupRecord back = DecodeSetup(b);
    EXPECT_EQ(back.DefaultBodyMask, c.mask);
    EXPECT_EQ(back.CalcInterval, c.interval);
    EXPECT_EQ(back.TimeDelay, c.delay);
    EXPECT_EQ(back.PrinterType, c.printer);
    EXPECT_EQ(back.ColorMode, c.colour);
  }
}

TEST(SetupRecordImage, ReservedBytesAreCarriedUnchanged) {
  SetupBytes b{};
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
  EXPECT_EQ(EncodeSetup(DecodeSetup(b)), b);
}

TEST(ColourMode, ColourOnlyForCWhiteOnlyForM) {
  const struct Case {
    char mode;
    bool colour_scheme, monochrome;
    int16_t normal_text, sun;
  } cases[] = {
      {'C', true, false, 1, 14},
      {'M', false, true, 0, 15},
      // Neither: monochrome text and white bodies, the device's colours kept.
      {'X', false, false, 0, 15},
  };
  for (const Case& c : cases) {
    ResetSetupState();
    kos::Setup.ColorMode = c.mode;
    SetBodyColors();
    EXPECT_EQ(ColourScheme(), c.colour_scheme) << c.mode;
    EXPECT_EQ(Monochrome(), c.monochrome) << c.mode;
    EXPECT_EQ(TextScheme().normal_text, c.normal_text) << c.mode;
    EXPECT_EQ(BodyColors[kSun], c.sun) << c.mode;
  }
  ResetSetupState();
  ResetBodyColors();
}

TEST(ColourMode, BodyColoursInColourAreTheBodyTables) {
  kos::Setup.ColorMode = 'C';
  SetBodyColors();
  const std::array<int16_t, kBodyCount> want{14, 3, 11, 9, 4, 13, 6};
  EXPECT_EQ(BodyColors, want);
  ResetSetupState();
  ResetBodyColors();
}

}  // namespace
}  // namespace kos
