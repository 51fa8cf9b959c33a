#pragma once
// The design tables of res/xls for the stand-in answers that draw or fight with the server
// library, so the server's draw and fight are the ones the client replays. The host's
// root (tables, log, fight registry) is set up once, on first use; a `Use` makes it current
// for one answer, so the tables the client reads in an in-process test are never touched.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/CurrentRoot.h"
#include "core/Services.h"

namespace server {
class StaticDataMgr;
}

namespace standin {

class StandInTables {
 public:
  // The folder holding xls/; lines of the server library's log go to print.
  StandInTables(std::string resDir, std::function<void(const std::string&)> print);
  ~StandInTables();

  // False, with one line naming the folder, when the tables cannot be read.
  bool ready();

  class Use {
   public:
    explicit Use(StandInTables& tables);
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

   private:
    std::optional<core::Services> empty_;  // without tables: a root holding none
    core::CurrentRoot current_;
  };

 private:
  std::string resDir_;
  std::function<void(const std::string&)> print_;
  std::unique_ptr<core::Services> host_;
  bool tried_ = false, ok_ = false;
};

}  // namespace standin
