/*
 * Builds scene-graph nodes and UI widgets in code, sets them up and places them through one shared
 * convention: z-order counts only under a parent, the position is set in any case. The single-node
 * constructors are short chains of create, style and place, while the window frame, tabs and
 * toggle are put together from those pieces. State that must outlive a call sits on the nodes
 * themselves, as named extras or inside touch handlers, so UIFactory holds none. The tabs share
 * one SubMenu record, and both a touch and the initial selection go through selectTab. The toggle
 * keeps its on/off value in an extra that each touch reads and flips.
 */
#include "display/UIFactory.h"

#include <cmath>

#include "core/Assert.h"
#include "display/FontStyle.h"
#include "display/LabelBatch.h"
#include "display/UIMgr.h"
#include "display/ports/ScaleButton.h"
#include "display/ports/UiSound.h"
#include "platform/engine/ActionInterval.h"
#include "platform/engine/Label.h"

namespace display {

using engine::ui::TextureResType;

// A null node passes straight through, so a failed lookup can be chained without a check. Without
// a parent the z-order is dropped but the position is still set, ready for a later addChild.
engine::NodePtr addToParent(const engine::NodePtr& node, const engine::NodePtr& parent, double x,
                            double y, std::optional<int> z) {
  if (!node) return node;
  if (parent) parent->addChild(node, z.value_or(0));
  node->setPosition(x, y);
  return node;
}

// Calls removeFromParent with its default argument, whereas addToNewParent passes false to keep
// actions and timers. Use this one for a node that leaves for good, the other for a move.
engine::NodePtr safeRemoveFromParent(const engine::NodePtr& node) {
  if (node && node->getParent()) node->removeFromParent();
  return node;
}

engine::NodePtr addToNewParent(const engine::NodePtr& node, const engine::NodePtr& parent, double x,
                               double y, std::optional<int> z) {
  if (!node) return node;
  engine::NodePtr hold = node;  // the old parent may hold the last other reference
  // A move keeps the node's actions and timers: no clean-up on the way out.
  if (hold->getParent()) hold->removeFromParent(false);
  // With a null parent the node has already left its old one, so it ends up detached but
  // positioned, and only the returned pointer and the caller's own references keep it alive.
  addToParent(hold, parent, x, y, z);
  return hold;
}

// The one measure used by addTitleImage, getWindowBg and getTitleTriangle; a change here shifts
// the ornaments and frames of them all. It reads the content size whatever kind of node the panel
// is.
engine::Size UIFactory::panelSize(const engine::Node& panel) {
  return panel.getContentSize();
}

std::shared_ptr<Node> UIFactory::getNode(const NodePtr& parent, double x, double y, Z z) {
  return place(Node::create(), parent, x, y, z);
}

std::shared_ptr<engine::DrawNode> UIFactory::getDrawNode(const NodePtr& parent, double x, double y,
                                                         Z z) {
  return place(engine::DrawNode::create(), parent, x, y, z);
}

std::shared_ptr<Layer> UIFactory::getLayer(double width, double height, const NodePtr& parent,
                                           double x, double y, Z z) {
  auto layer = Layer::create();
  layer->setContentSize({width, height});
  return place(layer, parent, x, y, z);
}

std::shared_ptr<LayerColor> UIFactory::getLayerColor(engine::Color4B color, double width,
                                                     double height, const NodePtr& parent, double x,
                                                     double y, Z z) {
  return place(LayerColor::create(color, width, height), parent, x, y, z);
}

std::shared_ptr<engine::ui::Layout> UIFactory::getLayout(double width, double height,
                                                         const NodePtr& parent, double x, double y,
                                                         Z z) {
  auto layout = engine::ui::Layout::create();
  layout->setContentSize({width, height});
  return place(layout, parent, x, y, z);
}

std::shared_ptr<Sprite> UIFactory::getSprite(const std::string& file, const NodePtr& parent,
                                             double x, double y, Z z) {
  return place(Sprite::create(file), parent, x, y, z);
}

std::shared_ptr<Sprite> UIFactory::getSpriteFrame(const std::string& frameName,
                                                  const NodePtr& parent, double x, double y, Z z) {
  return place(Sprite::createWithSpriteFrameName(frameName), parent, x, y, z);
}

// The cap insets mark the middle part of the image that stretches; the corners around it keep
// their size. The anchor is moved to the bottom-left corner, so x and y give that corner and not
// the centre.
std::shared_ptr<engine::Scale9Sprite> UIFactory::getScale9Sprite(const std::string& frameName,
                                                                 engine::Rect capInsets,
                                                                 engine::Size size,
                                                                 const NodePtr& parent, double x,
                                                                 double y, Z z) {
  auto image = engine::Scale9Sprite::createWithSpriteFrameName(frameName, capInsets);
  image->setContentSize(size);
  image->setAnchorPoint({0, 0});
  return place(image, parent, x, y, z);
}

std::shared_ptr<engine::Scale9Sprite> UIFactory::getScale9SpriteFile(const std::string& file,
                                                                     engine::Rect capInsets,
                                                                     engine::Size size,
                                                                     const NodePtr& parent,
                                                                     double x, double y, Z z) {
  auto image = engine::Scale9Sprite::create(file, capInsets);
  image->setContentSize(size);
  image->setAnchorPoint({0, 0});
  return place(image, parent, x, y, z);
}

std::shared_ptr<engine::ui::Text> UIFactory::getText(const std::optional<std::string>& text,
                                                     const NodePtr& parent, double x, double y,
                                                     TextOptions options, Z z) {
  auto widget = engine::ui::Text::create();
  widget->setTouchEnabled(false);
  const std::string font = options.font.value_or(std::string(FontNames::HEITI));
  FontStyle::applyStyle(widget.get(),
                        FontStyle::get(options.colour.r, options.colour.g, options.colour.b,
                                       static_cast<int>(std::lround(options.size)), font));
  if (options.align) widget->setTextHorizontalAlignment(*options.align);
  if (text) widget->setString(*text);
  return place(widget, parent, x, y, z);
}

std::shared_ptr<engine::ui::TextAtlas> UIFactory::getTextAtlas(
    const NodePtr& parent, const std::string& initial, const std::string& charMap, int cellWidth,
    int cellHeight, const std::string& firstChar, const std::optional<std::string>& text, double x,
    double y, Z z) {
  auto atlas = engine::ui::TextAtlas::create(initial, charMap, cellWidth, cellHeight, firstChar);
  // When a text is given it replaces the initial string passed to create, so the initial string
  // shows only without one.
  if (text) atlas->setString(*text);
  return place(atlas, parent, x, y, z);
}

std::shared_ptr<engine::ui::LoadingBar> UIFactory::getProgress(const std::string& texture,
                                                               bool fromFrame,
                                                               const NodePtr& parent, double x,
                                                               double y, Z z) {
  auto bar = engine::ui::LoadingBar::create();
  bar->loadTexture(texture, fromFrame ? TextureResType::kPlist : TextureResType::kLocal);
  return place(bar, parent, x, y, z);
}

namespace {
// Shared set-up of both left-to-right bars. Midpoint x 0 pins the left edge, and the change rate
// {1, 0} lets the percentage alter the width only: at 25 percent the left quarter shows at full
// height.
std::shared_ptr<engine::ProgressTimer> leftBar(const std::shared_ptr<Sprite>& sprite) {
  auto bar = engine::ProgressTimer::create(sprite);
  bar->setType(engine::ProgressTimer::Type::kBar);
  bar->setMidpoint({0, 0});
  bar->setBarChangeRate({1, 0});
  return bar;
}
}  // namespace

std::shared_ptr<engine::ProgressTimer> UIFactory::getLeftProgressBar(const std::string& frameName,
                                                                     const NodePtr& parent,
                                                                     double x, double y, Z z) {
  return place(leftBar(Sprite::createWithSpriteFrameName(frameName)), parent, x, y, z);
}

std::shared_ptr<engine::ProgressTimer> UIFactory::getLeftProgressBarWith(const std::string& file,
                                                                         const NodePtr& parent,
                                                                         double x, double y, Z z) {
  return place(leftBar(Sprite::create(file)), parent, x, y, z);
}

// Does its own placing instead of calling place, so that anchor and position are set before the
// button is handed to the scale-button port. The release handler is registered after
// createScaleButton, and only when it is not empty.
std::shared_ptr<engine::ui::ImageView> UIFactory::getButton(const std::string& image,
                                                            const NodePtr& parent, double x,
                                                            double y, Z z, TextureResType kind,
                                                            ReleaseHandler onRelease,
                                                            bool scaleOnPress) {
  auto button = engine::ui::ImageView::create(image, kind);
  button->setAnchorPoint({0, 0});
  button->setPosition(x, y);
  auto& buttons = ports::scaleButton();
  buttons.createScaleButton(button, scaleOnPress);
  if (onRelease) buttons.addTouchEnded(button, std::move(onRelease));
  if (parent) parent->addChild(button, z.value_or(0));
  return button;
}

std::shared_ptr<engine::ui::TableView> UIFactory::getTableView(
    const NodePtr& parent, double width, double height, double x, double y,
    engine::ui::ScrollView::Direction direction, Z z) {
  auto table = engine::ui::TableView::create({width, height});
  table->setDirection(direction);
  table->setVerticalFillOrder(engine::ui::TableView::VerticalFillOrder::kTopDown);
  return place(table, parent, x, y, z);
}

std::shared_ptr<Sprite> UIFactory::addTitleImage(const NodePtr& panel,
                                                 const std::string& frameName) {
  // The panel is dereferenced at once, so it must not be null. For a 400 by 640 panel the sprite
  // lands at (200, 556).
  const engine::Size s = panelSize(*panel);
  return getSpriteFrame(frameName, panel, s.width / 2, s.height - 84, 10);
}

std::shared_ptr<Sprite> UIFactory::setSpriteChild(const NodePtr& node, const std::string& field,
                                                  bool fromFrame, const std::string& image,
                                                  double x, double y, int z) {
  if (!node) return nullptr;
  // The extra is read back with the same type it is stored with below, a shared pointer to Sprite.
  // No such field means that no sprite has been made yet.
  auto* slot = node->getExtra<std::shared_ptr<Sprite>>(field);
  std::shared_ptr<Sprite> existing = slot ? *slot : nullptr;
  // An empty image name is the request to remove. The sprite leaves its parent and the field goes
  // too, so the next call with an image builds a new sprite rather than changing a detached one.
  if (image.empty()) {
    if (existing) existing->removeFromParent();
    node->removeExtra(field);
    return nullptr;
  }
  // Only this first call uses z. Later calls change the picture and position of the same sprite
  // and leave its z-order as it was.
  if (!existing) {
    auto sprite = fromFrame ? Sprite::createWithSpriteFrameName(image) : Sprite::create(image);
    node->addChild(sprite, z);
    sprite->setPosition(x, y);
    node->setExtra(field, sprite);
    return sprite;
  }
  if (fromFrame) {
    existing->setSpriteFrame(image);
  } else {
    existing->setTexture(image);
  }
  existing->setPosition(x, y);
  return existing;
}

std::shared_ptr<engine::ui::Layout> UIFactory::getWindowBg(const NodePtr& container,
                                                           std::optional<engine::Size> size,
                                                           double x, double y,
                                                           const NodePtr& title) {
  // Everything below is laid out from the container's size or the given one, in the frame's own
  // space with the origin at its bottom-left corner.
  core::gcAssert(container != nullptr, "getWindowBg without a container");
  const engine::Size s = size.value_or(panelSize(*container));
  const double w = s.width, h = s.height;
  auto frame = engine::ui::Layout::create();
  frame->setContentSize(s);
  frame->setTouchEnabled(true);  // touches on the frame go no further
  // Cast to a plain node pointer so the extra is stored under the base type; code that reads
  // "_normalbg" has to ask for that type and not for a Layout.
  container->setExtra("_normalbg", std::static_pointer_cast<engine::Node>(frame));
  getScale9Sprite("bg_6.png", {85, 85, 1, 1}, s, frame, 0, 0);
  // The title strip is 60 high and fills the top of the frame: with a height of 600 it runs from
  // 540 to 600.
  getScale9Sprite("title_bg.png", {20, 20, 1, 1}, {w, 60}, frame, 0, h - 60);
  getSpriteFrame("title.png", frame, w / 2, h - 28);
  getSpriteFrame("dec_hole.png", frame, 36, h - 29);
  getSpriteFrame("dec_hole.png", frame, w - 35, h - 29);
  // These two sit above the frame's top edge, at y 617 for a height of 600, in line with the
  // dec_hole pair below them.
  getSpriteFrame("dec_lain.png", frame, 36, h + 17);
  getSpriteFrame("dec_lain.png", frame, w - 35, h + 17);
  // Z-order -1 draws the frame behind the container's children of z-order 0 and up, whenever they
  // were added.
  container->addChild(frame, -1);
  frame->setPosition(x, y);
  if (title) {
    // A title from elsewhere is moved with its actions and timers kept. One that is already in the
    // container is only reordered, since adding a child that still has a parent is an error in the
    // engine's model.
    if (title->getParent() != container) {
      if (title->getParent()) title->removeFromParent(false);
      container->addChild(title, 10);
    } else {
      container->reorderChild(title, 10);
    }
    title->setPosition(x + w / 2, h - 30);
  }
  // The height is added to the container's own size, not to the size given for the frame: a 600
  // high container becomes 665. Each call adds 65 again, so call this once per container, and
  // measure the container beforehand if the old height is needed.
  const engine::Size grown = panelSize(*container);
  container->setContentSize({grown.width, grown.height + 65});
  return frame;
}

// --- sub-menu tabs ---------------------------------------------------------------------

namespace {

// One look of a tab, selected or normal. Positions come from a template tab in the layout, the
// image names and z-order from initSubMenu.
struct TabStyle {
  std::string background;
  int z = 0;
  double iconX = 0;
  engine::Vec2 textPosition;
  std::string textSuffix;
};

// The state shared by the tabs of one menu. The buttons are held weakly because their touch
// handlers hold this record strongly; strong pointers here would close a cycle and neither side
// would be freed. Indices count from 1, and selectedIndex 0 means that no tab is selected.
struct SubMenu {
  std::vector<std::weak_ptr<engine::ui::ImageView>> buttons;
  std::vector<std::string> prefixes;
  TabStyle selected, normal;
  UIFactory::SubMenuHandler handler;
  int selectedIndex = 0;
};

// Gives null both when the child is missing and when it is some other kind of node. The raw
// pointer is valid only while the button keeps that child.
engine::ui::ImageView* childImage(engine::Node& button, const char* name) {
  return dynamic_cast<engine::ui::ImageView*>(button.getChildByName(name).get());
}

// A template without an icon or txt child leaves the matching position at 0, and applyStyle then
// writes that 0 to tabs that do have the child.
TabStyle readStyle(engine::ui::ImageView& tmpl, const std::string& background, int z,
                   const char* suffix) {
  TabStyle s{background, z, 0, {}, suffix};
  if (auto icon = tmpl.getChildByName("icon")) s.iconX = icon->getPositionX();
  if (auto txt = tmpl.getChildByName("txt")) s.textPosition = txt->getPosition();
  return s;
}

// Moves the icon along x only, but the text in both directions. The text image's name is prefix
// plus suffix: a prefix "shop_" gives "shop_2.png" when selected and "shop_1.png" when normal.
void applyStyle(engine::ui::ImageView& button, const TabStyle& style, const std::string& prefix) {
  button.loadTexture(style.background, engine::ui::TextureResType::kPlist);
  if (auto icon = button.getChildByName("icon")) icon->setPositionX(style.iconX);
  if (auto* txt = childImage(button, "txt")) {
    txt->loadTexture(prefix + style.textSuffix, engine::ui::TextureResType::kPlist);
    txt->setPosition(style.textPosition);
  }
  // Under a parent the change goes through reorderChild, so the parent sorts its children again
  // and the selected tab (50) draws over its neighbours (0). Without one the value is just stored
  // on the button.
  if (auto parent = button.getParent()) {
    parent->reorderChild(button.shared_from_this(), style.z);
  } else {
    button.setLocalZOrder(style.z);
  }
}

// Turns an index counted from 1 into a list position. Gives null for 0, for an index past the end
// and for a tab that has been destroyed, so callers need one check for all three.
std::shared_ptr<engine::ui::ImageView> buttonAt(const SubMenu& menu, int index) {
  if (index < 1 || index > static_cast<int>(menu.buttons.size())) return nullptr;
  return menu.buttons[static_cast<std::size_t>(index - 1)].lock();
}

std::string prefixAt(const SubMenu& menu, int index) {
  // Index 0 becomes -1 and, as an unsigned value, a huge number, so the single comparison below
  // rejects it together with indices past the end. A list of prefixes shorter than the tabs gives
  // an empty prefix.
  const auto i = static_cast<std::size_t>(index - 1);
  return i < menu.prefixes.size() ? menu.prefixes[i] : std::string();
}

// Step 4: the selected tab takes the normal look and the touched one the selected look;
// with sound and handler unless quiet; a handler that returns true puts both back.
void selectTab(SubMenu& menu, int index, bool quiet) {
  auto touched = buttonAt(menu, index);
  // An unknown or destroyed tab changes nothing: the old selection keeps its look and its index.
  if (!touched) return;
  const int before = menu.selectedIndex;
  auto previous = buttonAt(menu, before);
  // Normal comes before selected on purpose. When the selected tab is touched again both calls hit
  // the same button, and the second must win.
  if (previous) applyStyle(*previous, menu.normal, prefixAt(menu, before));
  applyStyle(*touched, menu.selected, prefixAt(menu, index));
  if (!quiet) {
    ports::playUiEffect(ports::kClickSound);
    // The handler runs while selectedIndex still holds the old value, so subMenuSelected called
    // from inside it reports the previous tab; the new one is in the argument.
    if (menu.handler && menu.handler(index)) {
      // Example: tab 1 is selected, tab 3 is touched and the handler returns true. Tab 3 goes back
      // to normal, tab 1 to selected, and selectedIndex stays 1. With no previous tab, the touched
      // one just returns to normal.
      if (touched != previous) applyStyle(*touched, menu.normal, prefixAt(menu, index));
      if (previous) applyStyle(*previous, menu.selected, prefixAt(menu, before));
      return;
    }
  }
  menu.selectedIndex = index;
}

}  // namespace

void UIFactory::initSubMenu(const std::vector<std::shared_ptr<engine::ui::ImageView>>& buttons,
                            const std::vector<std::string>& textPrefixes, SubMenuHandler onSelect,
                            SubMenuOptions options) {
  if (buttons.empty()) return;
  // Checks the whole list before any tab is changed, as the code below dereferences each entry
  // without another test.
  for (const auto& b : buttons) core::gcAssert(b != nullptr, "initSubMenu: a tab is missing");
  auto menu = std::make_shared<SubMenu>();
  menu->prefixes = textPrefixes;
  menu->handler = std::move(onSelect);
  const auto& first = buttons[0];
  const auto& second = buttons.size() > 1 ? buttons[1] : buttons[0];
  // Order 1 means the layout shows its first tab selected and its second normal; any other value
  // means the reverse. With a single tab both references name it, so the two looks share their
  // positions.
  auto& selTmpl = options.templateOrder == 1 ? *first : *second;
  auto& normTmpl = options.templateOrder == 1 ? *second : *first;
  // Both looks must be read before the first applyStyle call, which overwrites the very icon and
  // text positions that serve as templates.
  menu->selected = readStyle(selTmpl, options.selectedImage, 50, "2.png");
  menu->normal = readStyle(normTmpl, options.normalImage, 0, "1.png");
  // Taken before the loop moves any tab, since the selected template is itself one of the tabs
  // being moved.
  const double baseX = selTmpl.getPositionX() + 7;
  const double baseY = first->getPositionY();
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const auto& button = buttons[i];
    const int index = static_cast<int>(i) + 1;
    menu->buttons.push_back(button);
    // Tabs go down in steps of 92 from the first tab's height: with baseY 400 they stand at 400,
    // 308 and 216. With keepPositions the layout's own places stay.
    if (!options.keepPositions) button->setPosition(baseX, baseY - 92.0 * static_cast<double>(i));
    button->setTouchEnabled(true);
    button->setExtra("_btnIndex", index);
    button->setExtra("_txtName", prefixAt(*menu, index));
    engine::Node* raw = button.get();
    std::weak_ptr<SubMenu> weak = menu;  // the tabs own the menu through their handlers
    // Only a tab that is not selected grows while pressed. The handler captures its button as a
    // raw pointer, because a shared one stored on the button would keep that button alive through
    // itself.
    UIMgr::addTouchBegin(button, [raw, weak, index](const TouchArgs&) {
      auto m = weak.lock();
      if (m && m->selectedIndex != index) raw->setScale(1.2);
    });
    // This copy of the shared pointer is what keeps the menu alive after initSubMenu returns. The
    // scale is reset without a condition, as it may or may not have grown on touch begin.
    auto release = [raw, menu, index](const TouchArgs&) {
      raw->setScale(1);
      selectTab(*menu, index, false);
    };
    UIMgr::addTouchEnded(button, release);
    UIMgr::addTouchCancel(button, release);
  }
  // Apply the normal look to every tab first, so none keeps the layout's selected look.
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    applyStyle(*buttons[i], menu->normal, prefixAt(*menu, static_cast<int>(i) + 1));
  }
  // Quiet, so neither sound nor handler runs for the initial tab; the caller shows its first page
  // itself. An initialIndex out of range, such as 0, leaves all tabs normal and nothing selected.
  selectTab(*menu, options.initialIndex, true);
  for (const auto& b : buttons) b->setExtra("_subMenu", menu);
}

