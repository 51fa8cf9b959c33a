#pragma once
// The hero request commands ("extable list", "soldier ..."): each sends one request.
namespace game {

class SoldierRequests {
 public:
  SoldierRequests();
  ~SoldierRequests();
  SoldierRequests(const SoldierRequests&) = delete;
  SoldierRequests& operator=(const SoldierRequests&) = delete;
};

}  // namespace game
