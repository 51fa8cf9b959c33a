#pragma once
// The double-reward badges: the sprites that the screens leading to favoured content wear
// while a double-reward activity runs. The activity watcher (`ActivityDoubleData`) answers
// these with the activities' own running test; a screen passes the running test of its
// own activity port, so each screen and the watcher place the same badges.
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Node.h"

namespace game::double_badges {

// Whether the named activity runs now.
using Running = std::function<bool(const std::string&)>;

inline constexpr const char* trial_double_all = "trial_double_all";
inline constexpr const char* copy_double_all = "copy_double_all";
inline constexpr const char* normal_double_all = "normal_double_all";

inline std::string getUrl(const std::string& name) { return "image/ui/ActivityDouble/" + name + ".png"; }

// A new badge (not touchable, anchored at its lower left corner), nothing for no name.
engine::NodePtr getFlaSprite(const std::optional<std::string>& name, const Running& running);
// With the copy flag, whether a copy double runs (the id is ignored); else for the trial
// building 8003, the gold field 1006 and the holy-water factory 1005 whether theirs runs.
bool checkIsOpenBuilding(int id, bool copy, const Running& running);
// The badge of a city building (or, with the copy flag, of the copy entrance) while its
// activity runs; nothing otherwise.
engine::NodePtr getBuildViewFla(int id, bool copy, const Running& running);
// Where that badge sits in its holder, from the building's name plate position.
engine::Vec2 getFlaPosInBuilding(int id, engine::Vec2 namePos, bool copy);
// The badge a holder keeps under a name, nothing when it holds none; the node name it has.
engine::NodePtr heldBadge(const engine::NodePtr& node, const std::string& name);
std::string heldName(const std::string& name);
// The activity's badge sits on the node while the activity runs (added once).
void updateTargetFla(const engine::NodePtr& node, const std::optional<std::string>& name, engine::Vec2 at,
                     const Running& running);
// The named badge sits on the node while show is set (added once, bobbing when asked).
void updateTargetFlaByUrl(const engine::NodePtr& node, const std::optional<std::string>& name, bool show,
                          engine::Vec2 at, bool bob, const Running& running);

}  // namespace game::double_badges
