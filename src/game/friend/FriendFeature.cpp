// Friends: the friend model with its request commands, replies, error texts and the
// actions of the friend panels' buttons.
#include "game/FeatureContext.h"
#include "game/friend/FriendData.h"
#include "game/session/WaitedRequests.h"
#include "trans/gen/Constants.h"
#include "trans/gen/Records.h"

#include <algorithm>
#include <optional>

namespace game {

// Friends, guilds and mail load after chat (180), which reads the red-point counts.
extern const int friendFeatureRank = 190;

namespace {

using trans::AnyMessage;

// The target of a friend request, of any kind that names one.
std::optional<std::uint32_t> targetOf(const AnyMessage& asked) {
  if (const auto* q = asked.as<trans::PQFriendMake>()) return q->target_id;
  if (const auto* q = asked.as<trans::PQFriendRequest>()) return q->target_id;
  if (const auto* q = asked.as<trans::PQFriendOK>()) return q->target_id;
  if (const auto* q = asked.as<trans::PQFriendBlack>()) return q->target_id;
  if (const auto* q = asked.as<trans::PQFriendUpdate>()) return q->target_id;
  if (const auto* q = asked.as<trans::PQFriendGive>()) return q->friend_id;
  return std::nullopt;
}

// Whom a friend message is about.
std::optional<std::uint32_t> aboutOf(const AnyMessage& m) {
  if (const auto* r = m.as<trans::PRFriendMake>()) return r->target_id;
  if (const auto* r = m.as<trans::PRFriendUpdate>()) return r->info.friend_id;
  if (const auto* r = m.as<trans::PRFriendGive>()) return r->friend_id;
  return std::nullopt;
}

// A relation's change reaches both sides (a friend dropped, a request accepted): only the
// message about the asked player ends the request.
bool aboutTarget(const AnyMessage& asked, const AnyMessage& m) {
  const auto target = targetOf(asked);
  return target && aboutOf(m) == target;
}

// The asker's own copy of the friendship asked for, by the name asked.
bool madeByName(const AnyMessage& asked, const AnyMessage& m) {
  const auto* q = asked.as<trans::PQFriendMakeByName>();
  const auto* r = m.as<trans::PRFriendMake>();
  return q && r && r->info.friend_name == q->target_name;
}

// The first of the players asked at once.
bool madeOfAll(const AnyMessage& asked, const AnyMessage& m) {
  const auto* q = asked.as<trans::PQFriendMakeAll>();
  const auto* r = m.as<trans::PRFriendMake>();
  return q && r && std::find(q->target_id_list.begin(), q->target_id_list.end(), r->target_id) != q->target_id_list.end();
}

bool friendFight(const AnyMessage&, const AnyMessage& m) {
  const auto* r = m.as<trans::PRCommonFightServerEnd>();
  return r && r->fight_type == trans::consts::kFightTypeFriend;
}

}  // namespace

void registerFriendFeature(FeatureContext& ctx) {
  // A friendship asked for is answered by the asker's copy (`PRFriendMake`; the target is
  // told by `PRFriendRequest`), a change of a relation by its update, both sides' alike.
  const std::vector<std::string> asking = {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendSelfLevelLimit",
                                           "kErrFriendFrinedLevelLimit", "kErrFriendExist", "kErrFriendNormalMax",
                                           "kErrFriendNotOpenForSelf", "kErrFriendNotOpen"};
  auto with = [&asking](std::initializer_list<const char*> more) {
    std::vector<std::string> keys = asking;
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
  };
  describePlain("friend", {
      // Into the friends (asked) or onto the blacklist (an update) by group.
      {"PQFriendMake", {"PRFriendMake", "PRFriendUpdate"},
       with({"kErrFriendUpdateParam", "kErrFriendGroupNotExist", "kErrFriendUpdateNoModified", "kErrFriendBlackMax"}),
       false, aboutTarget},
      {"PQFriendRequest", {"PRFriendMake"}, asking, false, aboutTarget},
      {"PQFriendMakeByName", {"PRFriendMake"}, asking, false, madeByName},
      // Each player asked on its own; the first copy ends it, a refusal only when none could be asked.
      {"PQFriendMakeAll", {"PRFriendMake"}, asking, false, madeOfAll},
      {"PQFriendOK", {"PRFriendUpdate"}, asking, false, aboutTarget},
      {"PQFriendBlack", {"PRFriendUpdate"},
       {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendUpdateNoModified", "kErrFriendBlackMax"}, false, aboutTarget},
      {"PQFriendUpdate", {"PRFriendUpdate"},
       {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendUpdateNoModified", "kErrFriendUpdateParam",
        "kErrFriendGroupNotExist", "kErrFriendBlackMax"},
       false, aboutTarget},
      {"PQFriendGive", {"PRFriendGive"},
       {"kErrFriendSelf", "kErrFriendNoExist", "kErrFriendNoExistMine", "kErrFriendUpdateParam",
        "kErrFriendActiveScoreLimit", "kErrFriendActiveScoreNoEnough", "kErrFriendActiveScoreMaxNumLimit",
        "kErrFriendItemEorror", "kErrFriendItemNoNum", "kErrFriendItemNumNoEnough", "kErrFriendItemSendNumLimit",
        "kErrFriendItemMaxNumLimit"},
       false, aboutTarget},
      // The challenge is fought at once and comes as a server-started fight of its kind.
      {"PQFriendFightApply", {"PRCommonFightServerEnd"},
       {"kErrFriendNoExist", "kErrFriendFightNoOpenSinglearenaOne", "kErrFriendFightNoOpenSinglearenaTwo"}, false,
       friendFight},
  });
  describeUnrefused("friend", {
      {"PQFriendList", "the related players, empty for none"},
      {"PQFriendLimitList", "the gift limits, empty for none"},
      {"PQSFriendRecommend", "the recommended players, empty for none"},
  });
  ctx.emplace<FriendData>(ctx.replies());
}

}  // namespace game
