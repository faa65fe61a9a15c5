// Slate pages: geometry per format, wrapping (also at widths too narrow to wrap well), page
// and column breaks, heading rules and the footer.
#include "ostrakel/cave/sheet/vizu_slate_layout.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/util/grapheme.hpp"

#include "tests/support/scoped_globals.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace ostrakel_tests::vizu_slate_layout_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuSlateLayout;
using VizuDraw::Item;
using VizuDraw::Kind;

std::vector<Line> numbered(int count) {
    std::vector<Line> out;
    for (int i = 0; i < count; ++i) {
        out.push_back({fmt::format("line {}", i)});
    }
    return out;
}

// Copies the matching items in the order the page holds them. Tests below index the result by line
// number, so they rely on the page drawing its lines in reading order, with the footer behind
// them.
std::vector<Item> ofKind(const VizuDraw::Drawing& page, Kind kind) {
    std::vector<Item> out;
    for (const auto& item : page.items) {
        if (item.kind == kind) {
            out.push_back(item);
        }
    }
    return out;
}

// Later tests build on these numbers: 48 rows to an A5 page, 81 rows to each of the two columns,
// and 73, 60 and 47 characters to a line. A change to a margin, font or line height shows up here
// first and then shifts the counts and coordinates written out further down.
TEST(VizuSlateLayout, FormatGeometry) {
    struct Case {
        VizuSlateFormat format;
        double columnW;
        int chars;
        int lines;
    };
    const Case cases[] = {
        {VizuSlateFormat::a5, 132, 73, 48},
        {VizuSlateFormat::twoColumn, 94, 60, 81},
        {VizuSlateFormat::bigFont, 132, 47, 30},
    };
    for (const auto& c : cases) {
        const Spec s = spec(c.format);
        // The enum is cast to int so that a failing case can be told apart in the message. The
        // width is compared within a few units in the last place because it is a computed double,
        // while the other two are whole numbers.
        EXPECT_DOUBLE_EQ(s.columnW(), c.columnW) << static_cast<int>(c.format);
        EXPECT_EQ(s.chars(), c.chars) << static_cast<int>(c.format);
        EXPECT_EQ(s.lines(), c.lines) << static_cast<int>(c.format);
    }
}

TEST(VizuSlateLayout, WrapPrefersBlankAndIndentsContinuations) {
    std::string words;
    for (int i = 0; i < 8; ++i) {
        words += (i ? " " : "") + std::string("abcdefghi") + std::to_string(i);
    }
    // Eight words of ten characters and seven blanks make 87. Word k starts at 11k, so the blanks
    // lie at 10, 21, 32, 43, 54, 65 and 76.
    ASSERT_EQ(words.size(), 87u);
    // The 80 characters passed in end inside the eighth word. The last blank within the width of
    // 73 is at 65, so the first line takes 0 to 64, the blank itself is dropped, and the 14
    // characters from 66 follow behind a two-blank indent.
    const auto out = wrap({words.substr(0, 80), true, true}, 73);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text, words.substr(0, 65));
    EXPECT_EQ(out[1].text, std::string("  ") + words.substr(66, 14));
    // The heading mark stays with the first piece, so a wrapped heading cannot draw a second rule
    // through its own text. Bold is passed on to both pieces, which keeps the type the same across
    // the break.
    EXPECT_TRUE(out[0].heading);
    EXPECT_FALSE(out[1].heading);
    EXPECT_TRUE(out[0].bold && out[1].bold);
}

// With no blank to break at, the cut falls at the width itself. Continuations lose two characters
// to their indent, so 150 splits as 73 + 71 + 6. Counting the indent outside the width would let
// the second line run to 75.
TEST(VizuSlateLayout, WrapCutsLongWordsAtWidthThenWidthLessTwo) {
    const std::string word(150, 'x');
    const auto out = wrap({word}, 73);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].text, std::string(73, 'x'));
    EXPECT_EQ(out[1].text, std::string("  ") + std::string(71, 'x'));
    EXPECT_EQ(out[2].text, std::string("  ") + std::string(6, 'x'));
}

