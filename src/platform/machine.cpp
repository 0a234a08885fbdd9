#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/fonts.h"
#include "platform/printer_sink.h"
#include "platform/runtime.h"

namespace kos {

namespace {
Machine* g_machine = nullptr;
}  // namespace

namespace {

// calloc, for the zeroed pages it gets from the system untouched.
uint8_t* NewPixels() {
  void* pixels = std::calloc(Framebuffer::kPixels, 1);
  if (pixels == nullptr) throw std::bad_alloc();
  return static_cast<uint8_t*>(pixels);
}

}  // namespace

Framebuffer::Framebuffer() : pixels_(NewPixels()) {}

Framebuffer::Framebuffer(const Framebuffer& other) : pixels_(NewPixels()) {
  std::memcpy(pixels_, other.pixels_, kPixels);
}

Framebuffer& Framebuffer::operator=(const Framebuffer& other) {
  if (this != &other) std::memcpy(pixels_, other.pixels_, kPixels);
  return *this;
}

Framebuffer::~Framebuffer() {
  std::free(pixels_);
}

void Framebuffer::fill(uint8_t value) {
  std::memset(pixels_, value, kPixels);
}

bool operator==(const Framebuffer& a, const Framebuffer& b) {
  return std::memcmp(a.pixels_, b.pixels_, Framebuffer::kPixels) == 0;
}

Machine::Machine() = default;

Machine::~Machine() {
  if (g_machine == this) g_machine = nullptr;
}

const Fonts* Machine::Glyphs() const {
  if (fonts || !fonts_on_first_use) return fonts.get();
  try {
    // Loaded once for the process and kept to its end.
    return LoadConsoleFonts().get();
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "kosmora: %s\n", e.what());
    Halt(1);
  }
}

bool Machine::TypeKeys(const std::vector<uint8_t>& codes) {
  bool all_typed = true;
  for (size_t at = 0; at < codes.size();) {
    const size_t length = codes[at] == 0 && at + 1 < codes.size() ? 2 : 1;
    if (keys.size() + length <= kKeyBufferCodes) {
      keys.insert(keys.end(), codes.begin() + at, codes.begin() + at + length);
    } else {
      all_typed = false;
    }
    at += length;
  }
  return all_typed;
}

bool Machine::QueueMouse(const MouseEvent& event) {
  if (mouse.size() >= kMouseBufferEvents) return false;
  mouse.push_back({event, keys.size()});
  return true;
}

uint8_t Machine::TakeKeyCode() {
  while (MouseFirst()) mouse.pop_front();
  const uint8_t code = keys.front();
  keys.pop_front();
  for (QueuedMouseEvent& queued : mouse)
    queued.codes_before = std::min(queued.codes_before, keys.size() + 1) - 1;
  return code;
}

MouseEvent Machine::TakeMouseEvent() {
  const MouseEvent event = mouse.front().event;
  mouse.pop_front();
  return event;
}

void Machine::MouseEventToKeys(const std::vector<uint8_t>& codes) {
  mouse.pop_front();
  keys.insert(keys.begin(), codes.begin(), codes.end());
  for (QueuedMouseEvent& queued : mouse)
    queued.codes_before = std::min(queued.codes_before, keys.size() - codes.size()) + codes.size();
}

Machine& CurrentMachine() {
  return *g_machine;
}
bool HasMachine() {
  return g_machine != nullptr;
}
void AttachMachine(Machine* m) {
  g_machine = m;
}

}  // namespace kos
