#pragma once
// The chat window's emoticon picker "ExpressionUI": a recycling grid of the 48 animated
// emoticons, five to a row. A touch beginning on an emoticon picks it (five a message):
// the code goes out as `AddExp` and the chat window appends it to its input.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Node.h"
#include "platform/engine/ui/TableView.h"

namespace game {

// ChatFace: the grid's item backgrounds and their emoticons.
struct ChatFace {
  static constexpr const char* kBg = "expressionui_bg.png";
  // An item background at (x + 31, y + 25) in the parent that picks its code on a touch.
  static engine::NodePtr getFaceBg(const engine::NodePtr& parent, double x, double y);
  // The code's looping emoticon at (x, y) in the parent; none when the code has no key.
  static engine::NodePtr getFace(const std::string& code, const engine::NodePtr& parent, double x, double y);
  // A pick of the background's code: `AddExp` while picks are left, else the tip.
  static void pick(const engine::Node& background);
};

class ExpressionUI : public display::Node {
 public:
  static constexpr const char* kLayout = "image/ui/ChatUI/ExpressionUI.ExportJson";
  static std::shared_ptr<ExpressionUI> createView();
  void ctor();
  const char* typeName() const override { return "ExpressionUI"; }

  // The item backgrounds of the made rows, row by row.
  std::vector<engine::NodePtr> items() const;

  engine::NodePtr layout, sc, bg;
  std::vector<std::string> typelist;
  engine::ui::TableViewPtr table;

 private:
  engine::NodePtr makeRow();
  void fill(engine::Node& row, int r, int c);
  std::map<const engine::Node*, std::vector<engine::NodePtr>> rows_;
};

// What a background offers (kept on it): its code and its emoticon.
struct FaceItem {
  std::optional<std::string> data;
  engine::NodePtr icon;
};
FaceItem* faceItem(engine::Node& background);

}  // namespace game
