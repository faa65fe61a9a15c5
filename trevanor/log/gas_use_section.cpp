// The cylinders breathed on a logged dive, with the litres used and the dive's breathing rates.
#include "trevanor/log/gas_use_section.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/log/log_gas_names.hpp"
#include "trevanor/log/logged_cylinder_model_picker.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/divelog/log_cylinder_edits.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace trevanor {

using ostrakel::CylinderUse;
using ostrakel::UnitQuantity;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

/// The fill a size is counted at: the cylinder's start, or the default fill while none is
/// typed, so that an imperial row shows cubic feet beside its psi from the start.
double sizeFill(std::optional<double> startBar) {
    // A start of 0 counts as none typed, because the start field shows an unset pressure as 0. So
    // 0 and an empty value both give the default fill, while 200 gives 200.
    return startBar && *startBar > 0
               ? *startBar
               : ostrakel::Units::roundDefault(ostrakel::Units::defaultFillBar,
                                               ostrakel::UnitQuantity::pressure);
}

constexpr double switchPpO2 = 1.6;
constexpr int stageText = 1664;
/// The split line of a dive with no deco gas: the bottom figures only.
constexpr ostrakel::TextId bottomOnlySplitText{29260};
const QString orangeStyle = QStringLiteral("color: #d9822b;");

// Gives the text number of a role's name. The switch has no default, so a compiler can warn when a
// new role is left out; the return after it serves a value outside the enum.
int useLabel(CylinderUse use) {
    switch (use) {
    case CylinderUse::bottom:
        return 45;
    case CylinderUse::deco:
        return 212;
    case CylinderUse::oxygen:
        return 873;
    case CylinderUse::diluent:
        return 874;
    case CylinderUse::bailout:
        return 875;
    }
    return 45;
}

// Gas use does not depend on the dive's own water: a fixed sea-level salt environment.
ostrakel::DiveEnvironment fixedEnvironment() {
    return ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt);
}

// Gives a bare number in whatever unit it is handed. The rebreather lines use it and so stay in
// litres, unlike those built with measured().
std::string whole(double value) {
    return ostrakel::fixedText(value, 0);
}

std::string decimals(double value, int digits) {
    return ostrakel::WaterDensity::decimalText(value, digits);
}

/// A figure with its unit in the diver's units, the metric one with `metricDigits` decimals; a
/// dash with the unit when there is no figure.
std::string measured(std::optional<double> value, UnitQuantity quantity, int metricDigits) {
    // The unit is kept beside the dash, so a sentence built from several figures still reads as
    // one when a figure is missing.
    if (!value) {
        return "\u2014 " + ostrakel::Units::label(quantity);
    }
    // The digits asked for count in metric only. In imperial units none are passed, and
    // Units::format() is left to choose them.
    return ostrakel::Units::format(
        *value, quantity,
        ostrakel::Units::isImperial() ? std::nullopt : std::optional<int>(metricDigits));
}

QLabel* gasSecondary(const QString& content, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Empty while the cylinder cannot give its used litres. The callers hide the label in that case as
// well, so no gap is left in the row.
QString usedText(const ostrakel::LoggedCylinder& c) {
    const auto used = c.usedL();
    if (!used) {
        return {};
    }
    std::string shown = ostrakel::Units::number(*used, ostrakel::UnitQuantity::gasVolume);
    shown += ' ';
    shown += ostrakel::Units::label(ostrakel::UnitQuantity::gasVolume);
    return q(shown);
}

} // namespace

// The order here is the order of the role list in each row. The return after the switch gives a
// mode outside the enum the open-circuit roles.
std::vector<CylinderUse> GasUseSection::uses(ostrakel::BreathingMode mode) {
    switch (mode) {
    case ostrakel::BreathingMode::ccr:
        return {CylinderUse::oxygen, CylinderUse::diluent, CylinderUse::bailout};
    case ostrakel::BreathingMode::oc:
        return {CylinderUse::bottom, CylinderUse::deco};
    }
    return {CylinderUse::bottom, CylinderUse::deco};
}

