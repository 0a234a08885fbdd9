#include "platform/key_table.h"

#include "platform/cp437.h"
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

}  // namespace

KeyStroke TranslateKey(PcKey key, int number, KeyModifiers modifiers) {
  switch (key) {
    case PcKey::kHome:
      return Extended(kScanHome);
    case PcKey::kUp:
      return Extended(kScanUp);
    case PcKey::kPgUp:
      return Extended(kScanPgUp);
    case PcKey::kLeft:
      return Extended(kScanLeft);
    case PcKey::kRight:
      return Extended(kScanRight);
    case PcKey::kEnd:
      return Extended(kScanEnd);
    case PcKey::kDown:
      return Extended(kScanDown);
    case PcKey::kPgDn:
      return Extended(kScanPgDn);
    case PcKey::kIns:
      return Extended(kScanIns);
    case PcKey::kDel:
      return Extended(kScanDel);
    case PcKey::kKeypadCentre:
      return Nothing();
    case PcKey::kEnter:
      return Ordinary(kKeyEnter);
    case PcKey::kEsc:
      return Ordinary(kKeyEsc);
    case PcKey::kBackspace:
      return Ordinary(modifiers.ctrl ? 127 : kKeyBackspace);
    case PcKey::kTab:
      return modifiers.shift ? Extended(kScanShiftTab) : Ordinary(kKeyTab);
    case PcKey::kFunction: {
      if (number < 1 || number > 10) return Nothing();
      uint8_t base = modifiers.alt     ? kScanAltF1
                     : modifiers.ctrl  ? kScanCtrlF1
                     : modifiers.shift ? kScanShiftF1
                                       : kScanF1;
      return Extended(static_cast<uint8_t>(base + number - 1));
    }
    case PcKey::kLetter:
      if (number < 0 || number >= static_cast<int>(kLetterScanCodes.size())) return Nothing();
      if (modifiers.alt) return Extended(kLetterScanCodes[number]);
      if (modifiers.ctrl) return Ordinary(static_cast<uint8_t>(number + 1));
      return KeyStroke{};  // the letter arrives as text
    case PcKey::kDigit:
      if (modifiers.alt && number >= 0 && number <= 9) {
        int index = number == 0 ? 9 : number - 1;
        return Extended(static_cast<uint8_t>(kScanAlt1 + index));
      }
      break;
    case PcKey::kOther:
      break;
  }
  // Other keys with Ctrl or Alt type nothing on the PC; their text is dropped.
  if (modifiers.alt || modifiers.ctrl) return Nothing();
  return KeyStroke{};
}

std::vector<uint8_t> TranslateText(std::string_view text) {
  std::vector<uint8_t> codes;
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
