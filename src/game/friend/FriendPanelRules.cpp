/*
 * Turns plain counts, types and flags into what the friend panels draw: tab lists, widget names,
 * image paths, labels and grid positions. Apart from GiftTapGuard, which remembers the last
 * accepted tap, the functions keep no changing state and can be called in any order. A row's type
 * first becomes a RowKind, which then selects its widgets, background and unread count. Widgets
 * are matched by name, so the strings here must equal those the panels use.
 */
#include "game/friend/FriendPanelRules.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/friend/FriendData.h"

namespace game::friend_rules {

// The result holds panel types, not positions: with no requests and two strangers it is 1, 2, 4,
// so the strangers tab sits third but keeps type 4.
std::vector<int> visibleTabs(std::size_t pendingRequests, std::size_t strangers) {
  std::vector<int> tabs{FriendData::TYPE_FRIEND, FriendData::TYPE_BLIACK};
  if (pendingRequests > 0) tabs.push_back(FriendData::TYPE_ASKED);
  if (strangers > 0) tabs.push_back(FriendData::TYPE_STRANGER);
  return tabs;
}

int tabAfterRefresh(int current, const std::vector<int>& visible) {
  return std::find(visible.begin(), visible.end(), current) != visible.end()
             ? current
             : FriendData::TYPE_FRIEND;
}

// The recommended flag wins over the type, and a type outside the four tabs falls back to a friend
// row.
RowKind rowKind(int panelType, bool recommended) {
  if (recommended) return RowKind::Recommended;
  switch (panelType) {
    case FriendData::TYPE_BLIACK: return RowKind::Black;
    case FriendData::TYPE_ASKED: return RowKind::Request;
    case FriendData::TYPE_STRANGER: return RowKind::Stranger;
    default: return RowKind::Friend;
  }
}

// Must contain every name rowWidgets can return, or a reused row could keep a widget of its former
// kind. It also holds countbg, which rowWidgets never returns.
const std::vector<std::string_view>& rowOptionalWidgets() {
  static const std::vector<std::string_view> all{
      "icon_face",     "name",           "level",        "legion",        "btn_black_delect",
      "btn_recom_add", "fla_ask",        "btn_ask_accept", "btn_ask_refuse", "btn_ask_black",
      "txt_ask_title", "txt_ask_name",   "txt_ask_tips", "bg_left_time",  "btn_send1",
      "btn_send2",     "countbg"};
  return all;
}

// Cooling matters only to friend rows and asked only to recommended ones; other kinds ignore both.
std::vector<std::string_view> rowWidgets(RowKind kind, bool cooling, bool asked) {
  switch (kind) {
    case RowKind::Friend: {
      std::vector<std::string_view> w{"name", "level", "legion", "icon_face"};
      if (cooling) {
        w.insert(w.end(), {"bg_left_time", "btn_send1"});
      } else {
        w.push_back("btn_send2");
      }
      return w;
    }
    case RowKind::Black: return {"btn_black_delect", "name", "level", "legion", "icon_face"};
    case RowKind::Stranger: return {"name", "level", "legion", "icon_face"};
    case RowKind::Request:
      return {"btn_ask_accept", "btn_ask_refuse", "btn_ask_black",
              "txt_ask_title",  "txt_ask_name",   "txt_ask_tips"};
    case RowKind::Recommended:
      return {"name", "legion", "icon_face", asked ? "fla_ask" : "btn_recom_add"};
  }
  return {};
}

std::string rowBackground(RowKind kind) {
  switch (kind) {
    case RowKind::Friend: return "image/ui/FriendUI/img/bg_item1.png";
    case RowKind::Recommended: return "image/ui/FriendUI/img/bg_item2.png";
    case RowKind::Request: return "image/ui/FriendUI/img/bg_item4.png";
    case RowKind::Black:
    case RowKind::Stranger: return "image/ui/FriendUI/img/bg_item3.png";
  }
  return {};
}

bool rowShowsUnread(RowKind kind) {
  return kind == RowKind::Friend || kind == RowKind::Stranger;
}

std::string levelText(std::uint32_t level) { return "Lv." + std::to_string(level); }

bool GiftTapGuard::accept(double now) {
  // A clock set back counts as a fresh start, never as a lock.
  if (last_ && now >= *last_ && now - *last_ < kGap) return false;
  // Only accepted taps move the mark: after one at 10.0, a tap at 11.5 is refused and one at 12.0
  // passes.
  last_ = now;
  return true;
}

const std::vector<std::string_view>& detailButtons(bool isFriend) {
  static const std::vector<std::string_view> friendSet{
      "btn_gift_chat", "btn_gift_gift",  "btn_gift_challenge",
      "btn_gift_look", "btn_gift_black", "btn_gift_delect"};
  static const std::vector<std::string_view> otherSet{
      "btn_gift_chat",      "btn_gift_add",   "btn_gift_invit_legion",
      "btn_gift_challenge", "btn_gift_black", "btn_gift_jubao"};
  return isFriend ? friendSet : otherSet;
}

// The union of both sets in detailButtons; a button added to either belongs here too.
const std::vector<std::string_view>& allDetailButtons() {
  static const std::vector<std::string_view> all{
      "btn_gift_chat",   "btn_gift_gift",   "btn_gift_challenge", "btn_gift_look",
      "btn_gift_black",  "btn_gift_delect", "btn_gift_add",       "btn_gift_invit_legion",
      "btn_gift_jubao"};
  return all;
}

bool detailButtonEnabled(std::string_view name, std::uint32_t teamLevel, bool arenaOpen) {
  if (name == "btn_gift_look" || name == "btn_gift_invit_legion" || name == "btn_black_look")
    return false;
  if (name == "btn_gift_jubao") return teamLevel >= 20;
  if (name == "btn_gift_challenge" || name == "btn_black_challenge") return arenaOpen;
  // Names not listed above count as enabled, unknown ones included.
  return true;
}

std::size_t giftCells(std::size_t items) {
  // Rounds up to whole rows: 13 items give 5 rows and 15 cells, while 0 to 12 items give 12.
  const std::size_t rows = (items + kGiftColumns - 1) / kGiftColumns;
  return std::max(kGiftMinCells, rows * kGiftColumns);
}

std::optional<std::size_t> giftCellItem(std::size_t row, std::size_t column, std::size_t items) {
  // Row and column are unsigned, so a zero must be turned away before the subtraction wraps. Row
  // 2, column 1 gives index 3.
  if (row == 0 || column == 0 || column > kGiftColumns) return std::nullopt;
  const std::size_t index = (row - 1) * kGiftColumns + (column - 1);
  if (index >= items) return std::nullopt;
  return index;
}

std::string giftCountText(std::uint32_t left, std::uint32_t max) {
  return fmt::format("{}/{}", left, max);
}

// A negative range counts as zero, so a list shorter than its view stays at offset 0.
double scrollOffsetFor(double share, double range) {
  return std::clamp(share, 0.0, 1.0) * std::max(range, 0.0);
}

}  // namespace game::friend_rules
