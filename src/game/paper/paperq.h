#pragma once
// The profession requests. "paper collect" (a collect level) sends PQPaperCollect; the
// profession windows send the others directly: learning (the armour type) and levelling
// up (no field, so skill_type 0) with PQPaperLevelUp, forgetting with PQPaperForget and
// making a product with PQPaperCreate. Every rule is the server's.
#include <cstdint>

namespace game {

class PaperRequests {
 public:
  static constexpr const char* kCollect = "paper collect";

  PaperRequests();
  ~PaperRequests();
  PaperRequests(const PaperRequests&) = delete;
  PaperRequests& operator=(const PaperRequests&) = delete;

  static void learn(std::uint32_t equipType);
  static void levelUp();
  static void forget();
  static void create(std::uint32_t itemId);
};

}  // namespace game
