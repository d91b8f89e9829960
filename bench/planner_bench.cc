// How the cost of decoding and planning grows with the number of sources, and
// that of decoding with the width of values no one reads. The per-element
// figures (items_per_second) and the fitted complexity should stay flat from
// 1,000 to 100,000: quadratic work, such as re-copying the growing compiler
// line per source or looking back over a value's siblings each time one
// closes, shows as a falling rate.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "build_conf.h"
#include "planner.h"

namespace {

// Nine Swift sources to one resource script, every fourth path with a blank
// so that escaping does real work, as in a project kept under "My Documents".
std::string configuration(std::size_t count) {
  std::string json = R"({"qmtbuild_version": "0.1", "executable_name": "bench app", "sources": [)";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) json += ", ";
    json += "\"src";
    json += (i % 4 == 0) ? "\\\\my dir\\\\" : "\\\\";
    json += "file" + std::to_string(i) + (i % 10 == 9 ? ".rc\"" : ".swift\"");
  }
  return json + R"(], "subsystem": "windows", "strip": true})";
}

// Valid configurations whose one ignored value, or many ignored keys, hold
// `count` elements, and a list of sources holding objects, which is refused.
const char kHead[] = R"({"qmtbuild_version": "0.1", "executable_name": "app", "sources": )";

std::string list_of(const char* element, std::size_t count) {
  std::string list = "[";
  for (std::size_t i = 0; i < count; ++i) list.append(i ? "," : "").append(element);
  return list + "]";
}

std::string sibling_objects(std::size_t count) {
  return kHead + std::string(R"(["main.swift"], "x": )") + list_of("{}", count) + "}";
}
std::string sibling_arrays(std::size_t count) {
  return kHead + std::string(R"(["main.swift"], "x": )") + list_of("[]", count) + "}";
}
std::string ignored_keys(std::size_t count) {
  std::string json = kHead + std::string(R"(["main.swift"])");
  for (std::size_t i = 0; i < count; ++i) json.append(", \"k").append(std::to_string(i)).append("\": {}");
  return json + "}";
}
std::string sources_of_objects(std::size_t count) { return kHead + list_of("{}", count) + "}"; }

template <std::string (*Content)(std::size_t), bool kValid>
void BM_DecodeShape(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string content = Content(count);
  for (auto _ : state) {
    const std::optional<BuildConf> conf = build_conf_from_json(content);
    if (conf.has_value() != kValid) {
      state.SkipWithError("the configuration decoded otherwise than meant");
      break;
    }
    benchmark::DoNotOptimize(conf);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
  state.SetComplexityN(state.range(0));
}

void BM_Decode(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string content = configuration(count);
  for (auto _ : state) benchmark::DoNotOptimize(build_conf_from_json(content));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.size()));
  state.SetComplexityN(state.range(0));
}

// The whole planner call: read (from memory), decode, check, compose.
void BM_Plan(benchmark::State& state) {
  const std::size_t count = static_cast<std::size_t>(state.range(0));
  const std::string content = configuration(count);
  const FileReader read = [&](const std::string&) { return std::optional<std::string>(content); };
  const LineSink print = [](std::string_view) {};
  std::size_t line_bytes = 0;
  for (auto _ : state) {
    const std::optional<std::vector<std::string>> commands =
        make_build_commands(R"(C:\work\build.json)", R"(C:\my kit)", read, print);
    if (!commands) {
      state.SkipWithError("the configuration was rejected");
      break;
    }
    line_bytes = 0;
    for (const std::string& line : *commands) line_bytes += line.size();
    benchmark::DoNotOptimize(line_bytes);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * count));
  state.SetComplexityN(state.range(0));
  state.counters["line_bytes"] = static_cast<double>(line_bytes);
}

BENCHMARK(BM_Decode)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_DecodeShape, sibling_objects, true)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_DecodeShape, sibling_arrays, true)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_DecodeShape, ignored_keys, true)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK_TEMPLATE(BM_DecodeShape, sources_of_objects, false)->Arg(1000)->Arg(10000)->Arg(100000)
    ->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_Plan)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
