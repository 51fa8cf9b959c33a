#pragma once
// UIFactory: one-call constructors with which windows, scenes and helpers build nodes and
// widgets in code: each makes one node of a kind, styles it, puts it under a parent at a
// position and z-order, and returns it. Beside them: the standard window frame, vertical
// sub-menu tabs, the on/off toggle, a row of title ornaments, and the three placement
// helpers used all over the client.
//
// Placement convention: the constructors end with parent, x, y and z-order, handled by
// addToParent. Image names are sprite-frame names ("bg_6.png") or image file paths, as each
// constructor says.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/Node.h"
#include "platform/engine/DrawNode.h"
#include "platform/engine/ProgressTimer.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/TableView.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextAtlas.h"

namespace display {

// When a parent is given, adds the node to it with z-order z (default 0); in every case
// places the node at (x, y). Returns the node.
engine::NodePtr addToParent(const engine::NodePtr& node, const engine::NodePtr& parent = nullptr,
                            double x = 0, double y = 0, std::optional<int> z = std::nullopt);
// Removes the node from its parent when it is present and has one; returns the node.
engine::NodePtr safeRemoveFromParent(const engine::NodePtr& node);
// Moves the node to a new parent (kept alive through the move) and places it.
engine::NodePtr addToNewParent(const engine::NodePtr& node, const engine::NodePtr& parent,
                               double x = 0, double y = 0, std::optional<int> z = std::nullopt);

// The same, typed: the node comes back as the kind it was given as.
template <class T>
std::shared_ptr<T> place(std::shared_ptr<T> node, const engine::NodePtr& parent, double x, double y,
                         std::optional<int> z) {
  addToParent(node, parent, x, y, z);
  return node;
}

// The text options of UIFactory::getText: size, colour, font file and alignment.
struct TextOptions {
  double size = 18;
  engine::Color3B colour = engine::Color3B::white();
  std::optional<std::string> font;  // default FontNames::HEITI
  std::optional<engine::TextHAlignment> align;
};

// The options of UIFactory::initSubMenu.
struct SubMenuOptions {
  int templateOrder = 1;
  int initialIndex = 1;
  bool keepPositions = false;
  std::string normalImage = "sub_menu_normal.png";
  std::string selectedImage = "sub_menu_selected.png";
};

struct UIFactory {
  using NodePtr = engine::NodePtr;
  using Z = std::optional<int>;

  static std::shared_ptr<Node> getNode(const NodePtr& parent = nullptr, double x = 0, double y = 0,
                                       Z z = {});
  static std::shared_ptr<engine::DrawNode> getDrawNode(const NodePtr& parent = nullptr,
                                                       double x = 0, double y = 0, Z z = {});
  static std::shared_ptr<Layer> getLayer(double width, double height,
                                         const NodePtr& parent = nullptr, double x = 0,
                                         double y = 0, Z z = {});
  static std::shared_ptr<LayerColor> getLayerColor(engine::Color4B color, double width,
                                                   double height, const NodePtr& parent = nullptr,
                                                   double x = 0, double y = 0, Z z = {});
  static std::shared_ptr<engine::ui::Layout> getLayout(double width, double height,
                                                       const NodePtr& parent = nullptr,
                                                       double x = 0, double y = 0, Z z = {});
  // An empty path gives an empty sprite whose texture is set later.
  static std::shared_ptr<Sprite> getSprite(const std::string& file = {},
                                           const NodePtr& parent = nullptr, double x = 0,
                                           double y = 0, Z z = {});
  static std::shared_ptr<Sprite> getSpriteFrame(const std::string& frameName,
                                                const NodePtr& parent = nullptr, double x = 0,
                                                double y = 0, Z z = {});
  // A nine-slice image of the size, anchored at its bottom-left corner.
  static std::shared_ptr<engine::Scale9Sprite> getScale9Sprite(
      const std::string& frameName, engine::Rect capInsets, engine::Size size,
      const NodePtr& parent = nullptr, double x = 0, double y = 0, Z z = {});
  static std::shared_ptr<engine::Scale9Sprite> getScale9SpriteFile(
      const std::string& file, engine::Rect capInsets, engine::Size size,
      const NodePtr& parent = nullptr, double x = 0, double y = 0, Z z = {});

