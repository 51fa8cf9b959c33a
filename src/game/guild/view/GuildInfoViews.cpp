// The info tab with its summary block, and the windows it opens: the post editor, the
// contribution window, the friend invite window and the emblem picker.
#include <fmt/format.h>

#include "core/EventType.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "display/FontStyle.h"
#include "display/UIMgr.h"
#include "game/copy/CopyRewardData.h"
#include "game/friend/FriendData.h"
#include "game/guild/GuildMgr.h"
#include "game/guild/view/GuildViewCommon.h"
#include "game/guild/view/GuildViewRules.h"
#include "game/guild/view/GuildViews.h"
#include "game/player/AccountTips.h"
#include "game/player/CoinData.h"
#include "game/player/GameData.h"
#include "game/player/TeamData.h"
#include "game/player/UserData.h"
#include "game/player/VarData.h"
#include "manager/PopMgr.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/LoadingBar.h"
#include "platform/engine/ui/ScrollView.h"
#include "server/tables/BuildingTables.h"
#include "trans/gen/Constants.h"
#include "ui/RichText.h"
#include "ui/ScaleButton.h"
#include "ui/ScrollLists.h"
#include "ui/TextInput.h"
#include "utils/StringTools.h"

namespace game {

namespace c = trans::consts;
namespace gv = guild_view;
using namespace guild_ui;

namespace {
std::uint32_t selfId() { return gameData().id; }
std::uint32_t vipLevel() {
  const auto* s = gameData().simple();
  // Without the player's own record the level counts as 0, the same as having no VIP level.
  return s ? s->vip_level : 0;
}
// A panel can be present with one of its two halves missing. Code here that reads both simple and
// info has to pass this test first, or it would dereference nothing.
bool whole(const std::optional<GuildPanelView>& p) { return p && p->simple && p->info; }
// Replaces whatever the holder contains, so it can be called on each redraw. A width of 0 keeps
// the layout's own default width.
void markup(const engine::NodePtr& holder, const std::string& text, double width = 0) {
  if (!holder) return;
  holder->removeAllChildren();
  ui::RichTextLayout l;
  if (width > 0) l.width = width;
  ui::RichTextUtil::DisposeRichText(text, holder, l);
}
}  // namespace

// --- emblem cell ----------------------------------------------------------------------------

std::shared_ptr<GuildMainLogoInfo> GuildMainLogoInfo::create(std::uint32_t n,
                                                             std::function<void(std::uint32_t)> onTap_,
                                                             const std::string& owner) {
  auto cell = engine::makeNode<GuildMainLogoInfo>();
  cell->load("GuildMainLogo/logo_info.ExportJson", owner);
  cell->onTap = std::move(onTap_);
  std::weak_ptr<GuildMainLogoInfo> weak = cell;
  guild_ui::onTap(cell->layout, [weak] {
    // Reads number at the tap and not the n given to create, because setData can change it later:
    // the summary block creates its emblem with 0 and then sets the guild's own.
    if (auto s = weak.lock(); s && s->onTap) s->onTap(s->number);
  });
  cell->setData(n);
  return cell;
}

void GuildMainLogoInfo::setData(std::uint32_t n) {
  number = n;
  if (auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(part("box.icon")))
    icon->loadTexture(guild::emblemPath(n));
}

void GuildMainLogoInfo::setLevel(std::optional<std::uint32_t> level) {
  auto frame = std::dynamic_pointer_cast<engine::ui::ImageView>(part("box"));
  // The badge for the guild's level serves as the frame round the emblem; without a level the
  // present frame stays.
  if (frame && level) frame->loadTexture(guild::levelBadgePath(*level));
}

// --- summary block --------------------------------------------------------------------------

std::shared_ptr<GuildMainGuildInfo> GuildMainGuildInfo::create(const std::string& owner) {
  // The same block serves the info tab and the contribution window; owner is the name its layout
  // is loaded under.
  auto block = engine::makeNode<GuildMainGuildInfo>();
  block->load("GuildMainInfo/guild_info.ExportJson", owner);
  std::weak_ptr<GuildMainGuildInfo> weak = block;
  if (auto b = block->part("btn")) {
    ui::createScaleButton(b);
    ui::addTouchEnded(b, [weak](const display::TouchArgs&) {
      if (auto s = weak.lock()) s->onLevelUp();
    });
  }
  block->emblem = GuildMainLogoInfo::create(
      0,
      [weak](std::uint32_t) {
        auto s = weak.lock();
        // Until a panel has arrived there is no current emblem to hand to the picker, so the tap
        // is ignored.
        if (!s || !s->panel || !s->panel->simple) return;
        run("GuildMainLogo show", {num(s->panel->simple->img)});
      },
      owner);
  if (auto holder = block->part("panel")) holder->addChild(block->emblem);
  return block;
}

// Relies on can from the last setData. It is false until a full panel has been drawn and levelView
// has allowed the step, so a tap before that gives the tip and sends nothing.
void GuildMainGuildInfo::onLevelUp() {
  if (!can) {
    showGreenTip("经验未满，不可升级");
    return;
  }
  run("guild levelup");
}

void GuildMainGuildInfo::setData(const std::optional<GuildPanelView>& p) {
  panel = p;
  // Lowered before the early return below, so an incomplete panel cannot leave the level-up
  // allowed by the previous one.
  can = false;
  auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(part("pro"));
  if (!whole(p)) {
    setText(part("guild_name"), "");
    setText(part("guild_master"), "");
    setText(part("guild_count"), "");
    if (bar) bar->setPercent(0);
    setText(part("number"), "1");
    return;
  }
  const auto& s = *p->simple;
  setText(part("guild_name"), s.name);
  setText(part("number"), std::to_string(s.level));
  // An image number outside the known emblems falls back to the first one rather than asking for a
  // picture path that does not belong to the set.
  emblem->setData(s.img < guild::kEmblemCount ? s.img : 0);
  emblem->setLevel(s.level);
  // Blanked first because the name may come later through the callback; until then the previous
  // master's name would stand beside the new guild.
  setText(part("guild_master"), "");
  std::weak_ptr<GuildMainGuildInfo> weak = std::static_pointer_cast<GuildMainGuildInfo>(shared_from_this());
  if (auto* root = core::Services::currentOrNull(); root && root->find<UserData>()) {
    // A cached record comes back at once and is written below; otherwise the callback fills in the
    // name. It holds the block weakly, as the window may close before the answer.
    auto cached = userData().loadSimple(s.creator_id, [weak](const trans::SUserSimple& u, std::uint32_t) {
      if (auto b = weak.lock()) setText(b->part("guild_master"), u.name);
    });
    if (cached) setText(part("guild_master"), cached->name);
  }
  auto row = server::findGuildLevel(s.level);
  std::optional<gv::LevelRow> lr;
  if (row)
    lr = gv::LevelRow{static_cast<std::uint32_t>(row->levelup_xp.value_or(0)),
                      static_cast<std::uint32_t>(row->member_count.value_or(0))};
  // Whether a higher level exists is told by the next row: at level 5 it looks for row 6, and
  // finding none means there is nothing to rise to.
  const auto v = gv::levelView(s.member_count, p->info->xp, lr, server::findGuildLevel(s.level + 1) != nullptr);
  setText(part("guild_count"), v.count);
  setText(part("pro_txt"), v.xp);
  if (bar) bar->setPercent(v.percent);
  can = v.can;
}

// --- info tab -------------------------------------------------------------------------------

std::shared_ptr<GuildMainInfo> GuildMainInfo::create(const std::string& owner) {
  auto tab = engine::makeNode<GuildMainInfo>();
  tab->load("GuildMainInfo/info.ExportJson", owner);
  tab->info = GuildMainGuildInfo::create(owner);
  if (auto holder = tab->part("panel_info")) holder->addChild(tab->info);
  guild_ui::onTap(tab->part("panel_msg.contribute_bg.btn"),
        [] { run("ui show", {GuildMainContribute::kName, num(manager::SPECIAL)}); });
  guild_ui::onTap(tab->part("panel_msg.btn_friend"), [] {
    // Runs before the window is shown, since the friend window asks GuildMgr who has already been
    // invited as soon as it draws its rows.
    guildData().invitedFriendInit();
    run("ui show", {GuildMainFriend::kName, num(manager::SPECIAL)});
  });
  std::weak_ptr<GuildMainInfo> weak = tab;
  guild_ui::onTap(tab->part("panel_msg.msg.panel"), [weak] {
    auto t = weak.lock();
    // The text is taken from shown at the tap, so the editor opens with the post as last drawn. An
    // incomplete panel gives no editor.
    if (t && whole(t->shown)) run("GuildEditMsg show", {num(gv::kPostNotice), t->shown->info->post_msg});
  });
  guild_ui::onTap(tab->part("panel_msg.declaration.panel"), [weak] {
    auto t = weak.lock();
    if (t && whole(t->shown))
      run("GuildEditMsg show", {num(gv::kPostDeclaration), t->shown->simple->declaration});
  });
  tab->notice = engine::Node::create();
  if (auto holder = tab->part("panel_msg.msg")) {
    // Ten units in from the left and from the top: in a holder 200 high the node sits at (10,
    // 190).
    tab->notice->setPosition(10, holder->getContentSize().height - 10);
    holder->addChild(tab->notice);
  }
  return tab;
}

// Takes a fresh copy of the guild panel into shown, which the summary block, both posts and the
// tap handlers all use until the next update.
void GuildMainInfo::update() {
  shown = guildData().getGuildPanel();
  info->setData(shown);
  notice->removeAllChildren();
  // Starts as false, so without a complete panel both posts are locked and their hints hidden.
  bool editable = false;
  if (!whole(shown)) {
    setText(part("panel_msg.declaration.text"), "");
  } else {
    // The notice is drawn as rich text wrapped at 700, while the declaration below is plain text.
    markup(notice, gv::noticeMarkup(shown->info->post_msg), 700);
    setText(part("panel_msg.declaration.text"), shown->simple->declaration);
    editable = gv::canEditPosts(selfId(), shown->simple->creator_id, GuildMgr::getJob(selfId()));
  }
  // Touch and hint are switched together for both areas, so the edit hint is never shown over a
  // post that does not react.
  for (const char* area : {"panel_msg.msg", "panel_msg.declaration"}) {
    const std::string a(area);
    setTouch(part(a + ".panel"), editable);
    guild_ui::show(part(a + ".tips"), editable);
  }
}

// --- post editor ----------------------------------------------------------------------------

void GuildMainEditMsg::ctor() {
  auto made = ui::TextInputArea::create(380, 170);
  input = made.first;
  if (auto holder = field("input")) holder->addChild(input);
  display::FontStyle::applyStyle(input, display::FontStyle::ZH_5());
  input->setFontColor(engine::Color3B{255, 221, 179});
  input->setMaxLength(200);
  std::weak_ptr<GuildMainEditMsg> weak = std::static_pointer_cast<GuildMainEditMsg>(shared_from_this());
  // Our own handler in place of the mirroring one: the mirror and the counter together.
  input->registerScriptEditBoxHandler([weak](const std::string& event, engine::ui::EditBox*) {
    auto w = weak.lock();
    if (!w || !w->input) return;
    auto& in = *w->input;
    if (event == "began") {
      in.setText(in.str);
    } else if (event == "changed" || event == "return") {
      in.str = in.getText();
      // Escaped so that brackets typed by the player appear as characters and are not read as
      // markup.
      markup(in.richText, "[font=ZH_P1]" + ui::RichTextUtil::escape(in.str), in.width);
      if (event == "return") in.setText(" ");
      w->drawCounter();
    }
  });
  counter = engine::Node::create();
  if (auto holder = field("count")) holder->addChild(counter);
  guild_ui::onTap(field("btn_ok"), [weak] {
    if (auto w = weak.lock()) w->onOk();
  });
  guild_ui::onTap(field("btn_cancel"), [] { run("ui hide", {kName}); });
  // Comes last because it fills the input and draws the counter, which must both exist by then.
  setData(gv::kPostNotice, "");
}

// Reads str and not the edit box, which holds just a space once typing has ended.
std::string GuildMainEditMsg::text() const { return input ? input->str : std::string(); }

// The current post is shown in the rich text alone. str is emptied, so text() is empty and the
// counter starts from zero until the player types; the old post is not part of what gets sent.
void GuildMainEditMsg::setData(int type, const std::string& current) {
  attr = type;
  // The limit depends on the kind of post and feeds the counter; the 200 set in ctor is the
  // input's own limit for either kind.
  limit = gv::postLimit(type);
  if (type == gv::kPostDeclaration) setFrame(field("title"), "editmsg/guildmain_infoedit_title2.png");
  if (input) {
    input->str.clear();
    input->setText("");
    // The placeholder is left empty when there is a current post, as the two texts would otherwise
    // lie over each other.
    input->setPlaceHolder(current.empty() ? std::string("请输入文字") + std::string(20, ' ') : std::string());
    markup(input->richText, "[font=ZH_P1]" + ui::RichTextUtil::escape(current), input->width);
  }
  drawCounter();
}

void GuildMainEditMsg::drawCounter() { markup(counter, gv::postCounter(core::StringTools::len(text()), limit)); }

void GuildMainEditMsg::onOk() {
  const std::string t = text();
  // A refused text leaves the editor open with what was typed; otherwise the post is sent with its
  // kind and the window closes.
  if (auto no = gv::postRefusal(t, attr)) {
    box(*no);
    return;
  }
  run("guild post", {t, num(attr)});
  run("ui hide", {kName});
}

// --- contribution ---------------------------------------------------------------------------

void GuildMainContribute::ctor() {
  info = GuildMainGuildInfo::create(winName);
  if (auto holder = field("panel_info")) holder->addChild(info);
  std::weak_ptr<GuildMainContribute> weak = std::static_pointer_cast<GuildMainContribute>(shared_from_this());
  // The button number is also the id of the contribution row: btn2 calls onKind(2), which looks up
  // row 2. k is captured by value because the loop variable is gone when the tap comes.
  for (std::uint32_t k = 1; k <= 3; ++k) {
    if (auto b = field("btn" + std::to_string(k))) {
      ui::createScaleButton(b);
      ui::addTouchEnded(b, [weak, k](const display::TouchArgs&) {
        if (auto w = weak.lock()) w->onKind(k);
      });
    }
  }
  line = field("panel");
}

void GuildMainContribute::onShow() {
  std::weak_ptr<GuildMainContribute> weak = std::static_pointer_cast<GuildMainContribute>(shared_from_this());
  auto redraw = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = weak.lock()) w->update();
  });
  // One handler serves both events. The list is kept in events_ so that onClose can remove exactly
  // what was added here.
  events_ = {{core::EventType::GuildMember, redraw}, {core::EventType::GuildPanel, redraw}};
  core::eventMgr().addList(events_);
  update();
}

