// Large but valid inputs read whole: the data folder's biggest lists, dive files of millions of
// samples, an atlas reply at its byte cap and a site table of a million rows. Each input is
// written by the benchmark at its full size and read in a fresh process, so the peak memory
// counter is the read's own.
#include "ostrakel/caveplan/atlas_json.hpp"
#include "ostrakel/divefile/dive_file_import.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/site_list_file.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/uuid.hpp"

#include "bench_child.hpp"
#include "bench_folder.hpp"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace trevanor_bench::large_input_bench {

namespace {

namespace fs = std::filesystem;
using namespace ostrakel;

/// Appends text to a file a chunk at a time, so that writing an input never holds it whole.
class Writer {
public:
    // Opens for writing from scratch, so an existing file loses its content. A failed open ends
    // the process, which lets the other methods take file_ as non-null.
    explicit Writer(const fs::path& path) : file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) {
            std::abort();
        }
    }
    // The last partial chunk reaches the file only here, so a Writer has to be destroyed before
    // its file is measured or read.
    ~Writer() {
        flush();
        std::fclose(file_);
    }
    // A copy would hold the same handle, and the second destructor would close it again.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The text is added first and the size checked afterwards, so the buffer can exceed 1 MiB by
    // at most the last piece passed in.
    void operator()(std::string_view text) {
        buffer_ += text;
        if (buffer_.size() > (1u << 20)) {
            flush();
        }
    }

private:
    // Also runs with an empty buffer: fwrite then returns 0, which equals the size, and the check
    // passes. A short write ends the process, since a truncated input would give meaningless
    // figures.
    void flush() {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            std::abort();
        }
        // Without this the same text would be written again by the next flush or by the
        // destructor.
        buffer_.clear();
    }

    // Owned by this object from the constructor to the destructor.
    std::FILE* file_;
    std::string buffer_;
};

// Sizes the string from the file system and fills it with a single fread; a missing file or a
// short read ends the process. When called inside a measured read, the whole file held here counts
// towards the peak.
std::string readAll(const fs::path& path) {
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr || std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::abort();
    }
    std::fclose(file);
    return bytes;
}

/// Writes the input, then reads it in a fresh process per iteration; counters give the file's
/// size and the read's peak memory, in megabytes and per byte of the file.
void measure(benchmark::State& state, const std::string& file,
             const std::function<void(Writer&)>& write,
             const std::function<void(const fs::path&)>& read) {
    // Declared before the writer and the loop, so that it outlives every use of the path inside
    // it.
    bench_folder::Folder folder;
    const fs::path path = folder.path() / file;
    {
        // The inner scope ends the Writer before the size is taken; otherwise up to 1 MiB could
        // still sit in its buffer, missing from both the size and the read.
        Writer out(path);
        write(out);
    }
    const auto bytes = fs::file_size(path);
    // The peak of a child that does nothing. Subtracting it leaves out what a process occupies
    // before any reading starts.
    const auto baseline = bench_child::run([] {}).peakBytes;
    std::uintmax_t peak = 0;
    for (auto _ : state) {
        const auto measured = bench_child::run([&] { read(path); });
        // The registrations below use UseManualTime, which makes this value the reported time;
        // without that flag the library would report its own clock for the loop.
        state.SetIterationTime(measured.seconds);
        // The inner min keeps the unsigned subtraction from wrapping: a child at 8 MB against a
        // baseline of 10 MB gives 8 - 8 = 0. The outer max keeps the largest peak of all
        // iterations.
        peak = std::max(peak, measured.peakBytes - std::min(measured.peakBytes, baseline));
    }
    state.counters["fileMB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peakMB"] = double(peak) / (1024.0 * 1024.0);
    // A 100 MB file whose read peaks 300 MB above the baseline gives 3. The division needs a
    // non-empty file, and each writer below emits at least an opening text.
    state.counters["peakPerFileByte"] = double(peak) / double(bytes);
}

// Opens a store on the file's folder and loads the file by its bare name, decoding the array into
// Record values. The vector is a temporary, so it is also released before the read returns.
template <class Record> void loadList(const fs::path& path) {
    JSONFileStore store(path.parent_path());
    benchmark::DoNotOptimize(store.load<std::vector<Record>>(path.filename().string()));
}

