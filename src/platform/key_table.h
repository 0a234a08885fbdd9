// What the keys of a modern keyboard mean to the PC keyboard buffer, shared
// by the front-ends: each names the key that was pressed (from its own kind
// of key event) and gets the codes of the PC keystroke (ordinary keys their
// character code, extended keys 0 and the scan code) from here.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace kos {

// The keys the PC keyboard knows apart; every other key is kOther.
enum class PcKey {
  kOther,
  kEnter,
  kEsc,
  kBackspace,
  kTab,
  kHome,
  kUp,
  kPgUp,
  kLeft,
  kRight,
  kEnd,
  kDown,
  kPgDn,
  kIns,
  kDel,
  kKeypadCentre,  // keypad 5 with NumLock off
  kFunction,      // F1..F10: number 1..10
  kLetter,        // A..Z: number 0..25
  kDigit,         // 0..9: number 0..9
};

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;  // the left Alt key; AltGr types characters
};

// What one key press gives: the codes of one keystroke (empty when the key
// types text, which arrives separately, or has no PC meaning), and whether
// the text the same press may also produce is to be dropped, so that no
// key is delivered twice and Alt-X does not also type an "x".
struct KeyStroke {
  std::vector<uint8_t> codes;
  bool drop_text = false;
};

KeyStroke TranslateKey(PcKey key, int number, KeyModifiers modifiers);

// Typed text (UTF-8) as one CP437 code per character; characters without a
// CP437 form are left out.
std::vector<uint8_t> TranslateText(std::string_view utf8);

}  // namespace kos
