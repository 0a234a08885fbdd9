#include "platform/frontend/web/web_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace kos {

namespace {

// The named keys by KeyboardEvent.key; the keypad gives these names too
// when NumLock is off ("Clear" for its centre key).
constexpr std::array<std::pair<std::string_view, PcKey>, 15> kNamedKeys = {{
    {"Enter", PcKey::kEnter},
    {"Escape", PcKey::kEsc},
    {"Backspace", PcKey::kBackspace},
    {"Tab", PcKey::kTab},
    {"Home", PcKey::kHome},
    {"ArrowUp", PcKey::kUp},
    {"PageUp", PcKey::kPgUp},
    {"ArrowLeft", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight},
    {"End", PcKey::kEnd},
    {"ArrowDown", PcKey::kDown},
    {"PageDown", PcKey::kPgDn},
    {"Insert", PcKey::kIns},
    {"Delete", PcKey::kDel},
    {"Clear", PcKey::kKeypadCentre},
}};

// Whether text is exactly one character.
bool OneCharacter(std::string_view text) {
  char32_t cp = 0;
  return !text.empty() && DecodeUtf8(text, 0, cp) == text.size();
}

bool Letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The letter or digit of the key: by the character it types, else by its
// place on the keyboard (Alt may change the character, as it does on some
// systems).
struct Named {
  PcKey key = PcKey::kOther;
  int number = 0;
};
Named LetterOrDigit(std::string_view key, std::string_view code) {
  if (key.size() == 1 && Letter(key[0])) {
    char lower = static_cast<char>(key[0] | 0x20);
    return {PcKey::kLetter, lower - 'a'};
  }
  if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') return {PcKey::kDigit, key[0] - '0'};
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    return {PcKey::kLetter, code[3] - 'A'};
  }
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    return {PcKey::kDigit, code[5] - '0'};
  }
  return {};
}

}  // namespace

KeyStroke TranslateBrowserKey(std::string_view key, std::string_view code, KeyModifiers modifiers) {
  for (const auto& [name, pc_key] : kNamedKeys) {
    if (key == name) return TranslateKey(pc_key, 0, modifiers);
  }
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int number = 0;
    for (char c : key.substr(1)) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : -1000;
    if (number >= 1 && number <= 10) return TranslateKey(PcKey::kFunction, number, modifiers);
  }
  Named named = LetterOrDigit(key, code);
  KeyStroke stroke = TranslateKey(named.key, named.number, modifiers);
  if (!stroke.codes.empty() || stroke.drop_text) return stroke;
  // A key that types its character.
  if (OneCharacter(key)) return KeyStroke{TranslateText(key), true};
  return KeyStroke{{}, true};
}

}  // namespace kos
