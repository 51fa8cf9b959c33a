#pragma once
// SystemServices: the device services the client calls (`system`): so far ending the
// app, and the platform's bit test of flag sets (`state.has`). The native layer comes
// later; RecordingSystemServices remembers the calls meanwhile.
#include <cstdint>

namespace device {

class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // Ends the app (`system.exit`).
  virtual void exit() = 0;
};

SystemServices& systemServices();

// `state.has`: whether every bit of `bits` is set in `flags`.
constexpr bool state_has(std::uint32_t flags, std::uint32_t bits) {
  return bits != 0 && (flags & bits) == bits;
}

class RecordingSystemServices final : public SystemServices {
 public:
  void exit() override { ++exits; }
  int exits = 0;
};

}  // namespace device
