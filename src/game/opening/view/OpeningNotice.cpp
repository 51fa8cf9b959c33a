/*
 * Builds the notice from two layers of window size under one parent: a black one that takes the
 * touches and a white one that carries the title, warning, text and button. The caller gets both
 * layers and the button back, and has to fade and remove the layers itself.
 */
#include "game/opening/view/OpeningNotice.h"

#include "display/UIFactory.h"
#include "display/UIMgr.h"
#include "platform/engine/Director.h"
#include "ui/RichText.h"

namespace game::opening {

namespace {

constexpr double kTitleHeight = 64;
constexpr const char* kIndent = "\u3000\u3000\u3000\u3000\u3000";

std::string file(const char* name) { return std::string(kNoticeFolder) + name; }

}  // namespace

NoticeScreen buildNotice(const engine::NodePtr& parent, const std::string& paragraph, std::function<void()> onTap) {
  using display::UIFactory;
  const engine::Size size = engine::director().getWinSize();
  NoticeScreen s;

  auto black = UIFactory::getLayerColor({0, 0, 0, 255}, size.width, size.height, parent);
  // An empty handler on a full-screen node claims every touch beneath the notice.
  display::UIMgr::addTouchBegin(black, [](const display::TouchArgs&) {});
  s.black = black;

  auto white = UIFactory::getLayerColor({255, 255, 255, 255}, size.width, size.height, parent);
  // Passes the layer's opacity on to its children, so one fade on `white` covers the whole notice.
  // It starts at 0, ready for the caller's fade-in.
  white->setCascadeOpacityEnabled(true);
  white->setOpacity(0);
  s.white = white;

  const double top = size.height - kTitleHeight;
  UIFactory::getScale9SpriteFile(file("title.png"), {}, {size.width, kTitleHeight}, white, 0, top);
  UIFactory::getSprite(file("icon.png"), white, 48, top + kTitleHeight / 2);
  UIFactory::getText(kNoticeTitle, white, size.width / 2, top + kTitleHeight / 2, {.size = 38});

  // Splits the width left over by the text column evenly, so warning and body share one left edge.
  const double left = (size.width - kNoticeWrap) / 2;
  auto warning = UIFactory::getText(kNoticeWarning, white, left, top - 50, {.size = 35, .colour = {191, 0, 6}});
  warning->setAnchorPoint({0, 0.5});

  auto body = UIFactory::getNode(white, left, top - 90);
  ui::RichTextLayout layout;
  layout.width = kNoticeWrap;
  ui::RichTextUtil::DisposeRichText("[style=0,0,0,27]" + std::string(kIndent) + paragraph, body, layout);

  auto button = UIFactory::getButton(file("btn.png"), white, 0, 0, 1, engine::ui::TextureResType::kLocal,
                                     [onTap = std::move(onTap)](engine::Node*) {
                                       // An empty `onTap` is allowed; the button then does
                                       // nothing.
                                       if (onTap) onTap();
                                     });
  const engine::Size b = button->getContentSize();
  // Centred by the button's own width, known only once it is built: a window of 960 and a button
  // of 200 give x = 380.
  button->setPosition((size.width - b.width) / 2, 40);
  button->setName(kNoticeButtonName);
  s.button = button;
  return s;
}

}  // namespace game::opening
