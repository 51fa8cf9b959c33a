// The city's page for the tutorial: which page the main screen shows, and turning it.
#include "game/InductEntry.h"
#include "game/city/PageData.h"

namespace game {

void declareCityInduct(guide::InductNames& names) {
  using Args = guide::InductCalls::Args;
  names.addObjectCall("PageData", "", "setCurrPage", "i");
  auto& e = names.entries;
  e.addCall("PageData", "", "setCurrPage", [](const Args& a) {
    if (auto* p = guide::model<city::PageData>()) p->setCurrPage(static_cast<int>(guide::wholeAt(a, 0, 1)));
  });
  e.addRead("PageData.currPage", [](const Args&) -> core::Value {
    auto* p = guide::model<city::PageData>();
    return p ? core::Value(p->getCurrPage()) : core::Value();
  });
  e.addRead("mainPageIs", [](const Args& a) -> core::Value {
    auto* p = guide::model<city::PageData>();
    return p && guide::sameAt(a, 0, p->getCurrPage());
  });
}

}  // namespace game
