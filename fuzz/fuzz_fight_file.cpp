// Fuzz target: a fight file as the fight host reads it (size and list caps, JSON, the
// strict field check, the records). A file is either a fight or an error, never both;
// a fight written back by the host reads as the same fight.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FightHost.h"
#include "FuzzSupport.h"
#include "server/battle/HostEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::QuietRoot quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fight_host::FightFile file = fight_host::parseFightFile(text);
  if (file.fight.has_value() == !file.error.empty()) fuzz_support::fail("a fight or an error");
  if (!file.fight) return 0;
  const std::string written = server::writeHostFight(*file.fight);
  // Written out in full a file may grow past the size cap (every field is written).
  if (written.size() > fight_host::FightFileCaps::kBytes) return 0;
  const fight_host::FightFile again = fight_host::parseFightFile(written);
  if (!again.fight) fuzz_support::fail("the host's own file reads");
  if (!(again.fight->fight == file.fight->fight) || !(again.fight->report == file.fight->report))
    fuzz_support::fail("the host's own file reads as the same fight");
  return 0;
}
