// Fuzz target: the account server's answers to the login, cut from one input by a line
// "--8<--": the server list, then the device login's answer (JSON; anything else takes
// the "not JSON" road), read by the whole client. A list the login takes offers one of its
// own servers (or none); a list it refuses shows a box. Whatever the answer says, the
// client goes on to the game server with the role and session it was given, or ends on
// the login window with one box, a refusal's message escaped in it (opening no tag).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/Game.h"
#include "core/Config.h"
#include "game/login/Loading.h"
#include "game/login/LoadingData.h"
#include "manager/MsgBox.h"
#include "manager/PopMgr.h"
#include "ui/RichText.h"
#include "utils/Json.h"

namespace {

app::Game& client() {
  static app::Game* g = [] {
    app::GameOptions o;
    o.resourceRoot = GC_SOURCE_DIR "/res";
    o.writablePath = fuzz_support::scratch("login_answers") / "w";
    o.logSink = [](std::string_view, std::string_view) {};
    auto* made = new app::Game(o);
    made->start();
    return made;
  }();
  return *g;
}

std::vector<manager::MsgBox::Entry>& boxes() { return manager::msgBox().stack(manager::MsgBox::MSG_BOX); }

void serverList(std::string_view text) {
  boxes().clear();
  game::loading().onServerListText(std::string(text));
  const auto& data = game::loadingData();
  if (!game::LoadingData::parseServerList(std::string(text))) {
    if (boxes().empty() || boxes().back().srcStr != game::Loading::kListFailed)
      fuzz_support::fail("a refused list shows its box");
    return;
  }
  if (data.lastServer && std::find(data.serverList.begin(), data.serverList.end(), *data.lastServer) ==
                             data.serverList.end())
    fuzz_support::fail("the offered server is one of the list");
}

void deviceLogin(app::Game& g, std::string_view text) {
  const auto reply = core::safeDecodeJson(std::string(text));
  if (!reply || !reply->isObject()) return;
  boxes().clear();  // one answer's box at a time
  core::config().login_data = core::Value();
  game::loading().onDeviceLogin(*reply);
  g.frame(1.0 / 60);
  g.frame(1.0 / 60);

  const core::Value& code = reply->get("code");
  const bool accepted = code.isNumber() && code.intOr(-1) == 0 && !core::config().login_data.isNil();
  if (accepted) return;  // on to the game server with the given role and session
  if (!g.services().get<manager::PopMgr>().isOpen("LoginUI")) fuzz_support::fail("back on the login window");
  if (boxes().size() != 1 || boxes().back().srcStr.rfind(game::Loading::kBoxHead, 0) != 0)
    fuzz_support::fail("one box, as the login shows it");
  if (code.isNumber() && code.intOr(-1) == game::Loading::kCodeRefused) {
    const std::string msg = reply->get("msg").isString() ? reply->get("msg").stringOr("") : std::string();
    if (boxes().back().srcStr !=
        std::string(game::Loading::kBoxHead) + ui::RichTextUtil::escape(msg) + game::Loading::kBoxTail)
      fuzz_support::fail("the refusal's message shows escaped");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  app::Game& g = client();
  const auto parts =
      fuzz_support::split(std::string_view(reinterpret_cast<const char*>(data), size), "\n--8<--\n", 2);
  serverList(parts[0]);
  deviceLogin(g, parts[1]);
  return 0;
}
