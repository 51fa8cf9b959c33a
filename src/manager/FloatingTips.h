#pragma once
// FloatingTips: the floating texts of the tips manager (`TipsMgr`) as far as the
// message layer uses them: the red error tip. RecordingTips keeps the texts until the
// tips manager exists.
#include <string>
#include <vector>

namespace manager {

class FloatingTips {
 public:
  virtual ~FloatingTips() = default;
  // `TipsMgr.showError`: a floating text in red.
  virtual void showError(const std::string& text) = 0;
};

FloatingTips& floatingTips();

class RecordingTips final : public FloatingTips {
 public:
  void showError(const std::string& text) override { errors.push_back(text); }
  std::vector<std::string> errors;
};

}  // namespace manager
