#pragma once
// What the display kit asks of the platform's widgets, in one place: whether a node is a
// widget, the inner renderer that draws it (a sprite, a nine-slice image or a label), and
// its children.
#include <string>
#include <vector>

#include "platform/engine/Node.h"

namespace display {

bool isWidget(const engine::Node* node);
// The widget's inner renderer, or none.
engine::Node* widgetRenderer(engine::Node* widget);
// Whether a renderer draws text (a label).
bool isTextRenderer(const engine::Node* renderer);
// Loads an image file into an image widget; false for any other node.
bool loadWidgetImage(engine::Node* widget, const std::string& path);
// The widget's children (its protected children excluded).
std::vector<engine::NodePtr> widgetChildren(engine::Node* widget);

}  // namespace display
