// The reply sweep with extremes: the full root in the demo world, in the city, takes every
// handled reply once more with every number at an extreme (0, the type's largest, -1 where
// signed) and every list at the wire's cap (each list as long as the connection's caps
// allow: a container's count, the elements of one decode, the frame's bytes). The client
// must go on: a frame after each, the city still answers a tap. A reply that ends the
// session or leaves the city by design (a kick, a fight) is followed by a new login.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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
#include "platform/net/MessageLink.h"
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
    // Every element's value is the same (its own lists empty): written once, then copied.
    std::string value;
    writeValue(value, t, at + 1, true);
    const std::size_t keyBytes = t[at] == "indices" ? 4 : t[at] == "map" ? 4 + 8 : 0;  // text keys grow a little
    const std::size_t byBytes = bytesPerList_ / (value.size() + keyBytes + 8);
    const std::size_t n = std::min({trans::Limits{}.maxCount, elementsPerList_, byBytes});
    put<std::uint32_t>(out, static_cast<std::uint32_t>(n));
    out.reserve(out.size() + n * (value.size() + keyBytes));
    for (std::size_t i = 0; i < n; ++i) {
      writeKey(out, t[at], i, n);
      out += value;
    }
  }

  // Keys ascending; indices at the top of their range when the extreme is the largest.
  void writeKey(std::string& out, const std::string& kind, std::size_t i, std::size_t n) {
    if (kind == "indices") {
      const std::uint32_t key = e_ == Extreme::kLargest
                                    ? static_cast<std::uint32_t>(0xFFFFFFFFu - (n - 1 - i))
                                    : static_cast<std::uint32_t>(i);
      put(out, key);
    } else if (kind == "map") {
      str(out, std::to_string(i));
    }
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

// One slice of the cases (each kind at each extreme, by their place in name order) a
// process, so the sweep runs beside the other tests in CI and a slow kind's three cases
// land in three slices.
constexpr std::size_t kSlices = 14;

struct ReplyExtremesSlice : ReplyExtremesTest, ::testing::WithParamInterface<std::size_t> {};

TEST_P(ReplyExtremesSlice, EveryHandledReplyAtItsExtremesLeavesTheCityAnsweringATap) {
  ASSERT_TRUE(intoTheCity("established"));
  client->runFor(2);
  ASSERT_TRUE(answersATap()) << "the city does not answer a tap before the sweep";

  const std::vector<std::string> names = client->services().get<game::ReplyTable>().names();
  ASSERT_FALSE(names.empty());
  std::set<std::string> left;  // the kinds after which the player was logged in again
  std::string slow;            // the kinds that took a second or more, for the log
  constexpr Extreme kExtremes[] = {Extreme::kZero, Extreme::kLargest, Extreme::kMinusOne};
  for (std::size_t k = GetParam(); k < names.size() * 3; k += kSlices) {
    const std::string& name = names[k / 3];
    const trans::RecordInfo* info = trans::findRecord(name);
    ASSERT_NE(info, nullptr) << name;
    const Extreme e = kExtremes[k % 3];
    SCOPED_TRACE(name + " at " + nameOf(e));
    const auto started = std::chrono::steady_clock::now();
    const std::string bytes = ExtremeWriter(e).record(*info);
    trans::DecodeResult decoded = trans::decode(*info, bytes);
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    if (net::isConnectionNotice(decoded.message)) continue;  // made by the link, never the server's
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
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (took >= 1) slow += " " + name + "@" + nameOf(e) + ":" + std::to_string(took).substr(0, 4) + "s";
  }
  std::string list;
  for (const auto& n : left) list += " " + n;
  std::printf("logged in again after:%s\nslow:%s\n", list.c_str(), slow.c_str());
}

INSTANTIATE_TEST_SUITE_P(Slice1, ReplyExtremesSlice, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Slice2, ReplyExtremesSlice, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Slice3, ReplyExtremesSlice, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Slice4, ReplyExtremesSlice, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(Slice5, ReplyExtremesSlice, ::testing::Values(4));
INSTANTIATE_TEST_SUITE_P(Slice6, ReplyExtremesSlice, ::testing::Values(5));
INSTANTIATE_TEST_SUITE_P(Slice7, ReplyExtremesSlice, ::testing::Values(6));
INSTANTIATE_TEST_SUITE_P(Slice8, ReplyExtremesSlice, ::testing::Values(7));
INSTANTIATE_TEST_SUITE_P(Slice9, ReplyExtremesSlice, ::testing::Values(8));
INSTANTIATE_TEST_SUITE_P(Slice10, ReplyExtremesSlice, ::testing::Values(9));
INSTANTIATE_TEST_SUITE_P(Slice11, ReplyExtremesSlice, ::testing::Values(10));
INSTANTIATE_TEST_SUITE_P(Slice12, ReplyExtremesSlice, ::testing::Values(11));
INSTANTIATE_TEST_SUITE_P(Slice13, ReplyExtremesSlice, ::testing::Values(12));
INSTANTIATE_TEST_SUITE_P(Slice14, ReplyExtremesSlice, ::testing::Values(13));

}  // namespace
