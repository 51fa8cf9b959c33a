// Layer: core. The word filter on chat-sized texts over a realistic word list, against a
// plain scan that calls std::string::find once per banned word, measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Clock.h"
#include "core/Debug.h"
#include "core/FileUtils.h"
#include "core/LogMgr.h"
#include "core/Services.h"
#include "utils/WordFilter.h"

namespace fs = std::filesystem;

namespace {

// Writes the three-byte UTF-8 form, which is right only for code points from 0x800 to 0xFFFF
// outside the surrogates. For example, 0x4E00 becomes the bytes E4 B8 80.
std::string utf8(char32_t c) {
  std::string s;
  s += static_cast<char>(0xE0 | (c >> 12));
  s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  s += static_cast<char>(0x80 | (c & 0x3F));
  return s;
}

// About 6000 words, mostly two to four Chinese characters, the rest Latin words, as a
// shipped list of this kind looks; texts are 20 to 120 bytes of chat with a banned word
// in about one of twenty.
struct Corpus {
  std::vector<std::string> words;
  std::vector<std::string> texts;
  std::size_t bytes = 0;

  Corpus() {
    // The fixed seed gives every run of the same build the same words and texts, so results can be
    // compared between runs.
    std::mt19937 rng(7);
    // Returns a number from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the
    // largest value.
    auto below = [&](std::size_t n) {
      return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    std::vector<std::string> hanzi;
    for (int i = 0; i < 800; ++i)
      hanzi.push_back(utf8(static_cast<char32_t>(0x4E00 + below(0x51A5))));
    auto latin = [&](std::size_t len) {
      std::string w;
      for (std::size_t k = 0; k < len; ++k) w += static_cast<char>('a' + below(26));
      return w;
    };
    for (int i = 0; i < 6000; ++i) {
      // Six in ten words are Chinese, of 6 to 12 bytes; the others have 3 to 10 lower-case
      // letters. No word is empty, which naiveFilter relies on.
      if (below(10) < 6) {
        std::string w;
        for (std::size_t k = 0, n = 2 + below(3); k < n; ++k) w += hanzi[below(hanzi.size())];
        words.push_back(w);
      } else {
        words.push_back(latin(3 + below(8)));
      }
    }
    for (int i = 0; i < 2000; ++i) {
      std::string t;
      const std::size_t target = 20 + below(100);
      // Stops at the first length that reaches the target. The longest piece is six letters and a
      // space, so a text passes its target of 20 to 119 bytes by at most 6.
      while (t.size() < target) {
        switch (below(4)) {
          case 0:
            t += latin(1 + below(6)) + " ";
            break;
          case 1:
            t += "!";
            break;
          default:
            t += hanzi[below(hanzi.size())];
        }
      }
      // A text has at least 20 bytes here, so below() gets at least 6 and never 0. The offset is
      // always smaller than the text's length.
      if (below(20) == 0) t.insert(below(t.size() / 3) * 3 % t.size(), words[below(words.size())]);
      // Counted after the insertion, so the banned word is included, and before the move below,
      // which gives the string away.
      bytes += t.size();
      texts.push_back(std::move(t));
    }
  }
};

const Corpus& corpus() {
  static const Corpus c;
  return c;
}

// A root with the services the filter reads, and the word list as its shipped file.
struct World {
  fs::path dir = fs::temp_directory_path() / ("gc_bench_wordfilter_" + std::to_string(::getpid()));
  core::Services root;
  core::WordFilter* filter = nullptr;

  World() {
    fs::create_directories(dir / "cbm");
    std::string file;
    // Each word ends in a carriage return and a line feed, so the loader has to drop both for a
    // word to match.
    for (const auto& w : corpus().words) file += w + "\r\n";
    core::FileUtils::writeFile(dir / "cbm" / "badword.txt", file);
    root.install<core::DeviceClock>(std::make_unique<core::SystemClock>());
    root.emplace<core::LogMgr>().setSink([](std::string_view, std::string_view) {});
    root.emplace<core::FileUtils>(std::vector<fs::path>{dir}, dir / "writable");
    root.emplace<core::Debug>();
    filter = &root.emplace<core::WordFilter>();
    // Done in the constructor so that reading 6000 words does not fall into the first timed
    // iteration.
    filter->check("warm up");  // loads the list
  }
  ~World() {
    // The services go before their folder is deleted; filter points into root and is invalid from
    // here on.
    root.clear();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

std::string naiveFilter(const std::string& text, const std::vector<std::string>& words) {
  std::string lower = text;
  // Only A to Z change and each stays one byte, so positions found in lower are also valid in out.
  // Bytes of Chinese characters are left alone.
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  std::string out = text;
  for (const auto& w : words) {
    // The search runs on lower, which is never masked, so overlapping words are both found: "abc"
    // and "bcd" turn "abcd" into "****". An empty word would match at the same place for ever.
    for (auto p = lower.find(w); p != std::string::npos; p = lower.find(w, p + w.size())) {
      // One star per byte keeps the length, and with it all later positions; a Chinese character
      // becomes three stars.
      out.replace(p, w.size(), w.size(), '*');
    }
  }
  return out;
}

void BM_WordFilter_filter(benchmark::State& state) {
  World world;
  const auto& c = corpus();
  for (auto _ : state) {
    // One iteration covers all 2000 texts, so the reported milliseconds are for the whole corpus;
    // the item rate gives the figure per text.
    for (const auto& t : c.texts) benchmark::DoNotOptimize(world.filter->filter(t));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.texts.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_WordFilter_filter)->Unit(benchmark::kMillisecond);

void BM_WordFilter_check(benchmark::State& state) {
  World world;
  const auto& c = corpus();
  for (auto _ : state) {
    for (const auto& t : c.texts) benchmark::DoNotOptimize(world.filter->check(t));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.texts.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_WordFilter_check)->Unit(benchmark::kMillisecond);

void BM_NaiveFind_filter(benchmark::State& state) {
  // Needs no World, because the plain scan takes its words straight from the corpus.
  const auto& c = corpus();
  for (auto _ : state) {
    for (const auto& t : c.texts) benchmark::DoNotOptimize(naiveFilter(t, c.words));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * c.texts.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * c.bytes));
}
BENCHMARK(BM_NaiveFind_filter)->Unit(benchmark::kMillisecond);

// Both scans over the same texts in each iteration; the counter is how many times
// longer the plain scan takes.
void BM_FilterSpeedupOverNaive(benchmark::State& state) {
  World world;
  const auto& c = corpus();
  using Clock = std::chrono::steady_clock;
  double trie = 0;
  double naive = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (const auto& t : c.texts) benchmark::DoNotOptimize(world.filter->filter(t));
    auto t1 = Clock::now();
    for (const auto& t : c.texts) benchmark::DoNotOptimize(naiveFilter(t, c.words));
    auto t2 = Clock::now();
    const double a = std::chrono::duration<double>(t1 - t0).count();
    trie += a;
    naive += std::chrono::duration<double>(t2 - t1).count();
    // Only the filter's share is reported as the iteration time, which takes effect through
    // UseManualTime below. The plain scan still runs in each iteration, so the benchmark lasts
    // much longer than its reported time.
    state.SetIterationTime(a);
  }
  // Ratio of the two totals, not a mean of ratios: 3 s against 0.1 s gives 30. A zero filter time
  // yields 0 instead of a division by zero.
  state.counters["naive_over_trie"] = trie > 0 ? naive / trie : 0;
}
BENCHMARK(BM_FilterSpeedupOverNaive)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
