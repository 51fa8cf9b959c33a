// Player reports: the report command and its replies, and the chat-ban end time the
// player record brings.
#include <memory>

#include "game/FeatureContext.h"
#include "game/player/ports/Neighbours.h"
#include "game/report/ReportPostData.h"
#include "game/session/WaitedRequests.h"

namespace game {

extern const int reportFeatureRank = 180;

namespace {

// Takes the chat-ban time and hands everything else to the store's port in force.
struct ReportStore final : ports::StorePort {
  explicit ReportStore(ports::StorePort* before) : before_(before) {}
  void setWinTime(std::uint32_t t) override {
    if (before_) before_->setWinTime(t);
  }
  void setChatBanTime(std::uint32_t t) override { reportPostData().setTime(t); }
  ports::StorePort* before_;
};

}  // namespace

void registerReportFeature(FeatureContext& ctx) {
  describeUnrefused("report", {
      {"PQReportPostMake", "a report of a player: taken and answered by PRReportPostMake, no key refuses it"},
  });
  ctx.emplace<ReportPostData>(ctx.replies());
  // Over the shops' port, which keeps the win count.
  ctx.root().provideOver<ports::StorePort>(
      [](auto* before) { return std::make_unique<ReportStore>(before); });
}

}  // namespace game
