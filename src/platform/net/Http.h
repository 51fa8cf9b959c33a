#pragma once
// The HTTP request primitive and the request registry (`http`).
//
// HttpPrimitive is the platform's side: it takes a request by address, index text, method
// and body, and later answers through the registry's row_call, on the main thread, once
// or several times per request: progress while received and total differ, then one last
// call with both equal (the whole body), or a failure with both 0. A final call also says
// whether the server answered 200, so an empty answer can be told from a failure by
// callers that accept one.
//
// Http numbers the requests and routes the answers back to each caller's function. It
// drops an entry once its last call has come, and holds at most maxPending entries: a
// primitive that never answers cannot grow it for ever (the oldest entry is forgotten
// with a line on "error").
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

struct HttpAnswer {
  std::string data;  // the body (empty in progress calls and failures)
  std::size_t received = 0;
  std::size_t total = 0;
  bool ok = false;  // a last call with status 200 (received == total, possibly 0)

  bool last() const { return received == total; }
  bool failed() const { return last() && !ok; }
};

class HttpPrimitive {
 public:
  using RowCall = std::function<void(const std::string& index, HttpAnswer answer)>;
  virtual ~HttpPrimitive() = default;
  // Where the answers go (the registry sets it).
  virtual void setRowCall(RowCall call) = 0;
  // `http.__row_request`: method "POST" with a body, or empty for GET.
  virtual void row_request(const std::string& url, const std::string& index, std::string_view method,
                           const std::optional<std::string>& body) = 0;
  // The pending network work and the answers that came in; once per frame.
  virtual void poll() {}
};

// Answers nothing by itself: a test plays the server through answer() and fail().
class RecordingHttpPrimitive final : public HttpPrimitive {  // a real default: the platform stand-in of HTTP (the run installs libcurl's)
 public:
  struct Request {
    std::string url, index, method;
    std::optional<std::string> body;
  };
  void setRowCall(RowCall call) override { call_ = std::move(call); }
  void row_request(const std::string& url, const std::string& index, std::string_view method,
                   const std::optional<std::string>& body) override {
    requests.push_back({url, index, std::string(method), body});
  }
  // Answers the i-th request in full (status 200).
  void answer(std::size_t i, const std::string& body);
  void progress(std::size_t i, std::size_t received, std::size_t total);
  void fail(std::size_t i);
  std::vector<std::string> urls() const;

  std::vector<Request> requests;

 private:
  RowCall call_;
};

class Http {
 public:
  using Call = std::function<void(const HttpAnswer& answer)>;
  static constexpr std::size_t kMaxPending = 512;

  // Registers itself as the primitive's answer route and polls it once per frame.
  explicit Http(HttpPrimitive& primitive, std::size_t maxPending = kMaxPending);
  ~Http();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  // `http.request`: method "POST" with a body, or empty for GET.
  void request(const std::string& url, Call call, std::string_view method = {},
               std::optional<std::string> body = std::nullopt);
  // `http.__row_call`: an index it does not hold (or that is not a decimal number) is
  // ignored; the caller's function runs under a protected call.
  void row_call(const std::string& index, const HttpAnswer& answer);

  // `http.encodeURI`: every byte but ASCII letters, digits, ".", "-" and space becomes
  // "%" and two upper-case hex digits, then every space "+".
  static std::string encodeURI(std::string_view text);

  std::int64_t global_index() const { return globalIndex_; }  // the next request's index
  std::size_t pending() const { return data_.size(); }
  HttpPrimitive& primitive() { return primitive_; }

 private:
  struct Entry {
    std::string url;
    Call call;
  };
  HttpPrimitive& primitive_;
  std::size_t maxPending_;
  std::int64_t globalIndex_ = 1;
  std::map<std::int64_t, Entry> data_;
};

Http& http();

}  // namespace net
