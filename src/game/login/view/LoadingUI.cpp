/*
 * Drives the login screen's windows, which hand over to each other through "loading show ..."
 * commands and share their state in loadingData(). LoginUI copies the chosen server and account
 * name from there when shown and writes them back when closed; ServerUI stores a new choice there
 * before it asks for the login window again. Login and registration are not carried out here: the
 * windows collect and check the input, then run "loading login" or "loading register". Button and
 * command callbacks that need their window hold it weakly and do nothing once it is gone.
 */
#include "game/login/view/LoadingUI.h"

#include "core/Clock.h"
#include "core/Command.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/login/Loading.h"
#include "game/player/view/TeamCommon.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "platform/device/SystemServices.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/ImageView.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Text.h"
#include "platform/sdk/PlatformSdk.h"
#include "utils/Json.h"

namespace game {

namespace {

const std::string kFolder = "image/ui/LoadingUI/";

// Gives the window behind a weak pointer, or null when it is destroyed or of another type.
// Callbacks capture the weak pointer because a shared one, stored in the window's own button,
// would keep the window alive in a cycle.
template <class W>
std::shared_ptr<W> self(const std::weak_ptr<engine::Node>& weak) {
  return std::dynamic_pointer_cast<W>(weak.lock());
}

void setText(const engine::NodePtr& node, const std::string& text) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) t->setString(text);
}

void setTextColorOf(const engine::NodePtr& node, engine::Color3B c) {
  if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(node)) t->setTextColor({c.r, c.g, c.b, 255});
}

void enable(const engine::NodePtr& node, bool on) {
  if (auto w = std::dynamic_pointer_cast<engine::ui::Widget>(node)) {
    w->setTouchEnabled(on);
    w->setBright(on);
  }
}

void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }

// A button that leaves its breadcrumb before it acts.
void button(const engine::NodePtr& widget, const std::string& window, const std::string& control,
            std::function<void()> fn) {
  // A layout without this control is accepted: nothing is bound.
  if (!widget) return;
  TeamCommon::createButton(widget, [window, control, fn = std::move(fn)] {
    TeamCommon::trail(window, control);
    fn();
  });
}

}  // namespace

// An empty tag means that no state label is shown. State 1 and unknown states share one look, so a
// state without a case of its own still gets readable colours.
ServerLook serverLook(int state) {
  switch (state) {
    case 0: return {"", {255, 255, 255}, {96, 47, 20}};
    case 1: return {"", {255, 255, 255}, {60, 28, 0}};
    case 2: return {"新服", {0, 255, 0}, {255, 255, 255}};
    case 3: return {"火爆", {255, 0, 0}, {255, 255, 255}};
    case 4: return {"维护", {153, 153, 153}, {65, 59, 54}};
    default: return {"", {255, 255, 255}, {60, 28, 0}};
  }
}

// ---- LoginUI -------------------------------------------------------------------------------

