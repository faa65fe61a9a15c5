// The bottom levels of the current plan: depth, time at depth and gas per level.
#include "trevanor/planner/levels_section.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/field_note.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::TextId;
using ostrakel::I18n::text;
using PlanCylinders::diluentIndex;
using Rebuild::q;

// Shows the bottom levels of the store's plan as rows of depth, time and gas. rebuild() builds the
// whole content from store_.tech(), at construction and again on a change of plan, units or
// language. Handlers keep a row's index, not its level, and hand a changed copy of the plan to
// setTech(), so the section stores no level data of its own. On a rebreather the gas is a plain
// label instead of a choice.
LevelsSection::LevelsSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    // A refused depth or time is told in room of its own at the section's foot: laid over the
    // rows, the note covered the section's title or the next row.
    FieldNote::keepWithin(this);
    outer_->setContentsMargins(0, 0, 0, FieldNote::roomFor(this, 2));
    setObjectName("plan.levels");
    connect(&store_, &Store::techChanged, this, &LevelsSection::rebuild);
    connect(&store_, &Store::unitsChanged, this, &LevelsSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &LevelsSection::rebuild);
    rebuild();
}

ostrakel::PlanInput LevelsSection::withAddedLevel(const ostrakel::PlanInput& plan) {
    ostrakel::PlanInput next = plan;
    if (plan.levels.empty()) {
        // Nothing to derive from: a plain first level on the first bottom gas.
        const auto gas = static_cast<std::int64_t>(diluentIndex(plan).value_or(0));
        // Goes in with 0 minutes because withExposure() addresses a level that exists; the
        // returned plan then has one level at 20 m with an exposure of 20 minutes. Without a
        // diluent index the level takes cylinder 0.
        next.levels.emplace_back(ostrakel::Uuid::random(), 20.0, 0.0, gas);
        return next.withExposure(20.0, 0);
    }
    const auto& last = plan.levels.back();
    // `last` refers into the untouched `plan`, so growing next.levels cannot invalidate it. From
    // 30 m the new level is at 21 m, from 10 m at 3 m.
    next.levels.emplace_back(ostrakel::Uuid::random(), std::max(last.depthM - 9, 3.0), 10.0,
                             last.cylinderIndex);
    return next;
}

