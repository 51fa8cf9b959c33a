/*
 * Turns a story row's numbers into what the dialogue panel draws, without touching the screen.
 * Speaker lookups pick a table by the row's kind; the remaining functions are fixed layout numbers
 * and coin filters.
 */
#include "game/story/view/GutViewRules.h"

#include "core/Value.h"
#include "server/tables/BattleTables.h"
#include "server/tables/HeroTables.h"

namespace game::story {

namespace {

// A row without attr gives 0, which matches no speaker kind, so name and portrait come out empty.
int kindOf(const server::GutRecord& row) { return static_cast<int>(row.attr.value_or(0)); }

std::string numberPart(const server::Number& n) { return n ? core::numberText(*n) : std::string(); }

}  // namespace

std::string speakerName(const server::GutRecord& row) {
  const double id = row.monster.value_or(0);
  switch (kindOf(row)) {
    case kAttrSoldier:
      if (auto r = server::findSoldier(id)) return r->name.value_or("");
      break;
    case kAttrMonster:
      if (auto r = server::findMonster(id)) return r->name.value_or("");
      break;
    case kAttrNpc:
      if (auto r = server::findNpc(id)) return r->name.value_or("");
      break;
    default:
      break;
  }
  return {};
}

std::string portraitPath(const server::GutRecord& row) {
  const double id = row.monster.value_or(0);
  std::string middle;
  switch (kindOf(row)) {
    case kAttrSoldier:
      if (auto r = server::findSoldier(id)) middle = numberPart(r->avatar);
      break;
    case kAttrMonster:
      if (auto r = server::findMonster(id)) middle = numberPart(r->avatar);
      break;
    case kAttrNpc:
      if (auto r = server::findNpc(id)) middle = numberPart(r->body);
      break;
    default:
      break;
  }
  // An avatar number of 0 counts as no picture, just like a missing one; otherwise 105 gives
  // "image/photo/105.png".
  if (middle.empty() || middle == "0") return {};
  return "image/photo/" + middle + ".png";
}

FaceMove faceMove(int face, double w) {
  switch (face) {
    case 1:
      return {{-200, kPortraitLine}, {210, kPortraitLine}};
    case 3:
      return {{w - 243, 0}, {w - 243, kPortraitLine}};
    default:
      // Faces other than 1 and 3 land here: at width 1136 the portrait slides from 1063 to 893.
      return {{w - 73, kPortraitLine}, {w - 243, kPortraitLine}};
  }
}

std::optional<double> moveFaceTime(int speed) {
  switch (speed) {
    case 1:
      return 0.9;
    case 2:
      return 0.3;
    case 3:
      return 0.1;
    default:
      return std::nullopt;
  }
}

bool mirrored(int face) { return face != 1; }

double nameX(int face) { return face == 1 ? kNameLeft : kNameRight; }

// A block 60 high gets 25 + 35 + 60 = 120; one of 130 fills the band and gets 155.
double textTop(double h) { return 25 + (130 - h) / 2 + h; }

bool fliesToTop(double cate) { return cate == 1 || cate == 11 || cate == 12 || cate == 3 || cate == 4; }

std::optional<std::uint32_t> firstTotem(const server::TripleList& coins) {
  for (const auto& c : coins) {
    // A totem entry without a positive objid is skipped and the search goes on, which also keeps
    // the cast in range.
    if (c.cate == kCoinTotem && c.objid > 0) return static_cast<std::uint32_t>(c.objid);
  }
  return std::nullopt;
}

}  // namespace game::story
