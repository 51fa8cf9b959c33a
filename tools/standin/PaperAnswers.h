#pragma once
// The stand-in game server's answers for the crafting professions, over the admitted
// role's record, by the rules of the packaged design rows: each profession (cloth 1,
// leather 101, mail 201, plate 301) has levels 1 to 3 whose rows cost 10 x level stars
// and 0, 10000, 15000 money, make products up to level level + 1 and take 0, 5 and 10 %
// off the energy; product 63000 + type x 10 + l (l 1 to 3) is the type's level-l product
// for 20 l + 1 energy, 63001 a general one for 30; gathering at a point of level n costs
// 5 n energy and gives min(n, 3) of the type's material (61000 + type).
// - PQPaperLevelUp with an armour type learns it (nothing learned yet), without one levels
//   up: the stars (and money) go (PRNotifyCoin), then the new record (PRUserOther);
// - PQPaperForget: 200 diamonds a level, 2000 above level 10, and nothing learned;
// - PQPaperCreate: the energy goes, the product comes (PRItemSet), then PRPaperCreate;
// - PQPaperCollect: the energy goes, the material comes, the point loses one gathering
//   (PRPaperCopyMaterialPoint), then PRPaperCollect.
// Refusals (PRSystemErrCode): kErrPaperWrongSkillType (a learned or unknown profession,
// none learned, the top level, another profession's product), kErrPaperCreateLevelLimit,
// kErrPaperCollectTimeLimit (no gathering left), kErrItemDataNotExist (no such product),
// kErrCoinLack.
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a profession one (answered or refused).
bool answerPaper(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                 const std::function<void(const std::string&)>& say);

}  // namespace standin
