/*
 * Routes chat between the players in a ChatRoom, which holds each player's subscriptions and the
 * voice clips sent so far. Results leave through the deliver callback, either to the sender or to
 * other roles, so nothing here touches a connection. A channel clip is stored when its line
 * arrives and fetched later by sender and clip number, whereas a private message carries its sound
 * along.
 */
#include "ChatAnswers.h"

#include "trans/gen/Constants.h"

namespace standin {

namespace {

// Largest clip in bytes, 524288; a clip of just that size still passes.
constexpr std::size_t kClipMax = 512 * 1024;

}  // namespace

bool answerChat(ChatRoom& room, std::uint32_t sender, const trans::AnyMessage& m,
                const ChatDeliver& deliver) {
  // The sender should have joined before: indexing would otherwise add a player without a name,
  // who then counts as online for private messages.
  auto& me = room.players[sender];
  if (const auto* q = m.as<trans::PQBroadCastSet>()) {
    if (q->set_type == trans::consts::kObjectAdd) {
      me.channels[q->broad_cast] = q->broad_id;
    } else {
      me.channels.erase(q->broad_cast);
    }
    return true;
  }
  if (const auto* q = m.as<trans::PQChatContent>()) {
    if (q->sound_length != 0) {
      // The whole line is dropped, text included, and true still marks the request as handled.
      if (q->sound_data.size() > kClipMax) return true;
      // Stored before the line goes out, so a listener who asks for the clip at once finds it. A
      // reused number replaces the sender's earlier clip.
      room.clips[{sender, q->sound_index}] = q->sound_data;
    }
    trans::PRChatContent r;
    r.role_id = sender;
    r.broad_cast = q->broad_cast;
    r.name = me.name;
    r.level = me.level;
    r.avater = q->avater;
    r.text = q->text;
    r.text_ext = q->text_ext;
    r.sound_length = q->sound_length;
    r.sound_index = q->sound_index;
    r.purview = me.purview;
    const auto mine = me.channels.find(q->broad_cast);
    // The id the sender subscribed with outranks the one in the request, which counts only without
    // a subscription.
    r.broad_id = mine != me.channels.end() ? mine->second : q->broad_id;
    for (const auto& [role, player] : room.players) {
      const auto it = player.channels.find(q->broad_cast);
      // A guild line stays within its guild; the other channels are one room each.
      const bool sameRoom = q->broad_cast != trans::consts::kCastGuild || it->second == r.broad_id;
      if (it != player.channels.end() && sameRoom) deliver(role, trans::AnyMessage(r));
    }
    return true;
  }
  if (const auto* q = m.as<trans::PQChatSound>()) {
    trans::PRChatSound r;
    r.target_id = q->target_id;
    r.sound_index = q->sound_index;
    auto it = room.clips.find({q->target_id, q->sound_index});
    if (it == room.clips.end()) {
      r.result = 1;
    } else {
      r.sound_data = it->second;
    }
    deliver(sender, trans::AnyMessage(r));
    return true;
  }
  if (const auto* q = m.as<trans::PQFriendChatContent>()) {
    if (q->sound.size() > kClipMax) return true;
    // A friend who is not online cannot be told.
    if (room.players.count(q->friend_id) == 0) {
      trans::PRSystemErrCode no;
      no.err_no = trans::err::kErrFriendOffline;
      deliver(sender, trans::AnyMessage(no));
      return true;
    }
    trans::PRFriendChatContent r;
    // The receiver sees the sender as its partner, so the ids swap sides here.
    r.target_id = sender;
    r.name = me.name;
    r.level = me.level;
    r.text = q->text;
    r.sound = q->sound;
    r.length = q->length;
    r.avater = q->avater;
    r.text_ext = q->text_ext;
    r.purview = me.purview;
    deliver(q->friend_id, trans::AnyMessage(r));
    return true;
  }
  if (const auto* q = m.as<trans::PQChatGetTotem>()) {
    trans::PRChatGetTotem r;
    r.target_id = q->target_id;
    r.totem_data.guid = q->totem_guid;
    deliver(sender, trans::AnyMessage(r));
    return true;
  }
  if (const auto* q = m.as<trans::PQChatGetSoldier>()) {
    trans::PRChatGetSoldier r;
    r.target_id = q->target_id;
    r.soldier_data.guid = q->soldier_guid;
    deliver(sender, trans::AnyMessage(r));
    return true;
  }
  if (const auto* q = m.as<trans::PQChatGetEquip>()) {
    trans::PRChatGetEquip r;
    r.target_id = q->target_id;
    r.equip_type = q->equip_type;
    r.equip_level = q->equip_level;
    deliver(sender, trans::AnyMessage(r));
    return true;
  }
  return false;
}

}  // namespace standin
