// Fuzz target: a fight file as the fight host reads it (size and list caps, JSON, the
// strict field check, the records). A file is either a fight or an error, never both;
// the direct walk reads it as the full reader does (same fight, error and unknown keys);
// a fight written back by the host reads as the same fight.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FightFileReader.h"
#include "FightHost.h"
#include "FuzzSupport.h"
#include "server/battle/HostEnv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_support::QuietRoot quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const fight_host::FightFile file = fight_host::parseFightFile(text);
  if (file.fight.has_value() == !file.error.empty()) fuzz_support::fail("a fight or an error");

  static fight_host::FightFileReader full(false);
  server::HostFight fullFight;
  std::string fullError;
  std::vector<std::string> fullUnknown;
  const bool fullOk = full.read(text, fullFight, fullError, fullUnknown);
  if (fullOk != file.fight.has_value() || fullError != file.error || fullUnknown != file.unknownKeys)
    fuzz_support::fail("the direct walk gives the full reader's verdict");
  if (fullOk && (!(fullFight.fight == file.fight->fight) || !(fullFight.report == file.fight->report)))
    fuzz_support::fail("the direct walk fills the records as the full reader does");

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