void certifications(benchmark::State& state) {
    measure(
        state, "certifications.json",
        [](Writer& out) {
            out("[");
            for (int i = 0; i < 1'900'000; ++i) {
                // The separator stands before each entry but the first, because JSON allows no
                // trailing comma. Numbers run from 1000000 to 2899999 and days from 01 to 28, so
                // with UUIDs of 36 characters an entry takes 125 bytes with its comma, about 237
                // million bytes in total.
                out(fmt::format(R"({}{{"agency":"Agency","id":"{}","level":"Full cave",)"
                                R"("number":"{}","issued":"2020-01-{:02}"}})",
                                i == 0 ? "" : ",", randomUuid(UuidCase::lower), 1'000'000 + i,
                                1 + i % 28));
            }
            out("]");
        },
        loadList<JsonRecord>);
}
// The fixed count keeps the library from calling the function again with growing iteration counts,
// where each call would write the whole input anew.
BENCHMARK(certifications)
    ->Name("BM_LargeInput/certifications")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void divelog(benchmark::State& state) {
    measure(
        state, "divelog.json",
        [](Writer& out) {
            out("[");
            for (int i = 0; i < 810'000; ++i) {
                // The 64-bit multiplication is needed: i * 7200 would overflow a 32-bit int from i
                // = 298,262 on, and the last date is 6,431,992,800.
                out(fmt::format(
                    R"({}{{"date":{},"durationMin":{},"gases":["EAN32"],"id":"{}",)"
                    R"("maxDepthM":{},"mode":"oc","notes":"Drift along the wall, turtle at 18 m",)"
                    R"("site":"Blue Hole {}","suit":"wet","weightsKg":4,"wetsuitMm":5}})",
                    i == 0 ? "" : ",", 600'000'000 + std::int64_t{i} * 7200, 30 + i % 40,
                    randomUuid(UuidCase::upper), 10 + i % 30, i % 500));
            }
            out("]");
        },
        loadList<JsonRecord>);
}
BENCHMARK(divelog)
    ->Name("BM_LargeInput/divelog")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void divesites(benchmark::State& state) {
    measure(
        state, "divesites.json",
        [](Writer& out) {
            out("[");
            for (int i = 0; i < 567'000; ++i) {
                // Sites lie on a grid: the remainder picks the latitude, from -60 to 59.9, and the
                // integer quotient the longitude, from -170 to 66. Site 2401 gets -59.9 and -169,
                // and no two sites share a position.
                out(fmt::format(
                    R"({}{{"altitudeM":0,"createdAt":700000000,"difficulty":"intermediate",)"
                    R"("entry":"boat","id":"{}","latitude":{},"longitude":{},"maxDepthM":30,)"
                    R"("name":"Reef {}","notes":"Moorings on the north side; current at ebb",)"
                    R"("region":"Red Sea","type":"reef","updatedAt":700000000,"water":"salt"}})",
                    i == 0 ? "" : ",", randomUuid(UuidCase::upper), -60 + (i % 1200) * 0.1,
                    -170 + (i / 1200) * 0.5, i));
            }
            out("]");
        },
        loadList<JsonRecord>);
}
BENCHMARK(divesites)
    ->Name("BM_LargeInput/divesites")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void plans(benchmark::State& state) {
    measure(
        state, "plans.json",
        [](Writer& out) {
            const std::vector<PlanInput> samples = {PlanInput::sampleTech(), PlanInput::sampleCCR(),
                                                    PlanInput::sampleRec()};
            out("[");
            for (int i = 0; i < 40'700; ++i) {
                // A copy, so the suffix added to the name below does not pile up in the sample.
                // The samples take turns: i = 4 uses index 1.
                auto plan = samples[std::size_t(i) % samples.size()];
                plan.id = Uuid::random();
                plan.name += fmt::format(" {}", i);
                // Fresh for each plan, so nothing of the previous plan's encoding can remain in
                // it.
                nlohmann::json encoded;
                RecordCoding<PlanInput>::encode(plan, encoded);
                out(i == 0 ? "" : ",");
                out(encoded.dump());
            }
            out("]");
        },
        loadList<PlanInput>);
}
BENCHMARK(plans)
    ->Name("BM_LargeInput/plans")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The span only views the string, so bytes has to live until the import returns. The peak
// therefore includes the raw file as well as what the import builds.
void readDiveFile(const fs::path& path) {
    const std::string bytes = readAll(path);
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             bytes.size());
    benchmark::DoNotOptimize(DiveFileImport::read(data, path.filename().string()));
}

