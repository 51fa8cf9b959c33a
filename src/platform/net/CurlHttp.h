#pragma once
// CurlHttp: the HTTP request primitive over libcurl's multi interface. Nothing runs on
// another thread: poll() (once per frame) moves every transfer on without blocking and
// delivers what happened since the last poll, at most one progress call per request.
//
// Only http and https addresses are fetched, redirects are not followed, and only status
// 200 is an answer: anything else, a broken connection, a time-out or a body over the
// cap is a failure (received = total = 0). Addresses are logged without their query,
// which may carry a token or a session.
#include <chrono>
#include <cstddef>
#include <memory>

#include "platform/net/Http.h"

namespace net {

class CurlHttp final : public HttpPrimitive {
 public:
  struct Options {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{300'000};
    std::chrono::seconds stallTime{30};  // fails when under 1 byte/s for this long
    std::size_t maxBodyBytes = 64u << 20;
    std::size_t maxConcurrent = 16;  // more wait their turn
  };

  CurlHttp();
  explicit CurlHttp(Options options);
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void setRowCall(RowCall call) override;
  void row_request(const std::string& url, const std::string& index, std::string_view method,
                   const std::optional<std::string>& body) override;
  void poll() override;

  std::size_t active() const;  // transfers started or waiting

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The address without its query and fragment, for log lines.
std::string withoutQuery(std::string_view url);

}  // namespace net
