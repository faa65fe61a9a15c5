// Vendor log blobs: unpacking checks, record logs and cloud rows as tank series.
#include "ostrakel/divefile/shearwater_log.hpp"
#include "ostrakel/divefile/tank_file.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::shearwater_log_test_cpp {

namespace {

using divefile_fixtures::Bytes;
using divefile_fixtures::bytesOf;
using divefile_fixtures::gzipBlob;
using divefile_fixtures::putBe16;
using divefile_fixtures::record;
using ostrakel::ShearwaterLog::Tank;
using ostrakel::ShearwaterLog::unpack;

// The logs hold psi and the tank series bar, so expected pressures are divided by this.
constexpr double psiPerBar = 14.503773773020923;
constexpr std::size_t limit = ostrakel::ShearwaterLog::defaultLimit;

// The limit is on the unpacked size, not on the length of the blob.
std::optional<Bytes> unpacked(const Bytes& blob, std::size_t max = limit) {
    return unpack(std::span<const std::uint8_t>(blob), max);
}

TEST(ShearwaterLog, UnpackChecksEveryPartOfTheBlob) {
    const Bytes data = bytesOf("a log that is long enough to pack");
    const auto good = gzipBlob(data);
    struct Case {
        const char* name;
        Bytes blob;
        bool ok;
    };
    // A blob is a four-byte little-endian size, a gzip member and optional zero padding. Flags 4,
    // 8, 16, 2 and 1 turn on every optional part of the gzip header. With 4 bytes of size, 10 of
    // header and 8 of trailer, 21 bytes can never be a whole blob.
    std::vector<Case> cases{
        {"plain", good, true},
        {"zero padding", gzipBlob(data, 0, 5), true},
        {"all optional fields", gzipBlob(data, 4 | 8 | 16 | 2 | 1), true},
        {"too short", Bytes(good.begin(), good.begin() + 21), false},
        {"empty", {}, false},
    };
    // Alters one byte of a blob that has a header checksum (flag 2) and two bytes of padding. The
    // offsets below depend on that layout.
    const auto changed = [&](const char* name, std::size_t at, std::uint8_t value) {
        auto blob = gzipBlob(data, 2, 2);
        blob.at(at) = value;
        cases.push_back({name, blob, false});
    };
    // The text is 33 bytes long, so the lowest byte of the size holds all of it and one changed
    // byte is enough.
    changed("declared size too small", 0, static_cast<std::uint8_t>(data.size() - 1));
    changed("declared size too large", 0, static_cast<std::uint8_t>(data.size() + 1));
    changed("no gzip magic", 5, 0x8C);
    changed("not deflate", 6, 9);
    changed("flag byte above 31", 7, 32 | 2);
    // The fixed gzip header fills bytes 4 to 13, so its checksum starts at 14.
    changed("header checksum wrong", 14, 0);
    // The length of the same blob without padding locates the trailer: the data checksum is 8
    // bytes before its end and the unpacked size 4 bytes before.
    changed("data checksum wrong", gzipBlob(data, 2).size() - 8, 0);
    changed("size trailer wrong", gzipBlob(data, 2).size() - 4, 0);
    changed("padding not zero", gzipBlob(data, 2, 2).size() - 1, 1);
    auto cut = good;
    cut.resize(cut.size() - 2);
    cases.push_back({"trailer cut", cut, false});
    for (const auto& c : cases) {
        const auto out = unpacked(c.blob);
        EXPECT_EQ(out.has_value(), c.ok) << c.name;
        if (out) {
            EXPECT_EQ(*out, data) << c.name;
        }
    }
    // The blob is sound, but its data is one byte over the limit, so nothing is returned rather
    // than a shortened result.
    EXPECT_FALSE(unpacked(good, data.size() - 1));
    EXPECT_FALSE(unpack(std::nullopt, limit));
}

TEST(ShearwaterLog, UnpackRefusesWhatWouldInflatePastTheDeclaredSize) {
    // A small declared size in front of a large member: inflating stops at the declared size.
    auto blob = gzipBlob(Bytes(1 << 20, 0));
    // Overwrites the little-endian size, leaving 16 declared for a member of 1 MiB. The blob must
    // be refused, not cut to its first 16 bytes.
    blob[0] = 16;
    blob[1] = blob[2] = blob[3] = 0;
    EXPECT_FALSE(unpacked(blob));
}

TEST(ShearwaterLog, RecordLogTanks) {
    Bytes log;
    // Appends a dive sample with the two tank words, big-endian: T1 at byte 28 and T2 at byte 20.
    const auto sample = [&](std::uint16_t t1, std::uint16_t t2) {
        auto r = record(1);
        putBe16(r, 28, t1);
        putBe16(r, 20, t2);
        log.insert(log.end(), r.begin(), r.end());
    };
    auto rate = record(21);
    putBe16(rate, 23, 2000);
    log.insert(log.end(), rate.begin(), rate.end());
    auto tooFast = record(21);
    putBe16(tooFast, 23, 999); // out of range: the earlier interval stays
    log.insert(log.end(), tooFast.begin(), tooFast.end());
    // The low 12 bits count steps of 2 psi, so 1500 is 3000 psi; the bits above them are not part
    // of the pressure.
    sample(0x1000 | 1500, 0);         // T1 3000 psi; T2 no reading
    sample(0xFFF0, 0x0500);           // T1 no reading; T2 2560 psi
    sample(1450, 0);                  // T1 2900 psi
    log.insert(log.end(), {1, 2, 3}); // a partial record is ignored
    const auto tanks = ostrakel::ShearwaterLog::pnfTanks(log);
    ASSERT_EQ(tanks.size(), 1u); // T2 has one reading only
    EXPECT_EQ(tanks[0].name, "T1");
    ASSERT_EQ(tanks[0].samples.size(), 2u);
    EXPECT_DOUBLE_EQ(tanks[0].samples[0].seconds, 0);
    EXPECT_DOUBLE_EQ(tanks[0].samples[0].bar, 3000 / psiPerBar);
    // This is the third sample. The one between has no T1 reading but still takes its 2 s, so the
    // time is 2 × 2 = 4.
    EXPECT_DOUBLE_EQ(tanks[0].samples[1].seconds, 4);
    EXPECT_TRUE(ostrakel::ShearwaterLog::pnfTanks({}).empty());
}

// Three rows count: depths 1.5, "3" and 2. The surface row at time 0, the text entry and the row
// without a depth are left out and take no time, so at 5 s a row the last one lies at 10 s. The
// header's imperial flag does not alter pressures, which are in psi either way.
TEST(ShearwaterLog, CloudRowTanks) {
    const auto header = bytesOf(R"({"sampleRateMs":"5000","imperialUnits":true})");
    const auto rows = bytesOf(R"([
        {"currentDepth":0,"currentTime":0,"aiSensor0_PressurePSI":3000},
        {"currentDepth":1.5,"currentTime":5,"aiSensor0_PressurePSI":2990,"aiSensor2_PressurePSI":"2800"},
        "not a row",
        {"currentTime":10,"aiSensor0_PressurePSI":2980},
        {"currentDepth":"3","currentTime":0,"aiSensor0_PressurePSI":10000,"aiSensor2_PressurePSI":2790,
         "aiSensor3_PressurePSI":true},
        {"currentDepth":2,"aiSensor0_PressurePSI":2970,"aiSensor1_PressurePSI":1}
    ])");
    const auto tanks = ostrakel::ShearwaterLog::cloudTanks(header, rows);
    ASSERT_EQ(tanks.size(), 2u);
    EXPECT_EQ(tanks[0].name, "T1");
    // T1 keeps 2990 and 2970: 2980 stands in a row that does not count, and 10000 is refused as a
    // pressure.
    ASSERT_EQ(tanks[0].samples.size(), 2u);
    EXPECT_DOUBLE_EQ(tanks[0].samples[0].seconds, 0);
    EXPECT_DOUBLE_EQ(tanks[0].samples[1].seconds, 10);
    EXPECT_DOUBLE_EQ(tanks[0].samples[1].bar, 2970 / psiPerBar);
    // Sensor numbers start at 0 and tank names at 1, so sensor 2 is T3. T2 and T4 are absent
    // because sensor 1 appears only once and sensor 3 holds a boolean.
    EXPECT_EQ(tanks[1].name, "T3");
    EXPECT_EQ(tanks[1].samples.size(), 2u);