TEST(VizuSlateLayout, WrapCountsCharactersNotBytes) {
    // Twenty-five two-byte letters and combining sequences fit a width of 25.
    std::string accented;
    // Even steps add an e with a combining accent, three bytes and two code points; odd steps add
    // one two-byte letter. Thirteen of the first and twelve of the second make 63 bytes and 38
    // code points but 25 visible characters, so counting either of the other units would wrap at
    // 25.
    for (int i = 0; i < 25; ++i) {
        accented += i % 2 ? "\xc3\xa9" : "e\xcc\x81";
    }
    EXPECT_EQ(wrap({accented}, 25).size(), 1u);
    EXPECT_EQ(wrap({accented}, 24).size(), 2u);
}

// At widths of 2 and below the indent alone uses up the line, so wrapping has to take at least one
// character per line or it would never end. The input has nine characters, blanks included, which
// is where the limit of nine lines comes from.
TEST(VizuSlateLayout, NarrowWidthsEndAndKeepEveryCharacter) {
    for (int width : {-3, 0, 1, 2, 3}) {
        const auto out = wrap({"ab cd efg"}, width);
        std::string joined;
        for (const auto& l : out) {
            for (char c : l.text) {
                // Blanks are left out because wrapping both drops them at breaks and adds them as
                // indents. What remains must be the seven letters in their old order, which
                // catches a lost, doubled or swapped character.
                if (c != ' ') {
                    joined += c;
                }
            }
        }
        EXPECT_EQ(joined, "abcdefg") << width;
        EXPECT_LE(out.size(), 9u) << width;
    }
}

TEST(VizuSlateLayout, EmptyInputGivesOnePage) {
    for (const auto format : {VizuSlateFormat::a5, VizuSlateFormat::twoColumn}) {
        // No lines still means one page holding the background and the footer, so a caller can use
        // the first page without checking for an empty result.
        const auto pages_ = pages({}, format, "Plan", false);
        ASSERT_EQ(pages_.size(), 1u);
        const auto& items = pages_[0].items;
        // The line between the columns is drawn even when both are empty, which accounts for the
        // one extra item in the two-column format.
        const std::size_t separators = format == VizuSlateFormat::twoColumn ? 1 : 0;
        ASSERT_EQ(items.size(), 2 + separators);
        // The background has to come first, since later items are painted over it, and the footer
        // comes last. Other tests depend on that order when they take the footer from the back of
        // the list.
        EXPECT_EQ(items.front(), VizuDraw::rect(0, 0, pages_[0].width, pages_[0].height,
                                                VizuDraw::Style::fill, 0.3));
        EXPECT_EQ(items.back().text, "Plan");
        EXPECT_EQ(pages_[0].title, "Plan");
    }
}

TEST(VizuSlateLayout, PageBreaks) {
    struct Case {
        VizuSlateFormat format;
        int lines;
        std::size_t pages;
    };
    const Case cases[] = {
        {VizuSlateFormat::a5, 48, 1},
        {VizuSlateFormat::a5, 49, 2},
        {VizuSlateFormat::twoColumn, 162, 1},
        {VizuSlateFormat::twoColumn, 163, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pages(numbered(c.lines), c.format, "", false).size(), c.pages) << c.lines;
    }
}

