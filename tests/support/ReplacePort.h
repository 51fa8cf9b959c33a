#pragma once
// A test double put over whatever answers a port now, a feature's provider included (the
// one before stays owned, unreachable). One installed on purpose already is an error.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/Services.h"

namespace testing_support {

template <class I, class Impl>
Impl& replacePort(core::Services& root, std::unique_ptr<Impl> impl) {
  Impl* made = root.provideOver<I>([&impl](I*) { return std::move(impl); });
  if (!made) throw std::logic_error(std::string("a double is installed on purpose already: ") + typeid(I).name());
  return *made;
}

}  // namespace testing_support
