/*
 * Turns lines of the paid-orders file into credited purchases. The free creditPaid puts new lines
 * into the desk's waiting map, then takes out each order whose role is online and passes it to
 * credit, which updates the record and notifies the client. PayDesk carries the state between
 * calls: its done and waiting ids keep a line that is read again from being credited twice.
 * GameStandIn::creditPaid supplies the sessions, tables and clock.
 */
#include "PayAnswers.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "GameStandIn.h"
#include "Purse.h"
#include "StandInWeb.h"
#include "server/StaticDataMgr.h"
#include "server/tables/ItemTables.h"
#include "server/tables/ShopTables.h"
#include "trans/gen/Constants.h"

namespace standin {

namespace {

namespace c = trans::consts;

constexpr std::uint32_t kMonthCardSeconds = 30 * 86400;
constexpr std::uint32_t kVipTop = 20;

std::uint32_t nowSeconds() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

server::PayPtr offerAt(std::uint32_t price) {
  for (const auto& [pid, row] : *server::GetDataList<server::PayTable>()) {
    if (row && wholeOf(row->pay) == price) return row;
  }
  return nullptr;
}

// The bonus of the next purchase, as the recharge window shows it.
std::uint32_t bonusOf(const server::PayRecord& row, const trans::SUserData& user, std::uint32_t price) {
  // Counts the purchases already listed at this price, so credit must call this before it appends
  // the new record; otherwise a first purchase would count itself.
  std::size_t earlier = 0;
  for (const auto& p : user.pay_list) earlier += p.price == price ? 1 : 0;
  const double b = server::payPresent(row, static_cast<double>(earlier));
  // A negative double must not be converted to an unsigned type, so anything not above 0 becomes
  // no bonus. Fractions are cut off.
  return b > 0 ? static_cast<std::uint32_t>(b) : 0;
}

void credit(testing_support::StandInGameServer& wire, trans::SUserData& user, PayDesk& desk, const std::string& id,
            const server::PayRecord& row, std::uint32_t price, std::uint32_t now,
            const std::function<void(const std::string&)>& say) {
  Purse purse(wire, user);
  const std::uint32_t diamonds = price * 10;
  const std::uint32_t bonus = bonusOf(row, user, price);
  purse.pay({{c::kCoinGold, 0, diamonds}}, c::kPathPay);
  if (bonus > 0) purse.pay({{c::kCoinGold, 0, bonus}}, c::kPathPayPresent);

  // VIP experience climbs the Level rows; a level without a row (or needing 0) stops it.
  auto& simple = user.simple;
  const std::uint32_t levelBefore = simple.vip_level;
  simple.vip_xp += diamonds;
  // vip_xp counts only within the current level, so each step subtracts its need and keeps the
  // rest. If level 0 needed 100 and level 1 needed 300, 50 xp and a price of 30 would make 350,
  // then level 1 with 250 left.
  while (simple.vip_level < kVipTop) {
    const auto level = server::findLevel(simple.vip_level);
    const std::uint32_t need = level ? wholeOf(level->vip_xp) : 0;
    if (need == 0 || simple.vip_xp < need) break;
    simple.vip_xp -= need;
    ++simple.vip_level;
  }
  purse.coins(c::kObjectUpdate, c::kPathPay,
              {{c::kCoinVipXp, 0, simple.vip_xp}, {c::kCoinVipLevel, 0, simple.vip_level}});

  trans::SUserPay record;
  std::uint32_t top = 0;
  for (const auto& p : user.pay_list) top = std::max(top, p.uid);
  // Takes the larger of the desk's counter, shared by all roles, and one past the role's own
  // highest uid. With nextUid 1 and a highest uid of 7, the record gets 8 and the counter moves to
  // 9.
  record.uid = std::max(desk.nextUid, top + 1);
  desk.nextUid = record.uid + 1;
  record.price = price;
  record.time = now;
  record.type = static_cast<std::uint8_t>(c::kPayTypeNormal);
  user.pay_list.push_back(record);
  user.pay_info.pay_sum += price;
  user.pay_info.pay_count += 1;
  trans::PRPayList list;
  list.list = {record};
  wire.sendOrdered(list);
  trans::PRPayInfo info;
  info.data = user.pay_info;
  wire.sendOrdered(info);

  const double icon = row.icon.value_or(0);
  std::string card;
  if (server::isMonthCardOffer(row)) {
    auto it = std::find_if(user.month_card_list.begin(), user.month_card_list.end(),
                           [price](const trans::SUserMonthCard& m) { return m.price == price; });
    if (it == user.month_card_list.end()) {
      trans::SUserMonthCard m;
      m.price = price;
      user.month_card_list.push_back(m);
      // push_back may move the list's storage, so the iterator is taken afresh.
      it = user.month_card_list.end() - 1;
    }
    if (icon == server::kPayIconMonthCardAdvanced) {
      it->deadline = 0;
      card = ", card for good";
    } else {
      // Extends from the later of the old end and now: a card with 10 days left ends 40 days from
      // now, an expired or new one 30 days from now.
      it->deadline = std::max(it->deadline, now) + kMonthCardSeconds;
      card = fmt::format(", card to {}", it->deadline);
    }
    trans::PRPayMonthCardList cards;
    cards.card_list = user.month_card_list;
    wire.sendOrdered(cards);
  }
  trans::PRPayNotice notice;
  notice.uid = record.uid;
  notice.coin = price;
  wire.sendOrdered(notice);
  say(fmt::format("paid order {}: {} yuan, {} diamonds + {} bonus, VIP {} -> {} ({} xp){}", id, price, diamonds, bonus,
                  levelBefore, simple.vip_level, simple.vip_xp, card));
}

}  // namespace

void creditPaid(PayDesk& desk, testing_support::StandInGameServer& wire,
                const std::function<std::optional<PayTarget>(std::uint32_t role)>& online, const std::string& paidFile,
                StandInTables& tables, std::uint32_t now, const std::function<void(const std::string&)>& say) {
  if (paidFile.empty()) return;
  // The error_code form keeps a missing file from throwing; reading is then skipped, but waiting
  // orders are still served below.
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(paidFile, ec);
  if (!ec && size != desk.readSize) {
    std::ifstream in(paidFile, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    // Only whole lines: the account stand-in may be writing the last one.
    const auto end = text.rfind('\n');
    if (end != std::string::npos) {
      // The size is remembered only if the text ended with a full line. Otherwise 0 forces another
      // read on the next call, so the unfinished last line is picked up once complete.
      desk.readSize = end + 1 == text.size() ? size : 0;
      std::istringstream lines(text.substr(0, end + 1));
      for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id;
        std::uint32_t rid = 0, price = 0;
        if (!(fields >> id >> rid >> price)) {
          // The bad line itself goes into done, so it is logged once although the whole file is
          // read again after each change.
          if (!line.empty() && desk.done.insert(line).second) say("error: paid orders: not an order line; skipped");
          continue;
        }
        if (!desk.done.count(id)) desk.waiting.emplace(id, std::make_pair(rid, price));
      }
    }
  }
  for (auto it = desk.waiting.begin(); it != desk.waiting.end();) {
    const auto [rid, price] = it->second;
    const auto target = online(rid);
    if (!target || !target->user) {
      ++it;
      continue;
    }
    // The id is copied before erase destroys the map's key; rid and price are already copies.
    const std::string id = it->first;
    it = desk.waiting.erase(it);
    // Marked done before the checks below, so an order that fails them is logged once and not
    // tried again in this run.
    desk.done.insert(id);
    if (!tables.ready()) {
      say("error: paid order " + id + ": no design tables; not credited");
      continue;
    }
    // Kept to the end of this round because credit also looks up table rows.
    StandInTables::Use use(tables);
    const auto row = offerAt(price);
    if (!row) {
      say(fmt::format("error: paid order {}: no offer at {} yuan; not credited", id, price));
      continue;
    }
    testing_support::StandInGameServer::SendingTo to(wire, target->connection);
    credit(wire, *target->user, desk, id, *row, price, now, say);
  }
}

void GameStandIn::creditPaid() {
  standin::creditPaid(
      pay_, wire_,
      [this](std::uint32_t role) -> std::optional<PayTarget> {
        // Hands out a pointer to the session's own record, so credit changes the live data and not
        // a copy.
        for (auto& [c, s] : sessions_)
          if (s.role == role) return PayTarget{&s.user, c};
        return std::nullopt;
      },
      paidOrdersFile(issuedFile_), tables_, nowSeconds(), [this](const std::string& line) { say(line); });
}

}  // namespace standin
