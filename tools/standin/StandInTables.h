#pragma once
// The design tables of res/xls for the stand-in answers that draw or fight with the server
// library, so the server's draw and fight are the ones the client replays. Loaded on first
// use; a `Use` makes a root holding them current for one answer, so the tables the client
// reads in an in-process test are never touched.
#include <functional>
#include <memory>
#include <string>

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
    core::Services root_;
  };

 private:
  std::string resDir_;
  std::function<void(const std::string&)> print_;
  std::shared_ptr<server::StaticDataMgr> store_;
  bool tried_ = false, ok_ = false;
};

}  // namespace standin
