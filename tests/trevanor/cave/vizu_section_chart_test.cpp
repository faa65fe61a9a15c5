// The section chart's mark tags as drawn: inside the plot, and never one over another.
#include "tests/trevanor/cave/section_chart_tags.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/vizu_section_chart.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QtTest>

#include <string>
#include <utility>
#include <vector>

namespace trevanor::tests::vizu_section_chart_test {

using namespace trevanor;
using namespace trevanor::tests;

class VizuSectionChartTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void sectionChartTagsStayInsideThePlot() {
        // A restriction at the surface and another at the far end: their tags would stand above
        // the plot's top and past its right edge.
        auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
        input = ostrakel::VizuEdit::update(input, [](ostrakel::VizuPlan& p) {
            p.points[1].depthM = 0;
            p.points[1].kind = ostrakel::VizuPointKind::restriction;
            p.points.back().kind = ostrakel::VizuPointKind::restriction;
        });
        VizuSectionChart chart(input, nullptr);
        QVERIFY(chart.model());
        chart.resize(420, 300);
        chart.show();
        expectTagsInsidePlot(chart);
    }

    void sectionChartTagsNeverOverlap() {
        // "S1" ran into "turn at the reserve for two": marks a few metres apart, each tag centred
        // above its own mark, drawn over each other.
        struct Case {
            const char* name;
            std::vector<std::pair<double, const char*>> marks; ///< distance, restriction's name
        };
        const Case cases[] = {
            {"two close", {{100, "S1"}, {124, "turn at the reserve for two"}}},
            {"three close",
             {{100, "Long restriction one"},
              {124, "Long restriction two"},
              {148, "Long restriction three"}}},
        };
        for (const Case& c : cases) {
            auto input = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
            input = ostrakel::VizuEdit::update(input, [&c](ostrakel::VizuPlan& p) {
                auto first = p.points.front();
                auto last = p.points.back();
                p.points = {first};
                for (const auto& [distance, name] : c.marks) {
                    auto point = p.points.front();
                    point.id = std::string("mark-") + name;
                    point.kind = ostrakel::VizuPointKind::restriction;
                    point.name = name;
                    point.distanceM = distance;
                    point.depthM = 20;
                    p.points.push_back(point);
                }
                last.distanceM = 300;
                p.points.push_back(last);
            });
            VizuSectionChart chart(input, nullptr);
            QVERIFY2(chart.model(), c.name);
            chart.resize(420, 300);
            chart.show();
            expectTagsInsidePlot(chart);
            const auto apart = [&chart, &c] {
                const QList<QRectF> boxes = tagBoxes(chart);
                for (qsizetype i = 0; i < boxes.size(); ++i) {
                    for (qsizetype j = i + 1; j < boxes.size(); ++j) {
                        if (boxes[i].intersects(boxes[j])) {
                            return false;
                        }
                    }
                }
                return boxes.size() == qsizetype(c.marks.size());
            };
            QTRY_VERIFY2_WITH_TIMEOUT(apart(), c.name, 5000);
        }
    }
};

TREVANOR_QT_MAIN(VizuSectionChartTest)
} // namespace trevanor::tests::vizu_section_chart_test
#include "vizu_section_chart_test.moc"
