// The Survex 3D reader: header, label deltas, items, legs between labelled points, refusals.
#include "ostrakel/cave/survey/vizu_survey_more.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace ostrakel_tests::vizu_survey_3d_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using namespace ostrakel::VizuSurveyMore;
using ostrakel::tests::ScopedLanguage;

namespace {

/// An image written item by item.
struct Image {
    std::vector<std::uint8_t> bytes;

    explicit Image(std::string_view version = "v8") {
        const auto m = magic();
        bytes.assign(m.begin(), m.end());
        text(version);
        text("\n");
        text("title\nstamp\n");
        bytes.push_back(0);
    }
    Image& text(std::string_view t) {
        bytes.insert(bytes.end(), t.begin(), t.end());
        return *this;
    }
    Image& raw(std::initializer_list<std::uint8_t> b) {
        bytes.insert(bytes.end(), b);
        return *this;
    }
    Image& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) {
            bytes.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
        }
        return *this;
    }
    Image& point(std::int32_t x, std::int32_t y, std::int32_t z) { return i32(x).i32(y).i32(z); }
    Image& move(std::int32_t x, std::int32_t y, std::int32_t z) {
        return raw({0x0F}).point(x, y, z);
    }
    /// A line item without a label.
    Image& line(std::int32_t x, std::int32_t y, std::int32_t z, std::uint8_t flags = 0) {
        return raw({static_cast<std::uint8_t>(0x60 | flags)}).point(x, y, z);
    }
    /// A station whose label replaces the whole current label of `drop` bytes with `name`.
    Image& station(std::string_view name, std::int32_t x, std::int32_t y, std::int32_t z,
                   std::uint8_t flags = 0, std::uint8_t drop = 0) {
        raw({static_cast<std::uint8_t>(0x80 | flags), 0x00, drop,
             static_cast<std::uint8_t>(name.size())});
        return text(name).point(x, y, z);
    }
};

Raw read(const Image& image) {
    return survex3d(image.bytes);
}

std::string refusal(const Image& image) {
    try {
        (void)read(image);
    } catch (const SurveyError& e) {
        return e.message();
    }
    return "read";
}

TEST(VizuSurvey3d, ReadsAnImage) {
    std::ifstream in(std::string(TREVANOR_TEST_DATA_DIR) + "/survex3d/cave.3d", std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    ASSERT_TRUE(isSurvex3d(bytes));
    const Raw raw = survex3d(bytes);
    EXPECT_EQ(raw.name, "Vizu title");
    ASSERT_EQ(raw.shots.size(), 2u);
    EXPECT_EQ(raw.shots[0].from, "vizu.a1");
    EXPECT_EQ(raw.shots[0].to, "vizu.a2");
    EXPECT_NEAR(raw.shots[0].tape, std::sqrt(50.0), 1e-12);
    EXPECT_NEAR(*raw.shots[0].compass, 36.8698976, 1e-6);
    EXPECT_NEAR(*raw.shots[0].clino, -45, 1e-9);
    EXPECT_EQ(raw.shots[1].to, "vizu.a3");
    EXPECT_EQ(raw.skipped, 2); // the splay and the leg from an unlabelled point
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"vizu.a1"});
    // An image gives every station's position: each one is fixed.
    ASSERT_FALSE(raw.fixes.empty());
    EXPECT_EQ(raw.fixes.front(), (Fix{"vizu.a1", 0, 0, 0}));
    for (const char* name : {"vizu.a1", "vizu.a2", "vizu.a3"}) {
        EXPECT_TRUE(std::ranges::any_of(raw.fixes, [&](const Fix& f) { return f.name == name; }))
            << name;
    }

    const auto result = parseBytes("anything.bin", bytes);
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.format, Format::survex3d);
    EXPECT_EQ(result.profile->source, VizuProfileSource::survex);
    EXPECT_EQ(result.profile->stations.front().id, "a1");
}

