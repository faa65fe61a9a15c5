// The canonical form of a page of recognised card text: every word held against the vocabulary.
#include "ostrakel/cert/card_text.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace trevanor_bench::card_text_bench {

namespace {

/// 500 words as recognition returns them: known words, near misses, names, numbers and noise.
std::string page() {
    constexpr std::array<const char*, 10> words{"Advnced",    "Open",      "Watr",    "Divr",
                                                "Instrcutor", "Petrova",   "2024-03", "Techincal",
                                                "Nitorx",     "Qwertyuiop"};
    std::string text;
    for (int i = 0; i < 500; ++i) {
        text += words[static_cast<std::size_t>(i) % words.size()];
        text += i % 12 == 11 ? '\n' : ' ';
    }
    return text;
}

void BM_NormalizeCardPage500Words(benchmark::State& state) {
    const std::string text = page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ostrakel::CertificationRules::normalize(text));
    }
}
BENCHMARK(BM_NormalizeCardPage500Words)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::card_text_bench
