// Chat: the chat model with its request commands and replies, sending and voice, the
// emoticon table; it serves the friend panels' chat actions and the main city's
// per-login chat settings.
#include <memory>

#include "game/FeatureContext.h"
#include "game/chat/ChatCommon.h"
#include "game/chat/ChatData.h"
#include "game/chat/ExpressionData.h"
#include "game/city/ports/CityPorts.h"
#include "game/friend/ports/FriendPorts.h"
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

}  // namespace

void registerChatFeature(FeatureContext& ctx) {
  auto& root = ctx.root();
  ctx.emplace<ChatData>(ctx.replies());
  ctx.emplace<ChatCommon>();
  root.provide<ui::ExpressionData>(std::make_unique<ExpressionData>());
  root.provide<ports::FriendChatPort>(std::make_unique<FriendChat>());
  root.provide<city::ports::CityChatPort>(std::make_unique<CityChat>());
  root.installIfMissing<record::Recorder, record::StandInRecorder>();
}

}  // namespace game
