// How a rebreather plan's bailout is planned.
#include "trevanor/planner/bailout_settings_view.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/team/bailout_settings_rows.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using Rebuild::q;
namespace BailoutRows = ostrakel::BailoutSettingsRows;

namespace {

// Builds the bailout form from the plan in the store and writes each edit back as a whole new
// plan. The widgets keep no state of their own: a change of plan, language or units runs
// rebuild(), which replaces the content and reads the settings again. That is how one setting
// shows or hides the rows that depend on it. Handlers start from the store's plan at the moment of
// the edit, so a change to one setting carries the others along unchanged.
NumField* minutesField(int label, double upper, double step, const char* help, double value,
                       QWidget* parent) {
    // Filled member by member: g++ 12 at -O3 misreads the nested initializer's string.
    NumField::Options options;
    options.label = Catalog::text(label);
    options.format.lower = 0;
    options.format.upper = upper;
    options.format.step = step;
    options.format.digits = 1;
    options.format.unit = ostrakel::I18n::text(35);
    options.width = 60;
    options.help = QString::fromLatin1(help);
    return new NumField(std::move(options), value, parent);
}

} // namespace

BailoutSettingsView::BailoutSettingsView(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    setObjectName("bailoutSettings");
    outer_->setContentsMargins(0, 0, 0, 0);
    // Labels, units and values are fixed when the widgets are made, so each of these three changes
    // needs new widgets. The direct call at the end fills the form the first time, before any
    // signal has come.
    connect(&store_, &Store::techChanged, this, &BailoutSettingsView::rebuild);
    connect(&store_, &Store::languageChanged, this, &BailoutSettingsView::rebuild);
    connect(&store_, &Store::unitsChanged, this, &BailoutSettingsView::rebuild);
    rebuild();
}

