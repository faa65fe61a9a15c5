// The plan's cylinders and gases: one row per cylinder, laid out by breathing mode.
#include "trevanor/tech/cylinders_section.hpp"

#include "trevanor/cave/vizu_stage_controls.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/planner/cylinder_model_editor.hpp"
#include "trevanor/planner/plan_cylinders.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace trevanor {

using ostrakel::Cylinder;
using ostrakel::Gas;
using ostrakel::GasRole;
using ostrakel::TextId;
using ostrakel::I18n::text;
using PlanCylinders::bailoutIndices;
using PlanCylinders::diluentIndex;
using Rebuild::q;

namespace {

// Limits only the add button of the closed-circuit layout. A plan that already holds more bailouts
// is not cut down: each of them still gets its row.
constexpr std::size_t maxBailouts = 20;

// One entry of the gas menu. The name is read as Latin-1 and is also the tail of the menu action's
// object name, so renaming an entry changes both. The mix is given as fractions, oxygen first and
// then helium: Tx18/45 is 0.18 and 0.45.
struct Preset {
    const char* name;
    Gas gas;
};

// Built on the first call and then shared by the menus of all rows. The length is part of both
// array types, so it has to change together with the list.
const std::array<Preset, 11>& presets() {
    static const std::array<Preset, 11> list{{{"Air", Gas::air},
                                              {"EAN32", Gas{0.32, 0}},
                                              {"EAN36", Gas{0.36, 0}},
                                              {"EAN50", Gas{0.5, 0}},
                                              {"O2", Gas::oxygen},
                                              {"Tx21/35", Gas{0.21, 0.35}},
                                              {"Tx18/45", Gas{0.18, 0.45}},
                                              {"Tx15/55", Gas{0.15, 0.55}},
                                              {"Tx12/70", Gas{0.12, 0.7}},
                                              {"Tx10/80", Gas{0.1, 0.8}},
                                              {"Tx35/25", Gas{0.35, 0.25}}}};
    return list;
}

/// The free gas in whole units, as the size field beside it counts a cylinder.
std::string freeGas(double litres) {
    return ostrakel::Units::format(litres, ostrakel::UnitQuantity::gasVolume, 0);
}

/// A set is sized per cylinder, as its name counts it ("2 × 88 cu ft"); the count is read
/// from the cylinder each time, so a set resized to one cylinder reads as one.
QString sizeTip(std::int64_t count) {
    return q(text(count > 1 ? TextId{29021} : TextId{463}));
}

/// The gas a cylinder holds at its fill; a set's whole, named as the set's, never its count
/// times a rounded figure.
QString heldGas(const Cylinder& c) {
    // The count chooses only the wording. The volume stored in a cylinder is already that of the
    // whole set, so two 11.1 L cylinders are held as 22.2 L and at 200 bar give 4440 L, with no
    // further multiplication.
    const auto count = ostrakel::GasProposal::setParts(c).first;
    return q(
        text(count > 1 ? TextId{30530} : TextId{429}, freeGas(c.volumeL * c.startPressureBar)));
}

// Only a number that differs is shown again: rewriting an equal one would drop typed text.
void refreshNumber(NumField* field, double value) {
    // The comparison is exact, without a tolerance: a number that came back from the store
    // unchanged is left alone, while the smallest difference rewrites the field.
    if (!(field->value() == value)) {
        field->setValue(value);
    }
}

} // namespace

