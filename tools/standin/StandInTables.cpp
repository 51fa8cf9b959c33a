#include "StandInTables.h"

#include "server/StaticDataMgr.h"
#include "server/battle/HostEnv.h"
#include "server/tables/ItemTables.h"

namespace standin {

namespace {

server::HostConfig configOf(const std::string& resDir, const std::function<void(const std::string&)>& print) {
  return {resDir,
          [print](std::string_view t) {
            if (print) print(std::string(t));
          },
          false, false};
}

}  // namespace

StandInTables::StandInTables(std::string resDir, std::function<void(const std::string&)> print)
    : resDir_(std::move(resDir)), print_(std::move(print)) {}

StandInTables::~StandInTables() = default;

bool StandInTables::ready() {
  if (tried_) return ok_;
  tried_ = true;
  store_ = std::make_shared<server::StaticDataMgr>();
  core::Services root;
  root.share<server::StaticDataMgr>(store_);
  // The load's own lines (tables the client does not ship) say nothing an answer needs.
  server::SvrConfig(root, configOf(resDir_, [](const std::string&) {}));
  // Every draw reads the globals: without them the folder holds no tables.
  ok_ = server::findGlobal("altar_lottery_open_lv") != nullptr;
  if (!ok_ && print_) print_("error: no design tables under " + resDir_ + "/xls");
  return ok_;
}

StandInTables::Use::Use(StandInTables& tables) {
  if (!tables.ready()) return;
  root_.share<server::StaticDataMgr>(tables.store_);
  server::SvrConfig(root_, configOf(tables.resDir_, tables.print_));
}

}  // namespace standin