// Makes the cylinder a click on the add button appends; it reads the entry but does not change it.
// The dive's first listed gas is used whatever `logOn` says. Without one, `logOn` leaves the name
// empty so that nothing is claimed, and otherwise it is "Air". In the same way the start pressure
// is left unset with `logOn` and is 200 bar without it.
ostrakel::LoggedCylinder GasUseSection::added(const ostrakel::DiveLogEntry& entry, bool logOn) {
    ostrakel::LoggedCylinder c;
    if (!entry.gases.empty()) {
        c.gas = entry.gases.front();
    } else {
        c.gas = logOn ? std::string{} : std::string{"Air"};
    }
    const bool ccr = entry.mode == ostrakel::BreathingMode::ccr;
    c.volumeL = ccr ? 3 : 12;
    c.twin = false;
    if (ccr) {
        // A rebreather dive gets its oxygen first. On an entry without cylinders the first click
        // adds oxygen, and the second and third each add a diluent, as an oxygen cylinder is then
        // present.
        const bool hasOxygen = std::any_of(
            entry.cylinders.begin(), entry.cylinders.end(),
            [](const ostrakel::LoggedCylinder& o) { return o.use == CylinderUse::oxygen; });
        c.use = hasOxygen ? CylinderUse::diluent : CylinderUse::oxygen;
    } else {
        c.use = CylinderUse::bottom;
    }
    c.startBar = logOn ? std::nullopt : std::optional<double>(200);
    return c;
}

// The section holds a reference to the caller's entry and writes each edit straight into it, so
// the entry has to outlive the section. changed() tells the owner that the entry is different now.
GasUseSection::GasUseSection(Store& store, ostrakel::DiveLogEntry& entry, QWidget* parent)
    : QWidget(parent), store_(store), entry_(entry) {
    setObjectName("log.gas");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* header = new QLabel(q(text(868)), this);
    header->setObjectName("log.gas.header");
    TextStyles::headline(header);
    column->addWidget(header);

    sidemount_ = new ChoiceChips({{q(text(1018)), false}, {q(text(990)), true}}, false, this);
    sidemount_->setObjectName("log.gas.sidemount");
    sidemount_->setStem("log.gas.sidemount");
    connect(sidemount_, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        // Writing the value the entry already holds would rebuild the rows and report a change for
        // nothing.
        if (value.toBool() == entry_.isSidemount()) {
            return;
        }
        entry_.setSidemount(value.toBool());
        // Side mount is set on the entry and not on one row, so the rows are made again from what
        // the entry now holds.
        rebuild();
        emit changed();
    });
    column->addWidget(sidemount_, 0, Qt::AlignLeft);

    rows_ = new QWidget(this);
    rowsColumn_ = new QVBoxLayout(rows_);
    rowsColumn_->setContentsMargins(0, 0, 0, 0);
    rowsColumn_->setSpacing(10);
    column->addWidget(rows_);

    auto* add = new QPushButton(q(text(869)), this);
    add->setObjectName("log.gas.add");
    connect(add, &QPushButton::clicked, this, [this] {
        entry_.cylinders.push_back(added(entry_, ostrakel::Fix181Gate::logOn(store_.defaults())));
        // edited() can only update rows that exist; one more or one fewer needs the list built
        // again.
        rebuild();
        emit changed();
    });
    column->addWidget(add, 0, Qt::AlignLeft);

    summary_ = new QWidget(this);
    summary_->setObjectName("log.gas.summaryBox");
    summaryColumn_ = new QVBoxLayout(summary_);
    summaryColumn_->setContentsMargins(0, 0, 0, 0);
    summaryColumn_->setSpacing(4);
    column->addWidget(summary_);

    auto* footer = new QLabel(q(text(879)), this);
    footer->setObjectName("log.gas.footer");
    footer->setWordWrap(true);
    TextStyles::caption(footer);
    column->addWidget(footer);

    rebuild();
}

// Handlers keep a cylinder's id and look it up here when they run, because adding or removing
// cylinders moves the vector's elements and would leave a stored pointer dangling. The result is
// null once the cylinder is removed, and is good only until the list next changes.
ostrakel::LoggedCylinder* GasUseSection::cylinder(const ostrakel::Uuid& id) {
    const auto found =
        std::find_if(entry_.cylinders.begin(), entry_.cylinders.end(),
                     [&id](const ostrakel::LoggedCylinder& c) { return c.id == id; });
    return found == entry_.cylinders.end() ? nullptr : &*found;
}

// Follows an edit made inside a row. It updates the labels that depend on the figures and leaves
// the input widgets alone, so the field being typed in keeps its cursor and focus, which a
// rebuild() would take away.
void GasUseSection::edited() {
    for (const auto& [id, label] : used_) {
        if (const auto* c = cylinder(id)) {
            label->setText(usedText(*c));
            label->setVisible(c->usedL().has_value());
        }
    }
    showSidemount();
    refreshSummary();
    emit changed();
}

