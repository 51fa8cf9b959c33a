#pragma once
// The story window's rules as plain functions: the speaker's name and portrait, where
// the portrait stands and how fast it moves, where the line of text sits, and which coins
// of a reward fly to the top bar.
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Geometry.h"
#include "server/tables/CopyTables.h"

namespace game::story {

// Speaker kinds of a row's `attr`.
inline constexpr int kAttrPlayer = 1, kAttrSoldier = 2, kAttrTotem = 3, kAttrMonster = 4, kAttrNpc = 5;

inline constexpr double kPortraitLine = 323;
inline constexpr double kNameLeft = 222, kNameRight = 900;
inline constexpr double kArriveTime = 0.3;
inline constexpr double kTextX = 90;
inline constexpr int kCoinTotem = 13;

// `getNmaeForGut`: the hero, monster or NPC row's name; empty for other kinds or rows.
std::string speakerName(const server::GutRecord& row);
// `getIconForGut`: "image/photo/" + the hero's or monster's avatar or the NPC's body + ".png";
// empty for a speaker without one (no row, no avatar): no portrait is drawn.
std::string portraitPath(const server::GutRecord& row);

struct FaceMove {
  engine::Vec2 from, to;
};
// Start and end of a face (1 left, 2 right, 3 right rising from below) on a window of width w.
FaceMove faceMove(int face, double w);
// Seconds of the move to `move_face` (1: 0.9, 2: 0.3, 3: 0.1); none: at once.
std::optional<double> moveFaceTime(int speed);
// Face 1 keeps the picture as drawn and the name on the left; every other face mirrors it.
bool mirrored(int face);
double nameX(int face);
// The top of a text block h high, centred in the band 130 high that starts 25 up.
double textTop(double h);
// Categories that fly to the top bar after a reward: money, stamina, holy water, gold, item.
bool fliesToTop(double cate);
// The first totem of a reward's coins (category 13), or none.
std::optional<std::uint32_t> firstTotem(const server::TripleList& coins);

}  // namespace game::story