void uddf(benchmark::State& state) {
    measure(
        state, "dives.uddf",
        [](Writer& out) {
            out(R"(<?xml version="1.0" encoding="utf-8"?><uddf version="3.2.0">)"
                "<profiledata><repetitiongroup>");
            constexpr int dives = 1000;
            constexpr int samples = 3800;
            for (int d = 0; d < dives; ++d) {
                // The hour is the one thing that varies between dives, so dives 0 and 24 are
                // identical in the file, down to their start time.
                out(fmt::format("<dive><informationbeforedive><datetime>2024-01-01T{:02}:00:00Z"
                                "</datetime></informationbeforedive><samples>\n",
                                d % 24));
                for (int s = 0; s < samples; ++s) {
                    // Samples are 2 seconds apart, the last at 7598. Depth climbs from 5.0 to 34.9
                    // and drops back every 300 samples, and the temperature, in kelvin, moves
                    // between 290.5 and 289.9.
                    out(fmt::format("<waypoint><depth>{:.1f}</depth><divetime>{}</divetime>"
                                    "<temperature>{:.1f}</temperature></waypoint>\n",
                                    5 + (s % 300) * 0.1, s * 2, 290.5 - (s % 7) * 0.1));
                }
                out("</samples></dive>");
            }
            out("</repetitiongroup></profiledata></uddf>");
        },
        readDiveFile);
}
BENCHMARK(uddf)
    ->Name("BM_LargeInput/uddf")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void subsurface(benchmark::State& state) {
    measure(
        state, "dives.ssrf",
        [](Writer& out) {
            out("<divelog program='subsurface' version='3'><dives>\n");
            constexpr int dives = 1000;
            constexpr int samples = 5500;
            for (int d = 0; d < dives; ++d) {
                out(fmt::format("<dive number='{}' date='2024-01-{:02}' time='10:00:00' "
                                "duration='183:20 min'><divecomputer model='Perdix'>\n",
                                d + 1, 1 + d % 28));
                for (int s = 0; s < samples; ++s) {
                    // Time is written as minutes and two-digit seconds: sample 5499 is at 10,998
                    // seconds, written 183:18, just inside the 183:20 duration given for the dive.
                    out(fmt::format("<sample time='{}:{:02} min' depth='{:.1f} m' />\n",
                                    (s * 2) / 60, (s * 2) % 60, 5 + (s % 300) * 0.1));
                }
                out("</divecomputer></dive>\n");
            }
            out("</dives></divelog>\n");
        },
        readDiveFile);
}
BENCHMARK(subsurface)
    ->Name("BM_LargeInput/subsurface")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void atlasReply(benchmark::State& state) {
    measure(
        state, "reply.json",
        [](Writer& out) {
            // The first zero stands without a comma, so any number of ",0" pieces can follow and
            // the array stays valid. This gives one value for every two bytes. With the closing
            // bracket the text is chunks * 8192 + 3 bytes, which is 1 to 8192 bytes short of the
            // cap.
            out("[0");
            std::string chunk;
            for (int i = 0; i < 4096; ++i) {
                chunk += ",0";
            }
            // Just under the reader's byte cap.
            const std::size_t chunks = (AtlasJ::maxBytes - 4) / chunk.size();
            for (std::size_t i = 0; i < chunks; ++i) {
                out(chunk);
            }
            out("]");
        },
        [](const fs::path& path) { benchmark::DoNotOptimize(AtlasJ::parse(readAll(path))); });
}
BENCHMARK(atlasReply)
    ->Name("BM_LargeInput/atlas")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void siteTable(benchmark::State& state) {
    measure(
        state, "sites.csv",
        [](Writer& out) {
            out("name,lat,lon\n");
            for (int i = 0; i < 1'400'000; ++i) {
                // The longitude step is 0.25 because there are 1167 columns: the last lies at
                // 121.5, while a step of 0.5 would run to 413, far outside the valid range.
                out(fmt::format("Reef {},{:.4f},{:.4f}\n", i, -60 + (i % 1200) * 0.1,
                                -170 + (i / 1200) * 0.25));
            }
        },
        [](const fs::path& path) { benchmark::DoNotOptimize(DiveSites::parse(readAll(path))); });
}
BENCHMARK(siteTable)
    ->Name("BM_LargeInput/sitecsv")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

} // namespace trevanor_bench::large_input_bench
