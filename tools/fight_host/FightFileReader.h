#pragma once
// Fight files decoded straight from the parsed document into the typed fight records,
// strictly: a value of the wrong kind, a list past its cap or a text past its cap is an
// error naming the field's path; a key that names no field is listed by its path. The
// record fields' names are hashed once per record type (a key table), so a lookup is
// one hash and one comparison; a file in the forms writers give skips the parsed
// document altogether (the direct walk). A reader keeps its parser, its buffers and the records
// it fills, so a batch worker allocates almost nothing from one file to the next.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "server/battle/HostEnv.h"

namespace fight_host {

class FightFileReader {
 public:
  // directWalk: a file in the forms writers give is read in one pass over its text
  // (FightFileDirect.h), anything else by the full walk of the parsed document; false
  // reads every file the full way (the tests compare the two).
  explicit FightFileReader(bool directWalk = true);
  ~FightFileReader();
  FightFileReader(const FightFileReader&) = delete;
  FightFileReader& operator=(const FightFileReader&) = delete;

  // Reads a fight file's text into fight (its storage reused; every field is set or
  // reset). False, with what is wrong and where in error, when the text is no fight.
  // unknownKeys receives the paths of the keys that name no field.
  bool read(std::string_view text, server::HostFight& fight, std::string& error,
            std::vector<std::string>& unknownKeys);
  // The same from a path: a missing path, a folder, a file past the size cap (refused
  // before reading any of it), an unreadable or empty file says so.
  bool readFile(const std::string& path, server::HostFight& fight, std::string& error,
                std::vector<std::string>& unknownKeys);
  // Whether the last file read was a fight read by the direct walk.
  bool lastReadWasDirect() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fight_host
