// The plans and readers the output agreement suite runs over: guided cave lines as a diver
// changes them, the walked staged line and technical plans, and the texts the pages draw.
#pragma once

#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trevanor::tests::outputs_agree_fixture {

/// What the diver adds to the guided line before it runs.
enum class Extra { none, jump, scooter, farStage };

/// A guided cave line of 1,000 m (or `lengthM`) at 20 m by thirds, twin 12 L of air; with a jump
/// at 300 m, on a scooter, or with an EAN32 stage of 11.1 L dropped at the far end when asked.
inline ostrakel::DuzeduridRun caveRun(ostrakel::UnitSystem units, Extra extra = Extra::none,
                                      double lengthM = 1000,
                                      const std::function<void(ostrakel::VizuPlan&)>& edit = {}) {
    ostrakel::ManualGas twin{"Air", std::nullopt, 12.0, 2};
    twin.role = "bottom";
    ostrakel::ManualGas stage{"EAN32", std::nullopt, 11.1, 1};
    stage.role = "stage";
    std::vector<ostrakel::ManualGas> gases{twin};
    if (extra == Extra::farStage) {
        gases.push_back(stage);
    }
    auto tree = ostrakel::Duzedurid::setManual(
        ostrakel::Duzedurid::newTree(ostrakel::ProvMode::vizu), gases);
    tree.answers.branch = ostrakel::GasBranch::manual;
    tree.answers.depth = 20;
    tree.answers.time = 30;
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 6;
    tree.answers.routePenetration = lengthM;
    ostrakel::DuzeduridContext context(ostrakel::Units::planningSettings({}, units),
                                       ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
    auto counter = std::make_shared<int>(0);
    context.newId = [counter] {
        ostrakel::Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return ostrakel::Uuid(b);
    };
    auto mapped = ostrakel::DuzeduridMapper::mapped(tree, context);
    auto& cave = mapped.input.vizu.mutate();
    switch (extra) {
    case Extra::none:
        break;
    case Extra::jump: {
        ostrakel::VizuPoint junction = cave.points.back();
        junction.id = "JUNCTION";
        junction.name = "Junction";
        junction.distanceM = 300;
        junction.kind = ostrakel::VizuPointKind::point;
        const auto at = std::find_if(cave.points.begin(), cave.points.end(),
                                     [](const auto& p) { return p.distanceM > 300; });
        const auto index = at - cave.points.begin();
        cave.points.insert(at, junction);
        cave.manualJumps = std::vector<ostrakel::VizuJump>{
            {.id = "J",
             .fromPointId = cave.points[static_cast<std::size_t>(index)].id,
             .toPointId = cave.points[static_cast<std::size_t>(index) + 1].id}};
        break;
    }
    case Extra::scooter:
        cave.dpv = ostrakel::VizuDpv{};
        break;
    case Extra::farStage:
        for (auto& s : cave.stages) {
            s.dropPointId = cave.points.back().id;
        }
        break;
    }
    if (edit) {
        edit(cave);
    }
    return ostrakel::DuzeduridMapper::runMapped(tree, context, std::move(mapped));
}

struct StagedRun {
    ostrakel::ModeTree tree;
    ostrakel::DuzeduridRun run;
};

/// The walked plan: a line of 1,000 m at 20 m by thirds on twin 10.3 L of air at 234 bar with
/// an EAN32 stage of 5.7 L at 3,000 psi, far more gas than the cylinders hold.
inline StagedRun stagedRun(ostrakel::UnitSystem units) {
    ostrakel::ManualGas twin{"Air", std::nullopt, 10.3, 2, 234.42};
    twin.role = "bottom";
    ostrakel::ManualGas stage{"EAN32", std::nullopt, 5.7, 1, 206.84};
    stage.role = "stage";
    auto tree = ostrakel::Duzedurid::setManual(
        ostrakel::Duzedurid::newTree(ostrakel::ProvMode::vizu), {twin, stage});
    tree.answers.branch = ostrakel::GasBranch::manual;
    tree.answers.depth = 20;
    tree.answers.time = 30;
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 6;
    tree.answers.routePenetration = 1000;
    ostrakel::DuzeduridContext context(ostrakel::Units::planningSettings({}, units),
                                       ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
    auto counter = std::make_shared<int>(0);
    context.newId = [counter] {
        ostrakel::Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return ostrakel::Uuid(b);
    };
    auto mapped = ostrakel::DuzeduridMapper::mapped(tree, context);
    auto run = ostrakel::DuzeduridMapper::runMapped(tree, context, std::move(mapped));
    return {std::move(tree), std::move(run)};
}

/// A guided plan of the walk, run as the guided planner runs it.
inline ostrakel::DuzeduridRun guidedRun(const ostrakel::ModeTree& tree,
                                        ostrakel::UnitSystem units) {
    ostrakel::DuzeduridContext context(ostrakel::Units::planningSettings({}, units),
                                       ostrakel::DiveEnvironment(0, ostrakel::WaterType::fresh));
    return ostrakel::DuzeduridMapper::run(tree, context);
}

inline ostrakel::ModeTree guidedTree(ostrakel::ProvMode mode, std::vector<ostrakel::ManualGas> rows,
                                     double depth, double time) {
    auto tree = ostrakel::Duzedurid::setManual(ostrakel::Duzedurid::newTree(mode), std::move(rows));
    tree.answers.branch = ostrakel::GasBranch::manual;
    tree.answers.depth = depth;
    tree.answers.time = time;
    tree.answers.gfLow = 30;
    tree.answers.gfHigh = 70;
    return tree;
}

/// The walked technical plans: a rebreather at 60 m on Tx18/45 with a Tx18/45 and an EAN50
/// bailout of 11.1 L each, far too little, and open-circuit trimix with two deco gases.
inline std::vector<std::pair<const char*, ostrakel::ModeTree>> walkedTechPlans() {
    auto ccr = guidedTree(ostrakel::ProvMode::ccrTech,
                          {{"Tx 18/45", std::nullopt, 11.1, 1}, {"EAN50", 21.0, 11.1, 1}}, 60, 25);
    ccr.answers.diluent = "Tx 18/45";
    auto oc = guidedTree(
        ostrakel::ProvMode::ocTech,
        {{"Tx 19/43", std::nullopt, 24.0, 1}, {"EAN50", 21.0, 11.1, 1}, {"O2", 6.0, 7.0, 1}}, 60,
        25);
    return {{"rebreather with bailout", ccr}, {"open-circuit trimix", oc}};
}

/// Every text drawn on the pages, one line each, a no-break space read as the blank it shows.
inline QString drawn(const VizuSlatePagesView& view) {
    QStringList lines;
    for (const auto& page : view.pages()) {
        for (const auto& item : page.items) {
            if (!item.text.empty()) {
                lines << QString::fromStdString(item.text).replace(QChar(0x00A0), QLatin1Char(' '));
            }
        }
    }
    return lines.join('\n');
}

/// The pages' running text without their footers and fail marks, so that a paragraph broken
/// over a page reads as one; a no-break space read as the blank it shows.
inline QString drawnBody(const VizuSlatePagesView& view) {
    const std::string mark = ostrakel::PrintFailMark::text();
    QStringList lines;
    for (const auto& page : view.pages()) {
        for (const auto& item : page.items) {
            if (!item.text.empty() && item.text != page.title && item.text != mark) {
                lines << QString::fromStdString(item.text).replace(QChar(0x00A0), QLatin1Char(' '));
            }
        }
    }
    return lines.join('\n');
}

/// The text with its line breaks and runs of blanks as single blanks, as a wrapped line reads.
inline QString flowing(const QString& text) {
    return text.simplified();
}

/// The texts of a widget's labels, in the order they were made.
inline QStringList labelTexts(const QWidget& widget) {
    QStringList texts;
    for (const auto* label : widget.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts;
}

} // namespace trevanor::tests::outputs_agree_fixture
