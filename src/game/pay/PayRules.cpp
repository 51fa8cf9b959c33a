/*
 * Computes recharge answers from the lists and the time it is handed, without reading global
 * state. Purchases and cards are tied to an offer only by equal price, and a card deadline of 0
 * marks a permanent card. The count of earlier purchases at a price feeds the bonus of the next
 * one. Privilege lines are built by walking the rows by id and writing each value into the row's
 * name.
 */
#include "game/pay/PayRules.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "core/Value.h"

namespace game::pay {

std::size_t countPayByPrice(const std::vector<trans::SUserPay>& list, double price) {
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [price](const trans::SUserPay& p) { return p.price == price; }));
}

std::int64_t timeDay(std::int64_t seconds) {
  // Adding 0.5 before the floor rounds to the nearest day: 43200 s is 0.5 + 0.5 and gives 1, while
  // 43199 s gives 0.
  return static_cast<std::int64_t>(std::floor(static_cast<double>(seconds) / 86400.0 + 0.5));
}

CardState cardOfOffer(const std::vector<trans::SUserMonthCard>& cards, double pay, std::int64_t now) {
  for (const auto& c : cards) {
    if (c.price != pay) continue;
    CardState s;
    s.owned = true;
    s.permanent = c.deadline == 0;
    // An expired card stays owned with 0 seconds left, and so does a permanent one, so callers
    // need the permanent flag to tell them apart. Deadline 1000 at time 400 leaves 600.
    s.secondsLeft = now < static_cast<std::int64_t>(c.deadline) ? c.deadline - now : 0;
    s.card = c;
    return s;
  }
  return {};
}

TimedCard firstTimedCard(const std::vector<trans::SUserMonthCard>& cards, std::int64_t now) {
  const trans::SUserMonthCard* first = nullptr;
  for (const auto& c : cards) {
    if (c.deadline == 0) continue;
    if (static_cast<std::int64_t>(c.deadline) > now) return {c.deadline - now, true};
    // Remembered only as a fallback, since a later card may still run. Deadlines 0, 100 and 500 at
    // time 200 skip the first, remember the second and return 300 seconds from the third.
    if (!first) first = &c;
  }
  return first ? TimedCard{0, true} : TimedCard{};
}

bool hasPermanentCard(const std::vector<trans::SUserMonthCard>& cards) {
  return std::any_of(cards.begin(), cards.end(), [](const trans::SUserMonthCard& c) { return c.deadline == 0; });
}

double nextPresent(const server::PayRecord& offer, const std::vector<trans::SUserPay>& list) {
  return server::payPresent(offer, static_cast<double>(countPayByPrice(list, offer.pay.value_or(0))));
}

void mergePays(std::vector<trans::SUserPay>& list, const std::vector<trans::SUserPay>& incoming) {
  for (const auto& p : incoming) {
    // The search covers entries appended earlier in this loop, so when a uid occurs twice in the
    // incoming list the later one wins.
    auto held = std::find_if(list.begin(), list.end(), [&p](const trans::SUserPay& q) { return q.uid == p.uid; });
    if (held != list.end()) {
      *held = p;
    } else {
      list.push_back(p);
    }
  }
}

namespace {

std::string valueAs(char conversion, int precision, double value) {
  switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
      return core::numberText(std::trunc(value));
    case 'f':
    case 'F': {
      char buf[64];
      // A negative precision means none was written and takes printf's default of 6. The clamp and
      // snprintf's size limit keep the text within the buffer.
      std::snprintf(buf, sizeof buf, "%.*f", std::clamp(precision < 0 ? 6 : precision, 0, 20), value);
      return buf;
    }
    default:
      return core::numberText(value);
  }
}

}  // namespace

// Scans once and fills the first recognised placeholder: "+%d%% gold" with 15 becomes "+15% gold".
// Later placeholders keep their text, so "%d/%d" with 3 gives "3/%d".
std::string fillPrivilege(const std::string& name, double value) {
  std::string out;
  bool filled = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      out += name[i];
      continue;
    }
    if (i + 1 < name.size() && name[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // flags, width, precision, length, conversion
    std::size_t j = i + 1;
    while (j < name.size() && std::string_view("-+ #0").find(name[j]) != std::string_view::npos) ++j;
    while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
    int precision = -1;
    if (j < name.size() && name[j] == '.') {
      ++j;
      precision = 0;
      while (j < name.size() && std::isdigit(static_cast<unsigned char>(name[j]))) {
        // The cap keeps a long run of digits from overflowing the int.
        precision = std::min(precision * 10 + (name[j] - '0'), 100);
        ++j;
      }
    }
    while (j < name.size() && std::string_view("hlLqjzt").find(name[j]) != std::string_view::npos) ++j;
    const bool known = j < name.size() && std::string_view("diufFgGeEs").find(name[j]) != std::string_view::npos;
    if (filled || !known) {
      // Only the percent sign is consumed here; i stays put, so the characters after it are copied
      // by the following rounds.
      out += '%';
      continue;
    }
    out += valueAs(name[j], precision, value);
    filled = true;
    i = j;
  }
  return out;
}

std::vector<PrivilegeLine> privilegeLines(const std::string& levelDescription,
                                          const std::vector<server::VipPrivilegePtr>& privileges,
                                          int level) {
  std::vector<PrivilegeLine> lines;
  if (!levelDescription.empty()) lines.push_back({0, levelDescription});
  for (std::size_t id = 1;; ++id) {
    auto row = std::find_if(privileges.begin(), privileges.end(),
                            [id](const server::VipPrivilegePtr& p) { return p && p->id == static_cast<double>(id); });
    // The first missing id ends the walk: with rows 1, 2 and 4, row 4 is not reached. A row whose
    // value is 0 is skipped without ending it.
    if (row == privileges.end()) break;
    const double value = server::vipPrivilegeValue(**row, level);
    if (value != 0) lines.push_back({static_cast<double>(id), fillPrivilege((*row)->name.value_or(""), value)});
  }
  return lines;
}

}  // namespace game::pay
