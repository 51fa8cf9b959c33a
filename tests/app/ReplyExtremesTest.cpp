// The reply sweep with extremes: the full root in the demo world, in the city, takes every
// handled reply once more with every number at an extreme (0, the type's largest, -1 where
// signed) and every list at the wire's cap (each list as long as the connection's caps
// allow: a container's count, the elements of one decode, the frame's bytes). The client
// must go on: a frame after each, the city still answers a tap. A reply that ends the
// session or leaves the city by design (a kick, a fight) is followed by a new login.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "DemoWorld.h"
#include "game/session/ReplyTable.h"
#include "manager/PopMgr.h"
#include "platform/engine/Director.h"
#include "platform/engine/EventDispatcher.h"
#include "platform/engine/EventListener.h"
#include "trans/Codec.h"
#include "trans/Registry.h"

namespace {

enum class Extreme { kZero, kLargest, kMinusOne };

const char* nameOf(Extreme e) {
  switch (e) {
    case Extreme::kZero:
      return "zero";
    case Extreme::kLargest:
      return "largest";
    case Extreme::kMinusOne:
      return "-1";
  }
  return "";
}

// Writes the bytes of a record of the catalogue with every number at the extreme and
// every list (outside a list's elements) as long as the wire's caps allow; the lists
// inside elements stay empty, so the frame's bytes go to the outer lists.
class ExtremeWriter {
 public:
  explicit ExtremeWriter(Extreme e) : e_(e) {}

  std::string record(const trans::RecordInfo& info) {
    // The caps are shared: each outer list gets an equal part of the frame and elements.
    const std::size_t lists = std::max<std::size_t>(1, outerLists(info));
    const trans::Limits caps;
    bytesPerList_ = (caps.maxFrame - kHeadroom) / lists;
    elementsPerList_ = caps.maxElements / lists;
    std::string out;
    writeRecord(out, info, false);
    return out;
  }

 private:
  static constexpr std::size_t kHeadroom =
      4096;  // the frame's length, id and the fields outside lists

  template <class T>
  static void put(std::string& out, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
  }
  template <class T>
  T number() const {
    if (e_ == Extreme::kZero) return T{};
    if (e_ == Extreme::kLargest) return std::numeric_limits<T>::max();
    return std::is_signed_v<T> ? static_cast<T>(-1) : T{};
  }
  std::string text() const {
    return e_ == Extreme::kZero ? "0" : e_ == Extreme::kLargest ? "4294967295" : "-1";
  }
  void str(std::string& out, const std::string& s) {
    put<std::uint32_t>(out, static_cast<std::uint32_t>(s.size()));
    out += s;
  }

  static std::vector<std::string> words(std::string_view type) {
    std::vector<std::string> out;
    std::istringstream in{std::string(type)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
  }
  // The lists of the record outside any list's elements.
  static std::size_t outerLists(const trans::RecordInfo& info) {
    std::size_t n = 0;
    for (const trans::FieldInfo& f : info.fields()) {
      const std::vector<std::string> t = words(f.type);
      if (t[0] == "array" || t[0] == "indices" || t[0] == "map")
        ++n;
      else if (const trans::RecordInfo* r = trans::findRecord(t[0]))
        n += outerLists(*r);
    }
    return n;
  }

  void writeRecord(std::string& out, const trans::RecordInfo& info, bool inElement) {
    for (const trans::FieldInfo& f : info.fields()) writeValue(out, words(f.type), 0, inElement);
  }

  void writeValue(std::string& out, const std::vector<std::string>& t, std::size_t at,
                  bool inElement) {
    const std::string& w = t[at];
    if (w == "uint8") return put(out, number<std::uint8_t>());
    if (w == "uint16") return put(out, number<std::uint16_t>());
    if (w == "uint32") return put(out, number<std::uint32_t>());
    if (w == "int8") return put(out, number<std::int8_t>());
    if (w == "int16") return put(out, number<std::int16_t>());
    if (w == "int32") return put(out, number<std::int32_t>());
    if (w == "float")
      return put(out, e_ == Extreme::kZero ? 0.0f : e_ == Extreme::kLargest ? FLT_MAX : -1.0f);
    if (w == "string" || w == "bytes") return str(out, text());
    if (w == "array" || w == "indices" || w == "map") return writeContainer(out, t, at, inElement);
    const trans::RecordInfo* info = trans::findRecord(w);
    if (!info) throw std::runtime_error("no record " + w);
    writeRecord(out, *info, inElement);
  }

  void writeContainer(std::string& out, const std::vector<std::string>& t, std::size_t at,
                      bool inElement) {
    if (inElement) return put<std::uint32_t>(out, 0);
    // One element's bytes (its own lists empty) fix how many fit in the list's part.
    std::string one;
    writeEntry(one, t, at, 0, 1);
    const std::size_t byBytes = bytesPerList_ / (one.size() + 8);  // text keys grow a little
    const std::size_t n = std::min({trans::Limits{}.maxCount, elementsPerList_, byBytes});
    put<std::uint32_t>(out, static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) writeEntry(out, t, at, i, n);
  }

  void writeEntry(std::string& out, const std::vector<std::string>& t, std::size_t at,
                  std::size_t i, std::size_t n) {
    const std::string& kind = t[at];
    if (kind == "indices") {
      // Keys ascending, the largest ones at the top of the range.
      const std::uint32_t key = e_ == Extreme::kLargest
                                    ? static_cast<std::uint32_t>(0xFFFFFFFFu - (n - 1 - i))
                                    : static_cast<std::uint32_t>(i);
      put(out, key);
    } else if (kind == "map") {
      str(out, std::to_string(i));
    }
    writeValue(out, t, at + 1, true);
  }

  Extreme e_;
  std::size_t bytesPerList_ = 0, elementsPerList_ = 0;
};

engine::NodePtr findShown(const engine::NodePtr& node, const std::string& name) {
  if (!node || !node->isVisible()) return nullptr;
  if (node->getName() == name) return node;
  for (const auto& child : node->getChildren())
    if (auto found = findShown(child, name)) return found;
  return nullptr;
}

struct ReplyExtremesTest : testing_support::DemoWorld {
  ReplyExtremesTest() : DemoWorld("reply_extremes") {}

