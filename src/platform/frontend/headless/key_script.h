// The key scripts of the headless front-end: keys by name ({Enter},
// {Alt-X}, {F1}), characters (UTF-8 text types its CP437 codes), groups of
// keys that arrive together ([ab]), waits ({idle:MS}), snapshots
// ({snap:NAME}), descriptions of the screen ({describe:NAME}), printer
// states ({printer:busy}) and the mouse ({click:ROW,COL}, {rclick:ROW,COL},
// {click:X,Y px}, {wheel:up}).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace kos {

// One step of a key script: the actions to take just before the keys are
// taken, the extra hold-back, and the codes that enter the buffer together
// or the mouse events that come together (a click: its press and release);
// both empty for the trailing actions after the last key.
struct ScriptEvent {
  enum class ActionKind { kSnap, kDescribe, kPrinterStatus };
  struct Action {
    ActionKind kind;
    std::string name;    // snapshot or description name
    uint8_t status = 0;  // printer status
  };
  std::vector<Action> actions;
  int64_t idle_ms = 0;
  std::vector<uint8_t> codes;
  std::vector<MouseEvent> mouse;
  bool HasInput() const { return !codes.empty() || !mouse.empty(); }
};

// Parses a key script; throws std::invalid_argument naming the bad token.
std::vector<ScriptEvent> ParseKeyScript(const std::string& script);

// The virtual clock's bound, about 146 million years of milliseconds: sums
// of idle times saturate there instead of overflowing.
constexpr int64_t kMaxClockMs = int64_t{1} << 62;

inline int64_t SaturatingAdd(int64_t a, int64_t b) {
  return b > kMaxClockMs - a ? kMaxClockMs : a + b;
}

}  // namespace kos
