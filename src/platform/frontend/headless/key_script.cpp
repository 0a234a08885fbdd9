#include "platform/frontend/headless/key_script.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "platform/chars.h"
#include "platform/cp437.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/printer.h"

namespace kos {

namespace {

const std::map<std::string, std::vector<uint8_t>>& NamedKeys() {
  static const std::map<std::string, std::vector<uint8_t>> keys = {
      {"Esc", {kKeyEsc}},
      {"Enter", {kKeyEnter}},
      {"Tab", {kKeyTab}},
      {"Bksp", {kKeyBackspace}},
      {"Up", {0, kScanUp}},
      {"Down", {0, kScanDown}},
      {"Left", {0, kScanLeft}},
      {"Right", {0, kScanRight}},
      {"Home", {0, kScanHome}},
      {"End", {0, kScanEnd}},
      {"PgUp", {0, kScanPgUp}},
      {"PgDn", {0, kScanPgDn}},
      {"Ins", {0, kScanIns}},
      {"Del", {0, kScanDel}},
      {"Shift-Tab", {0, kScanShiftTab}},
      {"[", {'['}},
      {"]", {']'}},
  };
  return keys;
}

[[noreturn]] void BadToken(const std::string& token, const std::string& why) {
  throw std::invalid_argument("bad key script token {" + token + "}: " + why);
}

// The codes of a named key token (without braces); empty if it is not one.
std::vector<uint8_t> KeyTokenCodes(const std::string& token) {
  auto it = NamedKeys().find(token);
  if (it != NamedKeys().end()) return it->second;
  if (token.size() >= 2 && token[0] == 'F') {
    try {
      size_t used = 0;
      int n = std::stoi(token.substr(1), &used);
      if (used == token.size() - 1 && n >= 1 && n <= 10)
        return {0, static_cast<uint8_t>(kScanF1 - 1 + n)};
    } catch (const std::exception&) {
    }
  }
  if (token.size() == 5 && token.compare(0, 4, "Alt-") == 0) {
    const char c = UpCase(token[4]);
    if (c >= 'A' && c <= 'Z') return {0, kLetterScanCodes[c - 'A']};
  }
  return {};
}

int64_t ParseCount(const std::string& token, const std::string& text) {
  if (text.empty() || text.size() > 12) BadToken(token, "expected a number");
  for (char c : text)
    if (!IsDigit(c)) BadToken(token, "expected a number");
  return std::stoll(text);
}

// The code a character of the script types: an ASCII byte itself, a UTF-8
// character its CP437 code (as the window types it), a byte that starts no
// UTF-8 character itself. Moves at to the character's last byte.
uint8_t ScriptCharacterCode(const std::string& script, size_t& at) {
  char32_t cp = 0;
  size_t len = DecodeUtf8(script, at, cp);
  if (len <= 1) return static_cast<uint8_t>(script[at]);
  int code = UnicodeToCp437(cp);
  if (code < 0)
    throw std::invalid_argument("key script character " + script.substr(at, len) +
                                " has no CP437 code");
  at += len - 1;
  return static_cast<uint8_t>(code);
}

// The two numbers of "A,B" or, with px, "A,B px", each within its range.
void ParsePair(const std::string& token, const std::string& text, bool px, int64_t max_a,
               int64_t max_b, int64_t min, int64_t& a, int64_t& b) {
  std::string pair = text;
  if (px) pair = pair.substr(0, pair.size() - 3);
  const size_t comma = pair.find(',');
  if (comma == std::string::npos) BadToken(token, "expected two numbers");
  a = ParseCount(token, pair.substr(0, comma));
  b = ParseCount(token, pair.substr(comma + 1));
  if (a < min || a > max_a || b < min || b > max_b)
    BadToken(token, px ? "a pixel is 0..639, 0..479" : "a cell is row 1..25, column 1..80");
}

// The events of a mouse token ({click:...}, {rclick:...}, {wheel:...});
// false when the token is none. wheel_at: where the last click was.
bool MouseTokenEvents(const std::string& token, MouseEvent& wheel_at,
                      std::vector<MouseEvent>& events) {
  if (token == "wheel:up" || token == "wheel:down") {
    MouseEvent step = wheel_at;
    step.action = token == "wheel:up" ? MouseAction::kWheelUp : MouseAction::kWheelDown;
    events = {step};
    return true;
  }
  const bool left = token.compare(0, 6, "click:") == 0;
  const bool right = token.compare(0, 7, "rclick:") == 0;
  if (!left && !right) return false;
  const std::string text = token.substr(left ? 6 : 7);
  const bool px = text.size() > 3 && text.compare(text.size() - 3, 3, " px") == 0;
  int64_t a = 0;
  int64_t b = 0;
  const MouseAction press = left ? MouseAction::kLeftPress : MouseAction::kRightPress;
  const MouseAction release = left ? MouseAction::kLeftRelease : MouseAction::kRightRelease;
  MouseEvent at;
  if (px) {
    ParsePair(token, text, true, kGraphWidth - 1, kGraphHeight - 1, 0, a, b);
    at = MouseAtPixel(press, static_cast<int>(a), static_cast<int>(b));
  } else {
    ParsePair(token, text, false, kTextRows, kTextCols, 1, a, b);
    at = MouseAtCell(press, static_cast<int>(b), static_cast<int>(a));
  }
  MouseEvent up = at;
  up.action = release;
  events = {at, up};
  wheel_at = at;
  return true;
}

}  // namespace

std::vector<ScriptEvent> ParseKeyScript(const std::string& script) {
  std::vector<ScriptEvent> events;
  ScriptEvent pending;  // actions and idle waiting for their key
  bool in_group = false;
  ScriptEvent group;
  MouseEvent pointer = MouseAtCell(MouseAction::kWheelUp, 1, 1);
  auto add_key = [&](const std::vector<uint8_t>& codes) {
    if (in_group) {
      group.codes.insert(group.codes.end(), codes.begin(), codes.end());
      return;
    }
    pending.codes = codes;
    events.push_back(std::move(pending));
    pending = ScriptEvent{};
  };
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '{') {
      if (i + 1 < script.size() && script[i + 1] == '{') {
        add_key({'{'});
        ++i;
        continue;
      }
      // The token ends at the first "}" after its "{": "{}" is an empty
      // token, not the start of a longer one.
      size_t close = script.find('}', i + 1);
      if (close == std::string::npos) throw std::invalid_argument("unclosed { in key script");
      std::string token = script.substr(i + 1, close - i - 1);
      i = close;
      if (token.empty()) BadToken(token, "empty token");
      std::vector<uint8_t> codes = KeyTokenCodes(token);
      if (!codes.empty()) {
        add_key(codes);
        continue;
      }
      if (in_group) BadToken(token, "only keys may stand between [ and ]");
      std::vector<MouseEvent> mouse;
      const bool snap = token.compare(0, 5, "snap:") == 0;
      if (MouseTokenEvents(token, pointer, mouse)) {
        pending.mouse = std::move(mouse);
        events.push_back(std::move(pending));
        pending = ScriptEvent{};
      } else if (snap || token.compare(0, 9, "describe:") == 0) {
        std::string name = token.substr(snap ? 5 : 9);
        bool plain =
            !name.empty() && name[0] != '.' && std::none_of(name.begin(), name.end(), [](char ch) {
              return ch == '/' || static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
            });
        if (!plain)
          BadToken(token, snap ? "a snapshot needs a plain file name"
                               : "a description needs a plain file name");
        pending.actions.push_back(
            {snap ? ScriptEvent::ActionKind::kSnap : ScriptEvent::ActionKind::kDescribe, name, 0});
      } else if (token.compare(0, 5, "idle:") == 0) {
        pending.idle_ms = SaturatingAdd(pending.idle_ms, ParseCount(token, token.substr(5)));
      } else if (token == "printer:ready" || token == "printer:busy" ||
                 token == "printer:nopaper") {
        uint8_t status = token == "printer:ready"  ? kPrinterReady
                         : token == "printer:busy" ? kPrinterBusy
                                                   : kPrinterNoPaper;
        pending.actions.push_back({ScriptEvent::ActionKind::kPrinterStatus, "", status});
      } else {
        BadToken(token, "unknown token");
      }
    } else if (c == '[') {
      if (in_group) throw std::invalid_argument("[ inside [ ... ] in key script");
      in_group = true;
      group = ScriptEvent{};
    } else if (c == ']') {
      if (!in_group) throw std::invalid_argument("] without [ in key script");
      in_group = false;
      if (!group.codes.empty()) add_key(group.codes);
    } else {
      add_key({ScriptCharacterCode(script, i)});
    }
  }
  if (in_group) throw std::invalid_argument("unclosed [ in key script");
  if (!pending.actions.empty() || pending.idle_ms != 0) events.push_back(std::move(pending));
  return events;
}

}  // namespace kos
