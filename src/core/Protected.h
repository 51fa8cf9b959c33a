#pragma once
// The protected call: runs a callback of a window, scene, timer or network delivery,
// and turns any failure into an "error" line with its context, so the game goes on.
#include <exception>
#include <string_view>
#include <utility>

namespace core {

void logProtectedFailure(std::string_view context, std::string_view what);

template <class F>
bool protectedCall(std::string_view context, F&& f) {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    logProtectedFailure(context, e.what());
  } catch (...) {
    logProtectedFailure(context, "unknown failure");
  }
  return false;
}

}  // namespace core
