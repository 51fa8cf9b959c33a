/*
 * Drives the login from the server list to the session request, and the logout back to the login
 * screen. The steps are joined by commands bound in the constructor: the list opens the login
 * screen, an SDK success runs "loading login server", and an accepted device login sends
 * PQSystemLogin over the message link. One slot, occupant_, records which screen is up. Two
 * preload flags put off a close asked for in the frame of the show, and loginGeneration_ drops
 * HTTP replies that belong to an earlier login.
 */
#include "game/login/Loading.h"

#include "core/Command.h"
#include "core/Config.h"
#include "core/EventMgr.h"
#include "core/EventType.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "core/TimerMgr.h"
#include "game/fight/FightAnimationMgr.h"
#include "game/fight/FightDataMgr.h"
#include "game/login/Inf.h"
#include "game/login/LoadingData.h"
#include "game/login/LoadingOverlays.h"
#include "game/login/MorvaneMgr.h"
#include "game/player/AccountTips.h"
#include "game/player/GameData.h"
#include "game/session/IncomingDispatch.h"
#include "manager/LocalDataMgr.h"
#include "manager/MessageBoxes.h"
#include "manager/PopMgr.h"
#include "manager/SceneMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/ui/Text.h"
#include "platform/net/MessageLink.h"
#include "platform/net/URLLoader.h"
#include "platform/sdk/PlatformSdk.h"
#include "preload/Boot.h"
#include "preload/PreLoadBg.h"
#include "preload/PreLoadUI.h"
#include "trans/Catalogue.h"
#include "ui/RichText.h"
#include "utils/Helpers.h"
#include "utils/Json.h"

