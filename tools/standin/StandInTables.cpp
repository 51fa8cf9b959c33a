#include "StandInTables.h"

#include "core/LogMgr.h"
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
  core::CurrentRoot caller(core::Services::currentOrNull());  // comes back after the set-up
  host_ = std::make_unique<core::Services>();
  // The load's own lines (tables the client does not ship) say nothing an answer needs.
  server::SvrConfig(*host_, configOf(resDir_, [](const std::string&) {}));
  host_->get<core::LogMgr>().setSink([print = print_](std::string_view, std::string_view text) {
    if (print) print(std::string(text));
  });
  // Every draw reads the globals: without them the folder holds no tables.
  ok_ = server::findGlobal("altar_lottery_open_lv") != nullptr;
  if (!ok_ && print_) print_("error: no design tables under " + resDir_ + "/xls");
  if (!ok_) host_.reset();
  return ok_;
}

StandInTables::Use::Use(StandInTables& tables)
    : empty_(tables.ready() ? std::nullopt : std::make_optional<core::Services>()),
      current_(empty_ ? &*empty_ : tables.host_.get()) {}

}  // namespace standin