TEST(VizuSlateLayout, ATitleNeverEndsAColumnAboveItsLines) {
    struct Case {
        const char* name;
        VizuSlateFormat format;
        int before; ///< body lines ahead of the title
        int after;  ///< body lines after it
        // Zero-based index of the page the title must land on; x and y are the start of its
        // baseline there.
        std::size_t page;
        double x;
        double y;
    };
    // A title on the last row moves on if lines follow it, but stays if it is the final line,
    // since there is nothing to keep it with. In the two-column case 80 + 1 + 100 = 181 lines
    // exceed the 162 of a page, so the columns are filled to 81 rows rather than balanced, and the
    // title would fall on row 80, the last of the first column.
    const Case cases[] = {
        // A5: 48 rows a page; row 0 at 8 + 3, row 47 at 11 + 47 · 3.9.
        {"last row of a page", VizuSlateFormat::a5, 47, 1, 1, 8, 11},
        {"last row, nothing after it", VizuSlateFormat::a5, 47, 0, 0, 8, 11 + 47 * 3.9},
        {"one row higher", VizuSlateFormat::a5, 46, 1, 0, 8, 11 + 46 * 3.9},
        // Two full columns of 81 rows: the second starts at 108, 8 + 2.6.
        {"last row of the first column", VizuSlateFormat::twoColumn, 80, 100, 0, 108, 10.6},
    };
    for (const auto& c : cases) {
        std::vector<Line> lines = numbered(c.before);
        lines.push_back({"Light failure", true});
        for (int i = 0; i < c.after; ++i) {
            lines.push_back({"1. Signal the team"});
        }
        const auto drawn = pages(lines, c.format, "", false);
        // Keeps the page index together with the item, as the coordinates alone do not tell the
        // top of one page from the top of the next. It stays empty if the title was not drawn, and
        // the assertion below then stops before it is read.
        std::optional<std::pair<std::size_t, Item>> title;
        for (std::size_t p = 0; p < drawn.size(); ++p) {
            for (const auto& item : ofKind(drawn[p], Kind::text)) {
                if (item.text == "Light failure") {
                    title = std::pair{p, item};
                }
            }
        }
        ASSERT_TRUE(title) << c.name;
        EXPECT_EQ(title->first, c.page) << c.name;
        // A tolerance is used because the expected value, such as 11 + 47 · 3.9, may round
        // differently from the sum the layout forms.
        EXPECT_NEAR(title->second.pts[0], c.x, 1e-9) << c.name;
        EXPECT_NEAR(title->second.pts[1], c.y, 1e-9) << c.name;
    }
}

TEST(VizuSlateLayout, AFigureAndItsUnitStayOnOneLine) {
    // Both settings are held for the whole test, so the unit names recognised do not depend on
    // what another test left behind.
    tests::ScopedLanguage language("en");
    tests::ScopedUnits units(UnitSystem::metric);
    // A5 lines hold 73 characters: the blank after "46" is the last blank that fits.
    std::string lead;
    // Seven times ten characters put the figure at position 70. In "46 m" the blank before the
    // unit is then at 72, inside the width of 73, and a plain wrap would break there and strand
    // the unit on the next line.
    for (int i = 0; i < 7; ++i) {
        lead += "abcdefghi ";
    }
    const struct {
        std::string figure;
        std::string joined;
    } cases[] = {{"46 m", "46\u00a0m"},
                 {"200 bar", "200\u00a0bar"},
                 {"12 min", "12\u00a0min"},
                 {"15 L/min", "15\u00a0L/min"}};
    for (const auto& c : cases) {
        // The lead is copied before anything is appended, so each case starts from the same 70
        // characters.
        const auto drawn =
            pages({{std::string(lead).append(c.figure).append(" to the end of the line")}},
                  VizuSlateFormat::a5, "", false);
        ASSERT_EQ(drawn.size(), 1u);
        std::vector<std::string> texts;
        for (const auto& item : ofKind(drawn[0], Kind::text)) {
            texts.push_back(item.text);
        }
        ASSERT_GE(texts.size(), 2u) << c.figure;
        // The break falls back to the blank before the figure, at 69, so the first line is the
        // lead without its trailing blank. The figure and unit open the next line joined by a
        // no-break space, which is why the expected text differs from the input.
        EXPECT_EQ(texts[0], lead.substr(0, lead.size() - 1)) << c.figure;
        EXPECT_EQ(texts[1], std::string("  ").append(c.joined).append(" to the end of the line"))
            << c.figure;
    }
    // A word that only starts like a unit is not a unit, and a table row keeps its blanks.
    const auto words =
        pages({{lead + "46 mixes and more words to wrap"}, {"Depth  46 m", false, false, true}},
              VizuSlateFormat::a5, "", false);
    std::vector<std::string> texts;
    for (const auto& item : ofKind(words[0], Kind::text)) {
        texts.push_back(item.text);
    }
    ASSERT_GE(texts.size(), 3u);
    // "mixes" begins with the letter of a unit but is a longer word, so the blank at 72 stays an
    // ordinary break and "46" ends the first line. The table row must come back unchanged, because
    // its blanks are what line up its columns.
    EXPECT_EQ(texts[0], lead + "46");
    EXPECT_EQ(texts[1], "  mixes and more words to wrap");
    EXPECT_EQ(texts[2], "Depth  46 m");
}

