// UDDF and Subsurface dives, and the text parsers they share.
#include "ostrakel/divefile/dive_file_text.hpp"
#include "ostrakel/divefile/subsurface_tanks.hpp"
#include "ostrakel/divefile/uddf_tanks.hpp"
#include "ostrakel/divefile/xml_dive_readers.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace ostrakel_tests::xml_dive_readers_test_cpp {

namespace {

using divefile_fixtures::bytesOf;
using divefile_fixtures::readFixture;
using ostrakel::Date;
using ostrakel::FITError;
using ostrakel::RecordedDive;
namespace Import = ostrakel::DiveFileImport;

constexpr double march1 = 1709287200; // 2024-03-01T10:00:00Z, seconds since 1970

double localSeconds(const char* text) {
    return Import::date(text)->secondsSince1970();
}

double seconds(const ostrakel::FITSample& sample) {
    return sample.time.secondsSince1970();
}

std::string uddfDive(const std::string& before, const std::string& waypoints,
                     const std::string& computer = "") {
    return "<dive>" + computer + "<informationbeforedive>" + before +
           "</informationbeforedive><samples>" + waypoints + "</samples></dive>";
}

std::string uddf(const std::string& dives, const std::string& head = "") {
    return "<uddf>" + head + "<profiledata><repetitiongroup>" + dives +
           "</repetitiongroup></profiledata></uddf>";
}

std::string waypoint(const std::string& body) {
    return "<waypoint>" + body + "</waypoint>";
}

TEST(DiveFileText, ZonesAndNumbers) {
    for (const char* zoned : {"2024-03-01T10:00:00Z", "2024-03-01T10:00:00+01:00",
                              " 2024-03-01T10:00:00z ", "2024-03-01 10:00:00-05:00"}) {
        EXPECT_TRUE(Import::hasZone(zoned)) << zoned;
    }
    for (const char* floating : {"2024-03-01T10:00:00", "2024-03-01 10:00:00", "2024-03-01", ""}) {
        EXPECT_FALSE(Import::hasZone(floating)) << floating;
    }
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"40 ft", 12.192},         {"68 F", 20},       {"20.0 C", 20},
        {"12.5 m", 12.5},          {" 7 ", 7},         {"3 bar", 3},
        {"12.5m", std::nullopt},   {"", std::nullopt}, {"ft", std::nullopt},
        {"1e308 F", std::nullopt}, {"-40 F", -40},
    };
    for (const auto& c : cases) {
        const auto got = Import::number(c.text);
        ASSERT_EQ(got.has_value(), c.value.has_value()) << c.text;
        if (got) {
            EXPECT_NEAR(*got, *c.value, 1e-9) << c.text;
        }
    }
}

TEST(UddfDives, SamplesTemperaturesAndStart) {
    const auto doc = uddf(uddfDive("<datetime>2024-03-01T10:00:00Z</datetime>"
                                   "<datetime>2024-03-01T11:00:00Z</datetime>",
                                   waypoint("<divetime>0</divetime><depth>0</depth>"
                                            "<temperature>293.15</temperature>") +
                                       waypoint("<divetime>30</divetime><depth>5.5</depth>"
                                                "<temperature>20</temperature>") +
                                       waypoint("<divetime>60</divetime><depth>9</depth>"
                                                "<temperature>150</temperature>") +
                                       waypoint("<depth>9</depth>") +
                                       waypoint("<divetime>90</divetime><depth>deep</depth>")));
    const auto dives = Import::uddf(bytesOf(doc));
    ASSERT_EQ(dives.size(), 1u);
    const auto& d = dives[0];
    // The first date-time of the dive counts; a waypoint without a time adds no sample.
    EXPECT_EQ(d.start.secondsSince1970(), march1);
    EXPECT_FALSE(d.floatingTime);
    ASSERT_EQ(d.samples.size(), 4u);
    EXPECT_NEAR(*d.samples[0].temperatureC, 20, 1e-9); // kelvin
    EXPECT_EQ(d.samples[1].temperatureC, 20);          // already Celsius
    EXPECT_EQ(d.samples[2].temperatureC, 150);         // only above 150 is kelvin
    EXPECT_EQ(seconds(d.samples[1]), march1 + 30);
    EXPECT_EQ(d.samples[1].depthM, 5.5);
    EXPECT_FALSE(d.samples[3].depthM); // not a number
    EXPECT_FALSE(d.samples[3].temperatureC);
    EXPECT_EQ(d.source, std::nullopt);
    EXPECT_TRUE(d.gases.empty());
    EXPECT_FALSE(d.detail);
}

