#pragma once
// RequestsInFlight: one feature's requests sent and not yet answered, oldest first.
//
// The server answers in order and a refusal names no request, so a reply or a refusal
// ends exactly the request it answers: the oldest one it can answer (`take`, matched by
// kind and, where the reply says it, by what was asked). A time-out ends only its own
// request (`drop` of that one), and a logout forgets them all (`clear`). Where the
// protocol cannot tell two requests apart, the feature keeps one of that kind in flight
// (`has` before it sends).
#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace game {

template <class Asked>
class RequestsInFlight {
 public:
  void add(Asked asked) { asked_.push_back(std::move(asked)); }

  // Ends the oldest request the answer matches and hands it back; none when nothing
  // waits for it (a stray answer).
  template <class Match>
  std::optional<Asked> take(Match&& matches) {
    auto it = std::find_if(asked_.begin(), asked_.end(), matches);
    if (it == asked_.end()) return std::nullopt;
    Asked taken = std::move(*it);
    asked_.erase(it);
    return taken;
  }
  // Forgets every request that matches (their own time-out); how many went.
  template <class Match>
  std::size_t drop(Match&& matches) {
    return static_cast<std::size_t>(std::erase_if(asked_, matches));
  }
  template <class Match>
  bool has(Match&& matches) const {
    return std::any_of(asked_.begin(), asked_.end(), matches);
  }
  template <class Match>
  Asked* find(Match&& matches) {
    auto it = std::find_if(asked_.begin(), asked_.end(), matches);
    return it == asked_.end() ? nullptr : &*it;
  }
  Asked* newest() { return asked_.empty() ? nullptr : &asked_.back(); }

  void clear() { asked_.clear(); }
  bool empty() const { return asked_.empty(); }
  std::size_t size() const { return asked_.size(); }
  auto begin() const { return asked_.begin(); }
  auto end() const { return asked_.end(); }

 private:
  std::deque<Asked> asked_;
};

}  // namespace game