void LoginUI::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto& sdk = sdk::platformSdk();
  const std::uint32_t flags = sdk.platform_flags();
  // Either flag selects the special panel; the normal panel with the account form shows only when
  // both are clear.
  special = (flags & (sdk::PlatformSdk::f_login_custom | sdk::PlatformSdk::f_login_multi)) != 0;
  if (auto normal = field("con_normal")) normal->setVisible(!special);
  if (auto sp = field("con_special")) sp->setVisible(special);
  auto login = [weak] {
    if (auto w = self<LoginUI>(weak)) w->doLogin(std::nullopt);
  };
  button(field("con_normal.btn_login"), kName, "btn_login", login);
  button(field("con_special.btn_login"), kName, "btn_login", login);
  // With several channels the single login button gives way to one button per channel, and each
  // passes its own channel name on to doLogin.
  if (flags & sdk::PlatformSdk::f_login_multi) {
    if (auto b = field("con_special.btn_login")) b->setVisible(false);
    auto info = core::safeDecodeJson(sdk.get_login_multi_info());
    const core::Value list = info ? info->get("data") : core::Value();
    // Centres the row on x = 568, half of 1136. Three channels start at 568 - 40 * 2 / 2 = 528 and
    // stand at 528, 568 and 608; a single one stands at 568.
    const double x0 = 1136.0 / 2 - kChannelGap * (static_cast<double>(list.size()) - 1) / 2;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string channel = list.at(i).get("channel").toText();
      auto b = engine::ui::Button::create();
      b->loadTextureNormal(list.at(i).get("image").stringOr(""));
      b->setPosition(x0 + kChannelGap * static_cast<double>(i), 100);
      addChild(b);
      TeamCommon::createButton(b, [weak, channel] {
        if (auto w = self<LoginUI>(weak)) w->onChannelTap(channel);
      });
      channelButtons.push_back(b);
    }
  }
  // Both inputs are tested for null before each use, so the window also works without the account
  // form.
  account = ui::TextInput::replace(field("con_normal.txt_account"), kMaxBytes);
  password = ui::TextInput::replace(field("con_normal.txt_password"), kMaxBytes, true);
  for (const char* panel : {"con_normal", "con_special"}) {
    button(field(std::string(panel) + ".btn_switch"), kName, std::string(panel) + ".btn_switch",
           [] { run("loading show switch"); });
  }
  button(field("con_normal.btn_register"), kName, "con_normal.btn_register", [] { run("loading show register"); });
  button(field("btn_notice"), kName, "btn_notice", [] { run("ui show", {"NoticeUI", manager::SPECIAL}); });
  button(field("btn_change"), kName, "btn_change", [] { sdk::platformSdk().user_change(); });
  if (auto b = field("btn_change")) b->setVisible(sdk.hasUserChange());
  button(field("btn_logout"), kName, "btn_logout", [] {
    // The platform's own exit handling goes first; the device's exit is used only where the
    // platform has none.
    if (sdk::platformSdk().hasOnExit()) {
      sdk::platformSdk().onExit();
    } else {
      device::systemServices().exit();
    }
  });
  // A state label right after each panel's server name.
  auto stateLabel = [this](const char* panel) -> engine::NodePtr {
    auto name = field(std::string(panel) + ".txt_server");
    if (!name || !name->getParent()) return nullptr;
    auto label = engine::ui::Text::create("", "", 24);
    // Anchored at the middle of its left edge, so the position set in onShow is where the label's
    // text begins.
    label->setAnchorPoint({0, 0.5});
    name->getParent()->addChild(label);
    return label;
  };
  stateNormal = stateLabel("con_normal");
  stateSpecial = stateLabel("con_special");
}

void LoginUI::onShow() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  auto& cmd = core::command();
  // These two commands are bound only while the window is shown; onClose unbinds them.
  cmd.rebind("set loading tips", [weak](const core::Command::Args& a) {
    if (auto w = self<LoginUI>(weak); w && !a.empty() && a[0].isString())
      setText(w->field("con_special.txt_tips"), a[0].asString());
    return core::Value();
  });
  cmd.rebind("loading login enable", [weak](const core::Command::Args& a) {
    if (auto w = self<LoginUI>(weak)) w->setLoginEnable(!a.empty() && a[0].truthy());
    return core::Value();
  });
  auto& data = loadingData();
  server = data.lastServer;
  const std::string name = server ? server->name : std::string();
  // Without a chosen server the look of state 1 is used, which has no tag, so the label stays
  // empty.
  const ServerLook look = serverLook(server ? server->state : 1);
  for (const char* panel : {"con_normal", "con_special"}) {
    auto txt = field(std::string(panel) + ".txt_server");
    setText(txt, name);
    auto label = std::string(panel) == "con_normal" ? stateNormal : stateSpecial;
    if (!label) continue;
    setText(label, look.tag.empty() ? "" : "(" + look.tag + ")");
    setTextColorOf(label, look.tagColor);
    if (auto t = std::dynamic_pointer_cast<engine::ui::Text>(txt)) {
      // Finds the right edge of the name whatever its anchor: at x 200, 80 wide and anchored at
      // 0.5, the label starts at 200 + 80 * 0.5 = 240. The name must be set first, since its width
      // depends on the text.
      label->setPosition(t->getPositionX() + t->getContentSize().width * (1 - t->getAnchorPoint().x),
                         t->getPositionY());
    }
  }
  if (account) {
    account->setText(data.account.name);
    account->setPlaceHolder("请输入账号");
  }
  if (password) {
    password->setText("");
    password->setPlaceHolder("请输入密码");
  }
  if (auto b = field("btn_notice")) b->setVisible(!Loading::noticeText().empty());
}