namespace {

// Builds the small line of figures under a row. The index is used as it comes, so the caller must
// have checked it against this same plan.
QString factsText(const ostrakel::PlanInput& plan, std::size_t index, double maxDepth) {
    const auto& env = plan.env;
    const Gas& mix = plan.cylinders[index].gas;
    // A deco gas is judged where it is first breathed, as the gas set judges it, not at the bottom.
    const double depth =
        std::isfinite(maxDepth)
            ? ostrakel::GasProposal::deepestUse(plan.cylinders[index], plan, maxDepth)
            : maxDepth;
    // Density grows in proportion to the ambient pressure: a mix of 1.3 at 1 bar reads 5.2 where
    // the pressure is 4 bar. A depth that is not finite counts as the surface here, while the
    // figures below receive it as it is.
    const double density =
        mix.densityAt1Bar() * env.pressureAtDepth(std::isfinite(depth) ? depth : 0);
    // Each figure is the depth where the plan's own check for that limit fires: the bottom one
    // strictly, the deco one with the switch allowance, so no switch of the plan lies below it.
    const double bottomMod = ostrakel::GasTools::modShownM(mix, plan.settings.bottomPpO2Max, env);
    // The limit is asked of the cylinder, with the plan's setting passed in, instead of being
    // taken straight from the settings as the bottom limit is.
    const double decoMod = ostrakel::GasTools::switchModShownM(
        mix, plan.cylinders[index].effectiveSwitchPpO2(plan.settings.decoSwitchPpO2), env);
    // The values are handed over in a fixed order: bottom limit, deco limit, depth of use, END at
    // that depth, density. A density that is not finite becomes a dash, so the line keeps its
    // form.
    return q(text(
        TextId{216}, ostrakel::Units::number(bottomMod, ostrakel::UnitQuantity::depth),
        ostrakel::Units::format(decoMod, ostrakel::UnitQuantity::depth),
        ostrakel::Units::format(depth, ostrakel::UnitQuantity::depth),
        ostrakel::Units::format(ostrakel::GasTools::end(mix, depth, env, plan.settings.o2Narcotic),
                                ostrakel::UnitQuantity::depth),
        std::isfinite(density) ? ostrakel::WaterDensity::decimalText(density, 1)
                               : std::string("—")));
}

} // namespace

// The outer layout lives as long as the widget, while the content inside it is replaced by each
// rebuild. Edits go from a row to the store as a whole new plan; when the store then reports the
// change, planChanged either refreshes the rows in place or builds them anew.
CylindersSection::CylindersSection(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("plan.cylinders");
    connect(&store_, &Store::techChanged, this, &CylindersSection::planChanged);
    // A new result only changes the facts lines: a rebuild would throw away what is being typed.
    connect(&store_, &Store::resultChanged, this, &CylindersSection::showFacts);
    // Labels and units are put into the widgets while the rows are built, and the in-place
    // updaters do not renew them all, so a change of units or language needs a full rebuild.
    connect(&store_, &Store::unitsChanged, this, &CylindersSection::rebuild);
    connect(&store_, &Store::languageChanged, this, &CylindersSection::rebuild);
    rebuild();
}

// Works only on the store it is given. The new plan is made first and stored only if there is one;
// when the removal is refused the plan stays untouched and the user gets a message instead.
void CylindersSection::removeCylinder(Store& store, std::int64_t index) {
    if (auto next = ostrakel::removingCylinder(store.tech(), index)) {
        store.setTech(std::move(*next));
        return;
    }
    store.say(TextId{6});
}

// Fills the facts lines from the store's current plan and its latest result. It runs after each
// build and each in-place update, and also when a result arrives. Labels that are gone, and rows
// whose index lies past the end of the current plan, are passed over.
void CylindersSection::showFacts() {
    const ostrakel::PlanInput& plan = store_.tech();
    for (const auto& [label, index] : facts_) {
        if (label && index < plan.cylinders.size()) {
            label->setText(factsText(plan, index, store_.plans().result().maxDepthM));
        }
    }
}

// Sums up what decides which rows and controls exist: the plan, its mode, whether it has vizu
// data, and the identifier and role of each cylinder in order. Changing a fill from 200 to 180 bar
// leaves the shape equal; changing a role or swapping two cylinders does not.
CylindersSection::Shape CylindersSection::shapeOf(const ostrakel::PlanInput& plan) {
    Shape shape;
    shape.planId = plan.id;
    shape.mode = plan.settings.mode;
    shape.vizu = plan.vizu.has_value();
    for (const auto& c : plan.cylinders) {
        shape.cylinders.emplace_back(c.id, c.role);
    }
    return shape;
}