    // A header that is not an object, rows that are not an array and broken JSON each give no
    // tanks rather than an error.
    EXPECT_TRUE(ostrakel::ShearwaterLog::cloudTanks(bytesOf("[]"), rows).empty());
    EXPECT_TRUE(ostrakel::ShearwaterLog::cloudTanks(header, bytesOf("{}")).empty());
    EXPECT_TRUE(ostrakel::ShearwaterLog::cloudTanks(header, bytesOf("[{")).empty());
}

TEST(ShearwaterLog, SeriesFromBlobs) {
    using ostrakel::DiveTanks::shearwater;
    Bytes log;
    for (std::uint16_t psi : {3000, 2990}) {
        auto r = record(1);
        // The record stores half the psi value.
        putBe16(r, 28, psi / 2);
        log.insert(log.end(), r.begin(), r.end());
    }
    const auto pnf = gzipBlob(log);
    // The span only points into the vector, which must stay alive and unchanged while the span is
    // used.
    const std::span<const std::uint8_t> pnfSpan(pnf);
    const std::int64_t start = 1'700'000'000'000;
    const auto series = shearwater("sw-pnf", pnfSpan, std::nullopt, start);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].name, "T1");
    ASSERT_EQ(series[0].samples.size(), 2u);
    // The log has no interval record, so samples lie 10 s apart; the series gives absolute
    // milliseconds, counted from the start passed in.
    EXPECT_EQ(series[0].samples[1].ms, start + 10000);
    EXPECT_DOUBLE_EQ(series[0].samples[1].bar, 2990 / psiPerBar);

    // An empty header object names no sample rate, and the rows then also lie 10 s apart.
    const auto header = gzipBlob(bytesOf("{}"));
    const auto rows = gzipBlob(bytesOf(
        R"([{"currentDepth":1,"aiSensor1_PressurePSI":3000},{"currentDepth":1,"aiSensor1_PressurePSI":2900}])"));
    const std::span<const std::uint8_t> h(header);
    const std::span<const std::uint8_t> r(rows);
    const auto cloud = shearwater("sw-cloud", h, r, 0);
    ASSERT_EQ(cloud.size(), 1u);
    EXPECT_EQ(cloud[0].name, "T2");
    EXPECT_EQ(cloud[0].samples[1].ms, 10000);

    EXPECT_TRUE(shearwater(std::nullopt, pnfSpan, std::nullopt, 0).empty());
    EXPECT_TRUE(shearwater("sw-other", pnfSpan, std::nullopt, 0).empty());
    EXPECT_TRUE(shearwater("sw-cloud", h, std::nullopt, 0).empty());
    // Starting one byte late shifts the size and the gzip magic out of place, so the blob does not
    // unpack.
    EXPECT_TRUE(shearwater("sw-pnf", r.subspan(1), std::nullopt, 0).empty());
}

