#pragma once
// The general random source of the client (cosmetic draws, shuffles of display order).
// The battle has its own seeded generator; nothing here may feed it or draw from it.
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace core {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform fraction in [0, 1).
  virtual double uniform() = 0;
};

// The default source: a 64-bit Mersenne twister seeded from the device's entropy.
class DeviceRandomSource final : public RandomSource {
 public:
  DeviceRandomSource();
  explicit DeviceRandomSource(std::uint64_t seed) : engine_(seed) {}
  double uniform() override;

 private:
  std::mt19937_64 engine_;
};

// A test double that hands out a fixed list of fractions, starting over at its end.
class SequenceRandomSource final : public RandomSource {
 public:
  // Every value must lie in [0, 1) and the list must not be empty.
  explicit SequenceRandomSource(std::vector<double> values);
  double uniform() override;
  std::size_t draws() const { return draws_; }

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
  std::size_t draws_ = 0;
};

}  // namespace core
