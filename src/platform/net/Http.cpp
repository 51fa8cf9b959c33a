/*
 * Matches HTTP answers to the callers that asked, using a map from a rising request number to the
 * caller's function. request() stores the entry and passes the number on as text; the primitive
 * hands that text back to row_call(), which finds the entry, removes it on the last call and runs
 * the function. The recording primitive feeds the same route with answers made by hand.
 */
#include "platform/net/Http.h"

#include <array>
#include <charconv>

#include "core/LogMgr.h"
#include "core/Protected.h"
#include "core/Services.h"
#include "core/TimerMgr.h"

namespace net {

void RecordingHttpPrimitive::answer(std::size_t i, const std::string& body) {
  if (i < requests.size() && call_) call_(requests[i].index, HttpAnswer{body, body.size(), body.size(), true});
}

// The two numbers must differ: equal ones make this a last call without ok, which reads as a
// failure.
void RecordingHttpPrimitive::progress(std::size_t i, std::size_t received, std::size_t total) {
  if (i < requests.size() && call_) call_(requests[i].index, HttpAnswer{{}, received, total, false});
}

void RecordingHttpPrimitive::fail(std::size_t i) {
  if (i < requests.size() && call_) call_(requests[i].index, HttpAnswer{});
}

std::vector<std::string> RecordingHttpPrimitive::urls() const {
  std::vector<std::string> out;
  for (const auto& r : requests) out.push_back(r.url);
  return out;
}

Http& http() {
  return core::use<Http>();
}

// A limit of 0 becomes 1, because request() erases the first entry at the limit and an empty map
// has none. Without a TimerMgr nothing here polls the primitive.
Http::Http(HttpPrimitive& primitive, std::size_t maxPending)
    : primitive_(primitive), maxPending_(maxPending == 0 ? 1 : maxPending) {
  primitive_.setRowCall([this](const std::string& index, HttpAnswer answer) { row_call(index, answer); });
  if (auto* timers = core::Services::current().find<core::TimerMgr>()) {
    timers->callPerFrame(this, [this](double) { primitive_.poll(); });
  }
}

Http::~Http() {
  primitive_.setRowCall({});
  core::Services* root = core::Services::currentOrNull();
  if (auto* timers = root ? root->find<core::TimerMgr>() : nullptr) timers->killPerFrame(this);
}

void Http::request(const std::string& url, Call call, std::string_view method, std::optional<std::string> body) {
  const std::int64_t index = globalIndex_++;
  // Numbers only rise, so the map's first entry is the oldest. Its caller is never called again,
  // as row_call() ignores a late answer.
  if (data_.size() >= maxPending_) {
    core::logMgr().error("http: too many requests without an answer; forgetting", data_.begin()->first);
    data_.erase(data_.begin());
  }
  // Recorded before the primitive is called, so an answer given at once is not lost.
  data_[index] = Entry{url, std::move(call)};
  primitive_.row_request(url, std::to_string(index), method, body);
}

void Http::row_call(const std::string& indexText, const HttpAnswer& answer) {
  std::int64_t index = 0;
  const char* end = indexText.data() + indexText.size();
  auto [p, ec] = std::from_chars(indexText.data(), end, index);
  if (ec != std::errc() || p != end) return;
  auto it = data_.find(index);
  if (it == data_.end()) return;
  // Copied, because the entry may be erased below, or pushed out by a request the function itself
  // makes.
  Call call = it->second.call;
  if (answer.last()) data_.erase(it);
  if (!call) return;
  core::protectedCall("http answer", [&] { call(answer); });
}

// For example, "a b/c+" becomes "a+b%2Fc%2B", so a real plus stays distinct from a space.
std::string Http::encodeURI(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // One look-up a byte: the boot sends every error line through here.
  static constexpr auto kPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c)
      t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    return t;
  }();
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (kPlain[c]) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace net