// For changes made to the entry outside this section, such as its duration or depths. The rows are
// left as they are, and changed() is not emitted because nothing was edited here.
void GasUseSection::refresh() {
    showSidemount();
    refreshSummary();
}

// The choice is offered for an open-circuit dive with at least one bottom cylinder. Changing the
// last bottom cylinder to deco therefore hides it, which is why edited() calls this too.
void GasUseSection::showSidemount() {
    const bool anyBottom =
        std::any_of(entry_.cylinders.begin(), entry_.cylinders.end(),
                    [](const ostrakel::LoggedCylinder& c) { return c.use == CylinderUse::bottom; });
    sidemount_->setVisible(entry_.mode == ostrakel::BreathingMode::oc && anyBottom);
    sidemount_->setSelection(entry_.isSidemount());
}

void GasUseSection::rebuild() {
    Rebuild::clear(rowsColumn_);
    // These pairs point at labels in the rows just cleared, so they have to go with them, before
    // row() adds the new ones.
    used_.clear();
    int index = 0;
    for (const auto& c : entry_.cylinders) {
        // Object names follow the position, not the cylinder: when row 0 is removed, the former
        // row 1 is built as row 0. The handlers are not affected, as they go by id.
        rowsColumn_->addWidget(row(c, index++));
    }
    showSidemount();
    refreshSummary();
}