// Chooses the gentler way to show a changed plan. While the shape is the same the widgets stay,
// and with them the focus and half-typed text; a different shape, or no content yet, leads to a
// rebuild.
void CylindersSection::planChanged() {
    const ostrakel::PlanInput& plan = store_.tech();
    if (!content_ || !shape_ || !(*shape_ == shapeOf(plan))) {
        rebuild();
        return;
    }
    for (const auto& update : updaters_) {
        update(plan);
    }
    // The updaters leave the facts lines alone, so these are refreshed separately once the rows
    // are up to date.
    showFacts();
}

void CylindersSection::rebuild() {
    // Both lists refer to widgets of the content about to be replaced. They are emptied first and
    // filled again by the rows built below.
    facts_.clear();
    updaters_.clear();
    // Remembers the shape the rows are now built for; planChanged compares the next plan with it.
    shape_ = shapeOf(store_.tech());
    // Must come before any widget is made, since the widgets below take the new content as their
    // parent.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();

    // Serves both layouts: with the flag set the new cylinder is a bailout of air, otherwise a
    // deco cylinder of 50 % oxygen.
    auto addButton = [&](TextId label, bool bailout) {
        auto* add = new QPushButton(QStringLiteral("+ ") + q(text(label)), content_);
        add->setObjectName("plan.cyl.add");
        connect(add, &QPushButton::clicked, this, [this, bailout] {
            // Starts from the plan as it is at the click, not as it was when the button was built,
            // so edits made in between are kept.
            ostrakel::PlanInput next = store_.tech();
            // At the diver's standard fill, as the sample's own deco cylinders: an imperial
            // diver adds 81 cu ft at 3000 psi, not 11.1 L at 200 bar read as 2901 psi.
            next.cylinders.emplace_back(
                ostrakel::Uuid::random(), bailout ? Gas::air : Gas{0.5, 0},
                bailout ? GasRole::bailout : GasRole::deco, 11.1,
                ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar,
                                              ostrakel::UnitQuantity::pressure),
                true);
            store_.setTech(std::move(next));
        });
        auto* row = new QHBoxLayout;
        row->addWidget(add);
        row->addStretch(1);
        column->addLayout(row);
    };

    // In closed circuit the oxygen cylinder comes first, then the diluent if there is one, then
    // the bailouts. The oxygen cylinder is kept in the settings and not in the cylinder list, so
    // its fields write there directly and it has no identifier to look up.
    if (plan.settings.mode == ostrakel::BreathingMode::ccr) {
        const auto bailouts = bailoutIndices(plan);
        auto* oxygen = new FlowLayout(6, 4);
        auto* litres = new NumField(
            {.label = q(text(TextId{142})),
             .format = {.step = 1, .lower = 1, .upper = 12, .unit = text(TextId{98}), .digits = 0},
             .width = 44,
             .help = QStringLiteral("ccr_o2_cyl")},
            plan.settings.ccrO2CylinderL, content_);
        litres->setStem("plan.ccrO2L");
        connect(litres, &NumField::valueEdited, this, [this](double value) {
            ostrakel::PlanInput next = store_.tech();
            next.settings.ccrO2CylinderL = value;
            store_.setTech(std::move(next));
        });
        auto* bar = new NumField({.label = QStringLiteral("×"),
                                  .format = {.step = 10,
                                             .lower = 50,
                                             .upper = 300,
                                             .unit = {},
                                             .digits = 0,
                                             .quantity = ostrakel::UnitQuantity::pressure},
                                  .width = 52},
                                 plan.settings.ccrO2CylinderBar, content_);
        bar->setStem("plan.ccrO2Bar");
        connect(bar, &NumField::valueEdited, this, [this](double value) {
            ostrakel::PlanInput next = store_.tech();
            next.settings.ccrO2CylinderBar = value;
            store_.setTech(std::move(next));
        });
        // Litres times bar gives the free gas: 3 L at 200 bar is 600 L.
        auto* gas = new QLabel(q(text(TextId{429}, freeGas(plan.settings.ccrO2CylinderL *
                                                           plan.settings.ccrO2CylinderBar))),
                               content_);
        gas->setObjectName("plan.ccrO2.free");
        TextStyles::caption(gas);
        oxygen->addWidget(litres);
        oxygen->addWidget(bar);
        oxygen->addWidget(gas);
        // QPointer turns null when its widget is destroyed, so an updater that outlives its
        // widgets does nothing. The three belong to one line and are checked together.
        updaters_.push_back([litres = QPointer<NumField>(litres), bar = QPointer<NumField>(bar),
                             gas = QPointer<QLabel>(gas)](const ostrakel::PlanInput& now) {
            if (!litres || !bar || !gas) {
                return;
            }
            refreshNumber(litres, now.settings.ccrO2CylinderL);
            refreshNumber(bar, now.settings.ccrO2CylinderBar);
            gas->setText(q(text(TextId{429}, freeGas(now.settings.ccrO2CylinderL *
                                                     now.settings.ccrO2CylinderBar))));
        });
        column->addLayout(oxygen);
        if (const auto dil = diluentIndex(plan)) {
            addRow(column, *dil, q(text(TextId{168})), false);
        }
        // These rows may hold deco gases as well as bailouts, and the caption follows the role.
        // The help marks go on the first of them, since the diluent row is added without; front()
        // is valid here because the body runs only when the list has an entry.
        for (const std::size_t i : bailouts) {
            const QString role = plan.cylinders[i].role == GasRole::deco ? q(text(TextId{61}))
                                                                         : q(text(TextId{875}));
            addRow(column, i, role, i == bailouts.front());
        }
        if (bailouts.size() < maxBailouts) {
            addButton(TextId{153}, true);
        }
        // The rows leave their facts labels empty, so they are filled once all rows exist, before
        // this early return as at the end of the other layout.
        showFacts();
        return;
    }
    // In the other modes each cylinder gets a row in plan order, with no fixed role, so its role
    // can be chosen between bottom and deco.
    for (std::size_t i = 0; i < plan.cylinders.size(); ++i) {
        addRow(column, i, std::nullopt, i == 0);
    }
    addButton(TextId{430}, false);
    showFacts();
}