void GuildMainContribute::onClose() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) events->removeList(events_);
}

// Redraws the summary, the offers and the line with the times used. The summary needs just the
// guild panel; the rest waits for the player's own member record, whose job decides the limit, and
// the GuildMember event brings another try.
void GuildMainContribute::update() {
  info->setData(guildData().getGuildPanel());
  const auto* own = GuildMgr::getMember(selfId());
  if (!own) return;
  if (line) line->removeAllChildren();
  const std::uint32_t times = VarData::getVar("guild_contribute_times");
  std::uint32_t limit = 0;
  auto rows = server::GetDataList<server::GuildContributeTable>();
  if (!rows) return;
  for (const auto& [id, row] : *rows) {
    // The row id picks the nodes by name: id 2 fills type2.contribute, type2.xp, btn2.txt and so
    // on.
    const std::string k = std::to_string(static_cast<std::uint32_t>(id));
    const std::string kind = "type" + k;
    setText(field(kind + ".contribute"), fmt::format("+{}", row->contribute.value_or(0)));
    setText(field(kind + ".xp"), fmt::format("+{}", row->xp.value_or(0)));
    setText(field(kind + ".tips"),
            gv::vipTip(static_cast<std::uint32_t>(row->vip_level.value_or(0)), vipLevel()));
    const server::Triple cost = row->cost.value_or(server::Triple{});
    setText(field("btn" + k + ".txt"), fmt::format("{}", cost.val));
    // Every currency other than coin money is shown with the diamond.
    setFrame(field("btn" + k + ".icon"), cost.cate == c::kCoinMoney ? "coin.png" : "diamond.png");
    if (auto holder = field(kind + ".coins")) {
      holder->removeAllChildren();
      double x = 0;
      for (const auto& reward : row->coins) {
        auto boxNode = engine::Sprite::createWithSpriteFrameName("contribute/guildmain_infocon_box" + k + ".png");
        // Boxes are 75 apart with their centres 35 in, so three rewards stand at x 35, 110 and
        // 185.
        boxNode->setPosition(x + 35, 35);
        trans::S3UInt32 r;
        r.cate = static_cast<std::uint32_t>(reward.cate);
        r.objid = static_cast<std::uint32_t>(reward.objid);
        r.val = static_cast<std::uint32_t>(reward.val);
        const std::string url = CopyRewardData::getRewardIconUrl(r);
        // Without an icon the box and the amount are still drawn, and the missing picture goes to
        // the debug log.
        if (url.empty()) {
          core::logMgr().debug("guild: no icon for a contribution reward", static_cast<std::int64_t>(r.cate));
        } else {
          // Item and totem icons are loaded from an image file by path, the others by name from
          // sprite frames already loaded, so the two calls cannot be swapped.
          auto icon = (r.cate == c::kCoinItem || r.cate == c::kCoinTotem)
                          ? engine::Sprite::create(url)
                          : engine::Sprite::createWithSpriteFrameName(url);
          icon->setScale(0.5);
          boxNode->addChild(icon);
        }
        auto amount = engine::ui::Text::create(std::to_string(r.val), "", 18);
        amount->setPosition(35, 10);
        boxNode->addChild(amount);
        holder->addChild(boxNode);
        x += 75;
      }
    }
    // This serves the text line alone; onKind tests a tap against the limit of its own row.
    limit = gv::limitForJob(row->limit_times, own->job);  // the highest-numbered row's
  }
  markup(line, gv::contributeLine(times, limit));
}