int UIFactory::subMenuSelected(const std::vector<std::shared_ptr<engine::ui::ImageView>>& buttons) {
  // The first tab is enough, as each tab of a menu carries the same record. A list that never went
  // through initSubMenu has no such field and gives 0.
  if (buttons.empty() || !buttons[0]) return 0;
  auto* menu = buttons[0]->getExtra<std::shared_ptr<SubMenu>>("_subMenu");
  return menu && *menu ? (*menu)->selectedIndex : 0;
}

// --- title ornaments -------------------------------------------------------------------

std::shared_ptr<engine::Node> UIFactory::getTitleTriangle(const NodePtr& panel, int z) {
  core::gcAssert(panel != nullptr, "getTitleTriangle without a panel");
  constexpr double kTileW = 24, kTileH = 13, kMargin = 34;
  const engine::Size s = panelSize(*panel);
  // Whole tiles that fit after the margin. A width of 500 gives 466 / 24, so 19 tiles; a panel
  // narrower than the margin would give a negative number, which is raised to 0 and yields an
  // empty row.
  const int count = std::max(0, static_cast<int>(std::floor((s.width - kMargin) / kTileW)));
  // The 12 is half a tile and offsets the loop's start at 1. For width 500 the row stands at x 10
  // and its tiles at 34 to 466, whose middle is 250, the panel's own centre.
  auto row = getNode(panel, (s.width - kTileW * count) / 2 - 12, s.height - (kTileH / 2 + 1), z);
  for (int i = 1; i <= count; ++i) getSpriteFrame("title_triangle_m.png", row, kTileW * i, 0);
  return row;
}

