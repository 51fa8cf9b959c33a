#pragma once
// ExpressionData: the 48 emoticon codes ("#" + n + " ", n from 1 to 48), their keys and
// frame counts, the turning of codes into "[exp=KEY]" tags, and the five picks a message
// may take. It serves the rich text's emoticon table (ui::ExpressionData).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ports/ExpressionData.h"

namespace game {

class ExpressionData final : public ui::ExpressionData {
 public:
  static constexpr int kCount = 48;
  static constexpr int kPicks = 5;
  static constexpr const char* kTooMany = "表情最多输入五个";
  static constexpr const char* kSheet = "image/ui/ChatUI/ExpressUI.plist";
  static constexpr const char* kSheetTexture = "image/ui/ChatUI/ExpressUI.png";

  // "#1 " to "#48 " in table order.
  static std::vector<std::string> getShowList();
  // The key of code n; none outside 1 to 48.
  static std::optional<std::string> getValuebyKey(int n);
  // The key's frame count as a text; none for other keys.
  std::optional<std::string> getNum(std::string_view key) const override;
  // "KEY/01.png" ... made once per key.
  const std::vector<std::string>& getFrameList(const std::string& key);
  // Every code with its blank turned into its tag; nothing else changes.
  static std::string changeString(std::string_view text);

  bool canAdd();
  void resetCount() { left_ = kPicks; }
  int left() const { return left_; }

  bool isload = false;

 private:
  int left_ = kPicks;
  std::map<std::string, std::vector<std::string>, std::less<>> frameMap;
};

}  // namespace game