// Gathers everything anew at the tap instead of using what update drew, as times, coins and job
// may have changed since. Without a member record or a table row the tap does nothing.
void GuildMainContribute::onKind(std::uint32_t id) {
  const auto* own = GuildMgr::getMember(selfId());
  if (!own) return;
  auto row = server::findGuildContribute(id);
  if (!row) return;
  const server::Triple cost = row->cost.value_or(server::Triple{});
  gv::ContributeCheck k;
  k.vipNeeded = static_cast<std::uint32_t>(row->vip_level.value_or(0));
  k.vip = vipLevel();
  k.times = VarData::getVar("guild_contribute_times");
  k.limit = gv::limitForJob(row->limit_times, own->job);
  k.held = CoinData::getCoinByCate(static_cast<std::uint32_t>(cost.cate), static_cast<std::uint32_t>(cost.objid));
  k.cost = static_cast<std::int64_t>(cost.val);
  // The local check spares a request that is bound to fail and tells the player the reason at
  // once. The window stays open after a contribution, and its events redraw it.
  if (auto no = gv::contributeRefusal(k)) {
    box(*no);
    return;
  }
  run("guild contribute", {num(id)});
}

// --- friend invite --------------------------------------------------------------------------

void GuildMainFriend::ctor() {}

void GuildMainFriend::onShow() {
  std::weak_ptr<GuildMainFriend> weak = std::static_pointer_cast<GuildMainFriend>(shared_from_this());
  auto redraw = core::EventMgr::handler([weak](const core::Value&, const core::EventName&) {
    if (auto w = weak.lock()) w->update();
  });
  events_ = {{core::EventType::FriendUpdata, redraw}, {core::EventType::GuildFriend, redraw}};
  core::eventMgr().addList(events_);
  // Reset before update, or a window shown a second time with an empty list would not ask for the
  // friends again.
  askedFriends_ = false;
  update();
}

