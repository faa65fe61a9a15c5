// The slate pages of the reference cave plans in every language: each line as drawn fits its
// column in monospaced columns, or the page when it is a table laid across the columns, and the
// point and stage tables keep every row whole.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/plan/vizu_draw_items.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/sheet/vizu_slate_layout.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::plan_figures_agree_slate_width_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// Twin 12 L of air with two EAN32 stages, dropped at 150 m and 250 m of a 1,000 m line: the
/// drop rows name both stages and their pressures, the widest rows a slate prints.
DuzeduridRun twoStagesDropped(const ModeTree&, DuzeduridContext c) {
    const auto tree = Duzedurid::setManual(
        caveLine(1000, 20), {row("Air", {}, 12.0, 2, "bottom"), row("EAN32", {}, 11.1, 1, "stage"),
                             row("EAN32", {}, 11.1, 1, "stage")});
    return changed([](PlanInput& input) {
        auto& cave = input.vizu.mutate();
        for (const auto& [id, at] : {std::pair{"DROP1", 150.0}, std::pair{"DROP2", 250.0}}) {
            VizuPoint point = cave.points.back();
            point.id = id;
            point.name = id == std::string("DROP1") ? "Cairn" : "Arch";
            point.distanceM = at;
            point.kind = VizuPointKind::point;
            cave.points.insert(
                std::ranges::find_if(cave.points, [at](const auto& p) { return p.distanceM > at; }),
                point);
        }
        cave.stages.at(0).dropPointId = "DROP1";
        cave.stages.at(1).dropPointId = "DROP2";
    })(tree, std::move(c));
}

/// A table's header as one row of the drawn page, every heading in its order: a folded table
/// repeats its first heading over each part, a wrapped one keeps them on one row.
bool headerWhole(const std::vector<std::string>& drawn, const std::vector<std::string>& header) {
    return std::ranges::any_of(drawn, [&header](const std::string& line) {
        std::size_t at = 0;
        for (const auto& heading : header) {
            at = line.find(heading, at);
            if (at == std::string::npos) {
                return false;
            }
            at += heading.size();
        }
        return true;
    });
}

std::vector<std::string> headings(TextId id) {
    std::vector<std::string> out;
    std::string all = I18n::text(id);
    for (std::size_t from = 0;;) {
        const auto at = all.find('|', from);
        out.push_back(all.substr(from, at == std::string::npos ? at : at - from));
        if (at == std::string::npos) {
            return out;
        }
        from = at + 1;
    }
}

TEST(PlanFiguresAgree, ASlatesTablesFitItsPageInEveryLanguage) {
    // At A5 the stage table's drop rows ran to 75–110 characters of the 73 that fit, the
    // Russian and Spanish point tables did not fit two columns, and Chinese rows were padded
    // by characters while each takes two columns: the tables were folded in two, each part led
    // by its first cell, or ran past the page.
    auto plans = references();
    plans.push_back({"two stages dropped", [] { return caveLine(1000, 20); }, twoStagesDropped});
    std::size_t stageTables = 0;
    for (const auto& reference : plans) {
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            for (const auto units : {UnitSystem::metric, UnitSystem::imperial}) {
                const tests::ScopedUnits scopedUnits(units);
                const tests::ScopedLanguage scopedLanguage(language);
                const auto tree = reference.tree();
                const auto run = reference.run ? reference.run(tree, context(units))
                                               : DuzeduridMapper::run(tree, context(units));
                if (!run.vizu || run.vizu->error) {
                    continue;
                }
                auto plan = run.input;
                plan.name = "Reference line";
                const std::string slate = VizuInventorySheet::slate(plan, *run.vizu);
                const auto stageHeader = headings(VizuText::stageHead);
                const bool stages = contains(slate, stageHeader.back());
                for (const auto format :
                     {VizuSlateFormat::a5, VizuSlateFormat::twoColumn, VizuSlateFormat::bigFont}) {
                    const std::string name =
                        std::string(reference.name) + " · " + language +
                        (units == UnitSystem::metric ? " metric" : " imperial") + " · " +
                        std::string(rawValue(format));
                    const auto spec = VizuSlateLayout::spec(format);
                    std::vector<std::string> drawn;
                    for (const auto& page :
                         VizuMaxSlate::pages(plan, *run.vizu, format, slate, true)) {
                        std::vector<const VizuDraw::Item*> body;
                        for (const auto& item : page.items) {
                            if (item.kind == VizuDraw::Kind::text && item.size == spec.font) {
                                body.push_back(&item);
                                drawn.push_back(item.text);
                            }
                        }
                        // A line wider than its column is a table laid across the page: it
                        // fits the page and shares its row with no other text.
                        for (const auto* item : body) {
                            const auto width = displayWidth(item->text);
                            if (width <= static_cast<std::size_t>(spec.chars())) {
                                continue;
                            }
                            EXPECT_LE(width, static_cast<std::size_t>(spec.pageChars()))
                                << name << ": " << item->text;
                            for (const auto* other : body) {
                                EXPECT_TRUE(other == item || other->pts.at(1) != item->pts.at(1))
                                    << name << ": " << other->text << " beside " << item->text;
                            }
                        }
                    }
                    std::string page;
                    for (const auto& line : drawn) {
                        page += line + "\n";
                    }
                    // In the big type one column cannot hold a table of seven columns: it is
                    // folded, each part under its own headings, or stacked, every figure after
                    // the heading of its column.
                    const auto headed = [&](const std::vector<std::string>& header) {
                        if (format != VizuSlateFormat::bigFont) {
                            return headerWhole(drawn, header);
                        }
                        return std::all_of(header.begin() + 1, header.end(),
                                           [&page](const std::string& heading) {
                                               return contains(page, heading);
                                           });
                    };
                    EXPECT_TRUE(headed(VizuFormatter::header())) << name << ":\n" << page;
                    if (stages) {
                        ++stageTables;
                        EXPECT_TRUE(headed(stageHeader)) << name << ":\n" << page;
                    }
                }
            }
        }
    }
    EXPECT_GE(stageTables, 36u);
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_slate_width_test_cpp
