#include "platform/frontend/sdl/sdl_keys.h"

#include <array>
#include <string_view>

#include "platform/cp437.h"
#include "platform/fonts.h"
#include "platform/keys.h"

namespace kos {

namespace {

// Scan codes of the shifted function keys and the Alt digits (the others
// are in platform/keys.h).
constexpr uint8_t kScanShiftF1 = 84;
constexpr uint8_t kScanCtrlF1 = 94;
constexpr uint8_t kScanAltF1 = 104;
constexpr uint8_t kScanAlt1 = 120;  // Alt-1 .. Alt-9, Alt-0: 120 .. 129

KeyStroke Ordinary(uint8_t code) {
  return KeyStroke{{code}, true};
}
KeyStroke Extended(uint8_t scan) {
  return KeyStroke{{0, scan}, true};
}
KeyStroke Nothing() {
  return KeyStroke{{}, true};
}

// The cursor block and the keypad with NumLock off.
int NavigationScan(SDL_Keycode sym, bool num_lock) {
  switch (sym) {
    case SDLK_HOME:
      return kScanHome;
    case SDLK_UP:
      return kScanUp;
    case SDLK_PAGEUP:
      return kScanPgUp;
    case SDLK_LEFT:
      return kScanLeft;
    case SDLK_RIGHT:
      return kScanRight;
    case SDLK_END:
      return kScanEnd;
    case SDLK_DOWN:
      return kScanDown;
    case SDLK_PAGEDOWN:
      return kScanPgDn;
    case SDLK_INSERT:
      return kScanIns;
    case SDLK_DELETE:
      return kScanDel;
    default:
      break;
  }
  if (num_lock) return -1;
  switch (sym) {
    case SDLK_KP_7:
      return kScanHome;
    case SDLK_KP_8:
      return kScanUp;
    case SDLK_KP_9:
      return kScanPgUp;
    case SDLK_KP_4:
      return kScanLeft;
    case SDLK_KP_6:
      return kScanRight;
    case SDLK_KP_1:
      return kScanEnd;
    case SDLK_KP_2:
      return kScanDown;
    case SDLK_KP_3:
      return kScanPgDn;
    case SDLK_KP_0:
      return kScanIns;
    case SDLK_KP_PERIOD:
      return kScanDel;
    default:
      return -1;
  }
}

}  // namespace

KeyStroke TranslateKeyDown(const SDL_Keysym& key) {
  const SDL_Keycode sym = key.sym;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  // Only the left Alt key: the right one is AltGr on many layouts and
  // types characters.
  const bool alt = (key.mod & KMOD_LALT) != 0;
  const bool num_lock = (key.mod & KMOD_NUM) != 0;

  if (int scan = NavigationScan(sym, num_lock); scan >= 0)
    return Extended(static_cast<uint8_t>(scan));
  if (sym == SDLK_KP_5 && !num_lock) return Nothing();

  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Ordinary(kKeyEnter);
    case SDLK_ESCAPE:
      return Ordinary(kKeyEsc);
    case SDLK_BACKSPACE:
      return Ordinary(ctrl ? 127 : kKeyBackspace);
    case SDLK_TAB:
      return shift ? Extended(kScanShiftTab) : Ordinary(kKeyTab);
    default:
      break;
  }

  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    uint8_t base = alt ? kScanAltF1 : ctrl ? kScanCtrlF1 : shift ? kScanShiftF1 : kScanF1;
    return Extended(static_cast<uint8_t>(base + (sym - SDLK_F1)));
  }

  if (sym >= SDLK_a && sym <= SDLK_z) {
    if (alt) return Extended(kLetterScanCodes[sym - SDLK_a]);
    if (ctrl) return Ordinary(static_cast<uint8_t>(sym - SDLK_a + 1));
    return KeyStroke{};  // the letter arrives as text
  }
  if (alt && sym >= SDLK_0 && sym <= SDLK_9) {
    int index = sym == SDLK_0 ? 9 : sym - SDLK_1;
    return Extended(static_cast<uint8_t>(kScanAlt1 + index));
  }
  // Other keys with Ctrl or Alt type nothing on the PC; their text is dropped.
  if (alt || ctrl) return Nothing();
  return KeyStroke{};
}

std::vector<uint8_t> TranslateText(const char* utf8) {
  std::vector<uint8_t> codes;
  const std::string_view text(utf8);
  for (size_t at = 0; at < text.size();) {
    char32_t cp = 0;
    size_t len = DecodeUtf8(text, at, cp);
    if (len == 0) {
      ++at;  // a byte that starts no character
      continue;
    }
    at += len;
    if (int code = UnicodeToCp437(cp); code >= 0) codes.push_back(static_cast<uint8_t>(code));
  }
  return codes;
}

}  // namespace kos
