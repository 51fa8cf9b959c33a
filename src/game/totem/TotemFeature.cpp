// Totems: the totem model with its glyphs and texts, the totem requests and replies, the
// totem window and its popups. It stands behind the totem tips of the managers, the
// account window's totem count, the sources window's totem pictures and the bottom bar's
// totem button.
#include <memory>

#include "game/FeatureContext.h"
#include "game/hud/ports/HudPorts.h"
#include "game/player/ports/AccountPorts.h"
#include "game/player/ports/RuleNeighbours.h"
#include "game/session/WaitedRequests.h"
#include "game/totem/TotemData.h"
#include "game/totem/rec_totem.h"
#include "game/totem/view/TotemUI.h"
#include "manager/PopMgr.h"
#include "manager/ports/TotemTempleTips.h"
#include "trans/Record.h"
#include "ui/UIClass.h"

namespace game {

extern const int totemFeatureRank = 140;

namespace {

std::optional<trans::STotemGlyph> glyphOf(const core::Value& v) {
  if (!v.isObject()) return std::nullopt;
  return trans::fromValue<trans::STotemGlyph>(v);
}

// The tips' texts from the model; the value form of a glyph is read as the record.
class TotemDataTips final : public manager::ports::TableTotemTips {
 public:
  std::string getTypeName(int t) override { return TotemData::getTypeName(t); }
  engine::Color3B getTypeColor(int t) override { return TotemData::getTypeColor(t); }
  std::string getWakeName(int t) override { return TotemData::getWakeName(t); }
  bool isWakeDouble() override { return totemData().isWakeDouble; }
  std::string getGlyphName(const core::Value& glyph, server::TempleGlyphPtr row) override {
    auto g = glyphOf(glyph);
    return TotemData::getGlyphName(g ? &*g : nullptr, std::move(row));
  }
  std::vector<std::string> getGlyphBaseDescList(const core::Value& glyph, std::vector<std::string> list) override {
    auto g = glyphOf(glyph);
    return g ? TotemData::getGlyphBaseDescList(*g, std::move(list)) : list;
  }
  std::vector<std::string> getGlyphHidenDescList(const core::Value& glyph, std::vector<std::string> list) override {
    auto g = glyphOf(glyph);
    return g ? TotemData::getGlyphHidenDescList(*g, std::move(list)) : list;
  }
  std::string getSGlyphArr(const core::Value& glyph, int quality) override {
    auto g = glyphOf(glyph);
    return TotemData::getSGlyphArr(g ? &*g : nullptr, quality);
  }
};

class TotemCount final : public ports::TotemCountPort {
 public:
  std::size_t getCount() const override { return TotemData::getCount(); }
};

// The totem half of the pictures port; the hero half goes on to what stood before.
class TotemLooks final : public ports::LooksPort {
 public:
  explicit TotemLooks(ports::LooksPort* before) : before_(before) {}
  std::string totemAvatarUrl(std::uint32_t id) const override { return TotemData::getAvatarUrlById(id); }
  std::string totemQualityFrame(int quality) const override { return TotemData::getQualityFrameName(quality); }
  double totemAvatarScale() const override { return TotemData::AVATAR_SCALE; }
  std::string soldierAvatarUrl(std::uint32_t id) const override {
    return before_ ? before_->soldierAvatarUrl(id) : std::string();
  }
  std::string soldierQualityFrame(int quality) const override {
    return before_ ? before_->soldierQualityFrame(quality) : std::string();
  }

 private:
  ports::LooksPort* before_;
};

// The bottom bar's totem button: open or not, and its red point.
class HudTotems final : public hud::ports::HudTotemPort {
 public:
  bool isTotemOpen(bool show) const override { return TotemData::isTotemOpen(show); }
  bool checkBottomRedPoint() const override { return totemData().checkBottomRedPoint(); }
};

// The item sources' pointer at a totem in the totem window.
class TotemWindow final : public ports::ChainedHeroWindows {
 public:
  using ChainedHeroWindows::ChainedHeroWindows;
  void changeTotemById(std::uint32_t totemId) override {
    auto* pop = core::Services::current().find<manager::PopMgr>();
    if (auto w = pop ? std::dynamic_pointer_cast<TotemUI>(pop->getWindow(TotemUI::kName)) : nullptr)
      w->changeTotemById(totemId);
  }
};

struct TotemWindows {
  TotemWindows() { registerTotemWindows(); }
};

}  // namespace

void registerTotemInduct();

void registerTotemFeature(FeatureContext& ctx) {
  // Every totem request is waited for (TotemData puts it on the ledger right after its
  // send): its reply, and the keys the server refuses it with. kErrCoinLack, every paid
  // request's, is shared with the shop, the temple and the other purchases.
  describeWaited("totem", {
      {"PQTotemActivate", {"PRTotemActivate"}, {"kErrUnkownTotem", "kErrTotemAlreadyExist", "kErrCoinLack"}},
      {"PQTotemBless", {"PRTotemBless"}, {"kErrTotemNoExist", "kErrTotemDuringEnergy", "kErrCoinLack"}},
      {"PQTotemAddEnergy", {"PRTotemAddEnergy"}, {"kErrTotemNoExist", "kErrTotemDuringEnergy", "kErrCoinLack"}},
      {"PQTotemAccelerate", {"PRTotemAccelerate"}, {"kErrTotemNoExist", "kErrTotemDuringEnergy", "kErrCoinLack"}},
      {"PQTotemGlyphMerge", {"PRTotemGlyphMerge"}, {"kErrCoinLack"}},
      {"PQTotemGlyphEmbed", {"PRTotemGlyphEmbed"}, {"kErrTotemNoExist"}},
  });
  auto& root = ctx.root();
  ctx.emplace<TotemData>();
  ctx.emplace<TotemRequests>();
  ctx.emplace<RecTotem>(ctx.replies());
  root.provide<manager::ports::TotemTips>(std::make_unique<TotemDataTips>());
  root.provide<ports::TotemCountPort>(std::make_unique<TotemCount>());
  root.provideOver<ports::LooksPort>([](auto* before) { return std::make_unique<TotemLooks>(before); });
  root.provide<hud::ports::HudTotemPort>(std::make_unique<HudTotems>());
  if (root.find<ui::UIClassRegistry>()) {
    ctx.emplace<TotemWindows>();
    root.provideOver<ports::HeroWindowsPort>([](auto* before) { return std::make_unique<TotemWindow>(before); });
  }
  registerTotemInduct();
}

}  // namespace game