TEST(VizuSlateLayout, ShortPageBalancesColumnsFullPageFillsThem) {
    // The page is copied out of the list on purpose: pages() returns a temporary, and a reference
    // to its first element would dangle after this statement.
    const auto shortPage = pages(numbered(10), VizuSlateFormat::twoColumn, "", false)[0];
    const auto texts = ofKind(shortPage, Kind::text);
    // 10 lines and the footer; rows = 5.
    ASSERT_EQ(texts.size(), 11u);
    EXPECT_DOUBLE_EQ(texts[4].pts[0], 8);
    EXPECT_DOUBLE_EQ(texts[5].pts[0], 108);
    EXPECT_DOUBLE_EQ(texts[5].pts[1], 10.6);
    const auto full = pages(numbered(162), VizuSlateFormat::twoColumn, "", false)[0];
    const auto fullTexts = ofKind(full, Kind::text);
    EXPECT_DOUBLE_EQ(fullTexts[80].pts[0], 8);
    EXPECT_DOUBLE_EQ(fullTexts[81].pts[0], 108);
    EXPECT_DOUBLE_EQ(fullTexts[81].pts[1], 10.6);
}

TEST(VizuSlateLayout, HeadingRuleOnlyBelowFirstRow) {
    // Two headings but one rule: the one on row 0 has no text above it to be set apart from. The
    // rule spans the text width, from the left margin at 8 to 140.
    const auto page = pages({{"Head", true, true}, {"body"}, {"Second", true, true}},
                            VizuSlateFormat::a5, "", false)[0];
    const auto rules = ofKind(page, Kind::line);
    ASSERT_EQ(rules.size(), 1u);
    // Row 2: baseline 8 + 3 + 2·3.9 = 18.8, rule 3.15 above it.
    EXPECT_EQ(rules[0], VizuDraw::line(8, 15.65, 140, 15.65, VizuDraw::Style::ink, 0.25, false));
}

TEST(VizuSlateLayout, FooterCarriesPageNumbers) {
    tests::ScopedLanguage en("en");
    // 100 lines at 48 a page give 48, 48 and 4. The middle page is checked because its number, 2,
    // differs from its index, from the total and from the first page's number.
    const auto three = pages(numbered(100), VizuSlateFormat::a5, "Cave", true);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[1].title, "Cave \u00b7 page 2 of 3");
    const auto footer = three[1].items.back();
    EXPECT_EQ(footer.text, three[1].title);
    // Anchored at its end, the text finishes at x = 140, the right margin, and grows to the left,
    // so a longer title or page number does not run off the page.
    EXPECT_EQ(footer.anchor, VizuDraw::Anchor::end);
    EXPECT_DOUBLE_EQ(footer.pts[0], 140);
    EXPECT_DOUBLE_EQ(footer.pts[1], 202.6);
    EXPECT_DOUBLE_EQ(footer.size, 2.4);
    // Without page numbers the title stays bare even when there are several pages.
    EXPECT_EQ(pages(numbered(100), VizuSlateFormat::a5, "Cave", false)[1].title, "Cave");
}

