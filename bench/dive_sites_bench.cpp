// Dive sites at scale: reading a large Overpass reply, merging a big list into another, and
// searching the list by text.
#include "ostrakel/places/dive_site_search.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/osm_dive_sites.hpp"
#include "ostrakel/places/osm_reply_internal.hpp"
#include "ostrakel/places/site_list_file.hpp"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <random>
#include <string>
#include <vector>

namespace trevanor_bench::dive_sites_bench {

namespace {

using namespace ostrakel;

/// About 5 MB: sites, wrecks, centres and unnamed moorings around the Red Sea.
const std::string& overpassReply() {
    // Built on the first call and then shared by the three benchmarks that read this reply, so
    // their times refer to the same text. The fixed seed repeats the coordinates from run to run.
    static const std::string reply = [] {
        std::mt19937 random(23);
        std::uniform_real_distribution<double> lat(27.0, 29.0);
        std::uniform_real_distribution<double> lon(33.5, 35.0);
        std::string out = "{\"version\":0.6,\"elements\":[";
        // The length is checked before each element, so the reply passes five million bytes by
        // less than one element plus the closing brackets.
        for (int i = 0; out.size() < 5'000'000; ++i) {
            if (i > 0) {
                out += ',';
            }
            const char* tags = "";
            // The four kinds take turns, giving each about a quarter of the elements.
            switch (i % 4) {
            case 0:
                // In these templates {0} is the element number and {1} its last digit. Element 8
                // becomes "Reef 8" with a depth of "28 m", and element 13 becomes "SS 13" with
                // "33".
                tags = R"("sport":"scuba_diving","name":"Reef {0}","max_depth":"2{1} m",)"
                       R"("description":"Coral garden with a drop off on the north side")";
                break;
            case 1:
                tags = R"("historic":"wreck","wreck:name":"SS {0}","wreck:date_sunk":"1941",)"
                       R"("length":"126","seamark:wreck:depth":"3{1}")";
                break;
            case 2:
                tags = R"("shop":"scuba_diving","name":"Divers {0}","addr:street":"Corniche",)"
                       R"("addr:housenumber":"{1}","addr:city":"Dahab","website":"divers.example")";
                break;
            default:
                tags = R"("seamark:type":"mooring","description":"Mooring {0}")";
                break;
            }
            // Doubled braces are fmt's escape for a single one, so this opens the element and its
            // tags object.
            out += fmt::format(R"({{"type":"node","id":{},"lat":{:.6f},"lon":{:.6f},"tags":{{)", i,
                               lat(random), lon(random));
            // The template is chosen at run time, so fmt::runtime is needed to skip the
            // compile-time format check. The mooring text leaves the second argument unused, which
            // fmt allows.
            out += fmt::format(fmt::runtime(tags), i, i % 10);
            // This is a plain string and not a format, so both braces are written: one closes the
            // tags and the other the element.
            out += "}}";
        }
        out += "]}";
        return out;
    }();
    return reply;
}

void BM_ReadOverpassDiveReply(benchmark::State& state) {
    const auto& reply = overpassReply();
    for (auto _ : state) {
        auto found = PublicSites::parse(reply, "Sinai", std::nullopt, "en");
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_ReadOverpassDiveReply)->Unit(benchmark::kMillisecond);

// The seed affects only the coordinates; name, region and notes follow from the index. Lists with
// different seeds therefore share their names but lie at different positions. Every seventh name
// contains "Blue Hole", 2,858 of 20,000, and every third region is "Yucatán", 6,667 of them.
std::vector<DiveSite> sites(std::uint32_t seed, std::size_t count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> lat(-40.0, 40.0);
    std::uniform_real_distribution<double> lon(-180.0, 180.0);
    std::vector<DiveSite> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        DiveSite s;
        s.name = fmt::format("Site {} {}", i, i % 7 ? "reef" : "Blue Hole");
        s.region = i % 3 ? "Sinai" : "Yucatán";
        s.notes = "Entry over the sand, exit at the ladder";
        s.latitude = lat(random);
        s.longitude = lon(random);
        out.push_back(std::move(s));
    }
    return out;
}

void BM_MergeSites(benchmark::State& state) {
    const auto existing = sites(1, 20'000);
    // Seed 2 repeats all names of the existing list at other coordinates, so the merge meets
    // 20,000 equal names that lie apart.
    const auto add = sites(2, 20'000);
    for (auto _ : state) {
        auto merged = DiveSites::merge(existing, add);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_MergeSites)->Unit(benchmark::kMillisecond);

void BM_SearchSites(benchmark::State& state) {
    const auto list = sites(3, 20'000);
    for (auto _ : state) {
        // The query is in lower case while the names are capitalised, so an exact byte comparison
        // would find none of them.
        auto found = DiveSites::search(list, "blue hole", std::nullopt, 0, false, std::nullopt);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_SearchSites)->Unit(benchmark::kMillisecond);

void BM_FilterSites(benchmark::State& state) {
    const auto list = sites(4, 20'000);
    for (auto _ : state) {
        // The text differs from the stored region in both case and accent, so matching it depends
        // on folding the two.
        auto found = DiveSites::filter(list, "yucatan", false);
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FilterSites)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

/// The whole document read, as the reply's reading once began.
void BM_ReadOverpassJsonOnly(benchmark::State& state) {
    // Uses the same reply as the full reading, which makes the two times directly comparable.
    const auto& reply = overpassReply();
    for (auto _ : state) {
        auto json = ostrakel::PlaceJSON::object(reply);
        benchmark::DoNotOptimize(json);
    }
}
BENCHMARK(BM_ReadOverpassJsonOnly)->Unit(benchmark::kMillisecond);

/// The one-pass element reading alone, the floor under the reply's reading.
void BM_ReadOverpassElementsOnly(benchmark::State& state) {
    // Setting this time against the full reading shows how much is spent after the elements have
    // been read.
    const auto& reply = overpassReply();
    for (auto _ : state) {
        auto elements = ostrakel::OsmReply::readOsmElements(reply);
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_ReadOverpassElementsOnly)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

/// About 10 MB of a spreadsheet's site table, quoted fields and decimal commas among them.
const std::string& csvFile() {
    static const std::string file = [] {
        std::mt19937 random(29);
        std::uniform_real_distribution<double> lat(-40.0, 40.0);
        std::uniform_real_distribution<double> lon(-180.0, 180.0);
        std::string out = "name;latitude;longitude;max_depth;region;type;notes\n";
        // As with the reply, the size is checked between rows, so the file ends with a complete
        // line.
        for (int i = 0; out.size() < 10'000'000; ++i) {
            // Semicolons separate the fields. The name is quoted and contains a comma, the depth
            // uses a decimal comma, and the coordinates use points. In the notes a doubled quote
            // stands for one quote character and the last one closes the field. Row 3 starts with
            // "Site 3, reef" and has depth 13,5.
            out += fmt::format("\"Site {0}, {1}\";{2:.5f};{3:.5f};{4},5;Region {5};reef;"
                               "\"Entry over the sand, exit at the \"\"ladder\"\"\"\n",
                               i, i % 7 ? "reef" : "Blue Hole", lat(random), lon(random),
                               10 + i % 40, i % 50);
        }
        return out;
    }();
    return file;
}

void BM_ReadCsvSiteFile(benchmark::State& state) {
    const auto& file = csvFile();
    for (auto _ : state) {
        // Inside the loop this name hides the sites() function above.
        auto sites = DiveSites::parse(file);
        benchmark::DoNotOptimize(sites);
    }
    // Both factors are converted before multiplying, so the product is computed in signed 64 bits.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ReadCsvSiteFile)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::dive_sites_bench
