#include "core/RandomSource.h"

#include <utility>

#include "core/Assert.h"

namespace core {

namespace {
std::uint64_t entropySeed() {
  std::random_device device;
  // Two 32-bit draws: random_device yields unsigned int.
  return (static_cast<std::uint64_t>(device()) << 32) ^ static_cast<std::uint64_t>(device());
}
}  // namespace

DeviceRandomSource::DeviceRandomSource() : engine_(entropySeed()) {}

double DeviceRandomSource::uniform() {
  // The top 53 bits scaled by 2^-53: exactly representable, never 1.0 (a real
  // distribution may round up to 1.0 for values close to it).
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

SequenceRandomSource::SequenceRandomSource(std::vector<double> values)
    : values_(std::move(values)) {
  gcAssert(!values_.empty(), "SequenceRandomSource needs at least one value");
  for (double v : values_)
    gcAssert(v >= 0.0 && v < 1.0, "SequenceRandomSource value outside [0, 1)");
}

double SequenceRandomSource::uniform() {
  double v = values_[next_];
  next_ = (next_ + 1) % values_.size();
  ++draws_;
  return v;
}

}  // namespace core
