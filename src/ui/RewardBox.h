#pragma once
// Reward presentation shared by the campaign and story screens: the floating caption and
// the label that counts up to a number.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Text.h"

namespace ui {

// The most ticks a count takes, whatever the seconds and frame rate: a huge range steps
// in bigger jumps instead of running for ever.
inline constexpr std::int64_t kMaxAnimateTicks = 600;

// "box": "image/ui/CopyUI/txt/txt_get_box.png", else the prize caption. It rises 20 in
// 0.5 s, then 20 more while fading out in 0.5 s, and stays in the parent transparent.
std::shared_ptr<engine::Sprite> showRewardText(const engine::NodePtr& parent, engine::Vec2 point,
                                               const std::string& kind);

// The format with its first "%d" replaced by the value (no other directive is read).
std::string formatCount(const std::string& format, std::int64_t value);

// Counts the label from one whole number to another, one step per frame. With no frame
// rate from the engine it shows the target at once.
void showAnimateText(const std::shared_ptr<engine::ui::Text>& label, double seconds,
                     std::int64_t from, std::int64_t to, const std::string& format,
                     std::function<void()> done = {});

}  // namespace ui
