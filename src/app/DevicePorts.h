#pragma once
// What the features ask of the device and the platform SDK, answered by the ones the
// platform layer installed: the account windows' pasteboard, browser, platform name, user
// centre and purchase restore, the quests' share, the resource manager's network text.
namespace core {
class Services;
}

namespace app {

void provideDevicePorts(core::Services& root);

}  // namespace app
