// The pressure sheet and the recalculation sheet of a kit cylinder.
#include "trevanor/profile/gear_sheets.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

// Builds two dialogs around one change of a cylinder's fill pressure: the first picks a new
// pressure, the second picks which saved plans to recalculate for it. Each constructor creates its
// widgets once and ends with refresh(); later changes go through setBar() or toggle(), which
// update the state and call refresh() to rewrite what is shown. The outcome leaves through the
// callbacks given at construction, and the buttons call them without closing the dialog. Fixed
// texts come as a Russian and English pair, resolved when the widget is filled.
QString two(const ostrakel::ProvTemplate& ru, const ostrakel::ProvTemplate& en) {
    return q(ostrakel::ProvL10n::s(ru, en, ostrakel::I18n::language()));
}

// Takes bar whatever unit is displayed. Number and label are requested for the same quantity, so
// the figure and its unit agree.
std::string pressureText(double bar) {
    return ostrakel::Units::number(bar, ostrakel::UnitQuantity::pressure) + " " +
           ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
}

// Plain text is set because a label otherwise guesses the format, and a gear or plan name that
// looks like markup would be rendered instead of shown as typed.
QLabel* sheetText(const QString& value, QWidget* parent) {
    auto* label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

// Limits in bar, applied by setBar(). The opening value is the cylinder's own pressure as it
// stands.
constexpr double lowestBar = 50;
constexpr double highestBar = 350;

} // namespace

// bar_ is read from ref_, not from the parameter, which has already been moved from. This relies
// on ref_ being declared before bar_ in the class.
GearEditSheet::GearEditSheet(Store& store, ostrakel::DuzeduridGear::Ref ref,
                             std::function<void(double)> onSave, QWidget* parent)
    : QDialog(parent), store_(store), ref_(std::move(ref)), onSave_(std::move(onSave)),
      bar_(ref_.bar) {
    setObjectName(QStringLiteral("gear.editSheet"));
    setWindowTitle(q(store_.guided().gearTitle(ref_)));
    setMinimumSize(520, 440);
    resize(560, 560);
    auto* column = new QVBoxLayout(this);
    auto* title = sheetText(q(store_.guided().gearTitle(ref_)), this);
    TextStyles::headline(title);
    column->addWidget(title);
    auto* note = sheetText(two("Профиль → Снаряжение. Новые планы возьмут баллон отсюда.",
                               "Profile → Gear. New plans take the cylinder from here."),
                           this);
    TextStyles::note(note);
    column->addWidget(note);
    auto* header = sheetText(two("Рабочее давление", "Fill pressure"), this);
    TextStyles::headline(header);
    column->addWidget(header);
    auto* presetRow = new QHBoxLayout;
    presets_ = new QButtonGroup(this);
    // Button ids are indexes into this list. refresh() rebuilds the list from the same ref_.bar,
    // so both must keep using that value for id and pressure to match.
    const auto options = presets(ref_.bar);
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto* b = new QRadioButton(q(pressureText(options[i])), this);
        b->setObjectName(QStringLiteral("gear.presets.%1").arg(i));
        presets_->addButton(b, static_cast<int>(i));
        presetRow->addWidget(b);
    }
    presetRow->addStretch(1);
    column->addLayout(presetRow);
    // The list is captured by copy because the local one ends with the constructor. idClicked
    // comes from a user's click and not from setChecked(), so refresh() can set the buttons
    // without calling back into setBar().
    connect(presets_, &QButtonGroup::idClicked, this,
            [this, options](int id) { setBar(options[static_cast<std::size_t>(id)]); });
    auto* stepRow = new QHBoxLayout;
    stepperLabel_ = sheetText(QString(), this);
    stepperLabel_->setObjectName(QStringLiteral("gear.stepper"));
    auto* minus = new QToolButton(this);
    minus->setObjectName(QStringLiteral("gear.stepper.minus"));
    minus->setText(QStringLiteral("\u2212"));
    auto* plus = new QToolButton(this);
    plus->setObjectName(QStringLiteral("gear.stepper.plus"));
    plus->setText(QStringLiteral("+"));
    stepRow->addWidget(stepperLabel_);
    stepRow->addWidget(minus);
    stepRow->addWidget(plus);
    stepRow->addStretch(1);
    column->addLayout(stepRow);
    // The step is 10 bar even when another unit is displayed. Near a limit it is cut short: 345
    // plus 10 becomes 350, and minus then gives 340.
    connect(minus, &QToolButton::clicked, this, [this] { setBar(bar_ - 10); });
    connect(plus, &QToolButton::clicked, this, [this] { setBar(bar_ + 10); });
    affects_ = sheetText(QString(), this);
    affects_->setObjectName(QStringLiteral("gear.affects"));
    affects_->setStyleSheet(QStringLiteral("color: #e67e00;"));
    column->addWidget(affects_);
    column->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* cancel = new QPushButton(two("Отмена", "Cancel"), this);
    cancel->setObjectName(QStringLiteral("gear.cancel"));
    // Push buttons in a dialog are auto-default unless told otherwise; turning that off keeps
    // Enter from moving to Cancel when it has focus.
    cancel->setAutoDefault(false);
    auto* save = new QPushButton(two("Сохранить", "Save"), this);
    save->setObjectName(QStringLiteral("gear.save"));
    save->setDefault(true);
    bar->addWidget(cancel);
    bar->addWidget(save);
    column->addLayout(bar);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Hands over the current pressure even if it equals the old one. The check is needed because
    // calling an empty std::function throws.
    connect(save, &QPushButton::clicked, this, [this] {
        if (onSave_) {
            onSave_(bar_);
        }
    });
    // Must come last: refresh() uses the preset group, the stepper label and the warning label
    // without null checks.
    refresh();
}

