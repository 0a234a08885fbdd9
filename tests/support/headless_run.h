// A fixture for end-to-end runs of the headless program: a fresh working
// folder with the data files and a colour setup file, so that a run goes
// straight to the title screen, and readers of the run's snapshots.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/golden.h"

namespace kos::testing {

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeWorkDir();
    PutSetupFile(dir_, 'C');
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The path of a snapshot file, e.g. Snap("menu.txt").
  std::string Snap(const std::string& name) const { return dir_ + "/snap/" + name; }
  // Row row (1-based) of a snapshot's text dump.
  std::string Row(const std::string& name, int row) const {
    std::string txt = ReadFile(Snap(name + ".txt"));
    size_t pos = 0;
    for (int r = 1; r < row && pos != std::string::npos; ++r) pos = txt.find('\n', pos) + 1;
    return txt.substr(pos, txt.find('\n', pos) - pos);
  }
  std::string dir_;
};

}  // namespace kos::testing
