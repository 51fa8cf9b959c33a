// Fuzz target: the resource servers' version list ("version.idx") as the boot reads it,
// and the version comparison and packet-name rule it walks with. Every line is one
// entry, written back the entries read as themselves; versions compare as an order that
// is reflexive and antisymmetric; a safe packet name stays one file of "packet/".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/FileUtils.h"
#include "preload/VersionList.h"

namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<preload::VersionEntry> entries = preload::parseVersionList(text);

  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  if (!text.empty() && text.back() != '\n') ++lines;
  if (entries.size() != lines) fuzz_support::fail("one entry per line");

  std::string again;
  for (const auto& e : entries) {
    if (e.version.find_first_of(" \t\n") != std::string::npos) fuzz_support::fail("a version is one word");
    if (e.digest.find_first_of(" \t\nABCDEF") != std::string::npos)
      fuzz_support::fail("a digest is one lower-case word");
    // "\r\n" ends: a version or digest may itself end in a carriage return.
    again += e.version + " " + e.digest + "\r\n";
  }
  if (preload::parseVersionList(again) != entries) fuzz_support::fail("written back, the list reads as itself");

  for (std::size_t i = 0; i < entries.size() && i < 64; ++i) {
    const std::string& a = entries[i].version;
    if (preload::compareVersions(a, a) != 0) fuzz_support::fail("a version is the same as itself");
    if (i + 1 < entries.size()) {
      const std::string& b = entries[i + 1].version;
      if (sign(preload::compareVersions(a, b)) != -sign(preload::compareVersions(b, a)))
        fuzz_support::fail("a older than b exactly when b newer than a");
    }
    if (preload::isSafePacketName(a)) {
      const std::string path = "packet/" + a;
      if (a.find('/') != std::string::npos || !core::FileUtils::isConfined(path) ||
          std::filesystem::path(path).lexically_normal().parent_path() != "packet")
        fuzz_support::fail("a safe packet name is one file of packet/");
    }
  }
  return 0;
}