// The current pressure is added only if no standard value lies within 1e-9 of it, so the result
// has three or four entries. 232 gives 200, 232, 300; 210 gives 200, 210, 232, 300.
std::vector<double> GearEditSheet::presets(double currentBar) {
    std::vector<double> options{200, 232, 300};
    if (std::none_of(options.begin(), options.end(),
                     [&](double v) { return std::abs(v - currentBar) < 1e-9; })) {
        options.push_back(currentBar);
    }
    std::sort(options.begin(), options.end());
    return options;
}

// Presets and stepper buttons both come through here, so the range check and the redraw can't be
// missed by either.
void GearEditSheet::setBar(double bar) {
    bar_ = std::clamp(bar, lowestBar, highestBar);
    refresh();
}

void GearEditSheet::refresh() {
    // Built from the cylinder's original pressure, not the chosen one. Using bar_ could change the
    // length of the list and ask the group for a button that was never created.
    const auto options = presets(ref_.bar);
    for (std::size_t i = 0; i < options.size(); ++i) {
        presets_->button(static_cast<int>(i))->setChecked(std::abs(options[i] - bar_) < 1e-9);
    }
    stepperLabel_->setText(q(pressureText(bar_)));
    // Compared with a tolerance since these are doubles. Returning to the original pressure hides
    // the warning again.
    const bool changed = std::abs(bar_ - ref_.bar) > 1e-9;
    affects_->setVisible(changed);
    if (changed) {
        // The count is requested again on each change, because the affected plans are looked up
        // for the pressure now chosen. Zero selects a template without the count.
        const auto n = store_.guided().plansAffectedBy(ref_, bar_).size();
        const std::string from = pressureText(ref_.bar);
        const std::string to = pressureText(bar_);
        affects_->setText(
            n > 0 ? two({"{0} → {1}. Сохранённых планов с этим баллоном: {2} — после сохранения "
                         "спросим, пересчитать ли их.",
                         {from, to, std::to_string(n)}},
                        {"{0} → {1}. Saved plans with this cylinder: {2} — after saving we will "
                         "ask whether to recalculate them.",
                         {from, to, std::to_string(n)}})
                  : two({"{0} → {1}. Сохранённых планов с этим баллоном нет.", {from, to}},
                        {"{0} → {1}. No saved plans use this cylinder.", {from, to}}));
    }
}

