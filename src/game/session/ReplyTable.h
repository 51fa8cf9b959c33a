#pragma once
// ReplyTable: the reply-handler table (`trans.call`): one handler per reply name,
// filled by the reply-handler modules. A name is set once: setting it again throws,
// naming both owners (core/Registration.h); a handler replaced at run time on purpose
// goes through replace. The incoming dispatch looks handlers up here.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Registration.h"
#include "trans/AnyMessage.h"
#include "trans/Record.h"

namespace game {

class ReplyTable {
 public:
  using Handler = std::function<void(const trans::AnyMessage& message)>;

  void set(std::string_view name, Handler handler) {
    owners_.claim(name);
    call_[std::string(name)] = std::move(handler);
  }
  // Puts the handler in place of the one set under the name, if any.
  void replace(std::string_view name, Handler handler) {
    owners_.reclaim(name);
    call_[std::string(name)] = std::move(handler);
  }
  // A handler of one reply kind, given the typed record.
  template <trans::IsRecord T, class F>
  void on(F&& fn) {
    set(trans::Meta<T>::name, [f = std::forward<F>(fn)](const trans::AnyMessage& m) {
      if (const T* r = m.as<T>()) f(*r);
    });
  }
  // The start of the "error" line the handler writes by design for a record with every
  // field at its default (an unknown error code, say); the reply sweep allows that line.
  void documentRefusal(std::string_view name, std::string lineStart) {
    refusals_[std::string(name)] = std::move(lineStart);
  }
  const std::string* refusalOf(std::string_view name) const {
    auto it = refusals_.find(name);
    return it == refusals_.end() ? nullptr : &it->second;
  }
  void remove(std::string_view name) {
    owners_.release(name);
    if (auto it = call_.find(name); it != call_.end()) call_.erase(it);
  }
  // The handler of the name, or nullptr.
  const Handler* find(std::string_view name) const {
    auto it = call_.find(name);
    return it == call_.end() || !it->second ? nullptr : &it->second;
  }
  std::size_t size() const { return call_.size(); }
  // Every name with a handler, in name order.
  std::vector<std::string> names() const;
  // Who set the name's handler (a feature's name, "start-up"), or none.
  const std::string* ownerOf(std::string_view name) const { return owners_.ownerOf(name); }

 private:
  std::map<std::string, Handler, std::less<>> call_;
  core::NameOwners owners_{"reply handler"};
  std::map<std::string, std::string, std::less<>> refusals_;
};

ReplyTable& replyTable();

}  // namespace game
