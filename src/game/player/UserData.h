#pragma once
// UserData: the player's fight value kept in step with the common line-up, and the cache
// of other players' summaries (`SUserSimple`, 300 s), which queues callbacks until the
// record arrives. A request left unanswered blocks its role for 30 s at most; the cache
// empties at logout, so no summary of one login answers in the next.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EventMgr.h"
#include "trans/gen/Records.h"

namespace game {

class UserData {
 public:
  using Callback = std::function<void(const trans::SUserSimple&, std::uint32_t roleId)>;
  static constexpr const char* kSimple = "SUserSimple";
  static constexpr std::int64_t kTimeout = 300;
  static constexpr std::int64_t kRequestWait = 30;

  UserData();
  ~UserData();

  // The cached record, or none (then the callback runs when the record arrives).
  std::optional<trans::SUserSimple> loadCache(std::uint32_t roleId, Callback callback,
                                              std::string_view type, bool allowStale = true,
                                              bool force = false);
  std::optional<trans::SUserSimple> loadSimple(std::uint32_t roleId, Callback callback = {},
                                               bool allowStale = true, bool force = false) {
    return loadCache(roleId, std::move(callback), kSimple, allowStale, force);
  }
  void saveCache(std::string_view type, std::uint32_t roleId, const trans::SUserSimple& record);
  void clear() { cache_.clear(); }

  // Fight value of the common line-up, as the line-up subsystem computes it.
  static void updateFightValue(std::uint32_t lineUpValue);
  static std::uint32_t getFightValue();

 private:
  struct Entry {
    std::int64_t time = 0;  // local seconds of the last store; 0 = never
    std::optional<trans::SUserSimple> data;
    std::vector<Callback> callList;
    std::int64_t askedAt = 0;  // when the waiting callers' request went out
  };
  std::map<std::uint32_t, Entry> cache_;
  core::EventMgr::Handler onLogout_;
};

UserData& userData();

}  // namespace game