void LoginUI::onClose() {
  core::Services* root = core::Services::currentOrNull();
  // The services and the command registry are looked up rather than assumed, so closing the window
  // works when either no longer exists.
  if (auto* cmd = root ? root->find<core::Command>() : nullptr) {
    cmd->unbind("set loading tips");
    cmd->unbind("loading login enable");
  }
  if (root && root->find<LoadingData>()) {
    auto& data = loadingData();
    // Writes back the server taken in onShow, so a value put into lastServer while this window is
    // open is replaced here.
    data.lastServer = server;
    if (account) data.account.name = account->getText();
  }
}

void LoginUI::setLoginEnable(bool on) {
  enable(field("con_normal.btn_login"), on);
  enable(field("con_special.btn_login"), on);
}

// Fills the shared account from the form before the login command runs. The typed name serves as
// both name and id; a missing input gives an empty string. The command gets the channel as its
// only argument, or no argument for the plain login buttons.
void LoginUI::doLogin(const std::optional<std::string>& channel) {
  auto& acc = loadingData().account;
  acc.name = account ? account->getText() : std::string();
  acc.id = acc.name;
  acc.pwd = password ? password->getText() : std::string();
  // Blocks a second press while the login runs. The buttons work again once "loading login enable"
  // is run with a true first argument, or after another call of setLoginEnable(true).
  setLoginEnable(false);
  core::Command::Args args;
  if (channel) args.emplace_back(*channel);
  core::command().run("loading login", args);
}

void LoginUI::onChannelTap(const std::string& channel) {
  const std::int64_t now = core::use<core::DeviceClock>().timeSec();
  // The limit itself is still refused: after a tap at second 100, one at 103 is turned away and
  // one at 104 goes through. A refused tap does not move the stored time, so repeated tapping does
  // not lengthen the wait.
  if (lastChannelTap_ && now - *lastChannelTap_ <= kChannelGuard) {
    manager::messageBoxes().showMsgBox("登录技能在冷却中!");
    return;
  }
  lastChannelTap_ = now;
  doLogin(channel);
}

// ---- RegisterUI ----------------------------------------------------------------------------

void RegisterUI::ctor() {
  std::weak_ptr<engine::Node> weak = weak_from_this();
  button(field("btn_back"), kName, "btn_back", [] { run("loading show login"); });
  button(field("btn_register"), kName, "btn_register", [weak] {
    if (auto w = self<RegisterUI>(weak)) w->doRegister();
  });
  account = ui::TextInput::replace(field("txt_account"), LoginUI::kMaxBytes);
  password1 = ui::TextInput::replace(field("txt_password1"), LoginUI::kMaxBytes, true);
  password2 = ui::TextInput::replace(field("txt_password2"), LoginUI::kMaxBytes, true);
}

void RegisterUI::onShow() {
  // Empties the form at each show, so an earlier name or password does not reappear.
  for (auto& in : {account, password1, password2}) {
    if (in) in->setText("");
  }
}

std::optional<std::string> RegisterUI::check(const std::string& account, const std::string& pwd1,
                                             const std::string& pwd2) {
  if (account.empty()) return "账号不能为空";
  // The comparison comes before the empty check, so one filled and one empty password are reported
  // as different, and only two empty ones as missing.
  if (pwd1 != pwd2) return "两次输入的密码不同";
  if (pwd1.empty()) return "密码不能为空";
  // Lengths are counted in bytes, both limits included: 4 to 50 here and 6 to 16 for the password.
  // A character of three bytes counts as three. The upper limit equals the kMaxBytes given to the
  // inputs.
  if (account.size() < 4 || account.size() > 50) return "账号长度不对";
  if (pwd1.size() < 6 || pwd1.size() > 16) return "密码长度不对";
  return std::nullopt;
}