void GuildMainFriend::onClose() {
  core::Services* root = core::Services::currentOrNull();
  if (auto* events = root ? root->find<core::EventMgr>() : nullptr) events->removeList(events_);
}

// Rebuilds all rows from the friend list on each event. When the list is empty, this pass draws no
// rows, and the reply to the request brings the next one.
void GuildMainFriend::update() {
  auto* root = core::Services::currentOrNull();
  auto* friends = root ? root->find<FriendData>() : nullptr;
  if (!friends) return;
  const auto list = friends->getCurrentDataList(FriendData::TYPE_FRIEND);
  // Once per showing: an empty reply redraws the window, and asking again would loop.
  if (list.empty() && !askedFriends_) {
    askedFriends_ = true;
    run("friend list");
  }
  rows.clear();
  for (const auto& f : list) {
    // A friend with a guild name already belongs to a guild and is left out.
    if (!f.friend_gname.empty()) continue;
    auto row = ui::getLayout(layoutPath("GuildMainFriend/friend_info.ExportJson"));
    if (!row) continue;
    if (auto holder = ui::fieldPath(*row, "panel")) {
      auto face = engine::Sprite::create(TeamData::getAvatarUrlById(f.friend_avatar));
      face->setScale(0.8);
      const engine::Size s = holder->getContentSize();
      face->setPosition(s.width / 2, s.height / 2);
      holder->addChild(face);
    }
    setText(ui::fieldPath(*row, "level"), fmt::format("lv{}", f.friend_level));
    setText(ui::fieldPath(*row, "name"), f.friend_name);
    auto btn = ui::fieldPath(*row, "btn");
    // Someone already invited gets a dead button with another picture; for the others a tap sends
    // the invitation.
    if (GuildMgr::checkInInvitedFriend(f.friend_id)) {
      setTouch(btn, false);
      setFrame(btn, "friend/guildmain_friend_img.png");
    } else {
      // Copied for the handler, because f refers into a list that ends with this update while the
      // button lives on.
      const std::uint32_t id = f.friend_id;
      const std::string name = f.friend_name;
      guild_ui::onTap(btn, [id, name] {
        run("guild invite", {num(id)});
        // Shown as soon as the command is issued, without waiting for an answer; the button
        // changes at a later redraw, once checkInInvitedFriend knows the friend.
        showGreenTip(gv::inviteText(name));
      });
    }
    rows.push_back(row);
  }
  if (auto sv = fieldAs<engine::ui::ScrollView>("scrollview")) ui::initScrollviewWith(sv, rows, 1, 2, 2, 0, 3);
}

