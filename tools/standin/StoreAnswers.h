#pragma once
// The stand-in game server's shop answers over the admitted role's record, with the goods
// read from the package's goods table (res/xls/Vendible.json) and the items' sale values
// from res/xls/Item.json:
// - "buy thing" (PQShopBuy): the price times the count leaves the role's coins and the goods
//   come (PRNotifyCoin for both, PRItemSet for items), the purchase log counts them
//   (PRShopLogSet) and PRShopBuy says status 1; a daily goods also counts in the daily list
//   (PRShopMysteryGoods). Unknown goods, a daily goods not on offer or bought out, a
//   count of 0 or more than the coins pay for is refused (PRSystemErrCode, then PRShopBuy
//   with status 0);
// - "refresh meiri" (PQShopRefresh): one refresh ticket (item 8), else 50 diamonds, for a
//   new daily list of the next three daily goods (PRShopMysteryGoods); refused without;
// - "refresh tomb" (PQShopTombRefresh): the diamonds of the next refresh, the count in
//   "tomb_refreshed_times" (PRVarSet) and the courage goods' counts cleared (PRShopLog);
// - "buy log" (PQShopLog): the whole log (PRShopLog);
// - "item sell" (PQItemSell): the listed units leave the bag and their worth in gold or
//   holy water comes (PRItemSet, PRNotifyCoin). A guid not in the common bag or short of
//   the count is refused with kErrItemGuidNotExist, an item the table lacks with
//   kErrItemDataNotExist, one with no sale price (`coin`) or `can_sell` 0 with
//   kErrItemNoSell; a refused sale takes nothing.
#include <cstdint>
#include <functional>
#include <string>

#include "support/StandInGameServer.h"
#include "trans/AnyMessage.h"
#include "trans/gen/Records.h"

namespace standin {

// True when the request was a shop or sale request (answered or refused).
bool answerStore(testing_support::StandInGameServer& wire, const trans::AnyMessage& m, trans::SUserData& user,
                 const std::string& xlsDir, const std::function<void(const std::string&)>& say);

}  // namespace standin