TEST(VizuSurvey3d, ItemsAndLegs) {
    Image image;
    image
        .line(0, 0, 0)           // before any move: skipped, but sets the point
        .line(100, 0, 0)         // A to B
        .line(100, 100, 0, 0x02) // a duplicate: skipped
        .line(100, 200, 0)       // from its end point, C to D
        .station("A", 0, 0, 0)
        .station("B", 100, 0, 0, 0, 1)
        .station("Bsame", 100, 0, 0, 0, 1)  // a second name at B's point is not used
        .station("C", 100, 100, 0, 0x20, 5) // anonymous: names nothing
        .station("D", 100, 200, 0, 0x04, 1)
        .station("D", 300, 200, 0, 0x14, 1) // entrance again and fixed elsewhere
        .raw({0x01, 0x00})                  // a style, then back to normal
        .line(100, 0, 0)                    // D to B
        .raw({0x00})                        // the end
        .raw({0x05});                       // never read
    const Raw raw = read(image);
    std::string legs;
    for (const auto& s : raw.shots) {
        legs += s.from + ">" + s.to + " ";
    }
    EXPECT_EQ(legs, "A>B D>B ");
    EXPECT_EQ(raw.skipped, 3); // before a move, the duplicate, and C unnamed
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"D"});
    EXPECT_EQ(raw.fixes, (std::vector<Fix>{{"A", 0, 0, 0}, {"B", 1, 0, 0}, {"D", 3, 2, 0}}));

    Image same;
    same.move(0, 0, 0).line(0, 0, 100).station("A", 0, 0, 0).station("A", 0, 0, 100, 0, 1);
    EXPECT_EQ(read(same).skipped, 1); // both ends carry one name
    Image noEnd;
    noEnd.move(0, 0, 0).line(0, 300, 0).station("A", 0, 0, 0).station("B", 0, 300, 0, 0, 1);
    EXPECT_EQ(read(noEnd).shots.size(), 1u);
}

TEST(VizuSurvey3d, FlagsFollowTheKeptNameAndNoPartIsLeftOut) {
    // A surface box whose corner carries two labels, the surface name first, and a cave that
    // joins it only by position: the cave's own legs never meet a surface leg.
    Image image;
    image.move(0, 0, 0)
        .line(1000, 0, 0, 0x01) // surface legs
        .line(1000, 1000, 0, 0x01)
        .move(0, 0, 0)
        .line(0, 500, -300) // the cave from the entrance
        .line(400, 500, -600)
        .move(2000, 0, -900)
        .line(2000, 700, -1200) // a passage surveyed apart, placed by its stations
        .station("surface.s1", 0, 0, 0)
        .station("cave.e", 0, 0, 0, 0x04, 10) // the entrance, at the kept corner
        .station("surface.s2", 1000, 0, 0, 0, 6)
        .station("surface.s3", 1000, 1000, 0, 0, 10)
        .station("cave.2", 0, 500, -300, 0, 10)
        .station("cave.3", 400, 500, -600, 0, 6)
        .station("cave.9", 2000, 0, -900, 0, 6)
        .station("cave.10", 2000, 700, -1200, 0, 6);
    const Raw raw = read(image);
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"surface.s1"});
    EXPECT_EQ(raw.fixes.size(), 7u);

    const auto result = build("cave.3d", Format::survex3d, raw);
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    EXPECT_EQ(result.leftOutShots, 0);
    EXPECT_EQ(result.leftOutParts, 0);
    EXPECT_EQ(result.profile->stations.size(), 7u);
    EXPECT_EQ(result.profile->legs.size(), 5u);
    const auto* far = result.profile->station("cave.10");
    ASSERT_NE(far, nullptr);
    EXPECT_NEAR(far->x.value_or(-1), 20, 1e-9);
    EXPECT_NEAR(far->y.value_or(-1), 7, 1e-9);
    EXPECT_NEAR(far->z.value_or(0), -12, 1e-9);
    const auto* door = result.profile->station("surface.s1");
    ASSERT_NE(door, nullptr);
    EXPECT_TRUE(door->entrance);
}

