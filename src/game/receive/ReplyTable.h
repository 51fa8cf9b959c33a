#pragma once
// ReplyTable: the reply-handler table (`trans.call`): one handler per reply name,
// filled by the reply-handler modules. A later installation under the same name
// replaces the earlier one. The incoming dispatch looks handlers up here.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "trans/AnyMessage.h"
#include "trans/Record.h"

namespace game {

class ReplyTable {
 public:
  using Handler = std::function<void(const trans::AnyMessage& message)>;

  void set(std::string_view name, Handler handler) {
    call_[std::string(name)] = std::move(handler);
  }
  // A handler of one reply kind, given the typed record.
  template <trans::IsRecord T, class F>
  void on(F&& fn) {
    set(trans::Meta<T>::name, [f = std::forward<F>(fn)](const trans::AnyMessage& m) {
      if (const T* r = m.as<T>()) f(*r);
    });
  }
  void remove(std::string_view name) {
    if (auto it = call_.find(name); it != call_.end()) call_.erase(it);
  }
  // The handler of the name, or nullptr.
  const Handler* find(std::string_view name) const {
    auto it = call_.find(name);
    return it == call_.end() || !it->second ? nullptr : &it->second;
  }
  std::size_t size() const { return call_.size(); }

 private:
  std::map<std::string, Handler, std::less<>> call_;
};

ReplyTable& replyTable();

}  // namespace game
