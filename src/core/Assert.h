#pragma once
// Programming errors throw AssertionFailure; protected calls catch and log it.
#include <stdexcept>
#include <string>

namespace core {

struct AssertionFailure : std::logic_error {
  using std::logic_error::logic_error;
};

inline void gcAssert(bool condition, const char* message) {
  if (!condition) throw AssertionFailure(message);
}

}  // namespace core
