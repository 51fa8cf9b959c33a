#pragma once
// PlatformSdk: the platform SDK bridge (`inf`) as far as the login session uses it:
// logging the platform account out. RecordingPlatformSdk stands in until the bridge
// exists.
namespace sdk {

class PlatformSdk {
 public:
  virtual ~PlatformSdk() = default;
  // `inf.logout`: logs the platform account out.
  virtual void logout() = 0;
};

PlatformSdk& platformSdk();

class RecordingPlatformSdk final : public PlatformSdk {
 public:
  void logout() override { ++logouts; }
  int logouts = 0;
};

}  // namespace sdk