// --- toggle ----------------------------------------------------------------------------

namespace {
// Accepts both text classes the toggle may be built with. A null label or any other kind of node
// fails both casts and is left alone.
void setLabelText(engine::Node* label, const std::string& text) {
  if (auto* t = dynamic_cast<engine::ui::Text*>(label)) {
    t->setString(text);
  } else if (auto* l = dynamic_cast<engine::Label*>(label)) {
    l->setString(text);
  }
}

// Same approach for the background: a widget loads the picture as a sprite-frame texture, a plain
// sprite swaps its frame, and other nodes keep their look.
void setBackground(engine::Node* bg, const std::string& frame) {
  if (auto* image = dynamic_cast<engine::ui::ImageView*>(bg)) {
    image->loadTexture(frame, engine::ui::TextureResType::kPlist);
  } else if (auto* sprite = dynamic_cast<engine::Sprite*>(bg)) {
    sprite->setSpriteFrame(frame);
  }
}
}  // namespace

void UIFactory::setToggleButton(const NodePtr& background, const NodePtr& label, bool on,
                                bool animate) {
  if (!background) return;
  // The stored value is what the next touch flips, so setting the toggle from code through this
  // method keeps touches in step. It does not call the toggle handler.
  background->setExtra("isSelect", on);
  setLabelText(label.get(), on ? "开" : "关");
  setBackground(background.get(), on ? "toggle_bg_2.png" : "toggle_bg_1.png");
  // The knob's x is 51.5 plus or minus 30: 81.5 when on, 21.5 when off.
  const double offset = on ? 30 : -30;
  auto knob = background->getChildByName("icon");
  if (!knob) return;
  if (animate) {
    // Ends a slide still running from an earlier touch; two moves at once would both write the
    // knob's position.
    knob->stopAllActions();
    knob->runAction(engine::MoveTo::create(0.2, {51.5 + offset, 19}));
  } else {
    knob->setPositionX(51.5 + offset);
  }
}

