#pragma once
// The stand-in game server's answers to the player's own requests over the admitted role's
// record:
// - "item use" (PQItemUse): the units leave the common bag (PRItemSet), then PRItemUse; an
//   item the bag lacks is refused with kErrItemGuidNotExist, more than it holds with
//   kErrItemDataNotExist, an item above the team level with kErrItemUseLimitLevel;
// - "team avatar change" (PQTeamChangeAvatar): taken silently, an avatar with no Avatar row
//   refused with kErrTeamAvatarNoExist;
// - the sign-in (PQSign): today signed (PRSign), once a day, refused before the server's
//   opening with kErrSignBeforeSvrOpen; a days' reward taken (PRTakeSignSumReward) and the
//   luxury reward (PRTakeHaohuaReward);
// - "buy strength" (PQStrengthBuy): the day's n-th purchase costs the diamonds of Level row
//   n's `strength_price` (the nearest lower priced row; free when none) and gives the
//   global "strength_buy" stamina (120 when the tables lack it): PRNotifyCoin for both,
//   the day's count in "strength_day_buy_count" (PRVarSet), then PRStrengthBuy. Stamina at
//   the team level's cap is refused with kErrStrengthFull, a day's purchases past the VIP
//   level's `strength_buy` with kErrStrengthBuyTimesMax, diamonds short with kErrCoinLack;
// - "month reward" (PQPayMonthReward): the day's diamonds (`reward`) of the card for good,
//   else of a timed card not yet ended (PRNotifyCoin, "month_reward_day" by PRVarSet, then
//   PRPayMonthReward with the card's price), once a day; refused with no card
//   (kErrPayMonthCardNotBuy), with every card ended (kErrPayMonthTimeLack) or taken today
//   (kErrPayMonthRewardHaveGet);
// - "item add" (PQItemAdd): the count of an Item row into the common bag (PRItemSet,
//   kPathItemAdd); an unknown item or a count of 0 is refused with kErrItemDataNotExist;
// - "item redeem" (PQItemRedeem): an entry of the redeem bag goes back to the common bag
//   whole under its guid, for nothing (PRItemSet out of one, into the other, kPathRedeem);
//   a guid the redeem bag lacks is refused with kErrItemGuidNotExist;
// - "item Equip" (PQItemEquip): a piece of the common or waiting bag is worn, the worn
//   piece of the same item going to the bag it left (PRItemSet, kPathItemMove); a guid the
//   bag lacks is refused with kErrItemGuidNotExist, an item that is no piece or a bag other
//   than those two with kErrItemMoveIllegalBag;
// - "user simple" (PQUserSimple): the player's card (PRUserSimple of its role, `cardOf`);
//   role 0 or a role with no card is refused with kErrUserNoExist.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "StandInTables.h"
#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was one of these (answered or refused).
bool answerPlayer(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                  StandInTables& tables, std::uint32_t openTime, std::uint32_t now,
                  const std::function<std::optional<trans::SUserSimple>(std::uint32_t)>& cardOf,
                  const std::function<void(const std::string&)>& say);

}  // namespace standin
