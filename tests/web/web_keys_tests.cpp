// The page's keyboard: the browser's key presses, by their key and code
// names, turned into the codes of the PC keyboard buffer.
#include <gtest/gtest.h>

#include <vector>

#include "platform/frontend/web/web_keys.h"

namespace kos {
namespace {

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAlt{false, false, true};

struct KeyCase {
  const char* key;
  const char* code;
  KeyModifiers modifiers;
  std::vector<uint8_t> codes;
};

TEST(BrowserKeys, EachKeyGivesItsPcCodes) {
  const KeyCase cases[] = {
      {"Enter", "Enter", kNone, {13}},
      {"Enter", "NumpadEnter", kNone, {13}},
      {"Escape", "Escape", kNone, {27}},
      {"Backspace", "Backspace", kNone, {8}},
      {"Tab", "Tab", kNone, {9}},
      {"Tab", "Tab", kShift, {0, 15}},
      {"ArrowUp", "ArrowUp", kNone, {0, 72}},
      {"ArrowDown", "ArrowDown", kNone, {0, 80}},
      {"ArrowLeft", "ArrowLeft", kNone, {0, 75}},
      {"ArrowRight", "ArrowRight", kNone, {0, 77}},
      {"Home", "Home", kNone, {0, 71}},
      {"End", "End", kNone, {0, 79}},
      {"PageUp", "PageUp", kNone, {0, 73}},
      {"PageDown", "PageDown", kNone, {0, 81}},
      {"Insert", "Insert", kNone, {0, 82}},
      {"Delete", "Delete", kNone, {0, 83}},
      // The keypad with NumLock off names the cursor keys; its centre is
      // no key of the PC's.
      {"ArrowUp", "Numpad8", kNone, {0, 72}},
      {"Clear", "Numpad5", kNone, {}},
      {"F1", "F1", kNone, {0, 59}},
      {"F10", "F10", kNone, {0, 68}},
      {"F1", "F1", kShift, {0, 84}},
      {"F11", "F11", kNone, {}},
      // Alt with a letter is its letter key's scan code, whatever character
      // the system made of it.
      {"x", "KeyX", kAlt, {0, 45}},
      {"X", "KeyX", KeyModifiers{true, false, true}, {0, 45}},
      {"\xE2\x89\x88", "KeyX", kAlt, {0, 45}},
      {"1", "Digit1", kAlt, {0, 120}},
      {"0", "Digit0", kAlt, {0, 129}},
      {"a", "KeyA", kCtrl, {1}},
      // Typed characters are their CP437 codes.
      {"a", "KeyA", kNone, {'a'}},
      {"Y", "KeyY", kShift, {'Y'}},
      {"7", "Numpad7", kNone, {'7'}},
      {" ", "Space", kNone, {' '}},
      {"\xC3\xA9", "KeyE", kNone, {130}},
      {"@", "KeyQ", kNone, {'@'}},  // AltGr is no Alt
      // A character without a CP437 code, and keys of no PC meaning.
      {"\xE2\x82\xAC", "KeyE", kNone, {}},
      {"Unidentified", "", kNone, {}},
      {"PrintScreen", "PrintScreen", kNone, {}},
      {"-", "Minus", kAlt, {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(TranslateBrowserKey(c.key, c.code, c.modifiers).codes, c.codes)
        << c.key << " " << c.code;
  }
}

}  // namespace
}  // namespace kos
