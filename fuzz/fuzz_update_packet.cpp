// Fuzz target: an update packet as the boot unpacks it into the writable "res/" tree.
// The first byte's low bit says whether the rest is gzip-compressed here first (so the
// fuzzer works on the tar itself) or taken as the packet's bytes. Before each packet the
// tree holds a file, a folder and a link pointing out of it. Nothing outside the tree is
// written, nothing is written through the link, the staging folder is gone
// afterwards, and a packet refused while reading leaves the tree as it was.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "core/FileUtils.h"
#include "platform/device/Archive.h"

namespace fs = std::filesystem;

namespace {

std::string gzip(std::string_view raw) {
  z_stream z{};
  if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) fuzz_support::fail("deflateInit2");
  std::string out(deflateBound(&z, static_cast<uLong>(raw.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) fuzz_support::fail("deflate");
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// Every path under the folder with its kind and bytes ("" for folders, "->x" for links).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, fs::directory_options::none, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), dir);
    if (it->is_symlink()) {
      out[rel.string()] = "->" + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      out[rel.string() + "/"] = "";
    } else {
      out[rel.string()] = core::FileUtils::readFile(it->path()).value_or("<unreadable>");
    }
  }
  return out;
}

// Errors of the moving-in step, which may leave the files moved before it in place.
bool failedWhileMoving(const std::string& why) {
  for (std::string_view p : {"cannot read the staging folder", "cannot place", "a link or file in the way",
                             "not a folder", "cannot make folder", "a folder in the way", "cannot move in",
                             "cannot make the target folder"}) {
    if (why.rfind(p, 0) == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fs::path& dir = fuzz_support::scratch("update_packet");
  const fs::path w = dir / "w", outside = dir / "outside", packet = dir / "packet.tgz";
  std::error_code ec;
  fs::remove_all(w, ec);
  fs::remove_all(outside, ec);
  fs::create_directories(w / "res" / "image", ec);
  fs::create_directories(outside, ec);
  core::FileUtils::writeFile(w / "res" / "keep.txt", "kept");
  core::FileUtils::writeFile(outside / "secret.txt", "secret");
  fs::create_directory_symlink(outside, w / "res" / "link", ec);

  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  core::FileUtils::writeFile(packet, (data[0] & 1) ? gzip(rest) : std::string(rest));

  const auto treeBefore = snapshot(w / "res");
  const auto outsideBefore = snapshot(outside);
  // Small caps so the fuzzer reaches them.
  device::zlib::ArchiveLimits limits;
  limits.maxEntries = 64;
  limits.maxFileBytes = 64 << 10;
  limits.maxTotalBytes = 256 << 10;
  limits.maxPathBytes = 200;
  std::string why;
  const bool ok = device::zlib::uncompress_files(packet, w / "res", &why, limits);

  if (!ok && why.empty()) fuzz_support::fail("a refused packet names its reason");
  if (snapshot(outside) != outsideBefore) fuzz_support::fail("nothing is written through a link");
  for (const auto& e : fs::directory_iterator(w)) {
    if (e.path().filename() != "res") fuzz_support::fail("nothing outside its root is written");
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const auto name = e.path().filename();
    if (name != "w" && name != "outside" && name != "packet.tgz")
      fuzz_support::fail("nothing outside its root is written");
  }
  const auto treeAfter = snapshot(w / "res");
  if (!ok && !failedWhileMoving(why) && treeAfter != treeBefore)
    fuzz_support::fail("a packet refused while reading leaves the tree as it was");
  return 0;
}
