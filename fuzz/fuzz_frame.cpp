// libFuzzer target for the frame decoder (built only with -DGC_BUILD_FUZZ=ON and clang):
//   fuzz_frame -max_len=4096 corpus/
// Any input must give either a message or an error, never a crash, a leak or undefined
// behaviour; a message that decodes must survive encoding and decoding again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "trans/Catalogue.h"
#include "trans/Zlib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Small caps so the fuzzer reaches them.
  trans::Limits limits;
  limits.maxCount = 4096;
  limits.maxElements = 1 << 16;
  limits.maxString = 1 << 16;
  limits.maxInflated = 1 << 20;

  trans::DecodeResult r = trans::decodeFrame(bytes, limits);
  if (r.ok() == r.message.empty()) std::abort();  // exactly one of message and error
  if (r.ok()) {
    // Map entries may arrive in any order, so compare the re-encoded forms.
    std::string once = trans::encodeFrame(r.message);
    trans::DecodeResult again = trans::decodeFrame(once, limits);
    if (!again.ok() || trans::encodeFrame(again.message) != once) std::abort();
  }

  // The same bytes cut as a stream.
  trans::FrameSplitter split(limits);
  split.feed(bytes);
  std::string frame;
  while (split.next(frame) == trans::FrameSplitter::Status::kFrame)
    (void)trans::decodeFrame(frame, limits);

  // And as a packed record, with the first four bytes as the announced size.
  if (size >= 4) {
    trans::SCompressData packed;
    std::memcpy(&packed.size, data, 4);
    packed.data.assign(bytes.substr(4));
    (void)trans::zlib::uncompress(packed, nullptr, limits.maxInflated);
  }
  return 0;
}
