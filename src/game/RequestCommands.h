#pragma once
// RequestCommands: a feature's request commands. Most send one request each, at once, with
// the arguments as given and no checks (every rule is the server's): such a command names
// the request's fields in argument order, and each argument becomes its field by the
// field's type, or as the field's wrapper says:
//   uint32         a whole number clamped to 0 .. 2^32 - 1 (anything else 0)
//   uint8          the same, clamped to 255
//   int8           a number clamped to -128 .. 127, true 1, false 0 (anything else 0)
//   flag(f)        1 for a non-zero number, else 0
//   readWith(f, fn)  what fn makes of the argument
// A field the command does not name goes out with the codec's default. The commands are
// unbound when the owner goes, while the root's command bus is still there.
//
//   RequestCommands requests;
//   requests.bind("equip merge", &trans::PQEquipMerge::id);
//   requests.bind<trans::PQTempleInfo>("temple info");
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Command.h"
#include "game/CommandArgs.h"
#include "game/session/Session.h"

namespace game {

namespace request_fields {

template <class Q, class T, class Fn>
struct Read {
  T Q::*field;
  Fn fn;
};

template <class F>
struct Owner;
template <class Q, class T>
struct Owner<T Q::*> {
  using type = Q;
};
template <class Q, class T, class Fn>
struct Owner<Read<Q, T, Fn>> {
  using type = Q;
};

template <class T>
T as(const core::Value& v) {
  if constexpr (std::is_same_v<T, std::uint32_t>) {
    return command_args::u32(v);
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(command_args::u32(v), 255));
  } else {
    static_assert(std::is_same_v<T, std::int8_t>, "a request field of another type needs its own conversion");
    if (v.isBool()) return v.asBool() ? 1 : 0;
    if (!v.isNumber()) return 0;
    return static_cast<std::int8_t>(std::clamp<double>(v.asNumber(), -128, 127));
  }
}

template <class Q, class T>
void fill(Q& q, T Q::*field, const core::Value& v) {
  q.*field = as<T>(v);
}
template <class Q, class T, class Fn>
void fill(Q& q, const Read<Q, T, Fn>& r, const core::Value& v) {
  q.*(r.field) = r.fn(v);
}

}  // namespace request_fields

// A field that takes what `fn` reads of its argument.
template <class Q, class T, class Fn>
request_fields::Read<Q, T, Fn> readWith(T Q::*field, Fn fn) {
  return {field, std::move(fn)};
}
// A field that takes 1 for any non-zero argument.
template <class Q, class T>
auto flag(T Q::*field) {
  return readWith(field, [](const core::Value& v) -> T { return command_args::u32(v) != 0 ? 1 : 0; });
}

class RequestCommands {
 public:
  RequestCommands() = default;
  ~RequestCommands();
  RequestCommands(const RequestCommands&) = delete;
  RequestCommands& operator=(const RequestCommands&) = delete;

  // `name` sends a Q whose named fields take the arguments 0, 1, ... in order.
  template <class Q, class... Fields>
  void bind(const char* name, Fields... fields) {
    bindHandler(name, [fields...](const core::Command::Args& a) {
      Q q;
      std::size_t i = 0;
      (request_fields::fill(q, fields, command_args::at(a, i++)), ...);
      session().send_msg(std::move(q));
      return core::Value();
    });
  }
  // The same with the request read from the first field's owner.
  template <class First, class... Fields>
  void bind(const char* name, First first, Fields... fields) {
    bind<typename request_fields::Owner<First>::type>(name, first, fields...);
  }

  // A command of the owner's own (it may send, check or do more), unbound with the rest.
  void bindHandler(const char* name, core::Command::Handler handler);

 private:
  std::vector<const char*> names_;
};

}  // namespace game
