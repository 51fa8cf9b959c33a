#pragma once
// The attachment picker's and the emoticon picker's rules as plain functions: the tabs
// and their lists, the orders and filters of each list, the looks of the cells, the
// attachment records a cell posts and the tap-or-hold decision of a touch.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Value.h"
#include "platform/engine/Geometry.h"
#include "trans/gen/Records.h"

namespace game::chat_add {

// One tab of the picker: its list layout, its cell layout, cells per row and row size.
struct Tab {
  int number = 0;
  const char* list = "";   // e.g. "ChatZhuan"
  const char* listLayout = "";
  const char* cellLayout = "";
  int perRow = 1;
  engine::Size row;
  bool enabled = true;
};

inline constexpr int kTabs = 5;
inline constexpr double kCellStep = 72;  // cells stand 72 units apart in a row
inline constexpr double kHoldSeconds = 0.2;
inline constexpr int kPlate = 4;  // the equipment and hero lists open on plate

inline constexpr const char* kTabOff = "image/ui/ChatUI/chatadd_lvkuan.png";
inline constexpr const char* kTabOn = "image/ui/ChatUI/chatadd_huanse.png";
inline constexpr const char* kSubOn = "image/ui/ChatUI/chatadd_lvsebtn.png";
inline constexpr const char* kSubOff = "image/ui/ChatUI/chatadd_lusebtn.png";
inline constexpr const char* kStarLit = "image/ui/ChatUI/chatadd_star1.png";
inline constexpr const char* kStarUnlit = "image/ui/ChatUI/chatadd_star2.png";

// Tab 1 to 5; none for another number.
const Tab* tab(int number);

// "image/ui/ChatUI/chat_kuan/diaowen_" + quality + ".png".
std::string cellFrame(std::int64_t quality);
// The equipment colour 1 (white) .. 5 (orange) of a colour category.
int equipColour(std::uint32_t category);

// The totem cell: element label and its colour by the design type, the name colour by
// the totem level, the frame sprite by the design quality (0 counts as 1).
struct Label {
  std::string text;
  engine::Color3B colour;
};
std::optional<Label> totemElement(std::int64_t type);
std::optional<engine::Color3B> totemNameColour(std::int64_t level);
std::string totemQualityFrame(std::int64_t quality);
// Lit marks of the totem's five (the first `level`).
int totemLitStars(std::int64_t level);
// Marks the hero cell shows: 1 to 4 stars that many, 5 and more all five.
int heroStarMarks(std::int64_t star);

// Totems by level, highest first (equal levels keep their order).
std::vector<trans::STotem> totemOrder(std::vector<trans::STotem> totems);
// Heroes of one armour type with 1 to 6 stars, by star then level, highest first.
// `equipTypeOf` gives a hero design's armour type (none for a missing row).
std::vector<trans::SUserSoldier> heroEntries(const std::vector<trans::SUserSoldier>& roster, int equipType,
                                             const std::function<std::optional<std::int64_t>(std::uint32_t)>& equipTypeOf);
// The glyph list's button k (1 to 4) selects glyph type 1, 3, 2, 4.
int glyphTypeOfButton(int button);
// Glyphs of one type in one selection pass: at each place, a later glyph with more
// attributes, or more hidden attributes, than the choice so far becomes the choice.
std::vector<trans::STotemGlyph> glyphEntries(const std::vector<trans::STotemGlyph>& glyphs, int type,
                                             const std::function<std::optional<std::int64_t>(std::uint32_t)>& typeOf);

// The sub-button column: the y of each button (1 to 4) and of the list panel, the panel
// directly below the selected button and the buttons after it below the panel. `order`
// lists the buttons from the top down; `top` is the first button's y, `step` the space
// a button takes, `panel` the panel's height.
struct Column {
  std::vector<double> button;  // by button number - 1
  double panel = 0;            // the panel's top
};
Column subColumn(const std::vector<int>& order, int selected, double top, double step, double panel);

// The attachment records (the kind in `leixin`).
core::Value totemAttachment(std::uint32_t roleId, const trans::STotem& totem);
core::Value heroAttachment(std::uint32_t roleId, const trans::SUserSoldier& hero);
core::Value pieceAttachment(const trans::SUserItem& piece, int colour);
core::Value itemAttachment(const trans::SUserItem& item);
core::Value glyphAttachment(const trans::STotemGlyph& glyph);
core::Value suitAttachment(std::uint32_t roleId, int equipType, std::uint32_t level);

// A touch on a cell: held time and whether it became a hold.
class Hold {
 public:
  void begin() { held_ = 0, pressflag_ = false, running_ = true; }
  // Adds a frame; true on the frame at which the touch becomes a hold.
  bool tick(double dt);
  // The release: true when it posts (inside, no hold). Resets in every case.
  bool release(bool inside);
  bool running() const { return running_; }
  bool pressflag() const { return pressflag_; }
  double held() const { return held_; }

 private:
  double held_ = 0;
  bool pressflag_ = false;
  bool running_ = false;
};

// The emoticon grid: five to a row (the table makes the rows), 60 x 60 cells.
inline constexpr int kFaceColumns = 5;
inline constexpr double kFaceCell = 60;
// The code of row r, column c (from 1), none past the list.
std::optional<std::string> faceAt(const std::vector<std::string>& codes, int row, int column);
// The code's number (hash sign removed, blank ignored); none when it is no number.
std::optional<int> faceNumber(const std::string& code);

}  // namespace game::chat_add
