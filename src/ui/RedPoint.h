#pragma once
// Red-dot badges on buttons, with or without a count. The badge is kept on the node it
// decorates (`redPoint`, the count label `txt`, the counted badge `rp`), so a later call
// updates it instead of adding a second one.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"

namespace ui {

inline constexpr int kRedPointZ = 9;

std::shared_ptr<engine::Sprite> redPointOf(engine::Node& node);
std::shared_ptr<engine::ui::Text> redPointText(engine::Node& node);

// Returns the badge, or none (show false and no badge yet).
std::shared_ptr<engine::Sprite> setButtonPoint(const engine::NodePtr& node, bool show,
                                               std::optional<engine::Vec2> position = std::nullopt,
                                               std::optional<int> z = std::nullopt,
                                               const std::optional<std::string>& image = std::nullopt,
                                               std::optional<engine::Vec2> scale = std::nullopt);

std::shared_ptr<engine::Sprite> setButtonPointWithNum(
    const engine::NodePtr& node, bool show, const std::string& text,
    std::optional<engine::Vec2> position = std::nullopt, std::optional<int> z = std::nullopt);

}  // namespace ui