// Builds the widgets of one cylinder and adds its used-litres label to used_. `c` refers into the
// entry's vector and is read only while the row is being built; the handlers capture the id
// instead.
QWidget* GasUseSection::row(const ostrakel::LoggedCylinder& c, int index) {
    const QString stem = QStringLiteral("log.gas.%1.").arg(index);
    const ostrakel::Uuid id = c.id;
    auto* block = new QWidget(rows_);
    block->setObjectName(stem + "row");
    auto* stack = new QVBoxLayout(block);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    auto* first = new QHBoxLayout;
    auto* gas = new QLineEdit(shownGasName(c.gas), block);
    gas->setObjectName(stem + "name");
    gas->setPlaceholderText(q(text(83)));
    gas->setAccessibleName(q(text(83)));
    gas->setFixedWidth(90);
    // textEdited comes from typing and not from setText(), so filling the field does not count as
    // an edit. What is shown and what is stored may differ, hence one function for each direction.
    connect(gas, &QLineEdit::textEdited, this, [this, id](const QString& typed) {
        if (auto* cyl = cylinder(id)) {
            cyl->gas = keptGasName(typed);
            edited();
        }
    });
    first->addWidget(gas);

    auto* role = new QComboBox(block);
    role->setObjectName(stem + "use");
    role->setFixedWidth(120);
    auto offered = uses(entry_.mode);
    if (std::find(offered.begin(), offered.end(), c.use) == offered.end()) {
        // A role of the other breathing mode still shows what the entry holds.
        offered.push_back(c.use);
    }
    for (const auto use : offered) {
        role->addItem(q(text(useLabel(use))), static_cast<int>(use));
    }
    // The role is looked up by its stored value, since its place in the list depends on the mode.
    // The activated signal below answers to the user's choice alone, so this line does not write
    // to the entry.
    role->setCurrentIndex(role->findData(static_cast<int>(c.use)));
    connect(role, &QComboBox::activated, this, [this, id, role](int at) {
        if (auto* cyl = cylinder(id)) {
            cyl->use = static_cast<CylinderUse>(role->itemData(at).toInt());
            edited();
        }
    });
    first->addWidget(role);
    if (c.stage) {
        // The use is the gas it held; how it was carried is said beside it.
        auto* stage = gasSecondary(q(text(stageText)), block);
        stage->setObjectName(stem + "stage");
        first->addWidget(stage);
    }

    CylinderSizeField::Options sizeOptions;
    sizeOptions.lowerLitres = 0.5;
    sizeOptions.upperLitres = 50;
    sizeOptions.width = 56;
    auto* size = new CylinderSizeField(sizeOptions, c.volumeL, sizeFill(c.startBar), block);
    size->setStem(stem + "size");
    // Only the litres are stored; the used-gas figures that follow from them are brought up to
    // date by edited().
    connect(size, &CylinderSizeField::litresEdited, this, [this, id](double litres) {
        if (auto* cyl = cylinder(id)) {
            cyl->volumeL = litres;
            edited();
        }
    });
    first->addWidget(size);
    first->addStretch(1);
    auto* remove = new QToolButton(block);
    remove->setObjectName(stem + "remove");
    remove->setIcon(symbolIcon(Symbol::minusCircle, QColor(0xd0, 0x30, 0x30)));
    remove->setAutoRaise(true);
    remove->setToolTip(q(text(556)));
    remove->setAccessibleName(q(text(556)));
    connect(remove, &QToolButton::clicked, this, [this, id] {
        std::erase_if(entry_.cylinders,
                      [&id](const ostrakel::LoggedCylinder& o) { return o.id == id; });
        rebuild();
        emit changed();
    });
    first->addWidget(remove);
    stack->addLayout(first);

    auto* second = new QHBoxLayout;
    // Shared by the start and end fields. It captures by reference, which holds because it is
    // called only while row() is running. Values go in and come out in bar, and the quantity lets
    // the field show the diver's own unit.
    const auto pressureField = [&](double value, const QString& name) {
        NumField::Options options;
        options.format.step = 10;
        options.format.lower = 0;
        options.format.upper = 400;
        options.format.digits = 0;
        options.format.quantity = ostrakel::UnitQuantity::pressure;
        options.width = 56;
        auto* field = new NumField(options, value, block);
        field->setStem(stem + name);
        return field;
    };
    second->addWidget(gasSecondary(q(text(871)), block));
    // An unset pressure is shown as 0, but the entry keeps it unset until the field is edited.
    auto* start = pressureField(c.startBar.value_or(0), "start");
    connect(start, &NumField::valueEdited, this, [this, id, size](double bar) {
        if (auto* cyl = cylinder(id)) {
            cyl->startBar = bar;
            // The size field counts at the start pressure, so it must be told the new fill. The
            // litres do not change: a 12 litre cylinder whose start goes from 200 to 232 bar is
            // still 12 litres, and only a size given in cubic feet reads differently. The end
            // pressure has no such effect.
            size->setValue(cyl->volumeL, sizeFill(bar));
            edited();
        }
    });
    second->addWidget(start);
    second->addWidget(gasSecondary(q(text(872)), block));
    auto* end = pressureField(c.endBar.value_or(0), "end");
    connect(end, &NumField::valueEdited, this, [this, id](double bar) {
        if (auto* cyl = cylinder(id)) {
            cyl->endBar = bar;
            edited();
        }
    });
    second->addWidget(end);
    auto* used = gasSecondary(usedText(c), block);
    used->setObjectName(stem + "used");
    // The label is made even when there is nothing to show yet, so that edited() can reveal it as
    // soon as the pressures give a figure.
    used->setVisible(c.usedL().has_value());
    used_.emplace_back(id, used);
    second->addWidget(used);
    second->addStretch(1);
    stack->addLayout(second);

    // The picker appears only while the cylinder catalogue is switched on in the store's defaults.
    if (ostrakel::Cylinders::isOn(store_.defaults())) {
        auto* model = new LoggedCylinderModelPicker(c, block);
        model->setObjectName(stem + "model");
        connect(model, &LoggedCylinderModelPicker::chosen, this,
                [this, id, size, model](const QString& choice) {
                    auto* cyl = cylinder(id);
                    if (!cyl) {
                        return;
                    }
                    ostrakel::LogCylinderEdits::chooseModel(*cyl, choice.toStdString());
                    // Choosing a model may change the volume, so the size field is set from the
                    // cylinder after the choice has been applied.
                    size->setValue(cyl->volumeL, sizeFill(cyl->startBar));
                    edited();
                    // The list is refilled once the picker has finished with its own signal.
                    QMetaObject::invokeMethod(
                        model,
                        [this, id, model] {
                            // The cylinder is looked up again because it may have been removed
                            // before the queued call runs. The picker is the call's context
                            // object, so Qt drops the call if a rebuild has destroyed the picker
                            // by then.
                            if (const auto* now = cylinder(id)) {
                                model->setCylinder(*now);
                            }
                        },
                        Qt::QueuedConnection);
                });
        stack->addWidget(model);
    }
    return block;
}