void BailoutSettingsView::rebuild() {
    // Has to come before any widget is made, as the rows below take content_ for their parent.
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(12);
    const ostrakel::PlanInput& plan = store_.tech();
    const auto& settings = plan.settings;
    // Takes a fresh copy of the plan, applies one change to its settings and hands the result to
    // the store. The handlers copy this lambda because it is a local; it holds only `this`, not
    // the `plan` and `settings` references, which are meant for the build alone.
    const auto write = [this](auto change) {
        ostrakel::PlanInput next = store_.tech();
        change(next.settings);
        store_.setTech(std::move(next));
    };

    auto* own = new QCheckBox(Catalog::text(26), content_);
    own->setObjectName("bailout.sacSwitch");
    // Set before the signal is connected: setChecked() emits toggled, and a handler already in
    // place would write to the store while the form is still being built.
    own->setChecked(settings.bailoutSAC.has_value());
    connect(own, &QCheckBox::toggled, this, [write](bool on) {
        write([on](ostrakel::PlanSettings& s) {
            // Switching on needs a number to start from, so the rate is derived from the other
            // settings; switching off drops the value, and a rate typed earlier is not kept.
            s.bailoutSAC = on ? std::optional<double>(BailoutRows::startingRate(s)) : std::nullopt;
        });
    });
    column->addWidget(own);
    // The field exists only while the plan has its own bailout rate, which makes the dereference
    // below valid. Without one, a note takes its place.
    if (settings.bailoutSAC) {
        NumField::Options options;
        options.label = Catalog::text(27);
        options.format.lower = 1;
        options.format.upper = 200;
        options.format.quantity = ostrakel::UnitQuantity::gasRate;
        options.width = 60;
        auto* rate = new NumField(std::move(options), *settings.bailoutSAC, content_);
        rate->setStem("bailout.sac");
        connect(rate, &NumField::valueEdited, this,
                [write](double v) { write([v](ostrakel::PlanSettings& s) { s.bailoutSAC = v; }); });
        column->addWidget(rate);
    } else {
        auto* note = new QLabel(q(BailoutRows::rateNote(settings)), content_);
        note->setObjectName("bailout.sacNote");
        note->setWordWrap(true);
        ResultWidgets::colour(note, ResultWidgets::Colours::orange);
        column->addWidget(note);
    }

    auto* heading = new QLabel(Catalog::text(1295), content_);
    TextStyles::headline(heading);
    column->addWidget(heading);
    auto* mode = new ChoiceChips(
        {{Catalog::text(1296), QVariant(true)}, {Catalog::text(1297), QVariant(false)}},
        QVariant(settings.bailoutAtTurnPoint()), content_);
    mode->setStem("bailout.mode");
    connect(mode, &ChoiceChips::selectionWritten, this, [write](const QVariant& v) {
        // The chip's value is the setting itself: true for the turn point, false for a chosen
        // level. Only this flag changes, so the level and minute keep their values while their
        // rows are hidden and show them again on return.
        write([on = v.toBool()](ostrakel::PlanSettings& s) { s.bailoutTurnPoint = on; });
    });
    column->addWidget(mode);
    if (const auto line =
            ostrakel::OwHanded181::scenarioLine(plan, ostrakel::OwUi::isOn(store_.defaults()))) {
        auto* l = new QLabel(q(*line), content_);
        l->setObjectName("ow.bailoutScenario");
        TextStyles::note(l);
        column->addWidget(l);
    }

    if (settings.bailoutAtTurnPoint()) {
        auto* turn = new QLabel(Catalog::text(1298), content_);
        turn->setObjectName("bailout.turnPoint");
        TextStyles::caption(turn);
        turn->setWordWrap(true);
        column->addWidget(turn);
    } else {
        auto* form = new QFormLayout();
        auto* level = new QComboBox(content_);
        level->setObjectName("bailout.level");
        for (const auto& [index, label] : BailoutRows::levelChoices(plan)) {
            // Each row carries the level's index as data, because row and index can differ: with
            // levels 0 and 2 on offer, level 2 stands in row 1. Both the selection and the handler
            // go through this data, never the row number.
            level->addItem(q(label), qlonglong(index));
        }
        // A level the plan no longer has marks no choice.
        level->setCurrentIndex(level->findData(qlonglong(settings.bailoutLevel)));
        // The activated signal comes only from the diver's own choice, so selecting the current
        // level in code does not write to the plan.
        connect(level, &QComboBox::activated, this, [write, level](int at) {
            const auto chosen = std::int64_t(level->itemData(at).toLongLong());
            write([chosen](ostrakel::PlanSettings& s) { s.bailoutLevel = chosen; });
        });
        form->addRow(Catalog::text(30), level);
        column->addLayout(form);
        auto* atMinute = new QCheckBox(Catalog::text(33), content_);
        atMinute->setObjectName("bailout.atMinute");
        atMinute->setChecked(settings.bailoutAfterMinutes.has_value());
        connect(atMinute, &QCheckBox::toggled, this, [write](bool on) {
            write([on](ostrakel::PlanSettings& s) {
                // Zero minutes is a set value and differs from no value: ticking the box stores 0,
                // which brings up the minute field, and clearing it removes both.
                s.bailoutAfterMinutes = on ? std::optional<double>(0) : std::nullopt;
            });
        });
        column->addWidget(atMinute);
        if (settings.bailoutAfterMinutes) {
            auto* minute = minutesField(34, 590, 1, "", *settings.bailoutAfterMinutes, content_);
            minute->setStem("bailout.afterMinutes");
            connect(minute, &NumField::valueEdited, this, [write](double v) {
                write([v](ostrakel::PlanSettings& s) { s.bailoutAfterMinutes = v; });
            });
            column->addWidget(minute);
        }
    }

    // Outside the branch above, so the delay is offered for the turn point as well as for a chosen
    // level; it moves in half minutes from 0 to 30.
    auto* delay =
        minutesField(36, 30, 0.5, "bailout_delay", settings.bailoutDelayMinutes, content_);
    delay->setStem("bailout.delay");
    connect(delay, &NumField::valueEdited, this, [write](double v) {
        write([v](ostrakel::PlanSettings& s) { s.bailoutDelayMinutes = v; });
    });
    column->addWidget(delay);

    auto* lostForm = new QFormLayout();
    auto* lost = new QComboBox(content_);
    lost->setObjectName("bailout.lost");
    const auto choices = BailoutRows::lostChoices(plan);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        lost->addItem(q(choices[i].second));
        if (choices[i].first == settings.bailoutLostCylinderId) {
            lost->setCurrentIndex(int(i));
        }
    }
    // The handler keeps its own copy of the choices, since the combo box holds only their labels
    // and the row number is what leads back to the cylinder's id. Rows outside the list are
    // ignored.
    connect(lost, &QComboBox::activated, this, [write, choices](int at) {
        if (at < 0 || std::size_t(at) >= choices.size()) {
            return;
        }
        const auto id = choices[std::size_t(at)].first;
        write([id](ostrakel::PlanSettings& s) { s.bailoutLostCylinderId = id; });
    });
    lostForm->addRow(Catalog::text(37), lost);
    column->addLayout(lostForm);

    // A cave line's case is the one its check finds worst, calculated with the plan: here the
    // rule it follows stands for it, so no check runs while the diver edits.
    auto* description = new QLabel(plan.vizu && plan.isCCR()
                                       ? Catalog::text(ostrakel::CcrText::turnExplanation.value)
                                       : q(ostrakel::bailoutDescription(plan)),
                                   content_);
    description->setObjectName("bailout.description");
    description->setWordWrap(true);
    column->addWidget(description);
    // Worked out from the plan at each rebuild, so the message goes away with the edit that
    // resolves it. The description above stays in place beside it.
    if (const auto error = ostrakel::bailoutScenarioError(plan)) {
        auto* l = new QLabel(q(*error), content_);
        l->setObjectName("bailout.error");
        l->setWordWrap(true);
        ResultWidgets::colour(l, ResultWidgets::Colours::red);
        column->addWidget(l);
    }
}

} // namespace trevanor
