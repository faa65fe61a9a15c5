// Community atlas contributions: scrubbing a large photo, the rule set over many measured
// values, and the outbox file form.
#include "ostrakel/community/atlas_checks.hpp"
#include "ostrakel/community/atlas_outbox.hpp"
#include "ostrakel/community/vizu_atlas_photo.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

namespace trevanor_bench::atlas_contribution_bench {

namespace {

using namespace ostrakel;

// Each benchmark here builds its input once, before the timing loop, so only the library calls are
// measured. The photo benchmark joins marker segments and synthetic scan data into one JPEG string
// and scrubs it repeatedly. The rules benchmark passes a contribution and its context, both JSON
// objects, to the checks. The outbox benchmark writes its entries to text and reads that text
// back, so its figure covers both directions. Results pass through DoNotOptimize, which keeps the
// work from being optimised away.
std::string segment(unsigned char code, std::string_view payload) {
    // The length field counts its own two bytes but not the marker, high byte first: a 60000-byte
    // payload gives 60002, stored as EA 62. Sixteen bits limit a payload to 65533 bytes.
    const std::size_t length = payload.size() + 2;
    std::string s;
    s.reserve(length + 2);
    s.push_back('\xFF');
    s.push_back(static_cast<char>(code));
    s.push_back(static_cast<char>(length >> 8));
    s.push_back(static_cast<char>(length & 0xFF));
    s.append(payload);
    return s;
}

/// About 10 MB: metadata up front, then one scan of data with stuffed bytes and restarts.
std::string largeJpeg() {
    std::string jpeg("\xFF\xD8", 2);
    jpeg += segment(0xE0, "JFIF");
    jpeg += segment(0xE1, std::string(60000, 'x'));
    jpeg += segment(0xE2, std::string(60000, 'y'));
    jpeg += segment(0xDB, std::string(65, '\x01'));
    // The payload contains a zero byte, so its length is passed explicitly; a bare literal would
    // stop there. It declares 8-bit samples, 2000 by 2000 pixels (07 D0 twice) and one component.
    jpeg += segment(0xC0, std::string("\x08\x07\xD0\x07\xD0\x01\x01\x11\x00", 9));
    jpeg += segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6));
    std::string data;
    data.reserve(10'000'000);
    for (std::size_t i = 0; data.size() < 10'000'000; ++i) {
        // The remainder stays within 0 to 250, so this byte is never FF, and the data holds only
        // the FF pairs added below: FF 00, a stuffed byte, and FF D3, a restart marker. At i = 0
        // both are added.
        data += static_cast<char>(i * 31 % 251);
        if (i % 997 == 0) {
            data += std::string("\xFF\x00", 2);
        }
        if (i % 65521 == 0) {
            data += std::string("\xFF\xD3", 2);
        }
    }
    jpeg += data;
    jpeg += "\xFF\xD9";
    return jpeg;
}

void BM_ScrubJpeg10MB(benchmark::State& state) {
    const std::string jpeg = largeJpeg();
    for (auto _ : state) {
        auto out = VizuAtlasSubmit::scrubJpeg(jpeg);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * jpeg.size()));
}
BENCHMARK(BM_ScrubJpeg10MB)->Unit(benchmark::kMillisecond);

void BM_ChecksRun200Values500Sections(benchmark::State& state) {
    AnyJSON::Array sections;
    AnyJSON::Object accepted;
    AnyJSON::Object topology;
    for (int i = 0; i < 500; ++i) {
        const std::string id = fmt::format("s{}", i);
        sections.emplace_back(id);
        // The key joins section and field: i = 7 gives s7#section.depthM with value 27.0.
        accepted[fmt::format("{}#section.depthM", id)] =
            AnyJSON::Object{{"value", 20.0 + i % 50}, {"seq", 3}};
        // The links form a ring, with s499 leading back to s0.
        topology[id] = AnyJSON::Array{fmt::format("s{}", (i + 1) % 500)};
    }
    AnyJSON::Array numeric;
    for (int i = 0; i < 200; ++i) {
        const std::string id = fmt::format("s{}", i * 2);
        // The ids run over even numbers up to s398, so each value names a different existing
        // section. Every third value is a link without a unit, the rest are depths in metres: 67
        // and 133 of the 200. Both arms are wrapped in AnyJSON because a conditional expression
        // needs a common type.
        numeric.emplace_back(AnyJSON::Object{{"sectionId", id},
                                             {"field", i % 3 == 0 ? "connectsTo" : "depthM"},
                                             {"value", i % 3 == 0 ? AnyJSON("s1") : AnyJSON(21.5)},
                                             {"unit", i % 3 == 0 ? AnyJSON(nullptr) : AnyJSON("m")},
                                             {"method", "survey"},
                                             {"baseSeq", 3}});
    }
    // The coordinate-like pair sits after 2000 filler characters, so a left-to-right search has to
    // cross them all to reach it.
    const AnyJSON::Object contribution{{"vizuId", "v"},
                                       {"title", "Survey of the north branch"},
                                       {"body", std::string(2000, 'a') + " 55.7512, 37.6184"},
                                       {"basis", "observation"},
                                       {"observedOn", "2026-03-01"},
                                       {"licence", "CC-BY-4.0"},
                                       {"attribution", AnyJSON::Object{{"consent", false}}},
                                       {"numeric", numeric},
                                       {"attachments", AnyJSON::Array{}}};
    const AnyJSON::Object context{
        {"today", "2026-03-02"},
        {"vizu", AnyJSON::Object{{"id", "v"},
                                 {"sections", sections},
                                 {"accepted", accepted},
                                 {"topology", topology},
                                 {"publishedTexts", AnyJSON::Array{"Another text"}},
                                 {"knownMaxDepthM", 80}}}};
    for (auto _ : state) {
        auto found = AtlasChecks::run(contribution, context);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ChecksRun200Values500Sections)->Unit(benchmark::kMillisecond);

void BM_Outbox500EntriesTextRoundTrip(benchmark::State& state) {
    std::vector<AtlasOutboxEntry> entries;
    for (int i = 0; i < 500; ++i) {
        AtlasContribution c;
        c.clientId = fmt::format("client-{}", i);
        // The remainder spreads the 500 entries over 20 caves, 25 entries each.
        c.vizuId = fmt::format("cave-{}", i % 20);
        c.target.id = c.vizuId;
        c.title = fmt::format("Contribution {}", i);
        c.body = std::string(400, 'b');
        c.numeric = {AtlasNumeric{"s1", "depthM", 12.5, "m", "survey", 4}};
        AtlasOutboxEntry e{c};
        e.files = {AtlasLocalFile{fmt::format("L{}", i),
                                  "photo.jpg",
                                  "image/jpeg",
                                  123456,
                                  std::string(64, 'a'),
                                  "photo",
                                  {}}};
        e.updatedAt = i;
        entries.push_back(std::move(e));
    }
    const AtlasOutbox box(std::move(entries));
    for (auto _ : state) {
        const std::string text = box.toText();
        auto back = AtlasOutbox::read(text);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_Outbox500EntriesTextRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::atlas_contribution_bench
