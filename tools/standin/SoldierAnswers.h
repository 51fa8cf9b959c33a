#pragma once
// The stand-in game server's hero answers over the admitted role's record (kept for the
// run). It holds no design tables: the few rules it needs of res/xls are written out in
// SoldierAnswers.cpp (quality-xp items, quality needs, skill-book recipes, hero rows).
// - "soldier soldierLvUp": the hero rises one level (PRSoldierSet, path kPathSoldierLvUp);
// - "soldier starup": the hero gains a star up to 6 (PRSoldierSet, path kPathSoldierStarUp),
//   at 6 it is refused with kErrSoldierStarNotExist;
// - "soldier addxp" (PQSoldierQualityAddXp): the listed quality-xp items leave the common
//   bag and their xp goes to the hero, capped at the quality's need (PRItemSet, then
//   PRSoldierSet with kPathSoldierQualityXpAdd); an item that is no quality-xp item is
//   refused with kErrSoldierQualityXpCoinWrong, one the bag lacks with
//   kErrSoldierQualityXpCoinNoExist, a full hero with kErrSoldierQualityXpLimit;
// - "soldier qualityup" (PQSoldierQualityUp): with its xp full and its book worn, the hero
//   rises one quality, the xp starts again and the book is used up (PRItemSet of the
//   worn-book bag, then PRSoldierSet with kPathSoldierQualityUp); else
//   kErrSoldierQualityXpNotEqual, kErrItemDataNotExist (no book) or
//   kErrSoldierQualityLvLimit (top quality);
// - "item equipskill" (PQItemEquipSkill): one book of the common bag goes to the worn-book
//   bag for the hero (PRItemSet twice, then PRItemEquipSkill with result 0); a hero that
//   wears a book already, a missing hero or book, or a hero below the book's level is
//   answered with PRSystemErrCode and PRItemEquipSkill carrying the error as result;
// - "item merge" (PQItemMerge): a skill-book recipe's materials and money times the count
//   are taken and the products given (PRItemSet, PRNotifyCoin, then PRItemMerge); a
//   shortage is refused with kErrItemDataNotExist or kErrCoinLack;
// - "soldier recruit" (PQSoldierRecruit): a SoldierRecruit row's soul stones and money are
//   taken and its hero joins at level 1 (PRItemSet, PRNotifyCoin, PRSoldierSet with
//   kPathSoldierRecruit, then PRSoldierRecruit); an owned hero is refused with
//   kErrSoldierHave, a shortage with kErrItemDataNotExist or kErrCoinLack;
// - "soldier add" (PQSoldierAdd): a hero of a Soldier row joins at level 1 (PRSoldierSet,
//   kObjectAdd, kPathSoldierAdd); an unknown row is refused with kErrSoldierDataNotExist,
//   an owned hero with kErrSoldierHave; "soldier del" (PQSoldierDel): the hero leaves
//   (PRSoldierSet, kObjectDel, kPathSoldierDel);
// - "soldier move" (PQSoldierMove): the hero takes the roster index `index.second`
//   (PRSoldierSet, kPathSoldierMove);
// - "soldier equip" (PQSoldierEquip): a worn piece (bag kBagFuncSoldierEquip) of the hero's
//   armour type is marked as the hero's (PRItemSet, then PRSoldierSet with
//   kPathSoldierEquip); a piece not worn is refused with kErrItemGuidNotExist, one the hero
//   has already with kErrSoldierEquipHave, one of another armour type with
//   kErrSoldierEquipMismatch;
// - "soldier skillUp" (PQSoldierSkillLvUp): one of the row's two skills rises one level
//   (PRSoldierSet, kPathSoldierSkillLvUp), a hero having one skill point per ten levels;
//   no point left is refused with kErrSoldierNoSkillPoint, level 5 or a skill not of the
//   row with kErrSoldierSkillLvLimit; "soldier skillReset" (PQSoldierSkillReset): every
//   learnt skill back to level 1 (PRSoldierSet, kPathSoldierSkillReset);
// - "soldier equipext" (PQSoldierEquipExt): PRSoldierEquipExt of the hero, its block empty
//   (the stand-in keeps no equipment rules);
// - a guid the role does not own is refused with kErrSoldierGuidNotExist.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was one of the hero or skill-book requests (answered or refused).
bool answerSoldier(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                   const std::function<void(const std::string&)>& say);

}  // namespace standin
