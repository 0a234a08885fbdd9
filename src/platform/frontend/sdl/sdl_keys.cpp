#include "platform/frontend/sdl/sdl_keys.h"

namespace kos {

namespace {

struct NamedKey {
  PcKey key = PcKey::kOther;
  int number = 0;
};

// The cursor block, and the keypad with NumLock off.
PcKey NavigationKey(SDL_Keycode sym, bool num_lock) {
  switch (sym) {
    case SDLK_HOME:
      return PcKey::kHome;
    case SDLK_UP:
      return PcKey::kUp;
    case SDLK_PAGEUP:
      return PcKey::kPgUp;
    case SDLK_LEFT:
      return PcKey::kLeft;
    case SDLK_RIGHT:
      return PcKey::kRight;
    case SDLK_END:
      return PcKey::kEnd;
    case SDLK_DOWN:
      return PcKey::kDown;
    case SDLK_PAGEDOWN:
      return PcKey::kPgDn;
    case SDLK_INSERT:
      return PcKey::kIns;
    case SDLK_DELETE:
      return PcKey::kDel;
    default:
      break;
  }
  if (num_lock) return PcKey::kOther;
  switch (sym) {
    case SDLK_KP_7:
      return PcKey::kHome;
    case SDLK_KP_8:
      return PcKey::kUp;
    case SDLK_KP_9:
      return PcKey::kPgUp;
    case SDLK_KP_4:
      return PcKey::kLeft;
    case SDLK_KP_5:
      return PcKey::kKeypadCentre;
    case SDLK_KP_6:
      return PcKey::kRight;
    case SDLK_KP_1:
      return PcKey::kEnd;
    case SDLK_KP_2:
      return PcKey::kDown;
    case SDLK_KP_3:
      return PcKey::kPgDn;
    case SDLK_KP_0:
      return PcKey::kIns;
    case SDLK_KP_PERIOD:
      return PcKey::kDel;
    default:
      return PcKey::kOther;
  }
}

NamedKey Name(SDL_Keycode sym, bool num_lock) {
  if (PcKey key = NavigationKey(sym, num_lock); key != PcKey::kOther) return {key};
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return {PcKey::kEnter};
    case SDLK_ESCAPE:
      return {PcKey::kEsc};
    case SDLK_BACKSPACE:
      return {PcKey::kBackspace};
    case SDLK_TAB:
      return {PcKey::kTab};
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return {PcKey::kFunction, sym - SDLK_F1 + 1};
  if (sym >= SDLK_a && sym <= SDLK_z) return {PcKey::kLetter, sym - SDLK_a};
  if (sym >= SDLK_0 && sym <= SDLK_9) return {PcKey::kDigit, sym - SDLK_0};
  return {};
}

}  // namespace

KeyStroke TranslateKeyDown(const SDL_Keysym& key) {
  KeyModifiers modifiers;
  modifiers.shift = (key.mod & KMOD_SHIFT) != 0;
  modifiers.ctrl = (key.mod & KMOD_CTRL) != 0;
  // Only the left Alt key: the right one is AltGr on many layouts and
  // types characters.
  modifiers.alt = (key.mod & KMOD_LALT) != 0;
  NamedKey named = Name(key.sym, (key.mod & KMOD_NUM) != 0);
  return TranslateKey(named.key, named.number, modifiers);
}

}  // namespace kos