// Writes the summary again from the entry. No summary hides the whole box. A rebreather dive gets
// its litres and rates and ends there. An open-circuit dive gets its headline and then one of
// three endings: the split by bottom and deco gas, a note that the depth is estimated, or just the
// button that takes over the rate.
void GasUseSection::refreshSummary() {
    Rebuild::clear(summaryColumn_);
    const auto env = fixedEnvironment();
    const auto summary = ostrakel::GasUse::summary(
        entry_.cylinders, entry_.mode, entry_.durationMin, entry_.avgDepthM, entry_.maxDepthM, env);
    summary_->setVisible(summary.has_value());
    if (!summary) {
        return;
    }
    const auto line = [this](const std::string& content, const char* name) {
        auto* label = new QLabel(q(content), summary_);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(true);
        summaryColumn_->addWidget(label);
        return label;
    };
    // The rates are captured by value. Each refresh makes a new button, so a click hands over the
    // figures that stand above it.
    const auto useButton = [this](double bottom, double deco) {
        auto* button = new QPushButton(q(text(1011)), summary_);
        button->setObjectName("log.gas.useRates");
        connect(button, &QPushButton::clicked, this,
                [this, bottom, deco] { store_.logDrafts().useLoggedSAC(bottom, deco); });
        summaryColumn_->addWidget(button, 0, Qt::AlignLeft);
    };
    switch (entry_.mode) {
    case ostrakel::BreathingMode::ccr: {
        // Missing figures are written as 0 here. Litres are whole and the rates have two decimals.
        auto* head = line(text(877, whole(summary->o2Litres.value_or(0)),
                               decimals(summary->o2Lpm.value_or(0), 2),
                               whole(summary->diluentLitres.value_or(0)),
                               decimals(summary->diluentLpm.value_or(0), 2)),
                          "log.gas.summary");
        head->setStyleSheet(QStringLiteral("font-weight: bold;"));
        if (summary->bailoutLitres) {
            line(text(880, whole(*summary->bailoutLitres)), "log.gas.bailout")
                ->setStyleSheet(orangeStyle);
        }
        // Leaves before the split and the button, so rebreather figures are not offered as
        // breathing rates for planning.
        return;
    }
    case ostrakel::BreathingMode::oc:
        break;
    }
    auto* head = line(text(876, measured(summary->ocLitres, UnitQuantity::gasVolume, 0),
                           measured(summary->rmvLpm.value_or(0), UnitQuantity::gasRate, 1),
                           measured(summary->sacBarPerMin, UnitQuantity::pressureRate, 2)),
                      "log.gas.summary");
    head->setStyleSheet(QStringLiteral("font-weight: bold;"));

    std::optional<ostrakel::GasUseSplit> split;
    // Telling bottom gas from deco gas needs the recorded profile. Without one the split stays
    // empty and the whole-dive figures below are used.
    if (const auto profile = store_.diveLog().diveProfileFor(entry_)) {
        split = ostrakel::GasUse::split(entry_.cylinders, *profile, switchPpO2, env);
    }
    if (split && split->bottomRmvLpm) {
        const std::string bottomRmv = measured(*split->bottomRmvLpm, UnitQuantity::gasRate, 1);
        const std::string bottomSac =
            measured(split->bottomSacBarPerMin.value_or(0), UnitQuantity::pressureRate, 2);
        // A dive breathed on its bottom gas alone has no deco rate to give, not an unknown one.
        line(split->deco.empty() ? text(bottomOnlySplitText, bottomRmv, bottomSac)
                                 : text(911, bottomRmv, bottomSac,
                                        measured(split->decoRmvLpm, UnitQuantity::gasRate, 1)),
             "log.gas.split");
        int index = 0;
        for (const auto& deco : split->deco) {
            // The name is left blank in the call because these lines are numbered, and the
            // numbered name is set just after.
            auto* label =
                line(text(912, ostrakel::GasWords::shown(deco.gas),
                          measured(deco.litres, UnitQuantity::gasVolume, 0), whole(deco.minutes),
                          measured(deco.rmvLpm, UnitQuantity::gasRate, 1)),
                     "");
            label->setObjectName(QStringLiteral("log.gas.deco.%1").arg(index++));
            TextStyles::caption(label);
        }
        // Without a deco rate the bottom rate serves for both. A split of 18 with no deco rate
        // hands over 18 and 18; with a deco rate of 15 it hands over 18 and 15.
        useButton(*split->bottomRmvLpm, split->decoRmvLpm.value_or(*split->bottomRmvLpm));
    } else if (summary->depthEstimated) {
        // An estimated depth makes the rate an estimate too, so the note takes the place of the
        // button.
        auto* note = line(text(878), "log.gas.estimated");
        TextStyles::caption(note);
        note->setStyleSheet(orangeStyle);
    } else if (summary->rmvLpm) {
        // With no split to tell them apart, the dive's one overall rate is handed over as both the
        // bottom and the deco rate.
        useButton(*summary->rmvLpm, *summary->rmvLpm);
    }
}

} // namespace trevanor