TEST(VizuSlateLayout, TableRowsAreNeverSplitButFoldedAtTheBodySize) {
    const Spec s = spec(VizuSlateFormat::a5);
    const int chars = s.chars();
    // A point-table row a little wider than the column, as Russian headings make it, under a
    // header of the same columns.
    std::string head = "Point";
    std::string row = "T1   ";
    std::size_t columns = 0;
    // The row starts at 5 characters and grows by 7 a step until it reaches 73 + 12 = 85, which
    // takes 12 columns and ends at 89. Header and row grow by the same amount, so their cells stay
    // aligned by position.
    while (static_cast<int>(row.size()) < chars + 12) {
        head += "  Depth";
        row += "   12,5";
        ++columns;
    }
    const Line header{head, true, false, true};
    const Line line{row, false, false, true};
    // Wrapping leaves a table row alone even when it is too wide; folding is left to pages(),
    // which sees the neighbouring rows and can split header and row at the same columns. The same
    // text without the table flag wraps as a sentence.
    EXPECT_EQ(wrap(line, chars), std::vector<Line>{line}) << "kept whole";
    const Line sentence{row, false, false, false};
    EXPECT_EQ(wrap(sentence, chars).size(), 2u) << "a sentence still wraps";

    // The call is qualified because the variable being declared already hides the function of the
    // same name in its own initialiser.
    const auto pages =
        VizuSlateLayout::pages({header, line, {"after"}}, VizuSlateFormat::a5, "t", false);
    ASSERT_EQ(pages.size(), 1u);
    std::vector<std::string> rows;
    std::size_t figures = 0;
    std::size_t heads = 0;
    for (const auto& item : ofKind(pages[0], Kind::text)) {
        if (item.text == "after" || item.text == "t") {
            continue;
        }
        // Every part in the body type, inside the margins.
        EXPECT_DOUBLE_EQ(item.size, s.font) << item.text;
        // Bytes can stand for characters here because the texts are plain ASCII.
        EXPECT_LE(static_cast<double>(item.text.size()), chars) << item.text;
        rows.push_back(item.text);
        // Counts the cells over all parts. Both totals must come to the 12 columns built above:
        // fewer means a cell was lost or cut in two, more means one was repeated. The first column
        // is not counted, as it is meant to be repeated.
        for (std::size_t at = item.text.find("12,5"); at != std::string::npos;
             at = item.text.find("12,5", at + 1)) {
            ++figures;
        }
        for (std::size_t at = item.text.find("Depth"); at != std::string::npos;
             at = item.text.find("Depth", at + 1)) {
            ++heads;
        }
    }
    // Folded into header and row pairs, each led by its first cell, no cell lost or doubled.
    ASSERT_GE(rows.size(), 4u);
    ASSERT_EQ(rows.size() % 2, 0u);
    // Even entries are header parts and odd ones the matching row parts, so a reader finds the
    // headings directly above each set of figures.
    for (std::size_t i = 0; i < rows.size(); i += 2) {
        EXPECT_TRUE(rows[i].starts_with("Point")) << rows[i];
        EXPECT_TRUE(rows[i + 1].starts_with("T1")) << rows[i + 1];
    }
    EXPECT_EQ(figures, columns);
    EXPECT_EQ(heads, columns);
}

