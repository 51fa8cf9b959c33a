/*
 * Packs bytes into a zlib stream with its unpacked size, and unpacks only when the stream ends at
 * exactly that size. Unpacking tests the claimed size before allocating, inflates in one call into
 * a buffer of that size, then tries one extra byte to tell a longer stream from a cut one.
 */
#include "trans/Zlib.h"

#include <zlib.h>

#include <climits>
#include <new>

namespace trans::zlib {

SCompressData compress(std::string_view raw) {
  SCompressData out;
  out.size = static_cast<std::uint32_t>(raw.size());
  uLongf bound = compressBound(static_cast<uLong>(raw.size()));
  out.data.resize(bound);
  // bound goes in as the buffer's capacity and comes out as the length written, to which the
  // second resize trims the data.
  int rc = ::compress2(reinterpret_cast<Bytef*>(out.data.data()), &bound,
                       reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                       Z_DEFAULT_COMPRESSION);
  // With a buffer of compressBound() bytes only a lack of memory can fail.
  if (rc != Z_OK) throw std::bad_alloc();
  out.data.resize(bound);
  return out;
}

std::optional<std::string> uncompress(std::string_view data, std::size_t size, std::string* error,
                                      std::size_t cap) {
  auto failWith = [error](std::string text) -> std::optional<std::string> {
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  if (size > cap) {
    return failWith("unpacked size " + std::to_string(size) + " is over the cap of " +
                    std::to_string(cap));
  }
  // avail_in is an unsigned int, so a longer input could not be passed whole.
  if (data.size() > UINT_MAX) return failWith("packed data too large");
  // Deflate packs at most about 1032:1, so a larger claim is a lie: refuse it before
  // allocating the buffer it asks for.
  if (size > data.size() * 1032 + 64) {
    // Ten packed bytes may claim up to 10 * 1032 + 64 = 10384 bytes; 10385 ends here.
    return failWith("unpacked size " + std::to_string(size) + " is impossible for " +
                    std::to_string(data.size()) + " packed bytes");
  }
  std::string out(size, '\0');
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return failWith("zlib: cannot start inflating");
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  zs.avail_in = static_cast<uInt>(data.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(size);
  int rc = inflate(&zs, Z_FINISH);
  // Taken before the one-byte probe, which overwrites avail_out.
  std::size_t produced = size - zs.avail_out;
  std::size_t unused = zs.avail_in;
  // Is there more output than announced? Try one more byte.
  bool more = false;
  if ((rc == Z_OK || rc == Z_BUF_ERROR) && zs.avail_out == 0) {
    unsigned char extra;
    zs.next_out = &extra;
    zs.avail_out = 1;
    rc = inflate(&zs, Z_FINISH);
    more = zs.avail_out == 0;
  }
  const char* msg = zs.msg;
  // Released before the checks, so none of the returns below leaks the inflate state.
  inflateEnd(&zs);
  // Tested first: a stream one byte too long can end within the probe and would pass the checks
  // below, and a longer one would be reported as ending early.
  if (more) return failWith("zlib stream unpacks to more than its size " + std::to_string(size));
  if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT || rc == Z_MEM_ERROR) {
    return failWith(std::string("broken zlib stream") +
                    (msg ? std::string(": ") + msg : std::string()));
  }
  if (rc != Z_STREAM_END) {
    return failWith("zlib stream ends early: " + std::to_string(produced) + " of " +
                    std::to_string(size) + " bytes");
  }
  if (produced != size) {
    return failWith("zlib stream unpacks to " + std::to_string(produced) + " bytes, not its size " +
                    std::to_string(size));
  }
  if (unused != 0)
    return failWith(std::to_string(unused) + " bytes after the end of the zlib stream");
  return out;
}

std::optional<std::string> uncompress(const SCompressData& packed, std::string* error,
                                      std::size_t cap) {
  return uncompress(packed.data, packed.size, error, cap);
}

}  // namespace trans::zlib