// --- emblem picker --------------------------------------------------------------------------

void GuildMainLogo::ctor() {
  std::weak_ptr<GuildMainLogo> weak = std::static_pointer_cast<GuildMainLogo>(shared_from_this());
  auto sv = fieldAs<engine::ui::ScrollView>("scrollview");
  if (sv) sv->setInnerContainerSize({gv::kLogoInnerW, gv::kLogoInnerH});
  // Cells are appended in order of their number, so list[n] is emblem n. The tap handler and
  // setIndex rely on this to use an emblem number as a position in list.
  for (std::uint32_t n = 0; n < guild::kEmblemCount; ++n) {
    auto cell = GuildMainLogoInfo::create(
        n,
        [weak](std::uint32_t tapped) {
          auto w = weak.lock();
          if (!w) return;
          // The old mark is removed before index moves on, which leaves one cell marked even if
          // the same one is tapped twice.
          if (w->index < w->list.size()) guild_ui::show(w->list[w->index]->part("selected"), false);
          w->index = tapped;
          guild_ui::show(w->list[tapped]->part("selected"), true);
        },
        winName);
    const auto at = gv::emblemCell(n);
    const engine::Size s = cell->getContentSize();
    // emblemCell gives the centre while setPosition is given the corner: a 60 by 40 cell centred
    // at (100, 80) is placed at (70, 60).
    cell->setPosition(at.x - s.width / 2, at.y - s.height / 2);
    guild_ui::show(cell->part("selected"), n == 0);
    if (sv) sv->getInnerContainer()->addChild(cell);
    list.push_back(cell);
  }
  index = 0;
  guild_ui::onTap(field("btn"), [weak] {
    if (auto w = weak.lock()) w->onOk();
  });
}

