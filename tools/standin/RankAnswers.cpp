/*
 * Answers leaderboard requests by building the whole board anew for each one and then cutting out
 * a page or looking up one role. `board` reads the rows from the data folder, adds the admitted
 * role on the team-level board, and sorts by value or by yesterday's place. `page` turns the
 * sorted rows into a list reply. The user record is only read, and no board is kept between
 * requests, so an edit to the file shows on the next request.
 */
#include "RankAnswers.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/FileUtils.h"
#include "server/JsonLoad.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

// Upper bound on the rows in one reply, whatever count the client asks for.
constexpr std::uint32_t kMostRows = 50;

// Missing, non-positive and too large numbers become 0, which the code below treats as no id or no
// place. The range test must precede the cast, as an out-of-range conversion is undefined.
std::uint32_t u32(const core::Value& v) {
  const double n = v.numberOr(0);
  return n > 0 && n < 4294967296.0 ? static_cast<std::uint32_t>(n) : 0;
}

// Yesterday's place sits beside the wire data because it is needed for filtering and sorting
// before it is written into the row.
struct Row {
  trans::SRankData data;
  std::uint32_t earlier = 0;  // yesterday's place, 0 for none
};

// The board of a type in today's order (places from 1), or yesterday's order, with each
// row's other place in `base.index`.
std::vector<trans::SRankData> board(const std::string& dataDir, std::uint32_t type, bool yesterday,
                                    const trans::SUserData& user, std::uint32_t role) {
  std::vector<Row> rows;
  // An absent file becomes empty text, and a failed decode leaves `list` null, so the board has no
  // file rows instead of an error.
  auto file = server::decodeJson(core::FileUtils::readFile(std::filesystem::path(dataDir) / "ranks.json").value_or(""));
  const core::Value* list = file && file->isObject() ? &file->get("boards").get(std::to_string(type)) : nullptr;
  if (list && list->isArray()) {
    for (const auto& e : list->asArray()) {
      Row r;
      r.data.info.id = u32(e.get("id"));
      r.data.info.first = u32(e.get("value"));
      r.data.info.limit = 10;
      r.data.base.name = e.get("name").stringOr("");
      r.data.base.avatar = static_cast<std::uint16_t>(u32(e.get("avatar")) & 0xFFFF);
      r.data.base.team_level = u32(e.get("team_level"));
      r.earlier = u32(e.get("earlier"));
      // The equipment fields are added only to rows that give a numeric level; on other boards the
      // map stays without these keys.
      if (e.get("equip_level").isNumber()) {
        r.data.data["equip_level"] = u32(e.get("equip_level"));
        r.data.data["equip_type"] = u32(e.get("equip_type"));
      }
      // A row without a usable id is dropped here, before sorting, so it takes up no place.
      if (r.data.info.id != 0) rows.push_back(std::move(r));
    }
  }
  // The role's own row joins before the sort, so its current level decides its place. Its
  // `earlier` stays 0, which leaves it out of yesterday's order.
  if (type == c::kRankingTypeTeamLevel && role != 0) {
    Row own;
    own.data.info.id = role;
    own.data.info.first = user.simple.team_level;
    own.data.info.limit = 10;
    own.data.base.name = user.simple.name;
    own.data.base.avatar = user.simple.avatar;
    own.data.base.team_level = user.simple.team_level;
    rows.push_back(std::move(own));
  }
  // Highest value first. Stability keeps equal values in file order, with the admitted role last
  // among them because its row was added last.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Row& a, const Row& b) { return a.data.info.first > b.data.info.first; });
  std::vector<trans::SRankData> out;
  if (!yesterday) {
    for (auto& r : rows) {
      r.data.base.index = r.earlier;
      out.push_back(r.data);
    }
    return out;
  }
  std::vector<std::pair<std::uint32_t, trans::SRankData>> before;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows with no place yesterday are left out, so this board can be shorter than today's.
    // Today's rows with earlier places 3, 0 and 1 come out as the third row, then the first.
    if (rows[i].earlier == 0) continue;
    trans::SRankData d = rows[i].data;
    d.base.index = static_cast<std::uint32_t>(i + 1);  // today's place, against yesterday's
    before.emplace_back(rows[i].earlier, std::move(d));
  }
  std::stable_sort(before.begin(), before.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [place, d] : before) {
    d.base.index = place;
    out.push_back(std::move(d));
  }
  return out;
}

