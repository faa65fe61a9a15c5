// A cave plan set against a logged dive.
#include "trevanor/cave/vizu_compare_body.hpp"

#include "trevanor/cave/vizu_max_card_body.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace trevanor {

using namespace ResultWidgets;
namespace Compare = ostrakel::VizuCompare;

namespace {

Compare::Result failedResult(const std::exception_ptr& error) {
    Compare::Result out;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        out.error = e.what();
    } catch (...) {
        out.error = ostrakel::I18n::text(192);
    }
    return out;
}

} // namespace

VizuCompareBody::VizuCompareBody(QThreadPool& pool, std::chrono::nanoseconds timeout,
                                 const ostrakel::PlanInput& plan,
                                 const ostrakel::DiveProfile& profile, QWidget* parent)
    : QWidget(parent), run_(new OffMainRun(pool, this)), timeout_(timeout), plan_(plan),
      profile_(profile), outer_(new QVBoxLayout(this)) {
    setObjectName("vizuCompare");
    outer_->setContentsMargins(0, 0, 0, 0);
    refresh();
}

VizuCompareBody::~VizuCompareBody() {
    run_->cancel();
}

void VizuCompareBody::refresh() {
    Key key{plan_, profile_, ostrakel::I18n::language(), ostrakel::Units::isImperial()};
    if (!(runningKey_ && *runningKey_ == key)) {
        runningKey_ = key;
        // Only the newest key's run delivers: a superseded one is dropped by the runner.
        run_->start(
            std::chrono::milliseconds(0), timeout_,
            [key](const ostrakel::CancellationToken&) {
                ostrakel::Vizu::CalcOptions options;
                options.ndl = true;
                // The whole engine, as the plan's own result was calculated.
                const auto result =
                    ostrakel::Vizu::plan(key.plan, options, ostrakel::VizuFullEngine::hooks());
                return Compare::compare(key.plan, result, Compare::track(key.profile));
            },
            [this](Compare::Result result) {
                res_ = std::move(result);
                rebuild();
            },
            [this](std::exception_ptr error) {
                res_ = failedResult(error);
                rebuild();
            });
    }
    rebuild();
}

void VizuCompareBody::rebuild() {
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(6);
    if (!res_) {
        auto* busy = new QProgressBar(content_);
        busy->setObjectName("vizuCompare.busy");
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        busy->setMaximumWidth(120);
        column->addWidget(busy);
        return;
    }
    const auto& res = *res_;
    if (res.error) {
        auto* l = label(qs(*res.error), content_, true);
        l->setObjectName("vizuCompare.error");
        colour(l, Colours::red);
        column->addWidget(l);
        return;
    }
    const auto turn = Compare::turnLine(res);
    if (std::find(res.summary.begin(), res.summary.end(), turn) == res.summary.end()) {
        auto* l = label(qs(turn), content_, true);
        l->setObjectName("vizuCompare.turn");
        l->setFont(monospaced(l->font()));
        column->addWidget(l);
    }
    const auto n = res.summary.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto* l = label(qs(res.summary[i]), content_, true);
        l->setObjectName(QStringLiteral("vizuCompare.summary.%1").arg(i));
        QFont font = l->font();
        if (i == 0) {
            font.setWeight(QFont::DemiBold);
        }
        if (i + 1 == n) {
            font.setPointSizeF(font.pointSizeF() * 0.85);
            colour(l, secondary(content_));
        } else if (i == 0 && res.divergedAt) {
            colour(l, Colours::orange);
        }
        l->setFont(font);
        column->addWidget(l);
    }
    ostrakel::VizuMaxReport::Table points;
    points.header = Compare::header();
    points.rows = Compare::cells(plan_, res);
    for (const auto& row : res.points) {
        // Early and late count alike; three minutes off is a real difference.
        points.bad.push_back(std::abs(row.actualRt - row.planRt) >= Compare::dtMin);
        points.bold.push_back(false);
    }
    auto* table = new VizuMaxTable(points, content_);
    table->setObjectName("vizuCompare.points");
    column->addWidget(table);
    if (!res.stops.empty()) {
        ostrakel::VizuMaxReport::Table stops;
        stops.header = Compare::stopHeader();
        stops.rows = Compare::stopCells(res);
        stops.bad.assign(res.stops.size(), false);
        stops.bold.assign(res.stops.size(), false);
        auto* stopTable = new VizuMaxTable(stops, content_);
        stopTable->setObjectName("vizuCompare.stops");
        column->addWidget(stopTable);
    }
}

} // namespace trevanor
