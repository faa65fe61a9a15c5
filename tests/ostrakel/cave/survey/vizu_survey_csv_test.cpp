// The CSV reader: delimiters, headers, shot tables, station tables and cell splitting.
#include "ostrakel/cave/survey/vizu_survey_csv.hpp"

#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include "tests/ostrakel/cave/vizu_survey_test_support.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace ostrakel_tests::vizu_survey_csv_test_cpp {

using namespace ostrakel;
using namespace ostrakel::VizuSurvey;
using ostrakel::tests::ScopedLanguage;

namespace {

// Writes the legs as "from>to:length" separated by spaces, so that one string comparison checks
// their order, ends and lengths together.
std::string legText(const VizuProfile& p) {
    std::string out;
    for (const auto& l : p.legs) {
        std::ostringstream length;
        // The stream's default format keeps six significant digits and drops trailing zeros, so a
        // length that is off by a tiny floating-point error still prints as 12.3.
        length << l.lengthM;
        out += (out.empty() ? "" : " ") + l.from + ">" + l.to + ":" + length.str();
    }
    return out;
}

TEST(VizuSurveyCsv, ShotTable) {
    const auto result = csv("shots.csv", ostrakel::testing::fixtureText("csv/shots.csv"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& p = *result.profile;
    EXPECT_EQ(result.shots, 3);
    EXPECT_EQ(result.skipped, 4); // a splay, a negative, an unreadable length, an empty station
    EXPECT_EQ(legText(p), "A>B:12.5 B>C:10 B>E;1:7.5");
    // The profile takes its name from the file name without the extension.
    EXPECT_EQ(p.name, "shots");
    EXPECT_EQ(p.source, VizuProfileSource::csv);
    EXPECT_NEAR(*p.station("B")->x, 12.3, 1e-9);

    // With semicolons between the cells the comma is free to be a decimal sign, so "12,5" stays
    // one cell and reads as 12.5.
    const auto simple = csv("s.csv", "From;To;Length\nA;B;12,5\n");
    ASSERT_TRUE(simple.profile);
    EXPECT_EQ(simple.profile->legs.at(0).lengthM, 12.5);
    // Without a bearing only the shot's vertical part places the station.
    EXPECT_EQ(*simple.profile->station("B")->y, 0);
}

TEST(VizuSurveyCsv, ShotDepthsAndFeet) {
    // A single depth column gives the depth of the shot's far station, here B.
    const auto depth = csv("d.csv", "from,to,tape,depth\nA,B,10,6\n");
    ASSERT_TRUE(depth.profile) << depth.error.value_or("");
    EXPECT_EQ(depth.profile->station("B")->depthM, 6);
    // The unit is read from the header, whether written as "(ft)" or as an "_ft" ending. Ten feet
    // are 3.048 m, yet the length and the depth both come out as exactly 3, so a shot table's
    // values are rounded on the way into the profile. The station table below keeps 10.0584.
    const auto feet = csv("f.csv", "from,to,distance (ft),fromdepth_ft,todepth_ft\nA,B,10,0,10\n");
    ASSERT_TRUE(feet.profile) << feet.error.value_or("");
    EXPECT_EQ(feet.profile->legs.at(0).lengthM, 3);
    EXPECT_EQ(feet.profile->station("B")->depthM, 3);
}

TEST(VizuSurveyCsv, StationTable) {
    const auto result = csv("stations.csv", ostrakel::testing::fixtureText("csv/stations.csv"));
    ASSERT_TRUE(result.profile) << result.error.value_or("");
    const auto& p = *result.profile;
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(result.shots, 5);
    ASSERT_EQ(p.stations.size(), 6u);
    // Station ids stay unique: stations[1] is already A, so the sixth station becomes "A~6" and is
    // not merged with it.
    EXPECT_EQ(p.stations[5].id, "A~6");
    // A leg need not start at the station listed just before it: C hangs on A although B comes
    // between them, and the sixth station hangs on B.
    EXPECT_EQ(legText(p), "Entry>A:12.3 A>B:5 A>C:17.7 C>D:5 B>A~6:22.7");

    const auto& entry = p.stations[0];
    EXPECT_TRUE(entry.entrance); // the first station, whatever its cell says
    EXPECT_EQ(entry.note, "Daylight pool");
    EXPECT_EQ(entry.x, 0);
    ASSERT_EQ(entry.features.size(), 1u); // the tee of the row that branches from it
    EXPECT_EQ(entry.features[0].kind, VizuFeatureKind::tee);
    const auto& a = p.stations[1];
    EXPECT_NEAR(a.depthM, 10.0584, 1e-9);
    EXPECT_TRUE(a.features.empty());
    // A restriction or a sump belongs to the leg, which is why station A itself has no features. A
    // halocline or an air bell stays on its station.
    EXPECT_EQ(p.legs[0].features.at(0).kind, VizuFeatureKind::restriction);
    EXPECT_EQ(p.stations[2].features.at(0).kind, VizuFeatureKind::halocline);
    EXPECT_EQ(p.legs[1].features.at(0).kind, VizuFeatureKind::sump);
    EXPECT_EQ(p.stations[2].note, "Note, with a comma");
    const auto& c = p.stations[3];
    EXPECT_TRUE(c.entrance);
    EXPECT_EQ(c.features.at(0).kind, VizuFeatureKind::airBell);
    EXPECT_EQ(p.legs[2].kind, VizuLegKind::jump);
    EXPECT_EQ(p.legs[2].side, VizuSide::left);
    EXPECT_EQ(p.legs[2].line, "side");
    EXPECT_EQ(p.legs[3].line, "side");
    EXPECT_FALSE(p.stations[4].entrance);
}

TEST(VizuSurveyCsv, StationTableRules) {
    // Without a column of station names the ids are numbered P1, P2 and so on.
    auto r = csv("p.csv", "distance;depth\n0;5\n10;6\n");
    ASSERT_TRUE(r.profile);
    EXPECT_EQ(r.profile->stations[0].id, "P1");
    EXPECT_EQ(r.profile->stations[1].id, "P2");
    // A feature cell describes the leg that arrives at its row. The first row has no such leg, so
    // the "gap" of the second row lands on legs[0].
    r = csv("p.csv", "distance\tdepth\tfeature\n0\t5\t\n10\t6\tgap\n12\t7\tjump gap\n");
    ASSERT_TRUE(r.profile);
    EXPECT_EQ(r.profile->legs[0].kind, VizuLegKind::gap);
    EXPECT_EQ(r.profile->legs[1].kind, VizuLegKind::line); // "jump gap" is one word
    // Yes-words count in Russian as well as English and in either case, while "0" means no.
    r = csv("p.csv", "distance,depth,entrance\n0,5,\n10,6,Да\n12,7,YES\n13,7,0\n");
    ASSERT_TRUE(r.profile);
    EXPECT_TRUE(r.profile->stations[1].entrance);
    EXPECT_TRUE(r.profile->stations[2].entrance);
    EXPECT_FALSE(r.profile->stations[3].entrance);
}

TEST(VizuSurveyCsv, Refusals) {
    // The language is set before the messages are looked up, so the expected texts are the English
    // ones.
    ScopedLanguage en("en");
    const std::string empty = I18n::text(VizuProfileText::errEmpty);
    const std::string columns = I18n::text(VizuProfileText::errColumns);
    struct Case {
        const char* name;
        const char* text;
        // Only a reference is kept, so the strings "empty" and "columns" must outlive the table of
        // cases.
        const std::string& error;
    };
    const Case cases[] = {
        {"header only", "from,to,length\n\n# nothing\n", empty},
        {"unknown columns", "name,weight\na,1\n", columns},
        {"distance without depth", "distance,line\n1,a\n", columns},
        {"one station", "distance,depth\n0,5\n", empty},
        {"all but one skipped", "distance,depth\n0,5\n-1,5\n1,x\n", empty},
    };
    // A refused file reports no counts at all: the last case has two unusable rows, and skipped is
    // still 0.
    for (const auto& c : cases) {
        const auto r = csv("x.csv", c.text);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.format, Format::csv) << c.name;
        EXPECT_EQ(r.shots, 0) << c.name;
        EXPECT_EQ(r.skipped, 0) << c.name;
    }
    // A depth of 500 is a readable number, so the row is not skipped. The whole file is refused
    // instead, and the error names the station by its generated id.
    const auto invalid = csv("x.csv", "distance,depth\n0,5\n10,500\n");
    EXPECT_EQ(invalid.error, I18n::text(VizuProfileText::errStation, std::string("P2")));
    EXPECT_EQ(invalid.skipped, 0);
}

TEST(VizuSurveyCsv, DelimitersAndCells) {
    // A commented first line does not become the header; ties go to the tab.
    EXPECT_TRUE(csv("x.csv", "# from;to;length\nfrom\tto,length\t\nA\tB,1\t\n").error);
    const auto tabs = csv("x.csv", "from\tto\t,len,\nA\tB\t,5,\n");
    EXPECT_TRUE(tabs.error); // the tab wins the tie and "len" sits in a cell with a comma
    // Quotes protect the delimiter, a doubled quote stands for one, and a quoted part may begin in
    // the middle of a cell. Blanks around an unquoted cell are trimmed, and a delimiter at the end
    // of the line leaves an empty last cell.
    EXPECT_EQ(splitCsv("\"a;b\";c", ';'), (std::vector<std::string>{"a;b", "c"}));
    EXPECT_EQ(splitCsv("\"say \"\"hi\"\"\";x", ';'), (std::vector<std::string>{"say \"hi\"", "x"}));
    EXPECT_EQ(splitCsv("ab\"c;d\";e", ';'), (std::vector<std::string>{"abc;d", "e"}));
    EXPECT_EQ(splitCsv(" a ;", ';'), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(splitCsv("one cell", '\t'), (std::vector<std::string>{"one cell"}));
    // Case and surrounding blanks do not matter, but the whole word must match, so "gaps" is not a
    // gap.
    EXPECT_TRUE(isJump(" JUMP "));
    EXPECT_TRUE(isGap("Разрыв"));
    EXPECT_FALSE(isGap("gaps"));
}

} // namespace

} // namespace ostrakel_tests::vizu_survey_csv_test_cpp
