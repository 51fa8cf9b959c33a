#pragma once
// Both walks of a fight file side by side: what one reader made of a text, and the check
// that the direct walk is only a shortcut of the full one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "FightFileReader.h"
#include "server/battle/HostEnv.h"

namespace fight_file_test {

struct ReadOutcome {
  bool ok = false;
  bool direct = false;
  std::string error;
  std::vector<std::string> unknown;
  server::HostFight fight;
};

inline ReadOutcome readWith(fight_host::FightFileReader& reader, std::string_view text) {
  ReadOutcome out;
  out.ok = reader.read(text, out.fight, out.error, out.unknown);
  out.direct = reader.lastReadWasDirect();
  return out;
}

// Whatever the direct walk reads, the full reader reads the same way, and whatever it
// gives up on gets the full reader's error or warning.
inline void expectSameAsFull(const ReadOutcome& direct, const ReadOutcome& full, std::string_view text) {
  const std::string shown(text.substr(0, 120));
  EXPECT_FALSE(full.direct);
  EXPECT_EQ(direct.ok, full.ok) << shown << "\n  direct: " << direct.error << "\n  full: " << full.error;
  EXPECT_EQ(direct.error, full.error) << shown;
  EXPECT_EQ(direct.unknown, full.unknown) << shown;
  if (direct.direct) {
    EXPECT_TRUE(direct.ok && direct.unknown.empty()) << shown;
  }
  if (direct.ok && full.ok) {
    EXPECT_TRUE(direct.fight.fight == full.fight.fight) << shown;
    EXPECT_TRUE(direct.fight.report == full.fight.report) << shown;
  }
}

}  // namespace fight_file_test
