#pragma once
// The rules of the friend panels, apart from their widgets: which tabs show, which
// controls a row or the detail panel shows, the gift tap guard, the gift grid and the
// labels. The panels draw what these answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::friend_rules {

// Tabs in index order (the tab index equals the panel type). The requests tab shows
// while requests are pending, the strangers tab while there are strangers.
std::vector<int> visibleTabs(std::size_t pendingRequests, std::size_t strangers);
// The tab a refresh keeps: the current one while visible, else the friends tab.
int tabAfterRefresh(int current, const std::vector<int>& visible);

enum class RowKind { Friend, Black, Stranger, Request, Recommended };
// Recommended rows first, else by the panel type shown.
RowKind rowKind(int panelType, bool recommended);
// Every optional widget of a row, hidden before the row is filled.
const std::vector<std::string_view>& rowOptionalWidgets();
// The optional widgets a row of this kind shows. `cooling`: the active-score gift is
// cooling down (friend rows); `asked`: the recommended player was asked this visit.
std::vector<std::string_view> rowWidgets(RowKind kind, bool cooling, bool asked);
std::string rowBackground(RowKind kind);
// Friend and stranger rows show the partner's unread count on the avatar.
bool rowShowsUnread(RowKind kind);

std::string levelText(std::uint32_t level);

// A second tap within 2 s of the last accepted one is ignored (local clock, seconds).
class GiftTapGuard {
 public:
  static constexpr double kGap = 2.0;
  bool accept(double now);
  void reset() { last_.reset(); }

 private:
  std::optional<double> last_;
};

// The detail panel's buttons, top to bottom, for a friend or anybody else.
const std::vector<std::string_view>& detailButtons(bool isFriend);
// Every button of the detail panel (both sets).
const std::vector<std::string_view>& allDetailButtons();
// Whether a detail or blacklist button acts: the report from team level 20, the
// challenges while the single arena is open, the view and guild-invite buttons never.
bool detailButtonEnabled(std::string_view name, std::uint32_t teamLevel, bool arenaOpen);
constexpr double kDetailHeight = 431;
constexpr double kDetailNarrow = 176;
constexpr double kDetailWide = 460;
inline double detailWidth(bool giftOpen) { return giftOpen ? kDetailWide : kDetailNarrow; }

// The gift grid: rows of three, at least twelve cells.
constexpr std::size_t kGiftColumns = 3;
constexpr std::size_t kGiftMinCells = 12;
std::size_t giftCells(std::size_t items);
// The item a cell shows (row and column from 1), none past the last item.
std::optional<std::size_t> giftCellItem(std::size_t row, std::size_t column, std::size_t items);
// "left/max".
std::string giftCountText(std::uint32_t left, std::uint32_t max);

// A list's remembered scroll position as a share of its scroll range (0 to 1), put back
// on a range of another length.
double scrollOffsetFor(double share, double range);

}  // namespace game::friend_rules
