// A machine in graphics mode for the plot and view tests: colour setup,
// plot settings at their start values, the screen page begun.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/fonts.h"
#include "platform/graph.h"
#include "platform/machine.h"
#include "plot/plot.h"
#include "plot/screen.h"
#include "settings/setup.h"
#include "state/program_state.h"

namespace kos::testing {

using Frame = kos::Framebuffer;

class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_.fonts = LoadConsoleFonts();
    AttachMachine(&m_);
    ResetProgramState();
    kos::Setup.ColorMode = 'C';
    OutputDevice = 'S';
    BeginPlot();
  }
  void TearDown() override {
    ResetScreenState();  // frees the saved images while the machine lives
    AttachMachine(nullptr);
  }

  const Frame& frame() const { return m_.frame; }
  void Clear() { m_.frame.fill(0); }
  // Fills the screen with a pattern of every colour, so that a change of
  // any pixel shows.
  void FillPattern() {
    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x)
        m_.Pixel(x, y) = static_cast<uint8_t>((x * 7 + y * 3) % 16);
  }
  long CountNonZero() const {
    return std::count_if(m_.frame.begin(), m_.frame.end(), [](uint8_t p) { return p != 0; });
  }
  long CountColour(uint8_t c) const { return std::count(m_.frame.begin(), m_.frame.end(), c); }
  // The smallest rectangle holding every lit pixel; false when none is lit.
  bool LitBounds(int& x1, int& y1, int& x2, int& y2) const {
    x1 = y1 = 1 << 30;
    x2 = y2 = -1;
    for (int y = 0; y < kGraphHeight; ++y)
      for (int x = 0; x < kGraphWidth; ++x)
        if (m_.frame[y * kGraphWidth + x] != 0) {
          x1 = std::min(x1, x);
          y1 = std::min(y1, y);
          x2 = std::max(x2, x);
          y2 = std::max(y2, y);
        }
    return x2 >= 0;
  }

  Machine m_;
};

}  // namespace kos::testing
