// Chat: the chat model with its request commands and replies, sending and voice, the
// emoticon table; it serves the friend panels' chat actions and the main city's
// per-login chat settings.
#include <memory>

#include "game/FeatureContext.h"
#include "game/session/WaitedRequests.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/ExpressionData.h"
#include "game/chat/ports/ChatPickers.h"
#include "game/chat/view/ChatAdd.h"
#include "game/chat/view/ChatUI.h"
#include "game/chat/view/ExpressionUI.h"
#include "game/chat/view/ChatViewState.h"
#include "game/chat/view/MainChatUI.h"
#include "game/friend/ports/ChatHostPort.h"
#include "game/hud/ports/HudPorts.h"
#include "manager/PopMgr.h"
#include "game/city/ports/CityPorts.h"
#include "game/friend/ports/FriendPorts.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/task/ports/TaskPorts.h"
#include "game/report/ReportPostData.h"
#include "platform/record/Recorder.h"

namespace game {

extern const int chatFeatureRank = 180;

namespace {

struct FriendChat final : ports::FriendChatPort {
  void chatWithFriend(const trans::SUserFriend& partner) override { chatData().chatWithFriend(partner); }
  // Reports load with chat (same rank, later by name): looked up when used.
  void sendReportMessage(std::uint32_t roleId) override {
    if (auto* r = core::Services::current().find<ReportPostData>()) r->sendReportMessage(roleId);
  }
};

struct CityChat final : city::ports::CityChatPort {
  void loadYuyin() override { chatData().loadYuyin(); }
  void clearSoundFile() override { chatData().clearSoundFile(); }
};

// The chat window hosts the friend and mail panels as its tabs.
struct ChatHost final : ports::ChatHostPort {
  static std::shared_ptr<ChatUI> window() {
    auto* pops = core::Services::current().find<manager::PopMgr>();
    return pops ? std::dynamic_pointer_cast<ChatUI>(pops->getWindow(ChatUI::kName)) : nullptr;
  }
  engine::NodePtr tabArea() override {
    auto w = window();
    return w ? w->holder : nullptr;
  }
  void addFriendDetail(std::optional<std::uint32_t> roleId) override {
    if (auto w = window()) w->addFriendDetail(roleId);
  }
};

// The side and the tab the chat window opens on, chosen by whoever opens it.
struct ChatOpening final : ports::ChatJumpPort {
  void setIsFriend(bool on) override { chatData().isFriend = on; }
};
struct TaskChatTab final : task_ports::TaskChatPort {
  void setIsType(const std::string& type) override { chatData().isType = type; }
};

// The chat window's side pickers are chat's own panels.
struct ChatPickers final : ports::ChatPickerPort {
  engine::NodePtr newEmoticonPicker() override { return ExpressionUI::createView(); }
  engine::NodePtr newAttachmentPicker() override { return ChatAdd::createView(); }
};

// The chat strip; the marquee is the placards' (provided over this one).
struct HudChat final : hud::ports::HudChatPort {
  std::shared_ptr<hud::ports::ChatWidget> createMainChat() override { return MainChatUI::createView(); }
};

}  // namespace

void registerChatInduct();

ChatViewState& chatViewState() { return core::use<ChatViewState>(); }

void registerChatFeature(FeatureContext& ctx) {
  // A clip fetched for later goes in by its clip (or its refusal); the one playback waits
  // for is claimed by that wait (`ChatData::getSound`).
  describePlain("chat", {
      {"PQChatSound", {"PRChatSound"}, {ChatData::kClipRefusal}, false,
       [](const trans::AnyMessage& asked, const trans::AnyMessage& m) {
         const auto* q = asked.as<trans::PQChatSound>();
         const auto* r = m.as<trans::PRChatSound>();
         return q && r && r->target_id == q->target_id && r->sound_index == q->sound_index;
       }},
      // Nothing comes back to the sender; a friend who is not online refuses it.
      {"PQFriendChatContent", {}, {"kErrFriendOffline"}},
  });
  describeUnrefused("chat", {
      {"PQChatContent", "a line to a channel: delivered to the channel, the sender among its listeners"},
      {"PQChatGetTotem", "another player's shared totem, as it stands now"},
      {"PQChatGetSoldier", "another player's shared hero, as it stands now"},
      {"PQChatGetEquip", "another player's shared equipment suit, as it stands now"},
  });
  auto& root = ctx.root();
  ctx.emplace<ChatData>(ctx.replies());
  ctx.emplace<ChatCommon>();
  root.provide<ui::ExpressionData>(std::make_unique<ExpressionData>());
  root.provide<ports::FriendChatPort>(std::make_unique<FriendChat>());
  root.provide<city::ports::CityChatPort>(std::make_unique<CityChat>());
  root.installIfMissing<record::Recorder, record::StandInRecorder>();
  ctx.emplace<ChatViewState>();
  root.provide<ports::ChatHostPort>(std::make_unique<ChatHost>());
  root.provide<hud::ports::HudChatPort>(std::make_unique<HudChat>());
  root.provide<ports::ChatPickerPort>(std::make_unique<ChatPickers>());
  root.provide<ports::ChatJumpPort>(std::make_unique<ChatOpening>());
  root.provide<task_ports::TaskChatPort>(std::make_unique<TaskChatTab>());
  registerChatWindow();
  registerChatInduct();
}

}  // namespace game
