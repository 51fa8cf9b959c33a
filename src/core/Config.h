#pragma once
// Config: the configuration record the start-up read, and a few fixed tuning values.
#include <optional>
#include <string>

#include "core/Value.h"

namespace core {

class Config {
 public:
  static constexpr int FUZZY_VAR = 10;
  static constexpr int MAX_NAME_LENGTH = 18;
  static constexpr double TIPS_DELAY_TIME = 0.8;

  // Stores the record; without one the fallback configuration (see Config.cpp).
  void init(std::optional<Value> record);
  bool is_debug() const;

  Value data;        // debug, group, guide, host, delay, ignore_fight and the start-up's own fields
  Value platform;    // the platform entry, with name
  bool new_device = false;
  Value server;      // the chosen server entry: id, name
  Value login_data;  // the account server's login reply
  int MAX_LEVEL = 80;  // replaced by the design value "team_level_max" at login
};

Config& config();

}  // namespace core