TEST(VizuSurvey3d, RefusesDamagedOrOtherImages) {
    ScopedLanguage en("en");
    const std::string damaged = I18n::text(VizuProfileText::errFormat);
    const auto m = magic();
    Image headerOnly;
    headerOnly.bytes.assign(m.begin(), m.end());
    EXPECT_EQ(refusal(headerOnly), damaged);
    EXPECT_EQ(refusal(Image("v7")), I18n::text(VizuMaxText::err3dVersion, std::string("v7")));
    EXPECT_EQ(refusal(Image("version 7 and more")),
              I18n::text(VizuMaxText::err3dVersion, std::string("version ")));

    Image noTitleEnd;
    noTitleEnd.bytes.assign(m.begin(), m.end());
    noTitleEnd.text("v8\ntitle");
    EXPECT_EQ(refusal(noTitleEnd), damaged);
    Image noByte;
    noByte.bytes.assign(m.begin(), m.end());
    noByte.text("v8\ntitle\nstamp\n");
    EXPECT_EQ(refusal(noByte), damaged);

    for (const std::uint8_t code : {0x05, 0x14, 0x20, 0x2F, 0x34, 0x3F}) {
        Image reserved;
        reserved.raw({code});
        EXPECT_EQ(refusal(reserved), damaged) << int(code);
    }
    Image removeTooMuch;
    removeTooMuch.raw({0x80, 0x35}).text("abcde").point(0, 0, 0);
    EXPECT_EQ(refusal(removeTooMuch), damaged);
    Image addTooMuch;
    addTooMuch.raw({0x80, 0x00, 0x00, 0xFF}).i32(100'001);
    EXPECT_EQ(refusal(addTooMuch), damaged);
    Image negative;
    negative.raw({0x80, 0x00, 0xFF}).i32(-1).raw({0x00}).point(0, 0, 0);
    EXPECT_EQ(refusal(negative), damaged);
    Image cut;
    cut.move(0, 0, 0).raw({0x60, 0x01});
    EXPECT_EQ(refusal(cut), damaged);
    Image shortSkip;
    shortSkip.raw({0x1F, 0x00});
    EXPECT_EQ(refusal(shortSkip), damaged);

    EXPECT_FALSE(isSurvex3d(std::vector<std::uint8_t>(m.begin(), m.end() - 1)));
    EXPECT_EQ(parse("cave.3d", "Survex 3D Image File\nv8\n").format, Format::survex3d);
}

/// An image laid out the way Survex writes one: the metadata line with a coordinate system,
/// a time stamp, the style code before the first legs, each traverse a move and its lines, the
/// station labels after the legs, and a second normal-style code to end the data.
std::vector<std::uint8_t> survexLayout() {
    std::vector<std::uint8_t> b;
    const auto text = [&](std::string_view t) { b.insert(b.end(), t.begin(), t.end()); };
    const auto i32 = [&](std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k) {
            b.push_back(static_cast<std::uint8_t>(u >> (8 * k)));
        }
    };
    const auto point = [&](std::int32_t x, std::int32_t y, std::int32_t z) {
        i32(x);
        i32(y);
        i32(z);
    };
    text("Survex 3D Image File\n");
    text("v8\n");
    text(std::string_view("Sump survey\0EPSG:32633\n", 23));
    text("@1700000000\n");
    b.push_back(0x00); // file-wide flags: a plan, not an extended elevation
    b.push_back(0x00); // style normal
    b.push_back(0x10); // no survey date
    // A surface traverse from a GPS point on the hill down to the entrance.
    b.push_back(0x0F);
    point(0, -2000, 500);
    b.push_back(0x41); // line, above ground; its label is the survey "cave"
    b.push_back(0x04);
    text("cave");
    point(0, 0, 0);
    // The cave: the entrance to 1, a diving leg from 1 to 2, and a splay in the sump.
    b.push_back(0x0F);
    point(0, 0, 0);
    b.push_back(0x60); // line, label unchanged
    point(1000, 0, -300);
    b.push_back(0x01); // style diving
    b.push_back(0x60);
    point(2000, 0, -800);
    b.push_back(0x00); // style normal again
    b.push_back(0x0F);
    point(1000, 0, -300);
    b.push_back(0x64); // a splay to the wall
    point(1000, 300, -300);
    // Station labels, each a change to the label before it.
    b.push_back(0x81); // above ground
    b.push_back(0x04);
    text(".gps");
    point(0, -2000, 500);
    b.push_back(0x97); // above ground, underground, entrance and fixed
    b.push_back(0x44);
    text(".ent");
    point(0, 0, 0);
    b.push_back(0x82);
    b.push_back(0x42);
    text(".1");
    point(1000, 0, -300);
    b.push_back(0x82);
    b.push_back(0x11);
    text("2");
    point(2000, 0, -800);
    b.push_back(0xA2); // an anonymous wall point; its label change removes and adds nothing
    b.insert(b.end(), {0x00, 0x00, 0x00});
    point(1000, 300, -300);
    b.push_back(0x00); // the style is already normal: the end
    return b;
}