TEST(ShearwaterLog, RecordLogSamples) {
    using ostrakel::ShearwaterLog::pnf;
    // Without an interval record the samples lie 10 s apart; 500 ms and 61 s are refused.
    for (const std::uint16_t interval : {0, 500, 61000}) {
        const auto samples = pnf(divefile_fixtures::pnfLog({10, 20}, 20, interval));
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_EQ(samples[1].seconds, 10) << interval;
    }
    const auto fast = pnf(divefile_fixtures::pnfLog({10, 20}, 20, 2000));
    EXPECT_EQ(fast[1].seconds, 2);
    const auto imperial = pnf(divefile_fixtures::pnfLog({330}, 68, 0, true));
    // Depth is stored in tenths: 330 is 33 ft, and 33 × 0.3048 is 10.0584 m. 68 °F is 20 °C.
    EXPECT_NEAR(imperial[0].depthM, 10.0584, 1e-9);
    EXPECT_NEAR(*imperial[0].temperatureC, 20, 1e-9);
    // 120 °C is a sensor fault, −5 a reading.
    EXPECT_FALSE(pnf(divefile_fixtures::pnfLog({10}, 120))[0].temperatureC);
    EXPECT_EQ(pnf(divefile_fixtures::pnfLog({10}, -5))[0].temperatureC, -5);
    // The type byte is right, but a record takes 32 bytes, so nothing is read.
    EXPECT_TRUE(pnf(Bytes(31, 1)).empty());
}