namespace game {

Loading& loading() { return core::use<Loading>(); }

namespace {

// The destructor unbinds exactly these names. A command bound in the constructor has to be listed
// here too, or its handler would keep a pointer to a destroyed Loading.
constexpr const char* kCommands[] = {
    "loading server_list", "loading show login", "loading show register", "loading show switch",
    "loading show preload", "loading close", "loading login", "loading login server",
    "loading register", "loading switch", "loading logout"};

core::Services& root() { return core::Services::current(); }

void run(const char* name, core::Command::Args args = {}) { core::command().run(name, args); }

void box(const std::string& text) { manager::messageBoxes().showMsgBox(text); }

// A missing argument and a nil one both read as an empty text.
std::string textArg(const core::Command::Args& a, std::size_t i) {
  return i < a.size() && !a[i].isNil() ? a[i].toText() : std::string();
}

// Keeps "not given" apart from an empty text, which textArg does not; the channel needs the
// difference.
std::optional<std::string> optArg(const core::Command::Args& a, std::size_t i) {
  if (i >= a.size() || a[i].isNil()) return std::nullopt;
  return a[i].toText();
}

// The path comes without a leading slash, as the slash after the host is added here.
std::string accountHost(const std::string& path) {
  return "http://" + core::config().data.get("host").stringOr("") + "/" + path;
}

std::string platformName() { return core::config().platform.get("name").stringOr(""); }

// Without a Boot service the step goes unreported and the login carries on.
void commitStep(int step) {
  if (auto* boot = root().find<preload::Boot>()) boot->commit_device_log(step);
}

// Accepts a number, or a text of decimal digits, from 0 to 4294967295; anything else gives
// nullopt. The text "4294967296" passes the digit test and fails the range test, while "-1"
// already fails on its sign.
std::optional<std::uint32_t> u32Of(const core::Value& v) {
  std::int64_t n = -1;
  if (v.isNumber()) {
    n = v.intOr(-1);
  } else if (v.isString()) {
    const std::string s = v.stringOr("");
    // At most ten digits reach stoll, so it cannot overflow and throw.
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    n = std::stoll(s);
  }
  if (n < 0 || n > 0xFFFFFFFFLL) return std::nullopt;
  return static_cast<std::uint32_t>(n);
}

}  // namespace

std::string Loading::noticeText() {
  auto* boot = root().find<preload::Boot>();
  return boot ? boot->getNoticeContent() : std::string();
}

// Each handler captures this, so the bindings must not outlive the object. The wrapper `none` lets
// handlers that return nothing serve as commands by answering with an empty Value.
Loading::Loading() {
  auto& cmd = core::command();
  auto none = [](auto fn) {
    return [fn](const core::Command::Args& a) {
      fn(a);
      return core::Value();
    };
  };
  cmd.bind("loading server_list", none([this](const auto&) { serverList(); }));
  cmd.bind("loading show login", none([this](const auto&) { showLoadingScreen("LoginUI"); }));
  cmd.bind("loading show register", none([this](const auto&) { showLoadingScreen("RegisterUI"); }));
  cmd.bind("loading show switch", none([this](const auto&) { showLoadingScreen("ServerUI"); }));
  cmd.bind("loading show preload", none([this](const auto&) { showPreload(); }));
  cmd.bind("loading close", none([this](const auto&) { close(); }));
  cmd.bind("loading login", none([this](const auto& a) { login(optArg(a, 0)); }));
  cmd.bind("loading login server", none([this](const auto&) { loginServer(); }));
  cmd.bind("loading register", none([this](const auto& a) { registerAccount(textArg(a, 0), textArg(a, 1)); }));
  cmd.bind("loading switch", none([this](const auto& a) {
             switchUser(textArg(a, 0), textArg(a, 1), textArg(a, 2), optArg(a, 3));
           }));
  // Without an argument keepSdk is false.
  cmd.bind("loading logout", none([this](const auto& a) { logout(!a.empty() && a[0].truthy()); }));
}

// Runs at shutdown too, when the services may already be gone, so it looks the command service up
// instead of relying on it.
Loading::~Loading() {
  core::Services* r = core::Services::currentOrNull();
  if (!r) return;
  if (auto* cmd = r->find<core::Command>()) {
    for (const char* n : kCommands) cmd->unbind(n);
  }
  if (aidLabel_) aidLabel_->removeFromParent();
}

// ---- server list ---------------------------------------------------------------------

void Loading::serverList() {
  // A local server_list.json that parses replaces the download. An empty or unreadable one falls
  // through to the request, and both ways end in onServerListText.
  std::string saved = core::fileUtils().getStringFromFile("server_list.json");
  if (!saved.empty() && LoadingData::parseServerList(saved)) {
    onServerListText(saved);
    return;
  }
  net::URLLoader::create({.url = accountHost("get_server_list.php?platform=" + core::urlencode(platformName())),
                          .complete = [this](const std::string& text) { onServerListText(text); },
                          .error = [] { box(kListFailed); },
                          .retryTimes = 9});
}

void Loading::onServerListText(const std::string& text) {
  // Detached but not disposed: a later showLoadingScreen finds it without a parent and adds it
  // again.
  if (auto ui = preload::PreLoadUI::getInstance(true)) ui->removeFromParent(false);
  auto list = LoadingData::parseServerList(text);
  if (!list) {
    core::logMgr().error("server list: not a list with data");
    box(kListFailed);
    return;
  }
  auto& data = loadingData();
  data.serverList = std::move(*list);
  // The choice made from an earlier list is dropped before the saved text makes a new one. It may
  // stay unset, which loginServer checks for; an empty list is logged and the login screen still
  // opens.
  data.lastServer.reset();
  data.chooseServer(manager::localDataMgr().load_string(0, LoadingData::kSavedKey));
  if (data.serverList.empty()) core::logMgr().error("server list: no server to offer");
  core::logMgr().system("server list:", data.serverList.size(), "server(s); offered:",
                        data.lastServer ? data.lastServer->name : std::string("none"));
  commitStep(kStepServerList);
  // The notice is shown once for this object, however often the list arrives. While its text is
  // empty the flag stays false, so a later list can still bring it up.
  if (!noticeShown_ && !noticeText().empty()) {
    noticeShown_ = true;
    core::command().run("ui show", {"NoticeUI", manager::SPECIAL, false, 10});
  }
  run("loading show login");
}

// ---- the slot ------------------------------------------------------------------------

void Loading::showLoadingScreen(const std::optional<std::string>& occupant) {
  // The slot holds nothing, "PreLoadUI" or the name of a PopMgr window, and asking for the current
  // occupant changes nothing. Going from "LoginUI" to "PreLoadUI" adds the background if it has no
  // parent, puts the preload screen up, and then removes the login window: the new screen goes up
  // before the old one comes down.
  if (occupant == occupant_) return;
  const std::optional<std::string> previous = occupant_;
  // Set before any window opens or closes, so a nested call made meanwhile compares against the
  // new occupant.
  occupant_ = occupant;
  auto* scenes = root().find<manager::SceneMgr>();
  if (occupant) {
    auto bg = preload::PreLoadBg::getInstance();
    if (!bg->getParent() && scenes) scenes->getLayer(manager::SceneMgr::LAYER_LOADING)->addChild(bg);
    if (*occupant == "PreLoadUI") {
      bg->changeLoading(true);
      auto ui = preload::PreLoadUI::getInstance();
      if (!ui->getParent() && scenes) scenes->getLayer(manager::SceneMgr::LAYER_LOADING)->addChild(ui);
    } else {
      bg->changeLoading(false);
      if (auto* pop = root().find<manager::PopMgr>()) pop->popUpWindow(*occupant, true, manager::NORMAL, true);
    }
  }
  // For nullopt just this part has an effect: the old screen goes and the background stays.
  // close() is what takes the background down.
  if (!previous) return;
  if (*previous == "PreLoadUI") {
    if (auto ui = preload::PreLoadUI::getInstance(true)) ui->removeFromParent(false);
  } else if (auto* pop = root().find<manager::PopMgr>()) {
    pop->removeWindowByName(*previous, true);
  }
}

void Loading::showPreload() {
  // A close() in the same frame clears preloadWanted_ and returns; the callback below then finds
  // it false and closes for real. With show, close, show in one frame the flag ends up true and
  // the screen stays.
  preloadWanted_ = true;
  preloadThisFrame_ = true;
  showLoadingScreen("PreLoadUI");
  core::timerMgr().runNextFrame([this] {
    preloadThisFrame_ = false;
    if (!preloadWanted_) close();
  });
}

void Loading::close() {
  preloadWanted_ = false;
  if (preloadThisFrame_) return;
  // The slot is emptied first, so occupant_ no longer names a screen that is about to be disposed.
  // Unlike a change of occupant, this also disposes the preload screen and the background.
  showLoadingScreen(std::nullopt);
  if (auto ui = preload::PreLoadUI::getInstance(true)) {
    ui->removeFromParent();
    ui->dispose();
  }
  if (auto bg = preload::PreLoadBg::getInstance(true)) {
    bg->removeFromParent();
    bg->dispose();
  }
}

// ---- login ---------------------------------------------------------------------------

void Loading::login(const std::optional<std::string>& channel) {
  auto& sdk = sdk::platformSdk();
  auto cb = [this](const std::string& result, const std::string& uid, const std::string& token,
                   const std::optional<std::string>& ch) { onSdkLogin(result, uid, token, ch); };
  // The custom flag is tested before the multi flag: with both set, the channel is not passed on.
  // With neither, the stored account is used.
  const std::uint32_t flags = sdk.platform_flags();
  if (flags & sdk::PlatformSdk::f_login_custom) {
    sdk.login_custom(cb, std::nullopt);
  } else if (flags & sdk::PlatformSdk::f_login_multi) {
    sdk.login_custom(cb, channel);
  } else {
    const auto& account = loadingData().account;
    // An empty account name does not reach the SDK. The buttons are enabled again here because no
    // callback will come to do it.
    if (account.name.empty()) {
      showErrorTip("账号不能为空");
      run("loading login enable", {true});
      return;
    }
    sdk.login(account.name, account.pwd, cb);
  }
  run("set loading tips", {"正在努力登录中."});
}

void Loading::onSdkLogin(const std::string& result, const std::string& uid, const std::string& token,
                         const std::optional<std::string>& channel) {
  run("set loading tips", {"正在验证用户信息."});
  // Put off by a frame, so that if the SDK answers inside its login call, the result is handled
  // after login() has set its own tip.
  core::timerMgr().runNextFrame([this, result, uid, token, channel] {
    // Any result but "succeed" is a failure; an empty one clears the tip and enables the buttons
    // without a box.
    if (result == "succeed") {
      commitStep(kStepSdkLogin);
      // logout() does nothing until this is set. The uid, token and channel must be stored before
      // "loading login server" runs, since loginServer reads them from inf().
      sdkLogin_ = true;
      auto& i = inf();
      i.uid = uid;
      i.token = token;
      i.channel = channel;
      core::logMgr().system("sdk login: succeed");
      run("loading login server");
      return;
    }
    core::logMgr().system("sdk login:", result.empty() ? std::string("no result") : result);
    if (!result.empty()) inf().msg_progress(result);
    run("set loading tips", {""});
    run("loading login enable", {true});
  });
}

// Resetting the pointer as well lets this run again with no label up.
void Loading::removeAidLabel() {
  if (aidLabel_) aidLabel_->removeFromParent();
  aidLabel_.reset();
}

void Loading::loginServer() {
  removeAidLabel();
  auto& i = inf();
  core::logMgr().log("inf", "inf.login: " + i.uid);
  auto& data = loadingData();
  if (!data.lastServer) {
    core::logMgr().error("login: no server to log in to");
    box(std::string(kBoxHead) + "连接服务器失败, 请稍后再试" + kBoxTail);
    run("loading login enable", {true});
    return;
  }
  const ServerEntry server = *data.lastServer;
  // The reports in Inf read the server's id and name from here.
  core::config().server = server.toValue();
  run("loading show preload");
  run("loading fake percent", {0});
  manager::localDataMgr().save_string(0, LoadingData::kSavedKey, data.savedChoice());
  commitStep(kStepDeviceLogin);
  core::logMgr().system("connecting to", server.name, server.host + ":" + std::to_string(server.port));
  // The link is opened before the HTTP login answers, since PQSystemLogin goes over it on success.
  // Each failure path has to close it again.
  net::messageLink().connect(server.host, static_cast<std::uint16_t>(server.port));

  // The texts are encoded because a "&" or "=" inside one would split the query. A channel that
  // was not given is sent empty.
  const std::string query = "uid=" + core::urlencode(i.uid) + "&token=" + core::urlencode(i.token) +
                            "&group=" + core::urlencode(core::config().data.get("group").toText()) +
                            "&server_id=" + std::to_string(server.id) +
                            "&channel=" + core::urlencode(i.channel.value_or(""));
  // Each attempt keeps its own number. If this one takes 1 and a logout raises the counter to 2,
  // the late reply compares 1 with 2 and is dropped, so it cannot bring back screens or a session
  // for a login that has ended.
  const std::uint64_t generation = ++loginGeneration_;
  net::URLLoader::create(
      {.url = accountHost("platform/" + core::urlencode(platformName()) + "/device_login.php?" + query),
       .complete =
           [this, generation](const std::string& text) {
             if (generation != loginGeneration_) return;
             run("loading fake percent");
             auto reply = core::safeDecodeJson(text);
             // Valid JSON that is not an object, such as a list, is treated as unreadable too.
             if (!reply || !reply->isObject()) {
               core::logMgr().error("device_login: the reply is not JSON");
               deviceLoginFailed(true);
               return;
             }
             onDeviceLogin(*reply);
           },
       .error =
           [this, generation] {
             if (generation == loginGeneration_) deviceLoginFailed(false);
           },
       .retryTimes = 9});
}

// Shared end for a request that failed and a reply that could not be used; notJson just adds the
// tip.
void Loading::deviceLoginFailed(bool notJson) {
  // No session will come over this connection: close it rather than leave it dangling.
  net::messageLink().disconnect();
  box(std::string(kBoxHead) + "连接服务器失败, 请稍后再试" + kBoxTail);
  // The login window must be back in the slot first, because it binds "loading login enable" while
  // it is shown.
  run("loading show login");
  run("loading login enable", {true});
  if (notJson) run("set loading tips", {"验证失败, 请稍后再试."});
}

void Loading::onDeviceLogin(const core::Value& reply) {
  // A missing or non-numeric code reads as -1 and so cannot pass for success.
  const std::int64_t code = reply.get("code").isNumber() ? reply.get("code").intOr(-1) : -1;
  const core::Value& data = reply.get("data");
  const std::string msg = reply.get("msg").isString() ? reply.get("msg").stringOr("") : std::string();
  if (code == 0) {
    const auto rid = u32Of(data.get("rid"));
    const auto session = u32Of(data.get("session"));
    // Tests for absent values, not for zero: a rid of 0 passes, while a missing, negative or too
    // large one ends the login.
    if (!rid || !session) {
      core::logMgr().error("device_login: the reply has no rid or session");
      showLoadingScreen(std::nullopt);
      deviceLoginFailed(true);
      return;
    }
    run("loading show preload");
    run("loading fake percent");
    // Stored whole, as Inf::setupData later reads "aid" from it.
    core::config().login_data = data;
    if (auto* reports = root().find<MorvaneMgr>()) {
      reports->user_login();
      reports->ad_login();
    }
    core::logMgr().system("device login: role", *rid);
    trans::PQSystemLogin q;
    q.role_id = *rid;
    q.session = *session;
    net::messageLink().send(q, true);
    core::logMgr().system("PQSystemLogin sent");
    // Success ends here with the preload screen still up and the link open, waiting for the
    // player's data.
    run("set loading tips", {"正在获取用户数据."});
    return;
  }
  // Both failure branches first take the preload screen out of the slot, then show their box, and
  // the login window returns after it.
  showLoadingScreen(std::nullopt);
  // The connection was made for this login only: a refused login closes it.
  net::messageLink().disconnect();
  // For a refusal the server's own message is shown, escaped because the box renders rich text.
  // Any other code gets a fixed text, and its number and message go to the log.
  if (code == kCodeRefused) {
    box(std::string(kBoxHead) + ui::RichTextUtil::escape(msg) + kBoxTail);
    core::logMgr().system("device login refused:", msg);
  } else {
    box(std::string(kBoxHead) + "服务器尚未开启, 请稍后再试" + kBoxTail);
    core::logMgr().error("device_login failure - " + std::to_string(code) + " : " + msg);
  }
  run("loading show login");
  run("loading login enable", {true});
  // A failed answer may still name an account; its id is shown in the corner until the next
  // loginServer or another such answer removes it.
  const core::Value& aid = data.get("aid");
  if (!aid.isNil()) {
    removeAidLabel();  // one label: the last answer's account
    auto* scenes = root().find<manager::SceneMgr>();
    auto label = engine::ui::Text::create("AID:" + aid.toText(), "", 20);
    // Anchored by its top left corner, 10 from the left edge and 30 below the top: a visible
    // height of 640 puts it at y = 610.
    label->setAnchorPoint({0, 1});
    const engine::Size v = engine::director().getVisibleSize();
    label->setPosition(10, v.height - 30);
    if (scenes) scenes->getLayer(manager::SceneMgr::LAYER_DEBUG)->addChild(label);
    aidLabel_ = label;
  }
  run("set loading tips", {""});
}

// The wait is shown before the SDK call and hidden first thing in its callback, whatever the
// result.
void Loading::registerAccount(const std::string& account, const std::string& password) {
  run("loading wait show", {"register"});
  sdk::platformSdk().registerAccount(
      [](const std::string& result, const std::string& id, const std::string& name, const std::string& pwd) {
        run("loading wait hide", {"register"});
        if (result == "succeed") {
          // The account is stored before "loading login" runs: that command gets no channel here,
          // and login() takes the name and password from this record when neither SDK flag is set.
          auto& acc = loadingData().account;
          acc.id = id;
          acc.name = name;
          acc.pwd = pwd;
          run("loading login");
        } else {
          box(ui::RichTextUtil::escape(result));
        }
      },
      account, password);
}

void Loading::switchUser(const std::string& result, const std::string& uid, const std::string& token,
                         const std::optional<std::string>& channel) {
  // The old session is torn down before the new result is handled. logout leaves the values in
  // inf() alone, and a successful result then overwrites them.
  logout(true);
  onSdkLogin(result, uid, token, channel);
}

void Loading::logout(bool keepSdk) {
  // Without an SDK login there is nothing to undo. The flag is cleared at once, so a logout asked
  // for again by a command or listener below returns here.
  if (!sdkLogin_) return;
  sdkLogin_ = false;
  // Makes a device login reply still under way out of date.
  ++loginGeneration_;
  if (auto* dispatch = root().find<IncomingDispatch>()) dispatch->lock_queue(false);
  if (auto* fights = root().find<fight::FightDataMgr>()) fights->releaseAll();
  if (auto* anim = root().find<fight::FightAnimationMgr>()) anim->gut.reset();
  if (auto* scenes = root().find<manager::SceneMgr>()) scenes->leaveSceneTo("opening");
  run("system logout", {keepSdk});
  if (auto* overlays = root().find<LoadingOverlays>()) {
    overlays->dropAllWaits();
    overlays->setCanFrog(false);
  }
  // Listeners are told before clearUser, so they still find the player's record.
  core::eventMgr().dispatch(core::EventType::UserLogout);
  if (auto* data = root().find<GameData>()) data->clearUser();
  // The background gets the current scene as its parent here, so the "loading show login" below
  // finds it attached and does not add it to the loading layer.
  auto bg = preload::PreLoadBg::getInstance();
  if (!bg->getParent()) {
    auto* scenes = root().find<manager::SceneMgr>();
    engine::NodePtr scene = scenes ? engine::NodePtr(scenes->getCurrentScene()) : nullptr;
    if (scene) scene->addChild(bg, 100);
  }
  run("loading show login");
}

}  // namespace game
