#pragma once
// Roles logged in to one game stand-in, each over its own connection (WireRole), with the
// account server's issued logins written in a scratch folder and the stand-in's lines kept.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameStandIn.h"
#include "WireRole.h"
#include "core/FileUtils.h"
#include "support/ScratchDir.h"
#include "support/TestRoot.h"

namespace testing_support {

struct StandInRoles {
  // `issuedLogins` holds a "role session" line per login the account server issued;
  // `accountsIn` may make an edited copy of the demo accounts in the scratch folder and
  // name it (by default the stand-in reads demo/accounts itself).
  StandInRoles(const std::string& scratch, const std::string& issuedLogins,
               const std::function<std::filesystem::path(const std::filesystem::path&)>& accountsIn = {})
      : dir(scratchDir(scratch)),
        accounts(accountsIn ? accountsIn(dir) : std::filesystem::path(GC_SOURCE_DIR "/demo/accounts")) {
    core::FileUtils::writeFile(dir / "issued", issuedLogins);
  }
  ~StandInRoles() {
    roles.clear();
    std::filesystem::remove_all(dir);
  }

  // Polls the connections and the stand-in until the condition holds (false after 2000 rounds).
  bool until(const std::function<bool()>& cond) {
    for (int i = 0; i < 2000; ++i) {
      for (auto& p : roles) p->link.poll();
      if (cond()) return true;
      game.pollFor(std::chrono::milliseconds(2));
    }
    return cond();
  }
  // A new connection logged in as the role, once its record has come.
  WireRole& login(std::uint32_t role, std::uint32_t session) {
    roles.push_back(std::make_unique<WireRole>(*t.clock, role, session));
    WireRole& p = *roles.back();
    p.link.connect("127.0.0.1", game.port());
    trans::PQSystemLogin q;
    q.role_id = role;
    q.session = session;
    p.link.send(q, true);
    EXPECT_TRUE(until([&] { return !p.all<trans::PRUserData>().empty(); }));
    return p;
  }

  std::filesystem::path dir;
  std::filesystem::path accounts;
  std::string issued = (dir / "issued").string();
  std::vector<std::string> log;
  TestRoot t;
  standin::GameStandIn game{accounts.string(), issued, [this](const std::string& line) { log.push_back(line); }};
  std::vector<std::unique_ptr<WireRole>> roles;
};

}  // namespace testing_support
