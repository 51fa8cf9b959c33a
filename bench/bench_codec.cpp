// Layer: trans. Encoding and decoding of the whole player record with hundreds of items
// and heroes, against two baselines measured in the same run: a memcpy of the same
// encoded bytes (the floor) and nlohmann::json of the same data (a generic format).
#include <benchmark/benchmark.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "LargeProfile.h"
#include "trans/Catalogue.h"
#include "trans/Zlib.h"

namespace {

using namespace trans;

// Generic JSON of a record over the same field list (the fair counterpart of the codec).
template <class V>
nlohmann::json toJson(const V& v);

template <class V>
nlohmann::json toJson(const V& v) {
  if constexpr (IsRecord<V>) {
    nlohmann::json o = nlohmann::json::object();
    forEachField(v,
                 [&o](std::string_view name, const auto& f) { o[std::string(name)] = toJson(f); });
    return o;
  } else if constexpr (requires { v.begin()->second; }) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& [k, e] : v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(k)>, std::string>) {
        o[k] = toJson(e);
      } else {
        o[std::to_string(k)] = toJson(e);
      }
    }
    return o;
  } else if constexpr (requires { v.begin(); } && !std::is_same_v<V, std::string>) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(toJson(e));
    return a;
  } else {
    return nlohmann::json(v);
  }
}

const SUserData& player() {
  static const SUserData u = bench_profile::makePlayer();
  return u;
}
const std::string& encoded() {
  static const std::string bytes = encode(player());
  return bytes;
}

void BM_CodecEncode(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes = encode(player());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded().size()));
  state.counters["bytes"] = static_cast<double>(encoded().size());
}

void BM_CodecDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto u = decode<SUserData>(encoded());
    benchmark::DoNotOptimize(u);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded().size()));
}

void BM_BaselineMemcpy(benchmark::State& state) {
  const std::string& src = encoded();
  for (auto _ : state) {
    std::string copy(src.size(), '\0');
    std::memcpy(copy.data(), src.data(), src.size());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * src.size()));
}

void BM_BaselineJsonDump(benchmark::State& state) {
  std::size_t size = 0;
  for (auto _ : state) {
    std::string text = toJson(player()).dump();
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_BaselineJsonParse(benchmark::State& state) {
  const std::string text = toJson(player()).dump();
  for (auto _ : state) {
    auto j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// What the login reply costs: unpack the record's zlib stream, then decode it.
void BM_CodecUnpackAndDecode(benchmark::State& state) {
  const SCompressData packed = zlib::compress(encoded());
  for (auto _ : state) {
    auto u = zlib::uncompressRecord<SUserData>(packed);
    benchmark::DoNotOptimize(u);
  }
  state.counters["packed"] = static_cast<double>(packed.data.size());
}

BENCHMARK(BM_CodecEncode);
BENCHMARK(BM_CodecDecode);
BENCHMARK(BM_BaselineMemcpy);
BENCHMARK(BM_BaselineJsonDump);
BENCHMARK(BM_BaselineJsonParse);
BENCHMARK(BM_CodecUnpackAndDecode);

}  // namespace

BENCHMARK_MAIN();