TEST(VizuSlateLayout, ATableTooWideForAColumnIsLaidAcrossTheTwoColumnPage) {
    // A stage table whose cells cannot wrap into one column of the two-column page: read
    // once across the page, not folded in two.
    const std::vector<std::string> table = {
        "Stage     Gas    Cylinder               Fill  Drop at                  Pressure        "
        "Pick-up",
        "                                         psi                           psi             "
        "    min",
        "S1        EAN32  81 cu ft              3 000  492 ft / 66 ft           ≥2 000 (2 085)  "
        "    127",
        "S2        EAN32  81 cu ft @ 3 000 psi  3 000  —                        1 673           "
        "      —",
        "Back gas  Air    2 × 88 cu ft          3 000  turn S2 3 000 at 10 min  —               "
        "      —",
    };
    std::vector<Line> lines = numbered(6);
    for (const auto& row : table) {
        lines.push_back({row, false, false, true});
    }
    lines.push_back({"after"});
    const Spec s = spec(VizuSlateFormat::twoColumn);
    // Makes sure the table really is too wide for one column, 94 against 60, or the rest would
    // pass without testing anything. Width is measured in display columns because signs such as ≥
    // take several bytes.
    ASSERT_GT(displayWidth(table[0]), static_cast<std::size_t>(s.chars()));
    const auto pages = VizuSlateLayout::pages(lines, VizuSlateFormat::twoColumn, "t", false);
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = ofKind(pages[0], Kind::text);
    // Gives x and baseline of the first item with exactly this text, or nothing if it was not
    // drawn whole. Presence is asserted before the value is read.
    const auto at = [&texts](const std::string& text) {
        const auto found = std::ranges::find(texts, text, &Item::text);
        return found == texts.end() ? std::optional<std::pair<double, double>>()
                                    : std::pair{found->pts.at(0), found->pts.at(1)};
    };
    // The six lines before it share the two columns above it, three rows each.
    ASSERT_TRUE(at("line 0") && at("line 3"));
    EXPECT_DOUBLE_EQ(at("line 0")->second, at("line 3")->second);
    EXPECT_GT(at("line 3")->first, at("line 0")->first);
    // The last row of the block above. From here each table row must follow exactly one line
    // height lower, which rules out gaps, overlaps and rows moved to the other column.
    double previous = at("line 2")->second;
    for (const auto& row : table) {
        const auto place = at(row);
        ASSERT_TRUE(place) << "drawn whole: " << row;
        EXPECT_DOUBLE_EQ(place->first, s.margin) << row;
        EXPECT_NEAR(place->second - previous, s.lineH(), 1e-9) << row;
        previous = place->second;
    }
    ASSERT_TRUE(at("after"));
    EXPECT_NEAR(at("after")->second - previous, s.lineH(), 1e-9);
    // The rules between the columns stop above the table and start again below it.
    const double top = at(table[0])->second - s.font;
    const double bottom = at(table.back())->second;
    for (const auto& rule : ofKind(pages[0], Kind::line)) {
        const bool vertical = rule.pts.at(0) == rule.pts.at(2);
        if (vertical) {
            EXPECT_TRUE(rule.pts.at(3) <= top + 1e-9 || rule.pts.at(1) >= bottom - 1e-9)
                << rule.pts.at(1) << " to " << rule.pts.at(3);
        }
    }

    // Shared out above the table, a column never opens on the second line of a row.
    std::vector<Line> wrapped = numbered(2);
    wrapped.push_back({"Cairn  492  S1 >=2 000", false, false, true});
    wrapped.push_back({"                 (plan", false, false, true});
    wrapped.push_back({"                 2 085)", false, false, true});
    wrapped.push_back({"between"});
    for (const auto& row : table) {
        wrapped.push_back({row, false, false, true});
    }
    const auto split = VizuSlateLayout::pages(wrapped, VizuSlateFormat::twoColumn, "t", false);
    const auto splitTexts = ofKind(split.at(0), Kind::text);
    // A text that was not drawn gives -1, left of the margin, so a missing "between" fails the
    // last comparison.
    const auto xOf = [&splitTexts](const std::string& text) {
        const auto found = std::ranges::find(splitTexts, text, &Item::text);
        return found == splitTexts.end() ? -1.0 : found->pts.at(0);
    };
    EXPECT_DOUBLE_EQ(xOf("                 (plan"), xOf("Cairn  492  S1 >=2 000"));
    EXPECT_DOUBLE_EQ(xOf("                 2 085)"), xOf("Cairn  492  S1 >=2 000"));
    EXPECT_GT(xOf("between"), xOf("Cairn  492  S1 >=2 000"));

    // One column of A5 has no room beside it: the same table is folded there.
    const auto a5 = VizuSlateLayout::pages(lines, VizuSlateFormat::a5, "t", false);
    for (const auto& item : ofKind(a5[0], Kind::text)) {
        EXPECT_LE(displayWidth(item.text),
                  static_cast<std::size_t>(spec(VizuSlateFormat::a5).chars()))
            << item.text;
    }
}

