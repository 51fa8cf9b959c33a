#pragma once
// The stand-in game server's crafting answers: the auction house's batch match and
// purchase, crafting a piece and keeping or wearing it, inlaying and removing gems and
// upgrading an inlaid gem (tests/support/StandInCraftAnswers.h), over the admitted role's
// record, with the recipes, gem upgrades and market prices of the packaged design rows;
// and the suit in use of an armour type (PQEquipSelectSuit): a suit level 1 to 4 whose six
// worn pieces are all held, answered with the suits in use (PREquipSelectSuits); an armour
// type other than 1 to 4 is refused with kErrEquipWrongType, another level or a suit not
// complete with kErrEquipWrongData; a slot strengthened (PQEquipIntensify) by up to five
// steps, trimmed at the cap (twice the team level, 60 at most), each step from level L
// costing L / 5 + 1 strengthening stones: the stones go (PRItemSet), the slot record
// (PREquipSubclass), then PREquipIntensify with the new level, or with err kErrCoinLack
// and nothing changed when the stones are short. An unknown armour type, slot or a count
// of steps other than 1 to 5, and a slot at the cap, are refused with their keys; gems of
// the bag upgraded (PQEquipStoneMerge): the row's count of the lower gem become one of the
// upgraded gem, the guarantee's diamonds paid when asked (PRItemSet, PRNotifyCoin, then
// PREquipStoneMerge; a failed chance gives one gem back with err kErrSystem), refused
// with kErrEquipWrongData for an unknown row, kErrItemDataNotExist when the gems are short,
// kErrCoinLack when the guarantee's price is.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was one of these (answered or refused).
bool answerEquip(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                 const std::function<void(const std::string&)>& say);

}  // namespace standin
