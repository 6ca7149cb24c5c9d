#pragma once

// What every fuzz target shares: the entry point's signature and a reader that takes small
// choices (a flag, a number in a range) from the front of the input and leaves the rest as the
// bytes under test.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace vesk::fuzz {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  // One byte from the front, 0 when none is left.
  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto b = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  // A number in [low, high] from one or two bytes.
  int Range(int low, int high) {
    const int span = high - low + 1;
    const int raw = span > 256 ? (Byte() << 8) | Byte() : Byte();
    return low + raw % span;
  }
  bool Flag() { return Byte() & 1; }
  // Up to `count` bytes from the front.
  std::string_view Take(size_t count) {
    const std::string_view taken = rest_.substr(0, std::min(count, rest_.size()));
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view Rest() const { return rest_; }

 private:
  std::string_view rest_;
};

// Stops the run with a message: an invariant of the code under test does not hold.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) Fail(what);
}

}  // namespace vesk::fuzz