void RegisterUI::doRegister() {
  const std::string a = account ? account->getText() : "";
  const std::string p1 = password1 ? password1->getText() : "";
  const std::string p2 = password2 ? password2->getText() : "";
  if (auto why = check(a, p1, p2)) {
    manager::messageBoxes().showMsgBox(*why);
    return;
  }
  // One password is enough, as check() has found both equal.
  run("loading register", {a, p1});
}

// ---- ServerUI ------------------------------------------------------------------------------

int ServerUI::pageCount() const {
  const auto n = static_cast<int>(loadingData().serverList.size());
  // Rounds up, so 23 servers give (23 + 9) / 10 = 3 pages, and an empty list gives 0.
  return (n + kPerPage - 1) / kPerPage;
}

std::string ServerUI::tabText(int page) {
  // Page 2 reads "11-20服". The range is always a full page's, so with 23 servers page 3 still
  // reads "21-30服".
  return std::to_string((page - 1) * kPerPage + 1) + "-" + std::to_string(page * kPerPage) + "服";
}

void ServerUI::ctor() {
  button(field("btn_back"), kName, "btn_back", [] { run("loading show login"); });
  std::weak_ptr<engine::Node> weak = weak_from_this();
  if (auto svr = field("svr")) {
    TeamCommon::createButton(svr, [weak] {
      // lastServer is read at the tap, not when the button is made, so the box picks whichever
      // server is current by then.
      if (auto w = self<ServerUI>(weak); w && loadingData().lastServer) {
        TeamCommon::trail(kName, "serverClickHandler");
        w->pick(*loadingData().lastServer);
      }
    });
  }
  // Serves only as the pattern for the page tabs: it stays hidden and its clones are made visible.
  if (auto t = field("left_item")) t->setVisible(false);
}

void ServerUI::onShow() {
  // The tabs are built at the first show only and kept afterwards, as is currentPage, so a later
  // show returns to the page last viewed. The page count is the one found at that first show.
  if (!tabsBuilt_) {
    tabsBuilt_ = true;
    auto tmpl = std::dynamic_pointer_cast<engine::ui::Widget>(field("left_item"));
    auto list = field("con_list");
    std::weak_ptr<engine::Node> weak = weak_from_this();
    for (int page = pageCount(); page >= 1 && tmpl && list; --page) {
      auto tab = tmpl->clone();
      tab->setVisible(true);
      tab->setPosition(82.5, 0);
      // Each tab stands 80 below the one before, the highest page on top: in a list 400 high they
      // stand at 360, 280 and 200.
      const double y = list->getContentSize().height - 40 - 80.0 * static_cast<double>(tabs.size());
      tab->setPositionY(y);
      list->addChild(tab);
      TeamCommon::createButton(tab, [weak, page] {
        if (auto w = self<ServerUI>(weak)) w->setPage(page);
      });
      tabs.push_back(tab);
      tabPages.push_back(page);
    }
    currentPage = pageCount();
  }
  std::weak_ptr<engine::Node> weak = weak_from_this();
  // The page is drawn one frame later, with the value currentPage has by then; if the window is
  // gone, nothing happens.
  core::timerMgr().runNextFrame([weak] {
    if (auto w = self<ServerUI>(weak)) w->setPage(w->currentPage);
  });
}

void ServerUI::setPage(int page) {
  currentPage = page;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    // tabs and tabPages are filled together and must keep the same order: the page number at i
    // belongs to the tab at i.
    const bool current = tabPages[i] == page;
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(tabs[i])) {
      img->loadTexture(kFolder + (current ? "loading_svr_sub2.png" : "loading_svr_sub1.png"));
    }
    if (auto txt = std::dynamic_pointer_cast<engine::ui::Widget>(tabs[i])) {
      for (auto& child : txt->getChildren()) {
        if (child->getName() != "txt") continue;
        setText(child, tabText(tabPages[i]));
        setTextColorOf(child, current ? engine::Color3B{251, 255, 171} : engine::Color3B{240, 212, 149});
      }
    }
  }
  drawPage();
}

