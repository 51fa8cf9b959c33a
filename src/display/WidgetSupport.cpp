/*
 * Answers questions about widgets by casting the node to the type needed, so a null or unsuitable
 * node yields null, false or an empty list and callers need no check of their own.
 */
#include "display/WidgetSupport.h"

#include "platform/engine/Label.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/Widget.h"

namespace display {

bool isWidget(const engine::Node* node) {
  return node && engine::ui::isWidget(*node);
}

engine::Node* widgetRenderer(engine::Node* widget) {
  auto* w = dynamic_cast<engine::ui::Widget*>(widget);
  return w ? w->getVirtualRenderer() : nullptr;
}

bool isTextRenderer(const engine::Node* renderer) {
  return dynamic_cast<const engine::Label*>(renderer) != nullptr;
}

bool loadWidgetImage(engine::Node* widget, const std::string& path) {
  auto* image = dynamic_cast<engine::ui::ImageView*>(widget);
  if (!image) return false;
  image->loadTexture(path, engine::ui::TextureResType::kLocal);
  return true;
}

std::vector<engine::NodePtr> widgetChildren(engine::Node* widget) {
  auto* w = dynamic_cast<engine::ui::Widget*>(widget);
  // A node that is not a widget gives its ordinary children, and null gives an empty list.
  if (!w) return widget ? widget->getChildren() : std::vector<engine::NodePtr>{};
  return w->getLayoutChildren();
}

}  // namespace display
