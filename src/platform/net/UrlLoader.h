#pragma once
// UrlLoader: the retrying HTTP loader as the message layer uses it: a fire-and-forget
// GET of an address, tried up to three times when it fails, answer unused. The HTTP
// client comes later; RecordingUrlLoader keeps the requests in memory meanwhile.
#include <string>
#include <vector>

namespace net {

class UrlLoader {
 public:
  static constexpr int kTries = 3;
  virtual ~UrlLoader() = default;
  virtual void get(const std::string& url) = 0;
};

UrlLoader& urlLoader();

class RecordingUrlLoader final : public UrlLoader {
 public:
  void get(const std::string& url) override { requested.push_back(url); }
  std::vector<std::string> requested;
};

}  // namespace net