TEST(ShearwaterLog, CloudRowSamples) {
    using ostrakel::ShearwaterLog::cloudJson;
    const auto rows = bytesOf(R"([
        {"currentDepth":0,"currentTime":0,"waterTemp":25},
        {"currentDepth":10,"currentTime":2,"waterTemp":"68"},
        {"currentDepth":"33","waterTemp":true},
        {"currentDepth":1e300},
        {"currentDepth":false,"currentTime":5},
        {"currentDepth":0,"currentTime":9}
    ])");
    // Numbers may come as text, but booleans are not numbers. The first row is before the dive,
    // 1e300 is no usable depth and false is no depth at all, which leaves the rows at 10 ft, 33 ft
    // and 0.
    const auto imperial = cloudJson(bytesOf(R"({"imperialUnits":"1","sampleRateMs":2000})"), rows);
    ASSERT_EQ(imperial.size(), 3u);
    EXPECT_NEAR(imperial[0].depthM, 3.048, 1e-9);
    EXPECT_NEAR(*imperial[0].temperatureC, 20, 1e-9);
    // The time comes from the sample rate and the sample's place among the counted rows; this row
    // has no currentTime.
    EXPECT_EQ(imperial[1].seconds, 2);
    EXPECT_FALSE(imperial[1].temperatureC);
    EXPECT_EQ(imperial[2].depthM, 0); // under way again after a surface row with a time
    struct Flag {
        const char* header;
        bool imperial;
    };
    // True, the number 1 and the texts "true" and "1" mean feet; other values and a missing key
    // mean metres.
    for (const auto& f :
         {Flag{R"({"imperialUnits":true})", true}, Flag{R"({"imperialUnits":"true"})", true},
          Flag{R"({"imperialUnits":1})", true}, Flag{R"({"imperialUnits":"yes"})", false},
          Flag{R"({"imperialUnits":0})", false}, Flag{"{}", false}}) {
        const auto samples = cloudJson(bytesOf(f.header), bytesOf(R"([{"currentDepth":10}])"));
        ASSERT_EQ(samples.size(), 1u) << f.header;
        EXPECT_NEAR(samples[0].depthM, f.imperial ? 3.048 : 10, 1e-9) << f.header;
    }
    EXPECT_TRUE(cloudJson(bytesOf("[]"), rows).empty());
    EXPECT_TRUE(cloudJson(bytesOf("{}"), bytesOf("{}")).empty());
}

TEST(ShearwaterLog, ComputerNames) {
    using ostrakel::ShearwaterLog::computerName;
    // The name is what stands before the bracket, with spaces and line breaks trimmed from both
    // ends. If nothing is left, there is no name.
    EXPECT_EQ(computerName("Model X [ABC123]"), "Model X");
    EXPECT_EQ(computerName(" Perdix 2 \n[1]"), "Perdix 2");
    EXPECT_FALSE(computerName("[ABC123]"));
    EXPECT_FALSE(computerName(std::nullopt));
    // The longest accepted name has 40 units; a longer one is refused, not shortened.
    EXPECT_FALSE(computerName(std::string(41, 'a')));
    EXPECT_EQ(computerName(std::string(40, 'a')), std::string(40, 'a'));
    // Counted in UTF-16 units: 20 characters beyond the basic plane are 40 units.
    std::string wide;
    // Each of these characters takes four bytes in UTF-8 but two UTF-16 units, so a limit on bytes
    // would refuse the 80-byte name that is accepted here.
    for (int i = 0; i < 20; ++i) {
        wide += "\U0001F420";
    }
    EXPECT_EQ(computerName(wide), wide);
    EXPECT_FALSE(computerName(wide + "a"));
}

TEST(ShearwaterLog, OneUnpackGivesSamplesAndTanks) {
    const auto blob = gzipBlob(divefile_fixtures::pnfLog({10, 20, 30}));
    const std::span<const std::uint8_t> span(blob);
    const auto log = ostrakel::ShearwaterLog::read("sw-pnf", span, std::nullopt);
    // The combined read must give the same as the two separate calls, so a caller that needs both
    // can unpack the blob once.
    EXPECT_EQ(log.samples, ostrakel::ShearwaterLog::samples("sw-pnf", span, std::nullopt));
    EXPECT_EQ(log.tanks, ostrakel::ShearwaterLog::tanks("sw-pnf", span, std::nullopt));
    EXPECT_EQ(log.samples.size(), 3u);
    EXPECT_EQ(log.tanks.size(), 1u);
    EXPECT_TRUE(ostrakel::ShearwaterLog::read(std::nullopt, span, std::nullopt).samples.empty());
}

} // namespace

} // namespace ostrakel_tests::shearwater_log_test_cpp
