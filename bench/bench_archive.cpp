// Layer: device. An update packet of 20 MB (40 files of 512 KB, compressible like
// layouts and tables) checked against its SHA-256 and unpacked into a folder through the
// staging folder, against the baseline measured in the same run: zlib inflating the same
// gzip file alone, output thrown away.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/device/Archive.h"
#include "platform/device/Crypto.h"

namespace {

namespace fs = std::filesystem;

// Builds the archive once in the constructor and deletes its folder in the destructor. `file` is
// initialised from `dir`, so `dir` has to stay declared first; the process id in the path keeps
// concurrent runs apart.
struct Packet {
  fs::path dir = fs::temp_directory_path() / ("bench_archive_" + std::to_string(::getpid()));
  fs::path file = dir / "packet.tgz";
  std::string digest;
  std::size_t bytes = 0;

  Packet() {
    fs::create_directories(dir);
    // The fixed seed gives the same file bodies on each run, which keeps timings comparable.
    std::mt19937 rng(7);
    const std::vector<std::string> words = {"\"name\":", "\"id\":", "1001", "\"Array\":[", "{", "}", ",",
                                            "image/ui/", ".png", "\"type\":2", "\"x\":", "\"y\":"};
    archive* a = archive_write_new();
    archive_write_add_filter_gzip(a);
    archive_write_set_format_pax_restricted(a);
    archive_write_open_filename(a, file.c_str());
    for (int f = 0; f < 40; ++f) {
      std::string body;
      // The last word can overshoot, so the resize below cuts each body to exactly 524288 bytes;
      // 40 of them make 20971520.
      while (body.size() < (512u << 10)) {
        body += words[rng() % words.size()];
        body += std::to_string(rng() % 100000);
      }
      body.resize(512u << 10);
      bytes += body.size();
      archive_entry* e = archive_entry_new();
      const std::string name = "xls/part" + std::to_string(f / 10) + "/T" + std::to_string(f) + ".json";
      archive_entry_set_pathname(e, name.c_str());
      archive_entry_set_filetype(e, AE_IFREG);
      archive_entry_set_perm(e, 0644);
      // A tar header carries the entry's size, so it must be set before the header is written.
      archive_entry_set_size(e, static_cast<la_int64_t>(body.size()));
      archive_write_header(a, e);
      archive_write_data(a, body.data(), body.size());
      archive_entry_free(e);
    }
    // Closing flushes the remaining gzip data to disk; hashing before this would cover an
    // incomplete file.
    archive_write_close(a);
    archive_write_free(a);
    digest = device::crypto::sha256FileHex(file).value_or("");
  }
  ~Packet() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Built on the first call, which both benchmarks make before their timed loop.
Packet& packet() {
  static Packet p;
  return p;
}

void BM_VerifyAndUnpack(benchmark::State& state) {
  Packet& p = packet();
  const fs::path target = p.dir / "res";
  for (auto _ : state) {
    // A failed hash yields an empty optional, which differs from any string and so also counts as
    // a mismatch.
    if (device::crypto::sha256FileHex(p.file) != p.digest) state.SkipWithError("digest");
    if (!device::zlib::uncompress_files(p.file, target)) state.SkipWithError("unpack");
  }
  // Counts unpacked bytes, as the baseline does, so the two rates compare directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_VerifyAndUnpack)->Unit(benchmark::kMillisecond);

void BM_ZlibInflateOnly(benchmark::State& state) {
  Packet& p = packet();
  std::vector<char> out(1 << 16);
  for (auto _ : state) {
    gzFile g = gzopen(p.file.c_str(), "rb");
    std::size_t n = 0;
    // Zero marks the end of the stream and a negative result an error; either stops the loop.
    for (int got; (got = gzread(g, out.data(), static_cast<unsigned>(out.size()))) > 0;) n += static_cast<std::size_t>(got);
    gzclose(g);
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * p.bytes));
}
BENCHMARK(BM_ZlibInflateOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