TEST(VizuSurvey3d, ReadsAnImageAsSurvexWritesIt) {
    const auto bytes = survexLayout();
    const Raw raw = survex3d(bytes);
    EXPECT_EQ(raw.name, "Sump survey");
    ASSERT_EQ(raw.shots.size(), 3u);
    EXPECT_EQ(raw.shots[0].from, "cave.gps");
    EXPECT_EQ(raw.shots[0].to, "cave.ent");
    EXPECT_TRUE(raw.shots[0].surface);
    EXPECT_EQ(raw.shots[1].to, "cave.1");
    EXPECT_FALSE(raw.shots[1].surface);
    EXPECT_EQ(raw.shots[2].to, "cave.2");
    EXPECT_EQ(raw.skipped, 1); // the splay
    EXPECT_EQ(raw.entrances, std::vector<std::string>{"cave.ent"});
    // Every labelled station, in label order, where the image puts it.
    EXPECT_EQ(raw.fixes, (std::vector<Fix>{{"cave.gps", 0, -20, 5},
                                           {"cave.ent", 0, 0, 0},
                                           {"cave.1", 10, 0, -3},
                                           {"cave.2", 20, 0, -8}}));

    const auto result = parseBytes("sump.3d", bytes);
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& p = *result.profile;
    ASSERT_EQ(p.legs.size(), 3u);
    EXPECT_TRUE(p.legs[0].surface);
    // The walk from the hill is no swim: the sump starts at the entrance.
    const auto distances = VizuProfiles::distances(p);
    EXPECT_EQ(distances.at("gps"), 0);
    EXPECT_NEAR(distances.at("2"), 10.4 + 11.2, 1e-9);
    EXPECT_NEAR(VizuProfiles::length(p), 21.6, 1e-9);
}

// A label grows by up to 100,000 bytes an item; names kept from long labels used to multiply
// that into gigabytes.
TEST(VizuSurvey3d, BudgetRefusesRunawayLabels) {
    ScopedLanguage en("en");
    Image image;
    for (int i = 0; i < 2; ++i) {
        image.raw({0x30, 0x00, 0x00, 0xFF}).i32(3000);
        image.text(std::string(3000, 'x')).raw({0, 0, 0, 0, 0, 0, 0, 0});
    }
    image.station("", 0, 0, 0, 0, 0);
    EXPECT_EQ(refusal(image), I18n::text(VizuProfileText::errFormat));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_3d_test_cpp