// Builds one row and registers what keeps it current. A fixed role gives a caption and, for a deco
// or bailout gas, a choice between those two; without one the choice is bottom or deco. The first
// row alone carries the general help marks.
void CylindersSection::addRow(QVBoxLayout* column, std::size_t index,
                              const std::optional<QString>& fixedRole, bool firstRow) {
    const ostrakel::PlanInput& plan = store_.tech();
    // A copy for filling the widgets. The handlers below run long after this function has
    // returned, so they capture the identifiers by value and never this copy or the plan
    // reference.
    const Cylinder snapshot = plan.cylinders[index];
    const ostrakel::Uuid planId = plan.id;
    const ostrakel::Uuid cylinderId = snapshot.id;
    const QString stem = QStringLiteral("cyl.%1").arg(index);
    if (column->count() > 0) {
        column->addSpacing(6);
    }

    // Edits find their cylinder by identifier: a row left over from another plan, or from a
    // cylinder removed since, writes nothing.
    auto write = [this, planId, cylinderId](const std::function<void(Cylinder&)>& edit) {
        // The edit is applied to a fresh copy of the current plan, which then replaces the stored
        // one as a whole, so changes made elsewhere since the row was built survive.
        ostrakel::PlanInput next = store_.tech();
        if (next.id != planId) {
            return;
        }
        const auto found = std::find_if(next.cylinders.begin(), next.cylinders.end(),
                                        [&](const Cylinder& c) { return c.id == cylinderId; });
        if (found == next.cylinders.end()) {
            return;
        }
        edit(*found);
        store_.setTech(std::move(next));
    };

    auto* gasLine = new QHBoxLayout;
    if (fixedRole) {
        auto* role = new QLabel(*fixedRole, content_);
        role->setObjectName(stem + ".fixedRole");
        TextStyles::caption(role);
        role->setMinimumWidth(64);
        gasLine->addWidget(role);
    }
    auto* gas = new GasEditor(snapshot.gas, firstRow, content_);
    gas->setStem(stem + ".gas");
    // The outer handler holds its own copy of write because it outlives this function. The inner
    // one may capture by reference, since write runs it before returning.
    connect(gas, &GasEditor::gasEdited, this,
            [write](const Gas& value) { write([&](Cylinder& c) { c.gas = value; }); });
    gasLine->addWidget(gas, 1);

    auto* preset = new QToolButton(content_);
    preset->setObjectName(stem + ".preset");
    preset->setText(QStringLiteral("☰"));
    preset->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(preset);
    // A preset replaces the mix alone; size, fill and role stay. The editor beside it is not set
    // here but by the row's updater, when the store reports the change.
    for (const Preset& p : presets()) {
        QAction* action = menu->addAction(QString::fromLatin1(p.name));
        action->setObjectName(stem + ".preset." + QString::fromLatin1(p.name));
        const Gas chosen = p.gas;
        connect(action, &QAction::triggered, this,
                [write, chosen] { write([&](Cylinder& c) { c.gas = chosen; }); });
    }
    preset->setMenu(menu);
    gasLine->addWidget(preset);

    auto* remove = new QToolButton(content_);
    remove->setObjectName(stem + ".remove");
    remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(Qt::red)));
    remove->setAutoRaise(true);
    remove->setToolTip(q(text(TextId{9801})));
    // Set only at build time, which is enough: adding or removing a cylinder changes the shape and
    // so rebuilds the rows.
    remove->setEnabled(plan.cylinders.size() != 1);
    connect(remove, &QToolButton::clicked, this, [this, planId, cylinderId] {
        const ostrakel::PlanInput& now = store_.tech();
        if (now.id != planId) {
            return;
        }
        // Removal goes by position, so the position is looked up by identifier at the click. The
        // search ends with the match, because after the removal the positions may no longer hold.
        for (std::size_t i = 0; i < now.cylinders.size(); ++i) {
            if (now.cylinders[i].id == cylinderId) {
                removeCylinder(store_, static_cast<std::int64_t>(i));
                return;
            }
        }
    });
    gasLine->addWidget(remove);
    column->addLayout(gasLine);

    // The size row wraps rather than widening the form in languages with long words.
    auto* sizeLine = new FlowLayout(6, 4);
    if (!fixedRole) {
        auto* role = new QComboBox(content_);
        role->setObjectName(stem + ".role");
        role->addItem(q(text(TextId{45})), static_cast<int>(GasRole::bottom));
        role->addItem(q(text(TextId{212})), static_cast<int>(GasRole::deco));
        // A role that the box does not offer gives -1, which leaves the box without a selection.
        role->setCurrentIndex(role->findData(static_cast<int>(snapshot.role)));
        // The activated signal comes only from a choice by the user, so setting the index above
        // writes nothing. A changed role changes the shape, which is why the box has no updater.
        connect(role, &QComboBox::activated, this, [write, role](int choice) {
            const auto value = static_cast<GasRole>(role->itemData(choice).toInt());
            write([&](Cylinder& c) { c.role = value; });
        });
        sizeLine->addWidget(role);
        if (firstRow) {
            sizeLine->addWidget(new HelpInfo("gas_role", content_));
        }
    } else if (snapshot.role == GasRole::deco || snapshot.role == GasRole::bailout) {
        auto* role = new QComboBox(content_);
        role->setObjectName(stem + ".role");
        role->setToolTip(q(text(TextId{462})));
        role->addItem(q(text(TextId{875})), static_cast<int>(GasRole::bailout));
        role->addItem(q(text(TextId{61})), static_cast<int>(GasRole::deco));
        role->setCurrentIndex(role->findData(static_cast<int>(snapshot.role)));
        connect(role, &QComboBox::activated, this, [write, role](int choice) {
            const auto value = static_cast<GasRole>(role->itemData(choice).toInt());
            write([&](Cylinder& c) { c.role = value; });
        });
        sizeLine->addWidget(role);
        if (firstRow) {
            sizeLine->addWidget(new HelpInfo("gas_role", content_));
        }
    } else {
        auto* role = new QLabel(q(text(TextId{97})), content_);
        role->setObjectName(stem + ".role");
        sizeLine->addWidget(role);
        sizeLine->addWidget(new HelpInfo("diluent", content_));
    }

    // Splits a set into its count and one of its cylinders. The size field shows the single
    // cylinder, so its limits of 1 to 50 litres hold per cylinder and not for the set.
    const auto [count, each] = ostrakel::GasProposal::setParts(snapshot);
    auto* size =
        new CylinderSizeField({.label = CylinderSizeField::countMark(count),
                               .lowerLitres = 1,
                               .upperLitres = 50,
                               .width = 52,
                               .help = firstRow ? QStringLiteral("cyl_volume") : QString()},
                              each.volumeL, each.sizePressureBar(), content_);
    size->setStem(stem + ".volume");
    size->setToolTip(sizeTip(count));
    // The count is the cylinder's as it stands when the size is typed, not as the row was built.
    connect(size, &CylinderSizeField::litresEdited, this, [write](double litres) {
        // Turns the size per cylinder back into the volume of the set: 12 typed for a set of two
        // is stored as 24.
        write([&](Cylinder& c) {
            c.volumeL = litres * static_cast<double>(ostrakel::GasProposal::setParts(c).first);
        });
    });
    sizeLine->addWidget(size);

    auto* pressure = new NumField({.label = CylinderSizeField::fillMark(),
                                   .format = {.step = 10,
                                              .lower = 10,
                                              .upper = 300,
                                              .unit = {},
                                              .digits = 0,
                                              .quantity = ostrakel::UnitQuantity::pressure},
                                   .width = 52,
                                   .help = firstRow ? QStringLiteral("cyl_pressure") : QString()},
                                  snapshot.startPressureBar, content_);
    pressure->setStem(stem + ".pressure");
    pressure->setToolTip(q(text(TextId{464})));
    connect(pressure, &NumField::valueEdited, this,
            [write](double bar) { write([&](Cylinder& c) { c.startPressureBar = bar; }); });
    sizeLine->addWidget(pressure);

    auto* free = new QLabel(heldGas(snapshot), content_);
    free->setObjectName(stem + ".free");
    TextStyles::caption(free);
    free->setMinimumWidth(52);
    sizeLine->addWidget(free);

    auto* enabled = new QCheckBox(content_);
    enabled->setObjectName(stem + ".enabled");
    enabled->setChecked(snapshot.enabled);
    enabled->setToolTip(q(text(TextId{465})));
    enabled->setAccessibleName(enabled->toolTip());
    // Connected after the initial state is set; otherwise checking the box during the build would
    // already write to the store.
    connect(enabled, &QCheckBox::toggled, this,
            [write](bool on) { write([&](Cylinder& c) { c.enabled = on; }); });
    sizeLine->addWidget(enabled);
    column->addLayout(sizeLine);

    auto* facts = new QLabel(content_);
    facts->setObjectName(stem + ".facts");
    TextStyles::note(facts);
    // Remembering the position is enough, since the order of the cylinders is part of the shape
    // and a reordering rebuilds the rows.
    facts_.emplace_back(facts, index);
    column->addWidget(facts);

    // Brings the row in line with a changed plan of the same shape. The cylinder is found by
    // identifier, and fields that can be typed in are touched only when their value differs.
    updaters_.push_back([cylinderId, gas = QPointer<GasEditor>(gas),
                         size = QPointer<CylinderSizeField>(size),
                         pressure = QPointer<NumField>(pressure), free = QPointer<QLabel>(free),
                         enabled = QPointer<QCheckBox>(enabled)](const ostrakel::PlanInput& now) {
        const auto found = std::find_if(now.cylinders.begin(), now.cylinders.end(),
                                        [&](const Cylinder& c) { return c.id == cylinderId; });
        if (found == now.cylinders.end() || !gas || !size || !pressure || !free || !enabled) {
            return;
        }
        const Cylinder& c = *found;
        if (!(gas->gas() == c.gas)) {
            gas->setGas(c.gas);
        }
        const auto [parts, one] = ostrakel::GasProposal::setParts(c);
        // The count can change while the shape stays equal, as the shape leaves out sizes. Label
        // and tip hold nothing typed, so they are set without a comparison.
        size->setLabel(CylinderSizeField::countMark(parts));
        size->setToolTip(sizeTip(parts));
        const double fill = one.sizePressureBar();
        // Litres and fill are set as a pair, so a difference in either one rewrites both.
        if (!(size->litres() == one.volumeL) || !(size->fillBar() == fill)) {
            size->setValue(one.volumeL, fill);
        }
        refreshNumber(pressure, c.startPressureBar);
        free->setText(heldGas(c));
        if (enabled->isChecked() != c.enabled) {
            // Without the blocker setChecked would emit toggled, and the row would write to the
            // store in the middle of an update that came from it.
            const QSignalBlocker quiet(enabled);
            enabled->setChecked(c.enabled);
        }
    });

    // A diluent, or the loop's own bottom gas, is never carried as a stage.
    if (plan.vizu && snapshot.role != GasRole::diluent &&
        !(plan.settings.mode == ostrakel::BreathingMode::ccr && snapshot.role == GasRole::bottom)) {
        // The conditions above rest on the mode, the role and the presence of vizu data, all parts
        // of the shape, so an in-place update never has to add or remove these controls.
        column->addWidget(new VizuStageControls(store_, static_cast<int>(index), content_));
    }
    if (ostrakel::Cylinders::isOn(store_.defaults())) {
        auto* model = new CylinderModelEditor(
            snapshot, plan.env, store_.defaults(),
            [write](const Cylinder& edited) {
                // Takes over only the three fields this editor is for. Copying the whole cylinder
                // could put back an older gas, role or fill than the one now in the plan.
                write([&](Cylinder& c) {
                    c.body = edited.body;
                    c.volumeL = edited.volumeL;
                    c.workingPressureBar = edited.workingPressureBar;
                });
            },
            content_);
        model->setObjectName(stem + ".model");
        auto* indent = new QHBoxLayout;
        // The indent equals the minimum width of the role caption, which brings the editor under
        // the gas line; the two numbers belong together.
        indent->setContentsMargins(fixedRole ? 64 : 0, 0, 0, 0);
        indent->addWidget(model);
        column->addLayout(indent);
        // A separate updater, because this editor is optional. It passes on the environment too,
        // so a change there reaches the editor even when the cylinder itself is the same.
        updaters_.push_back([cylinderId, model = QPointer<CylinderModelEditor>(model)](
                                const ostrakel::PlanInput& now) {
            const auto found = std::find_if(now.cylinders.begin(), now.cylinders.end(),
                                            [&](const Cylinder& c) { return c.id == cylinderId; });
            if (model && found != now.cylinders.end()) {
                model->setCylinder(*found, now.env);
            }
        });
    }
}

} // namespace trevanor