void LevelsSection::rebuild() {
    // Has to come first, as it sets content_, the parent of the widgets below.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();
    const bool ccr = plan.settings.mode == ostrakel::BreathingMode::ccr;

    auto* tip = new HelpTip(q(text(TextId{176})), q(text(TextId{177})), content_);
    tip->setObjectName(QStringLiteral("plan.levels.tip"));
    column->addWidget(tip, 0, Qt::AlignLeft);

    const auto count = plan.levels.size();
    for (std::size_t i = 0; i < count; ++i) {
        const auto index = static_cast<std::int64_t>(i);
        const QString stem = QStringLiteral("plan.level.%1").arg(i);
        // Only the last row's fields get a help key, so the help is not repeated on every row.
        const bool last = i + 1 == count;
        auto* row = new QHBoxLayout;
        // The fields wrap rather than widening the form in languages with long words.
        auto* fields = new FlowLayout(6, 4);
        row->addLayout(fields, 1);

        auto* depth = new NumField({.format = {.step = 3,
                                               .lower = 3,
                                               .upper = 200,
                                               .unit = {},
                                               .digits = 0,
                                               .quantity = ostrakel::UnitQuantity::depth},
                                    .width = 56,
                                    .help = last ? QStringLiteral("depth") : QString()},
                                   plan.levels[i].depthM, content_);
        depth->setStem(stem + ".depth");
        // Applies the edit to the store's plan as it is at that moment, so changes made elsewhere
        // since the build are kept.
        connect(depth, &NumField::valueEdited, this, [this, index](double value) {
            store_.setTech(store_.tech().withDepth(value, index));
        });
        fields->addWidget(depth);

        // The minutes come from exposureMinutes() and go back through withExposure(). The field
        // allows 0 and one decimal, so 12.5 min can be entered.
        auto* time = new NumField(
            {.label = q(text(TextId{179})),
             .format = {.step = 1, .lower = 0, .upper = 590, .unit = text(TextId{35}), .digits = 1},
             .width = 56,
             .help = last ? QStringLiteral("bottom_time") : QString()},
            plan.exposureMinutes(index), content_);
        time->setStem(stem + ".time");
        connect(time, &NumField::valueEdited, this, [this, index](double value) {
            store_.setTech(store_.tech().withExposure(value, index));
        });
        fields->addWidget(time);

        // On a rebreather each row names the diluent that diluentIndex() finds, or a dash without
        // one; the level's own cylinderIndex is not read here.
        if (ccr) {
            const auto dil = diluentIndex(plan);
            auto* gas = new QLabel(
                q(text(TextId{181}, dil ? ostrakel::GasWords::shown(plan.cylinders[*dil].gas.name())
                                        : std::string("—"))),
                content_);
            gas->setObjectName(stem + ".gas");
            gas->setForegroundRole(QPalette::PlaceholderText);
            gas->setMinimumWidth(130);
            fields->addWidget(gas);
        } else {
            auto* gas = new QComboBox(content_);
            gas->setObjectName(stem + ".gas");
            // The item's data is the cylinder's position, so two cylinders with the same gas name
            // stay separate choices.
            for (std::size_t j = 0; j < plan.cylinders.size(); ++j) {
                gas->addItem(q(ostrakel::GasWords::shown(plan.cylinders[j].gas.name())),
                             static_cast<qlonglong>(j));
            }
            // findData() gives −1 for an index that no cylinder has, and the box then shows no
            // choice instead of a wrong gas.
            gas->setCurrentIndex(
                gas->findData(static_cast<qlonglong>(plan.levels[i].cylinderIndex)));
            gas->setMinimumWidth(100);
            // activated comes from the diver's choice and not from setCurrentIndex(), so filling
            // the box writes nothing to the plan.
            connect(gas, &QComboBox::activated, this, [this, index, gas](int choice) {
                ostrakel::PlanInput next = store_.tech();
                // The plan may have fewer levels than when the row was built: index 2 in a plan of
                // two levels is past the end, and the choice is dropped.
                if (index >= static_cast<std::int64_t>(next.levels.size())) {
                    return;
                }
                next.levels[static_cast<std::size_t>(index)].cylinderIndex =
                    gas->itemData(choice).toLongLong();
                store_.setTech(std::move(next));
            });
            fields->addWidget(gas);
        }

        auto* remove = new QToolButton(content_);
        remove->setObjectName(stem + ".remove");
        remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(Qt::red)));
        remove->setAutoRaise(true);
        remove->setToolTip(q(text(TextId{9801})));
        remove->setAccessibleName(remove->toolTip());
        // A single level cannot be removed; its button stays in place but disabled.
        remove->setEnabled(count != 1);
        connect(remove, &QToolButton::clicked, this,
                [this, index] { store_.setTech(store_.tech().withoutLevel(index)); });
        row->addWidget(remove, 0, Qt::AlignTop);
        column->addLayout(row);

        auto* timing = new QLabel(q(ostrakel::PlanFormatter::levelTiming(plan, i)), content_);
        timing->setObjectName(stem + ".timing");
        TextStyles::note(timing);
        column->addWidget(timing);
    }

    auto* hint = new QLabel(q(text(TextId{439})), content_);
    TextStyles::caption(hint);
    column->addWidget(hint);

    auto* add = new QPushButton(QStringLiteral("+ ") + q(text(TextId{440})), content_);
    add->setObjectName("plan.level.add");
    // Both conditions must hold: with setpointByDepth set, an open-circuit plan still takes new
    // levels. When adding is blocked, the reason appears under the disabled button.
    const bool blocked = ccr && plan.settings.setpointByDepth;
    add->setEnabled(!blocked);
    connect(add, &QPushButton::clicked, this,
            [this] { store_.setTech(withAddedLevel(store_.tech())); });
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch(1);
    column->addLayout(addRow);
    if (blocked) {
        auto* why = new QLabel(q(text(TextId{182})), content_);
        why->setObjectName("plan.level.blocked");
        TextStyles::caption(why);
        column->addWidget(why);
    }
}

} // namespace trevanor
