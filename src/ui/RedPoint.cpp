/*
 * Creates a node's badge on first demand, stores it as an extra on that node and afterwards only
 * moves, shows or hides that same badge. The counted variant goes through the plain one first,
 * then switches to a bigger picture and hangs a label on the badge. Hiding keeps badge and label
 * in place for the next show.
 */
#include "ui/RedPoint.h"

#include <algorithm>

#include "display/UIFactory.h"

namespace ui {

namespace {
constexpr const char* kRedPoint = "redPoint";
constexpr const char* kTxt = "txt";
constexpr const char* kRp = "rp";
constexpr double kMinInset = 20;
}  // namespace

std::shared_ptr<engine::Sprite> redPointOf(engine::Node& node) {
  auto* p = node.getExtra<std::shared_ptr<engine::Sprite>>(kRedPoint);
  return p ? *p : nullptr;
}

std::shared_ptr<engine::ui::Text> redPointText(engine::Node& node) {
  auto* p = node.getExtra<std::shared_ptr<engine::ui::Text>>(kTxt);
  return p ? *p : nullptr;
}

std::shared_ptr<engine::Sprite> setButtonPoint(const engine::NodePtr& node, bool show,
                                               std::optional<engine::Vec2> position,
                                               std::optional<int> z,
                                               const std::optional<std::string>& image,
                                               std::optional<engine::Vec2> scale) {
  if (!node) return nullptr;
  auto badge = redPointOf(*node);
  // Image, scale and z count only here, when the badge is first made; a later call with other
  // values leaves them as they were.
  if (show && !badge) {
    badge = image ? engine::Sprite::create(*image)
                  : engine::Sprite::createWithSpriteFrameName("tip_red.png");
    if (scale) badge->setScale(scale->x, scale->y);
    node->addChild(badge, z.value_or(kRedPointZ));
    if (!position) {
      // A widget's content size is its widget size.
      const engine::Size s = node->getContentSize();
      // The inset is a fifth of each side but at least 20: a node 200 wide puts the badge at 200 -
      // 40 = 160, one 80 wide at 80 - 20 = 60.
      badge->setPosition(s.width - std::max(kMinInset, s.width / 5),
                         s.height - std::max(kMinInset, s.height / 5));
    }
    node->setExtra(kRedPoint, badge);
  }
  if (badge) {
    // A position passed while hiding is ignored.
    if (show && position) badge->setPosition(*position);
    badge->setVisible(show);
  }
  return badge;
}

std::shared_ptr<engine::Sprite> setButtonPointWithNum(const engine::NodePtr& node, bool show,
                                                      const std::string& text,
                                                      std::optional<engine::Vec2> position,
                                                      std::optional<int> z) {
  auto badge = setButtonPoint(node, show, position, z);
  if (!badge) return nullptr;
  auto txt = redPointText(*node);
  if (!txt) {
    badge->setSpriteFrame(std::string("tip_red_big.png"));
    // The box is read after the frame change, so the label is centred on the new picture and not
    // on the plain dot.
    const engine::Rect box = badge->getBoundingBox();
    display::TextOptions o;
    o.size = 22;
    txt = display::UIFactory::getText(text, badge, box.size.width / 2, box.size.height / 2, o);
    node->setExtra(kTxt, txt);
  } else if (txt->getString() != text) {
    txt->setString(text);
  }
  node->setExtra(kRp, badge);
  return badge;
}

}  // namespace ui
