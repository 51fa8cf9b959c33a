#pragma once
// Config: the configuration record the start-up read, and a few fixed tuning values.
#include <optional>
#include <string>
#include <string_view>

#include "core/Value.h"

namespace core {

class Config {
 public:
  static constexpr int FUZZY_VAR = 10;
  static constexpr int MAX_NAME_LENGTH = 18;
  static constexpr double TIPS_DELAY_TIME = 0.8;

  // Stores the record; without one the fallback configuration (see Config.cpp).
  void init(std::optional<Value> record);
  // The record of a configuration file's text, or nothing when the text is not a JSON
  // object or nests deeper than core::kMaxReadDepth; that is logged on "error" with the
  // file's name (source).
  static std::optional<Value> readRecord(std::string_view text, std::string_view source);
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
