// Reading recognised card and policy text into drafts, and the OCR engine over a card page
// rendered with its longer side at the recognition cap.
#include "ostrakel/cert/document_parser.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "tests/support/small_pdf.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace trevanor_bench::document_text_bench {

namespace {

using namespace ostrakel;

/// About 20 KB of recognised text: card and policy lines, dates and numbers repeated.
std::string recognisedText() {
    const std::string block = "Anna Petrova\nTDI Certification: Advanced Trimix\nDiver No: 778812\n"
                              "Instructor: Oleg Ivanov\nFacility: Cave Base\n"
                              "Cert date: 12 March 2024 Valid until 12.03.2027\n"
                              "Policy No: 2024-55817 Emergency hotline +1 555 0100 200\n"
                              "Valid from 01.01.2024 to 31.12.2024 Plan: Gold\n";
    std::string text;
    while (text.size() < 20 * 1024) {
        text += block;
    }
    return text;
}

void BM_ParseCard20K(benchmark::State& state) {
    const std::string text = recognisedText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DocumentParser::certification(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseCard20K)->Unit(benchmark::kMillisecond);

void BM_ParsePolicy20K(benchmark::State& state) {
    const std::string text = recognisedText();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DocumentParser::insurance(text));
    }
}
BENCHMARK(BM_ParsePolicy20K)->Unit(benchmark::kMillisecond);

/// A card-sized page rendered at 3,000 pixels on its longer side, read by the engine.
void BM_RecogniseCard3000px(benchmark::State& state) {
    const auto pdf = tests::smallPdf({{243, 153, "TDI Advanced Trimix Diver No 778812"}});
    const auto page = DocumentText::renderFirstPage(pdf, DocumentText::maxRecognisedSide);
    if (!page) {
        state.SkipWithError("page did not render");
        return;
    }
    auto recognizer = makeEngineRecognizer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(recognizer->recognize(*page, {}));
    }
    state.counters["width"] = static_cast<double>(page->width);
}
BENCHMARK(BM_RecogniseCard3000px)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

} // namespace trevanor_bench::document_text_bench