// plans_ holds copies taken from the store at opening, so later changes to the saved list don't
// alter the rows. The store itself is not kept.
GearRecalcSheet::GearRecalcSheet(Store& store, ostrakel::GearPending pending,
                                 std::function<void()> onLater,
                                 std::function<void(std::vector<ostrakel::Uuid>)> onRecalc,
                                 QWidget* parent)
    : QDialog(parent), plans_(plans(store, pending)) {
    setObjectName(QStringLiteral("gear.recalcSheet"));
    setWindowTitle(
        two("Пересчитать планы с новым снаряжением?", "Recalculate plans with the new gear?"));
    setMinimumSize(520, 440);
    resize(560, 560);
    auto* column = new QVBoxLayout(this);
    auto* title = sheetText(windowTitle(), this);
    TextStyles::headline(title);
    column->addWidget(title);
    const std::string gear = store.guided().gearTitle(pending.ref());
    const std::string from = pressureText(pending.oldBar);
    const std::string to = pressureText(pending.newBar);
    column->addWidget(sheetText(two({"{0}: {1} → {2}. Эти планы посчитаны со старым снаряжением. "
                                     "Сами они не изменятся.",
                                     {gear, from, to}},
                                    {"{0}: {1} → {2}. These plans were computed with the old "
                                     "gear. They will not change by themselves.",
                                     {gear, from, to}}),
                                this));
    for (const auto& plan : plans_) {
        // Ticks are kept by plan id in checked_; the buttons' own checked state is only a display
        // of it.
        checked_.insert(plan.id);
        auto* row = new QPushButton(this);
        row->setObjectName(QStringLiteral("gear.plan.") + q(plan.name));
        row->setCheckable(true);
        // Keeps the row's text without its tick mark. refresh() always starts from this, so marks
        // never pile up in front of the name.
        row->setProperty("base", q(ostrakel::PlanCodes::shownName(plan)) + QStringLiteral("\n") +
                                     q(summary(plan)));
        // A button's own text never wraps: a plan of many levels would run past the sheet.
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        // The text sits in a wrapping label laid out inside the button, which lets the row grow in
        // height.
        auto* inside = new QVBoxLayout(row);
        inside->setContentsMargins(8, 6, 8, 6);
        auto* words = sheetText(QString(), row);
        words->setObjectName(QStringLiteral("gear.plan.text"));
        // The label covers the button, so without this it could take the clicks meant for the row.
        words->setAttribute(Qt::WA_TransparentForMouseEvents);
        inside->addWidget(words);
        const auto id = plan.id;
        // The click has already flipped the button's own state; toggle() updates checked_ and
        // refresh() then sets the button from it. The id is captured by value because the loop
        // variable does not outlive the constructor.
        connect(row, &QPushButton::clicked, this, [this, id] { toggle(id); });
        rows_.emplace_back(id, row);
        column->addWidget(row);
    }
    auto* versions = sheetText(two("Пересчитанный план сохранится новой версией, прежняя "
                                   "останется в истории плана.",
                                   "A recalculated plan is saved as a new version; the previous "
                                   "one stays in the plan's history."),
                               this);
    TextStyles::note(versions);
    column->addWidget(versions);
    column->addStretch(1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    auto* later = new QPushButton(two("Не сейчас", "Not now"), this);
    later->setObjectName(QStringLiteral("gear.later"));
    later->setAutoDefault(false);
    recalc_ = new QPushButton(this);
    recalc_->setObjectName(QStringLiteral("gear.recalc"));
    recalc_->setDefault(true);
    bar->addWidget(later);
    bar->addWidget(recalc_);
    column->addLayout(bar);
    // The host has to end the dialog with a call such as accept() or done(). Escape and close() go
    // through reject(), which this class overrides to do nothing.
    connect(later, &QPushButton::clicked, this, [onLater = std::move(onLater)] {
        if (onLater) {
            onLater();
        }
    });
    // The ids are collected at the moment of the click, so they reflect the latest ticks.
    connect(recalc_, &QPushButton::clicked, this, [this, onRecalc = std::move(onRecalc)] {
        if (onRecalc) {
            onRecalc(ticked());
        }
    });
    refresh();
}

std::vector<ostrakel::PlanInput> GearRecalcSheet::plans(const Store& store,
                                                        const ostrakel::GearPending& pending) {
    // Both sides are lowercased before comparing, since the pending ids are plain text and may
    // differ in case. The set also drops repeated ids, and an id matching no saved plan adds
    // nothing.
    std::set<std::string> wanted;
    for (const auto& id : pending.planIds) {
        wanted.insert(QString::fromStdString(id).toLower().toStdString());
    }
    std::vector<ostrakel::PlanInput> out;
    for (const auto& plan : store.saved()) {
        if (wanted.count(plan.id.lowercaseText()) > 0) {
            out.push_back(plan);
        }
    }
    return out;
}

// Minutes are rounded to a whole number, so 19.6 is meant to read as 20. Two levels and one
// enabled cylinder give three parts and two separators; a plan with neither gives an empty string.
std::string GearRecalcSheet::summary(const ostrakel::PlanInput& plan) {
    std::vector<std::string> parts;
    for (const auto& level : plan.levels) {
        parts.push_back(
            ostrakel::Units::number(level.depthM, ostrakel::UnitQuantity::depth) + " " +
            ostrakel::Units::label(ostrakel::UnitQuantity::depth) + " / " +
            std::to_string(ostrakel::NumberFieldRules::roundedWhole(level.durationMin)) + "\u2032");
    }
    for (const auto& cylinder : plan.cylinders) {
        if (cylinder.enabled) {
            parts.push_back(cylinder.gas.name());
        }
    }
    std::string joined;
    for (const auto& part : parts) {
        joined += joined.empty() ? part : " \u00b7 " + part;
    }
    return joined;
}

void GearRecalcSheet::toggle(const ostrakel::Uuid& id) {
    // erase() returns how many entries it removed: 1 means the plan was ticked and now is not, 0
    // means it was not and is added.
    if (!checked_.erase(id)) {
        checked_.insert(id);
    }
    refresh();
}

// Walks plans_ rather than checked_, so the ids come in list order, and an id that belongs to no
// offered plan is left out.
std::vector<ostrakel::Uuid> GearRecalcSheet::ticked() const {
    std::vector<ostrakel::Uuid> out;
    for (const auto& plan : plans_) {
        if (checked_.count(plan.id) > 0) {
            out.push_back(plan.id);
        }
    }
    return out;
}

void GearRecalcSheet::refresh() {
    for (auto& [id, row] : rows_) {
        const bool on = checked_.count(id) > 0;
        row->setChecked(on);
        // The tick is part of the text as well as the button state, so the row shows its choice
        // however the style draws a checked button.
        const QString line = (on ? QStringLiteral("\u2611 ") : QStringLiteral("\u2610 ")) +
                             row->property("base").toString();
        // The button has no text of its own, so the accessible name must carry the full line,
        // including the mark.
        row->setAccessibleName(line);
        row->findChild<QLabel*>(QStringLiteral("gear.plan.text"))->setText(line);
        // The sheet's layout learns of the new height only through the row itself.
        row->updateGeometry();
    }
    // Counted with the same function that supplies the callback, so the number on the button
    // equals the number of ids handed over.
    const auto n = ticked().size();
    recalc_->setText(two({"Пересчитать ({0})", {std::to_string(n)}},
                         {"Recalculate ({0})", {std::to_string(n)}}));
    // With nothing ticked the button is disabled, so a click cannot pass on an empty list.
    recalc_->setEnabled(n > 0);
}

} // namespace trevanor
