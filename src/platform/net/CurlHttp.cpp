/*
 * Runs queued HTTP requests side by side on one curl multi handle, driven entirely by poll().
 * row_request() only queues; poll() starts transfers up to the limit, moves data, reports progress
 * and then delivers the finished ones through the row call. Nothing here locks, so calls on one
 * object must not overlap between threads.
 */
#include "platform/net/CurlHttp.h"

#include <curl/curl.h>

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "core/LogMgr.h"
#include "core/Services.h"

namespace net {

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void logInfo(const std::string& text) {
  if (core::Services* root = core::Services::currentOrNull()) {
    if (auto* log = root->find<core::LogMgr>()) log->info("http:", text);
  }
}

}  // namespace

// Keeps query values out of the log: "a/b?k=1" becomes "a/b". With neither mark present the whole
// text is returned.
std::string withoutQuery(std::string_view url) {
  return std::string(url.substr(0, url.find_first_of("?#")));
}

struct CurlHttp::Impl {
  // Curl holds a raw pointer to this object while it runs, so it lives behind a unique_ptr and
  // keeps its address when moved from waiting to running.
  struct Transfer {
    std::string url, index;
    bool post = false;
    std::optional<std::string> body;
    CURL* easy = nullptr;
    std::string received;
    std::size_t cap = 0;
    bool overCap = false;
    bool moved = false;  // bytes came in since the last progress call
  };

  Options options;
  RowCall call;
  CURLM* multi = nullptr;
  std::deque<std::unique_ptr<Transfer>> waiting;
  std::map<CURL*, std::unique_ptr<Transfer>> running;

  static std::size_t onWrite(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t bytes = size * n;
    // Reaching the cap exactly is allowed: with a cap of 100 and 90 received, 10 more bytes fit
    // and 20 abort.
    if (t->received.size() + bytes > t->cap) {
      t->overCap = true;
      return 0;  // aborts the transfer
    }
    t->received.append(data, bytes);
    t->moved = true;
    return bytes;
  }

  void start(std::unique_ptr<Transfer> t) {
    CURL* e = curl_easy_init();
    if (!e) {
      deliver(t->index, HttpAnswer{});
      return;
    }
    t->easy = e;
    t->cap = options.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore an answer with its own status, which finish() counts as a failure.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeout.count()));
    // Together with the next option this ends a transfer that stays below one byte per second for
    // the stall time.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.stallTime.count()));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (t->post) {
      const std::string& b = t->body ? *t->body : std::string();
      // Set before the body, because curl copies the body at once and would otherwise measure it
      // up to the first zero byte.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(b.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, b.c_str());
    }
    if (curl_multi_add_handle(multi, e) != CURLM_OK) {
      curl_easy_cleanup(e);
      deliver(t->index, HttpAnswer{});
      return;
    }
    running.emplace(e, std::move(t));
  }

  void fill() {
    // A request that fails to start takes no slot, so the loop goes on to the next one.
    while (!waiting.empty() && running.size() < options.maxConcurrent) {
      auto t = std::move(waiting.front());
      waiting.pop_front();
      start(std::move(t));
    }
  }

  void deliver(const std::string& index, HttpAnswer answer) {
    if (call) call(index, std::move(answer));
  }

  void finish(CURL* e, CURLcode result) {
    auto it = running.find(e);
    if (it == running.end()) return;
    // Taken out of the map before delivery, so the callback sees active() without this request and
    // may queue new ones.
    std::unique_ptr<Transfer> t = std::move(it->second);
    running.erase(it);
    long status = 0;
    // The status has to be read before the handle is cleaned up.
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, e);
    curl_easy_cleanup(e);
    if (result == CURLE_OK && status == 200) {
      // Read before the body is moved into the answer, which leaves the string's size unspecified.
      const std::size_t n = t->received.size();
      deliver(t->index, HttpAnswer{std::move(t->received), n, n, true});
      return;
    }
    // The cap is tested first, since such a transfer also ends in a curl write error that would
    // hide the cause.
    std::string why = t->overCap ? "answer over the size cap"
                      : result != CURLE_OK ? curl_easy_strerror(result)
                                           : "status " + std::to_string(status);
    logInfo(withoutQuery(t->url) + " failed: " + why);
    deliver(t->index, HttpAnswer{});
  }

  void reportProgress() {
    // Collected first: a caller's function may start or end requests.
    std::vector<std::pair<std::string, HttpAnswer>> calls;
    for (auto& [e, t] : running) {
      if (!t->moved) continue;
      t->moved = false;
      curl_off_t length = -1;
      curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
      const std::size_t got = t->received.size();
      // An unknown length is reported as 0. With 500 of 2000 bytes in, the caller gets 500 and
      // 2000.
      std::size_t total = length > 0 ? static_cast<std::size_t>(length) : 0;
      if (got == total) continue;  // the last call comes with the status, on completion
      calls.push_back({t->index, HttpAnswer{{}, got, total, false}});
    }
    for (auto& [index, answer] : calls) deliver(index, std::move(answer));
  }
};

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : impl_(std::make_unique<Impl>()) {
  globalInit();
  impl_->options = options;
  // A limit of zero would keep fill() from ever starting a request.
  if (impl_->options.maxConcurrent == 0) impl_->options.maxConcurrent = 1;
  impl_->multi = curl_multi_init();
}

// Requests still waiting or running end without an answer. Easy handles go before the transfers
// they point to and before the multi handle.
CurlHttp::~CurlHttp() {
  for (auto& [e, t] : impl_->running) {
    curl_multi_remove_handle(impl_->multi, e);
    curl_easy_cleanup(e);
  }
  impl_->running.clear();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

void CurlHttp::setRowCall(RowCall call) { impl_->call = std::move(call); }

void CurlHttp::row_request(const std::string& url, const std::string& index, std::string_view method,
                           const std::optional<std::string>& body) {
  auto t = std::make_unique<Impl::Transfer>();
  t->url = url;
  t->index = index;
  // Any method other than exactly "POST" goes out as a GET without the body.
  t->post = method == "POST";
  t->body = body;
  impl_->waiting.push_back(std::move(t));
}

void CurlHttp::poll() {
  Impl& m = *impl_;
  if (!m.multi) return;
  m.fill();
  if (m.running.empty()) return;
  int still = 0;
  curl_multi_perform(m.multi, &still);
  m.reportProgress();
  int left = 0;
  // Collected before finishing, because removing a handle from the multi handle invalidates its
  // message.
  std::vector<std::pair<CURL*, CURLcode>> done;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
    if (msg->msg == CURLMSG_DONE) done.push_back({msg->easy_handle, msg->data.result});
  }
  for (auto& [e, r] : done) m.finish(e, r);
  // Fills the freed slots at once; these transfers first move data in the next poll().
  m.fill();
}

std::size_t CurlHttp::active() const { return impl_->running.size() + impl_->waiting.size(); }

}  // namespace net