void ServerUI::drawPage() {
  auto& data = loadingData();
  // The current-server box: state 1 shows as 0.
  if (data.lastServer) {
    const int state = data.lastServer->state == 1 ? 0 : data.lastServer->state;
    setText(field("svr.txt_name"), data.lastServer->name);
    setTextColorOf(field("svr.txt_name"), serverLook(state).nameColor);
  }
  auto view = std::dynamic_pointer_cast<engine::ui::ScrollView>(field("con_all"));
  auto tmpl = std::dynamic_pointer_cast<engine::ui::Widget>(field("svr"));
  // An empty server list leaves currentPage at 0. Returning here keeps the index below from going
  // negative and turning into a huge unsigned number.
  if (!view || !tmpl || currentPage < 1) return;
  const std::size_t first = static_cast<std::size_t>((currentPage - 1) * kPerPage);
  const std::size_t last = std::min(data.serverList.size(), first + kPerPage);
  // Two servers share a row and an odd one gets its own: 7 servers need (7 + 1) / 2 = 4 rows.
  const int rows = static_cast<int>((last - first + 1) / 2);
  // Never lower than the view itself. Items are placed down from this height, so a short page
  // still begins at the top.
  const double height = std::max(view->getContentSize().height, 85.0 * rows);
  view->setInnerContainerSize({view->getContentSize().width, height});
  // Hides all items first; the loop shows those it fills, so items left from a fuller page stay
  // hidden.
  for (auto& item : items) item->setVisible(false);
  std::weak_ptr<engine::Node> weak = weak_from_this();
  for (std::size_t i = first; i < last; ++i) {
    const std::size_t k = i - first;
    // Items are cloned only when a page needs more than exist. The button keeps its slot k rather
    // than a server, because the same item shows another server on the next page.
    if (k >= items.size()) {
      auto item = tmpl->clone();
      view->getInnerContainer()->addChild(item);
      TeamCommon::createButton(item, [weak, k] {
        auto w = self<ServerUI>(weak);
        if (!w) return;
        // Works out the server at the tap: slot 4 on page 3 is index (3 - 1) * 10 + 4 = 24. An
        // index past the end of the list is ignored.
        const std::size_t at = static_cast<std::size_t>((w->currentPage - 1) * kPerPage) + k;
        if (at >= loadingData().serverList.size()) return;
        TeamCommon::trail(kName, "serverClickHandler");
        w->pick(loadingData().serverList[at]);
      });
      items.push_back(item);
    }
    auto& item = items[k];
    const ServerEntry& s = data.serverList[i];
    item->setVisible(true);
    // Even slots go left and odd ones right, with a new row every two: slot 3 stands at x 140 +
    // 275 = 415 and y height - 42 - 85.
    item->setPosition(140 + 275.0 * static_cast<double>(k % 2), height - 42 - 85.0 * static_cast<double>(k / 2));
    if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(item)) {
      img->loadTexture(kFolder + "loading_svr_" + std::to_string(s.state) + ".png");
    }
    for (auto& child : item->getChildren()) {
      if (child->getName() != "txt_name") continue;
      setText(child, s.name);
      setTextColorOf(child, serverLook(s.state).nameColor);
    }
  }
}

void ServerUI::pick(const ServerEntry& server) {
  // Must be stored before the login window is shown, because LoginUI::onShow reads the server from
  // here.
  loadingData().lastServer = server;
  run("loading show login");
}

void ServerUI::onClose() {
  // Only the items are dropped, and drawPage clones them anew at the next show. The tabs must
  // stay, since tabsBuilt_ keeps onShow from building them again.
  for (auto& item : items) item->removeFromParent();
  items.clear();
}

void registerLoadingWindows() {
  // The default show style: they stand at once over the loading backdrop, no zoom.
  ui::createUIClass<LoginUI>(LoginUI::kName, kFolder + "LoginUI.ExportJson");
  ui::createUIClass<RegisterUI>(RegisterUI::kName, kFolder + "RegisterUI.ExportJson");
  ui::createUIClass<ServerUI>(ServerUI::kName, kFolder + "ServerUI.ExportJson");
}

}  // namespace game