TEST(VizuSlateLayout, ATableThatCannotFoldIsStackedInTheBodyType) {
    const Spec s = spec(VizuSlateFormat::bigFont);
    const auto chars = static_cast<std::size_t>(s.chars());
    // Headings as long as Russian ones in large type: the first cell and one more column
    // already overflow the column, so no fold fits.
    const std::string wide(chars - 4, 'w');
    struct Case {
        const char* name;
        std::vector<Line> rows;
        std::vector<std::string> cells; ///< each must be drawn whole on some line
    };
    // The single cell is 57 long and has to be cut; a run of 45 is asked for, which leaves room
    // for a two-blank indent. In the second table the blanks after "ft", 40 and 95 fill the wide
    // column, so the last cells all start at position 53, below "Pressure".
    const Case cases[] = {
        {"one cell wider than the column",
         {{std::string(chars + 10, 'x'), false, false, true}},
         {std::string(chars - 2, 'x')}},
        {"a heading, a units row and two rows",
         {{"Point   " + wide + "  Pressure", true, false, true},
          {"        ft" + std::string(wide.size() - 2, ' ') + "  psi", false, false, true},
          {"T1      40" + std::string(wide.size() - 2, ' ') + "  3365", false, false, true},
          {"T2      95" + std::string(wide.size() - 2, ' ') + "  2900", false, false, true}},
         {"T1", "40", "3365", "T2", "95", "2900", "Pressure", "psi"}},
    };
    for (const auto& c : cases) {
        const auto pages = VizuSlateLayout::pages(c.rows, VizuSlateFormat::bigFont, "t", false);
        std::string all;
        for (const auto& page : pages) {
            for (const auto& item : ofKind(page, Kind::text)) {
                if (item.text == "t") {
                    continue;
                }
                EXPECT_DOUBLE_EQ(item.size, s.font) << c.name << ": " << item.text;
                EXPECT_LE(splitGraphemes(item.text).size(), chars) << c.name << ": " << item.text;
                // A newline ends every line, so a cell cut across two lines is not found by the
                // search below.
                all += item.text + "\n";
            }
        }
        for (const auto& cell : c.cells) {
            EXPECT_NE(all.find(cell), std::string::npos) << c.name << ": " << cell << "\n" << all;
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_slate_layout_test_cpp

namespace ostrakel_tests::vizu_slate_layout_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::VizuSlateLayout;

TEST(VizuSlateLayout, AWideTableWrapsInsideItsWordCells) {
    // A table a little wider than the column whose last cells are words: it keeps its rows and
    // headings whole, wrapping those cells in their columns at blanks, figures and units whole;
    // Chinese cells are measured in the two columns each character takes.
    struct Case {
        const char* name;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {"latin", {"Cairn", "492", "66", "S1 ≥2 000 (plan 2 085) · S2 ≥2 000 (plan 2 106)"}},
        {"chinese", {"入口", "492", "66", "掉头 S1 3 000 psi，10 min · 放置 S2 3 000 psi，12 min"}},
    };
    for (const auto& c : cases) {
        const Spec s = spec(VizuSlateFormat::twoColumn);
        const std::size_t width = static_cast<std::size_t>(s.chars());
        // Padded as the slate pads its tables: figures right, words left, two blanks between.
        const std::vector<std::string> headings{"Point", "Dist.", "Depth", "Pressure"};
        std::string head;
        std::string row;
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            // The column is as wide as the larger of heading and cell, measured in display
            // columns. Padding by bytes would shift the columns wherever a Chinese character or a
            // sign like ≥ occurs.
            const std::size_t w = std::max(displayWidth(headings[i]), displayWidth(c.cells[i]));
            const bool right = i == 1 || i == 2;
            // One pass handles heading and cell with the same width; the pointer tells which of
            // the two strings is extended.
            for (auto [text, line] : {std::pair{headings[i], &head}, std::pair{c.cells[i], &row}}) {
                const std::string pad(w - displayWidth(text), ' ');
                *line += (i ? "  " : "") + (right ? pad + text : text + pad);
            }
        }
        // The heading was padded to the width of the long last cell. Without those trailing blanks
        // it is 29 wide, fits the column and can be compared as drawn.
        while (head.ends_with(' ')) {
            head.pop_back();
        }
        // The first three columns and their gaps take 21 of the 60, leaving 39 for the last cell.
        // The Latin one is 47 wide, so the row comes to 68 and has to wrap.
        ASSERT_GT(displayWidth(row), width) << c.name;
        const auto pages =
            VizuSlateLayout::pages({{head, true, false, true}, {row, false, false, true}},
                                   VizuSlateFormat::twoColumn, "t", false);
        std::vector<std::string> lines;
        for (const auto& item : pages.at(0).items) {
            if (item.kind == VizuDraw::Kind::text && item.text != "t") {
                lines.push_back(item.text);
                EXPECT_LE(displayWidth(item.text), width) << c.name << ": " << item.text;
            }
        }
        ASSERT_GE(lines.size(), 3u) << c.name;
        EXPECT_EQ(lines[0], head) << c.name;
        EXPECT_TRUE(lines[1].starts_with(c.cells[0])) << c.name << ": " << lines[1];
        std::string joined;
        for (std::size_t i = 2; i < lines.size(); ++i) {
            // A continuation leaves the columns before the wrapped cell blank.
            EXPECT_TRUE(lines[i].starts_with("    ")) << c.name << ": " << lines[i];
        }
        for (std::size_t i = 1; i < lines.size(); ++i) {
            joined += lines[i] + "\n";
        }
        // Each figure is looked for only in the case that contains it. The lines are joined with
        // newlines, so a figure broken at its inner blank, or parted from its unit, would not
        // match.
        for (const char* whole : {"3 000", "2 000", "10 min", "492", "66"}) {
            if (c.cells.back().find(whole) != std::string::npos || c.cells[1] == whole ||
                c.cells[2] == whole) {
                EXPECT_NE(joined.find(whole), std::string::npos) << c.name << ": " << whole;
            }
        }
    }
}

TEST(VizuSlateLayout, AWrappedTableKeepsItsFiguresFlushRight) {
    // A stop table whose first row carries a long note: wrapped inside that cell, the depths
    // stay flush right in every language, as in a table that needs no wrapping.
    const Spec s = spec(VizuSlateFormat::twoColumn);
    const std::size_t width = static_cast<std::size_t>(s.chars());
    std::string note = "O2 ⚠ Переход на O2 · Переключить газ на дайв-компьютере";
    // The note grows past 120 columns. It starts at column 19 once the leading blank is gone,
    // which leaves 41 a line, so it needs at least three lines.
    while (displayWidth(note) <= 2 * width) {
        note += " · Переключить газ";
    }
    const std::vector<Line> rows{{"  м  мин:с   Время  Газ", true, false, true},
                                 {"  5   1:00  134:37  " + note, false, false, true},
                                 {" ↑3   0:13  134:50  O2", false, false, true},
                                 {"  3   0:10  135:00  O2", false, false, true}};
    ASSERT_GT(displayWidth(rows[1].text), width);
    const auto pages = VizuSlateLayout::pages(rows, VizuSlateFormat::twoColumn, "t", false);
    std::vector<std::string> lines;
    for (const auto& item : pages.at(0).items) {
        if (item.kind == VizuDraw::Kind::text && item.text != "t") {
            lines.push_back(item.text);
            EXPECT_LE(displayWidth(item.text), width) << item.text;
        }
    }
    // The rows as padded, less the one blank every row leads with.
    ASSERT_GE(lines.size(), 5u);
    // Only the blank shared by all rows goes. The row for 5 keeps its second one, so its digit
    // still stands under the 3 of "↑3"; trimming each row by itself would push it to the left.
    EXPECT_EQ(lines[0], rows[0].text.substr(1));
    EXPECT_TRUE(lines[1].starts_with(" 5   1:00  134:37  O2")) << lines[1];
    // The last two rows are counted from the end because the number of lines the note takes
    // depends on where its words break.
    EXPECT_EQ(lines[lines.size() - 2], rows[2].text.substr(1));
    EXPECT_EQ(lines.back(), rows[3].text.substr(1));
}

} // namespace

} // namespace ostrakel_tests::vizu_slate_layout_test_cpp