void UIFactory::initToggleButton(const NodePtr& background, const NodePtr& label, bool on,
                                 ToggleHandler handler) {
  if (!background) return;
  if (auto* widget = dynamic_cast<engine::ui::Widget*>(background.get())) {
    widget->setTouchEnabled(true);
  }
  // Kept as an extra and looked up on each touch, so a handler stored there later takes effect
  // without registering the touch again.
  background->setExtra("toggleHandler", std::move(handler));
  // Sets the starting state without a slide and without calling the handler.
  setToggleButton(background, label, on, false);
  engine::Node* raw = background.get();
  // The touch handler does not keep the label alive. Once the label is gone, lock gives null and
  // the toggle still works, just without a text change.
  std::weak_ptr<engine::Node> weakLabel = label;
  UIMgr::addTouchEnded(background, [raw, weakLabel](const TouchArgs&) {
    const bool* state = raw->getExtra<bool>("isSelect");
    // A missing state counts as off, so the first touch would turn the toggle on.
    const bool next = !(state && *state);
    engine::NodePtr self = raw->shared_from_this();
    setToggleButton(self, weakLabel.lock(), next, true);
    // Called last, when state, label and picture already show the new value, so the handler sees a
    // finished toggle. An empty handler is skipped.
    if (auto* fn = raw->getExtra<ToggleHandler>("toggleHandler"); fn && *fn) (*fn)(self, next);
  });
}

}  // namespace display