  bool inTheCity() {
    auto* scenes = client->services().find<manager::SceneMgr>();
    auto* session = client->services().find<game::Session>();
    return scenes && session && session->session && scenes->getSceneName().value_or("") == "main";
  }

  // Closes every open window, as the back button would one by one.
  void closeWindows() {
    auto& pops = client->services().get<manager::PopMgr>();
    for (const auto& [name, cls] : pops.getWinCreateDic())
      if (pops.isOpen(name)) pops.removeWindowByName(name, true);
    client->runFor(0.3);
  }

  // The city answers a tap: its hero button, tapped as a finger would, opens the roster.
  bool answersATap() {
    auto& pops = client->services().get<manager::PopMgr>();
    closeWindows();
    auto button = findShown(engine::director().getRunningScene(), "btn_hero");
    if (!button || !button->isRunning()) return false;
    const engine::Size size = button->getContentSize();
    engine::Touch t(1, button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    engine::eventDispatcher().dispatchTouchBegan(t, engine::director().getRunningScene());
    engine::eventDispatcher().dispatchTouchEnded(t);
    const bool opened = until([&] { return pops.isOpen("SoldierUI"); }, std::chrono::seconds(5));
    closeWindows();
    return opened;
  }
};

TEST_F(ReplyExtremesTest, EveryHandledReplyAtItsExtremesLeavesTheCityAnsweringATap) {
  ASSERT_TRUE(intoTheCity("established"));
  client->runFor(2);
  ASSERT_TRUE(answersATap()) << "the city does not answer a tap before the sweep";

  const std::vector<std::string> names = client->services().get<game::ReplyTable>().names();
  ASSERT_FALSE(names.empty());
  std::set<std::string> left;  // the kinds after which the player was logged in again
  for (const std::string& name : names) {
    const trans::RecordInfo* info = trans::findRecord(name);
    ASSERT_NE(info, nullptr) << name;
    for (Extreme e : {Extreme::kZero, Extreme::kLargest, Extreme::kMinusOne}) {
      SCOPED_TRACE(name + " at " + nameOf(e));
      const std::string bytes = ExtremeWriter(e).record(*info);
      trans::DecodeResult decoded = trans::decode(*info, bytes);
      ASSERT_TRUE(decoded.ok()) << decoded.error;
      const game::ReplyTable::Handler* handler =
          client->services().get<game::ReplyTable>().find(name);
      ASSERT_NE(handler, nullptr);
      EXPECT_NO_THROW((*handler)(decoded.message));
      client->frame(1.0 / 60);
      game.poll();
      if (!inTheCity()) {
        left.insert(name);
        client->runFor(1);
        ASSERT_TRUE(intoTheCity("established")) << "no way back into the city";
        client->runFor(1);
      }
      EXPECT_TRUE(answersATap()) << "the city does not answer a tap";
    }
  }
  std::string list;
  for (const auto& n : left) list += " " + n;
  std::printf("logged in again after:%s\n", list.c_str());
}

}  // namespace