trans::PRRankList page(const std::vector<trans::SRankData>& rows, std::uint32_t type, std::uint32_t limit,
                       std::uint32_t index, std::uint32_t count) {
  trans::PRRankList r;
  r.limit = limit;
  r.rank_type = static_cast<std::uint8_t>(type);
  r.index = index;
  r.sum = static_cast<std::uint32_t>(rows.size());
  // `index` is an offset from 0. Clamping it to the board's size keeps the iterators in range and
  // makes a page past the end empty. With 120 rows, index 100 and count 80, the count is cut to 50
  // and the end to 120, giving 20 rows, while `sum` still says 120.
  const std::size_t from = std::min<std::size_t>(index, rows.size());
  const std::size_t to = std::min<std::size_t>(rows.size(), from + std::min(count, kMostRows));
  r.list.assign(rows.begin() + static_cast<std::ptrdiff_t>(from), rows.begin() + static_cast<std::ptrdiff_t>(to));
  return r;
}

}  // namespace

bool answerRank(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, const std::string& dataDir,
                const trans::SUserData& user, std::uint32_t role, const std::function<void(const std::string&)>& say) {
  if (const auto* q = m.as<trans::PQRankListType>()) {
    // The copy attribute selects yesterday's order; other values get today's.
    const auto rows = board(dataDir, q->rank_type, q->data_type == c::kRankAttrCopy, user, role);
    auto r = page(rows, q->rank_type, q->limit, q->index, q->count);
    say("PQRankListType " + std::to_string(q->rank_type) + "/" + std::to_string(q->data_type) + ": " +
        std::to_string(r.list.size()) + " of " + std::to_string(r.sum));
    wire.sendOrdered(r);
    return true;
  }
  if (const auto* q = m.as<trans::PQRankList>()) {
    // This request has no choice of day here: it gets today's order.
    auto r = page(board(dataDir, q->rank_type, false, user, role), q->rank_type, q->limit, q->index, q->count);
    say("PQRankList " + std::to_string(q->rank_type) + ": " + std::to_string(r.list.size()));
    wire.sendOrdered(r);
    return true;
  }
  if (const auto* q = m.as<trans::PQRankIndex>()) {
    const auto rows = board(dataDir, q->rank_type, q->rank_attr == c::kRankAttrCopy, user, role);
    trans::PRRankIndex r;
    r.limit = q->limit;
    r.rank_type = q->rank_type;
    r.rank_attr = q->rank_attr;
    r.target_id = q->target_id;
    // Stays at -1 unless the target is found. A found place counts from 0, so the leader is 0,
    // unlike the places in `base.index`, which count from 1.
    r.index = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].info.id != q->target_id) continue;
      r.index = static_cast<std::int32_t>(i);
      r.data = rows[i];
      break;
    }
    // An unranked target still gets its id back, and the admitted role also its name, avatar and
    // level from the record. For another unranked role those fields stay at their defaults.
    if (r.index < 0) {
      r.data.info.id = q->target_id;
      if (q->target_id == role) {
        r.data.base.name = user.simple.name;
        r.data.base.avatar = user.simple.avatar;
        r.data.base.team_level = user.simple.team_level;
      }
    }
    say("PQRankIndex " + std::to_string(q->rank_type) + ": place " + std::to_string(r.index));
    wire.sendOrdered(r);
    return true;
  }
  return false;
}

}  // namespace standin