  using TextOptions = display::TextOptions;
  // A text widget that takes no touches, styled through FontStyle; the text is set only
  // when given.
  static std::shared_ptr<engine::ui::Text> getText(const std::optional<std::string>& text,
                                                   const NodePtr& parent = nullptr, double x = 0,
                                                   double y = 0, TextOptions options = {},
                                                   Z z = {});
  static std::shared_ptr<engine::ui::Text> getLabel(const std::optional<std::string>& text,
                                                    const NodePtr& parent = nullptr, double x = 0,
                                                    double y = 0, TextOptions options = {},
                                                    Z z = {}) {
    return getText(text, parent, x, y, std::move(options), z);
  }
  // A character-map text (cells cut from one image from the first character on) showing
  // the text (the initial string when no text is given).
  static std::shared_ptr<engine::ui::TextAtlas> getTextAtlas(
      const NodePtr& parent, const std::string& initial, const std::string& charMap, int cellWidth,
      int cellHeight, const std::string& firstChar,
      const std::optional<std::string>& text = std::nullopt, double x = 0, double y = 0, Z z = {});
  // A loading bar; the texture from the sprite-frame cache when fromFrame is set.
  static std::shared_ptr<engine::ui::LoadingBar> getProgress(const std::string& texture,
                                                             bool fromFrame,
                                                             const NodePtr& parent = nullptr,
                                                             double x = 0, double y = 0, Z z = {});
  // A bar progress timer filling from left to right over a sprite of the frame / file.
  static std::shared_ptr<engine::ProgressTimer> getLeftProgressBar(const std::string& frameName,
                                                                   const NodePtr& parent = nullptr,
                                                                   double x = 0, double y = 0,
                                                                   Z z = {});
  static std::shared_ptr<engine::ProgressTimer> getLeftProgressBarWith(
      const std::string& file, const NodePtr& parent = nullptr, double x = 0, double y = 0,
      Z z = {});

  using ReleaseHandler = std::function<void(engine::Node* button)>;
  // An image widget anchored at its bottom-left corner made a press button; added to a
  // parent only when one is given.
  static std::shared_ptr<engine::ui::ImageView> getButton(
      const std::string& image, const NodePtr& parent = nullptr, double x = 0, double y = 0,
      Z z = {}, engine::ui::TextureResType kind = engine::ui::TextureResType::kPlist,
      ReleaseHandler onRelease = nullptr, bool scaleOnPress = false);

  // A table view of that view size whose cells fill from the top down; the caller sets its
  // data source and delegate handlers.
  static std::shared_ptr<engine::ui::TableView> getTableView(
      const NodePtr& parent, double width, double height, double x = 0, double y = 0,
      engine::ui::ScrollView::Direction direction = engine::ui::ScrollView::Direction::kVertical,
      Z z = {});

  // A sprite of the frame at (panel width / 2, panel height - 84), z-order 10.
  static std::shared_ptr<Sprite> addTitleImage(const NodePtr& panel, const std::string& frameName);

  // Keeps one optional sprite child in the node's field of that name: made (from the frame
  // when fromFrame, else from the file) or changed and moved; an empty image removes it.
  // Returns the field's sprite (none after a removal).
  static std::shared_ptr<Sprite> setSpriteChild(const NodePtr& node, const std::string& field,
                                                bool fromFrame, const std::string& image,
                                                double x = 0, double y = 0, int z = 0);

  // The standard window frame around the container; grows the container by 65 in height.
  static std::shared_ptr<engine::ui::Layout> getWindowBg(
      const NodePtr& container, std::optional<engine::Size> size = std::nullopt, double x = 0,
      double y = 0, const NodePtr& title = nullptr);

  // Vertical sub-menu tabs over image widgets with an `icon` and a `txt` child. The handler
  // gets the touched tab's index (from 1); returning true keeps the selection.
  using SubMenuHandler = std::function<bool(int index)>;
  using SubMenuOptions = display::SubMenuOptions;
  static void initSubMenu(const std::vector<std::shared_ptr<engine::ui::ImageView>>& buttons,
                          const std::vector<std::string>& textPrefixes, SubMenuHandler onSelect,
                          SubMenuOptions options = {});
  // The index (from 1) of the selected tab of a list made by initSubMenu, 0 for none.
  static int subMenuSelected(const std::vector<std::shared_ptr<engine::ui::ImageView>>& buttons);

  // A row of "title_triangle_m.png" ornaments along the panel's top edge.
  static std::shared_ptr<engine::Node> getTitleTriangle(const NodePtr& panel, int z = 0);

  // The on/off toggle: a background whose child `icon` is the knob, and a label.
  using ToggleHandler = std::function<void(const NodePtr& background, bool on)>;
  static void initToggleButton(const NodePtr& background, const NodePtr& label, bool on,
                               ToggleHandler handler);
  static void setToggleButton(const NodePtr& background, const NodePtr& label, bool on,
                              bool animate);

  // The size a helper measures a panel by: the layout size of a widget, else the content
  // size.
  static engine::Size panelSize(const engine::Node& panel);
};

}  // namespace display