// Clears the mark on all cells first, so it does not depend on what was selected before.
void GuildMainLogo::setIndex(std::uint32_t n) {
  for (auto& cell : list) guild_ui::show(cell->part("selected"), false);
  // An emblem outside the picker selects the first one.
  index = n < list.size() ? n : 0;
  if (index < list.size()) guild_ui::show(list[index]->part("selected"), true);
}

void GuildMainLogo::onOk() {
  auto& d = guildData();
  const auto* simple = d.getSimple();
  // The guild id, the player's job and the guild's present emblem decide what confirming means.
  // The emblem is passed as empty when there is no guild record.
  const auto act = gv::logoConfirm(d.getGuildId(), GuildMgr::getJob(selfId()),
                                   simple ? std::optional<std::uint32_t>(simple->img) : std::nullopt, index);
  switch (act) {
    case gv::LogoConfirm::Choose:
      // Goes to the create window, which accepts numbers from 0 up to but not including
      // kEmblemCount; no command is sent from here in this case.
      core::eventMgr().dispatch(std::string(core::EventType::GuildLogo), core::Value(static_cast<std::int64_t>(index)));
      break;
    case gv::LogoConfirm::NotMaster: showErrorTip("您不是会长！"); break;
    case gv::LogoConfirm::Close: break;
    case gv::LogoConfirm::Send: run("guild img", {num(index)}); break;
  }
  // Reached from every case, so the picker closes even after the tip that the player is not the
  // master.
  run("ui hide", {kName});
}

}  // namespace game