// The mixes a dive breathed are named whether its tank data links them or only its samples'
// switches do; each once, in the order first met, and a link to nothing adds nothing.
TEST(UddfDives, GasesFromTanksAndSwitches) {
    const std::string mixes = "<gasdefinitions>"
                              "<mix id=\"air\"><name>Air</name><o2>0.21</o2><he>0</he></mix>"
                              "<mix id=\"n50\"><o2>50</o2></mix>"
                              "<mix id=\"tx\"><o2>0.18</o2><he>0.45</he></mix>"
                              "</gasdefinitions>";
    const auto at = [](int s, const std::string& extra) {
        return waypoint("<divetime>" + std::to_string(s) + "</divetime><depth>10</depth>" + extra);
    };
    const auto tank = [](const char* ref) {
        return std::string("<tankdata><link ref=\"") + ref + "\"/></tankdata>";
    };
    const auto swap = [](const char* ref) {
        return std::string("<switchmix ref=\"") + ref + "\"/>";
    };
    struct Case {
        const char* name;
        std::string tanks;
        std::string samples;
        std::vector<std::string> gases;
    };
    const Case cases[] = {
        {"switch only", "", at(0, swap("air")) + at(60, ""), {"Air"}},
        {"switches, each once",
         "",
         at(0, swap("tx")) + at(60, swap("n50")) + at(120, swap("tx")) + at(180, swap("n50")),
         {"Tx18/45", "EAN50"}},
        {"tank and switch alike", tank("air"), at(0, swap("air")) + at(60, ""), {"Air"}},
        {"tank then another switch",
         tank("tx"),
         at(0, swap("n50")) + at(60, ""),
         {"Tx18/45", "EAN50"}},
        {"unknown mix", "", at(0, swap("nothing")) + at(60, ""), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dive = "<dive>" + c.tanks +
                                 "<informationbeforedive><datetime>2024-03-01T10:00:00Z</datetime>"
                                 "</informationbeforedive><samples>" +
                                 c.samples + "</samples></dive>";
        const auto dives = Import::uddf(bytesOf(uddf(dive, mixes)));
        ASSERT_EQ(dives.size(), 1u);
        EXPECT_EQ(dives[0].gases, c.gases);
    }
}

TEST(UddfDives, FloatingStartsAndDroppedDives) {
    const auto one = waypoint("<divetime>1</divetime><depth>3</depth>");
    const auto doc =
        uddf(uddfDive("<datetime>2024-03-01T10:00:00</datetime>", one) +
             uddfDive("<datetime>not a date</datetime>", one) +
             uddfDive("<datetime>2024-03-02T10:00:00Z</datetime>", "") + uddfDive("", one) +
             uddfDive("<datetime>2024-03-03T10:00:00Z</datetime>", one));
    const auto dives = Import::uddf(bytesOf(doc));
    ASSERT_EQ(dives.size(), 2u);
    EXPECT_TRUE(dives[0].floatingTime);
    EXPECT_EQ(dives[0].start.secondsSince1970(), localSeconds("2024-03-01T10:00:00"));
    EXPECT_FALSE(dives[1].floatingTime);
    // A date-time outside "informationbeforedive" is not the start.
    const auto outside = uddf("<dive><datetime>2024-03-01T10:00:00Z</datetime><samples>" + one +
                              "</samples></dive>");
    EXPECT_TRUE(Import::uddf(bytesOf(outside)).empty());
}

TEST(UddfDives, FirstComputerNameIsTheSourceOfEveryLaterDive) {
    const auto one = waypoint("<divetime>1</divetime><depth>3</depth>");
    const auto start = std::string("<datetime>2024-03-01T10:00:00Z</datetime>");
    const auto head = std::string("<generator><name>Exporter 2</name></generator>");
    // The first dive names its computer by model; the second names another one.
    const auto named =
        uddf(uddfDive(start, one, "<divecomputer><model>Perdix</model></divecomputer>") +
                 uddfDive(start, one, "<divecomputer><name>Teric</name></divecomputer>") +
                 uddfDive(start, one),
             head);
    const auto dives = Import::uddf(bytesOf(named));
    ASSERT_EQ(dives.size(), 3u);
    for (const auto& dive : dives) {
        EXPECT_EQ(dive.source, "Perdix");
    }
    // Without a computer the writing program is the source; a blank name is no name.
    const auto generatorOnly =
        uddf(uddfDive(start, one, "<divecomputer><model>  </model></divecomputer>"), head);
    EXPECT_EQ(Import::uddf(bytesOf(generatorOnly))[0].source, "Exporter 2");
    // Element names are compared lower-cased; prefixed names do not match.
    const auto upper = "<UDDF><PROFILEDATA><DIVE><INFORMATIONBEFOREDIVE>" + start +
                       "</INFORMATIONBEFOREDIVE><SAMPLES>" + one +
                       "</SAMPLES></DIVE></PROFILEDATA></UDDF>";
    EXPECT_EQ(Import::uddf(bytesOf(upper)).size(), 1u);
    const auto prefixed = "<u:uddf><u:dive><u:informationbeforedive>" + start +
                          "</u:informationbeforedive>" + one + "</u:dive></u:uddf>";
    EXPECT_TRUE(Import::uddf(bytesOf(prefixed)).empty());
}

TEST(UddfDives, TanksTravelWithTheirOwnDive) {
    // A dive the dive reader drops (no samples) must not shift the tanks of later dives.
    const auto doc =
        uddf(uddfDive("<datetime>bad</datetime>",
                      waypoint("<divetime>0</divetime><tankpressure ref='a'>2e7</tankpressure>")) +
             uddfDive("<datetime>2024-03-01T10:00:00Z</datetime>",
                      waypoint("<divetime>0</divetime><depth>1</depth>"
                               "<tankpressure ref='b'>2e7</tankpressure>") +
                          waypoint("<divetime>60</divetime><depth>10</depth>"
                                   "<tankpressure ref='b'>1.9e7</tankpressure>")));
    const auto dives = Import::uddf(bytesOf(doc));
    ASSERT_EQ(dives.size(), 1u);
    ASSERT_EQ(dives[0].tanks.size(), 1u);
    EXPECT_EQ(dives[0].tanks[0].name, "b");
    EXPECT_EQ(dives[0].tanks[0].samples.size(), 2u);
    // The tank reader still gives one list per dive element, from the same pass.
    const auto lists = ostrakel::DiveTanks::uddf(bytesOf(doc));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_TRUE(lists[0].empty()); // no date: no times for its pressures
    EXPECT_EQ(lists[1], dives[0].tanks);
    // The hand-written file: its tanks arrive inside its dives.
    const auto fixture = Import::uddf(readFixture("two_tanks.uddf"));
    ASSERT_EQ(fixture.size(), 2u);
    EXPECT_EQ(fixture[0].tanks, ostrakel::DiveTanks::uddf(readFixture("two_tanks.uddf"))[0]);
    EXPECT_EQ(fixture[0].source, "hand written");
}

TEST(UddfDives, BrokenDocuments) {
    const auto dive = uddfDive("<datetime>2024-03-01T10:00:00Z</datetime>",
                               waypoint("<divetime>1</divetime><depth>3</depth>"));
    const auto broken = "<uddf><profiledata><repetitiongroup>" + dive + dive.substr(0, 40);
    // A fault after the first complete dive keeps it.
    EXPECT_EQ(Import::uddf(bytesOf(broken)).size(), 1u);
    // A fault before any complete dive is a damaged file when the document is a UDDF one, and
    // no dive file at all when it never opened as one.
    const std::pair<std::string, FITError::Kind> bad[] = {
        {"<uddf>" + dive.substr(0, 60), FITError::Kind::truncated},
        {"<uddf><dive", FITError::Kind::truncated},
        {dive.substr(0, 60), FITError::Kind::notFIT},
        {"", FITError::Kind::notFIT},
    };
    for (const auto& [text, kind] : bad) {
        try {
            (void)Import::uddf(bytesOf(text));
            ADD_FAILURE() << "no error for " << text;
        } catch (const FITError& e) {
            EXPECT_EQ(e.kind(), kind) << text;
        }
    }
    // A whole document without dives is no error.
    EXPECT_TRUE(Import::uddf(bytesOf("<uddf/>")).empty());
    // Nesting beyond the bound ends the walk like a fault: the dive before it stays.
    std::string deep = "<uddf><profiledata>" + dive;
    for (std::size_t i = 0; i < ostrakel::detail::maxXmlDepth + 10; ++i) {
        deep += "<x>";
    }
    EXPECT_EQ(Import::uddf(bytesOf(deep)).size(), 1u);
    std::string deepFirst = "<uddf>";
    for (std::size_t i = 0; i < ostrakel::detail::maxXmlDepth + 10; ++i) {
        deepFirst += "<x>";
    }
    for (std::size_t i = 0; i < ostrakel::detail::maxXmlDepth + 10; ++i) {
        deepFirst += "</x>";
    }
    deepFirst += dive + "</uddf>";
    EXPECT_THROW((void)Import::uddf(bytesOf(deepFirst)), FITError);
}

TEST(UddfDives, TimesThatAreNoInstantGiveNoSample) {
    const auto doc = uddf(uddfDive("<datetime>2024-03-01T10:00:00Z</datetime>",
                                   waypoint("<divetime>1e308</divetime><depth>3</depth>") +
                                       waypoint("<divetime>inf</divetime><depth>3</depth>") +
                                       waypoint("<divetime>2</divetime><depth>3</depth>")));
    const auto dives = Import::uddf(bytesOf(doc));
    ASSERT_EQ(dives.size(), 1u);
    // 1e308 s is a finite instant and stays a sample; the builders of profiles bound it.
    for (const auto& s : dives[0].samples) {
        EXPECT_TRUE(std::isfinite(s.time.secondsSince2001));
    }
    EXPECT_EQ(dives[0].samples.size(), 2u);
}

TEST(SubsurfaceDives, FirstComputerSamplesAndModel) {
    const auto dives = Import::subsurface(readFixture("dive.ssrf"));
    ASSERT_EQ(dives.size(), 2u);
    const auto& first = dives[0];
    const double start = localSeconds("2024-03-02T09:30:00");
    EXPECT_EQ(first.start.secondsSince1970(), start);
    EXPECT_TRUE(first.floatingTime);
    EXPECT_EQ(first.source, "First computer");
    ASSERT_EQ(first.samples.size(), 3u); // the second computer's sample is not read
    EXPECT_EQ(seconds(first.samples[2]), start + 60);
    EXPECT_EQ(first.samples[2].depthM, 10);
    EXPECT_EQ(first.tanks, ostrakel::DiveTanks::subsurface(readFixture("dive.ssrf"))[0]);
    // A dive without a time starts at midnight of its date.
    EXPECT_EQ(dives[1].start.secondsSince1970(), localSeconds("2024-03-03T00:00:00"));
}

TEST(XmlDives, TheFilesOwnFiguresAreReadBesideShortSamples) {
    // Both files state 21 m, a mean of 12 m and 40 min for a dive whose samples stop at 1 min;
    // a dive that states nothing has no figures of its own.
    const struct {
        const char* name;
        std::vector<ostrakel::RecordedDive> dives;
    } cases[] = {
        {"Subsurface", Import::subsurface(readFixture("dive.ssrf"))},
        {"UDDF", Import::uddf(readFixture("short_profile.uddf"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.dives.size(), 1u);
        const auto& facts = c.dives[0].facts;
        EXPECT_EQ(facts.maxDepthM, 21.0);
        EXPECT_EQ(facts.meanDepthM, 12.0);
        EXPECT_EQ(facts.durationS, 2400.0);
        EXPECT_EQ(seconds(c.dives[0].samples.back()) - seconds(c.dives[0].samples.front()), 60);
    }
    const auto none = Import::subsurface(readFixture("dive.ssrf"))[1].facts;
    EXPECT_FALSE(none.maxDepthM);
    EXPECT_FALSE(none.meanDepthM);
    EXPECT_FALSE(none.durationS);
    // A mean that is no number is none; the first stated mean is the dive's.
    const std::string doc = "<divelog><dives><dive date='2024-03-02' time='09:30:00'>"
                            "<depth max='20 m' mean='deep' /><divecomputer>"
                            "<depth max='21 m' mean='11 m' /><depth mean='9 m' />"
                            "<sample time='0:10 min' depth='5 m' /></divecomputer>"
                            "</dive></dives></divelog>";
    const auto odd = Import::subsurface(bytesOf(doc));
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_EQ(odd[0].facts.maxDepthM, 21.0);
    EXPECT_EQ(odd[0].facts.meanDepthM, 11.0);
}

TEST(SubsurfaceDives, UnitsAndHeldTemperatures) {
    const std::string doc = "<divelog><dives><dive date='2024-03-02' time='09:30:00'>"
                            "<sample time='0:00 min' depth='1 m' />"
                            "<divecomputer model='  '>"
                            "<sample time='0:10 min' depth='5 m' temp='20 C' />"
                            "<sample time='0:20 min' depth='6 m' />"
                            "<sample time='0:30 min' depth='7 m' temp='19 C' />"
                            "<sample time='1:30 min' depth='10.0 ft' temp='68 F' />"
                            "<sample depth='11 m' />"
                            "<sample time='1:40 min' depth='many' />"
                            "</divecomputer></dive></dives></divelog>";
    const auto dives = Import::subsurface(bytesOf(doc));
    ASSERT_EQ(dives.size(), 1u);
    const auto& s = dives[0].samples;
    // Samples outside a dive computer and without a time are not read.
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].temperatureC, 20);
    EXPECT_EQ(s[1].temperatureC, 20);
    EXPECT_EQ(s[2].temperatureC, 19);
    EXPECT_NEAR(*s[3].depthM, 3.048, 1e-9);
    EXPECT_NEAR(*s[3].temperatureC, 20, 1e-9);
    EXPECT_EQ(seconds(s[3]) - seconds(s[0]), 80);
    EXPECT_FALSE(s[4].depthM);
    EXPECT_NEAR(*s[4].temperatureC, 20, 1e-9);
    EXPECT_EQ(dives[0].source, std::nullopt); // a blank model is no model
}

TEST(SubsurfaceDives, BrokenDocuments) {
    const std::string dive = "<dive date='2024-03-02'><divecomputer>"
                             "<sample time='0:10 min' depth='5 m' /></divecomputer></dive>";
    EXPECT_EQ(Import::subsurface(bytesOf("<divelog><dives>" + dive + dive.substr(0, 30))).size(),
              1u);
    EXPECT_THROW((void)Import::subsurface(bytesOf("<divelog><dives>" + dive.substr(0, 30))),
                 FITError);
    EXPECT_TRUE(Import::subsurface(bytesOf("<divelog/>")).empty());
    // A dive without a date gives no start and is dropped.
    EXPECT_TRUE(Import::subsurface(bytesOf("<divelog><dive><divecomputer><sample time='1' "
                                           "depth='1'/></divecomputer></dive></divelog>"))
                    .empty());
}

} // namespace

} // namespace ostrakel_tests::xml_dive_readers_test_cpp
