// The weighting card: how much lead to carry for a plan, the settings the advice assumes, and
// taking a weight into the plan or the dive log.
#include "trevanor/planner/weights/weights_card.hpp"

#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/planner/cylinder_choices.hpp"
#include "trevanor/planner/results/result_widgets.hpp"
#include "trevanor/planner/weights/cyl_decimal_field.hpp"
#include "trevanor/planner/weights/cyl_ui.hpp"

#include "ostrakel/divelog/log_weights.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/settings.hpp"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

using namespace ResultWidgets;

namespace {

// Builds a card that advises how much lead to carry and lets the diver change what the advice
// rests on. The widgets are laid out once, then redraw fills them after construction, after each
// setPlan and after each stored setting. Suit and weight changes leave through edit_ without
// touching plan_, so they show once the owner calls setPlan; end pressure, valve and regulator
// figures go to defaults_ and are read straight back. Values are held in kilograms and bar, and
// pounds and psi appear only where a figure is shown or typed.
constexpr int wetSuitText = 532;
constexpr int drySuitText = 533;
constexpr int wetsuitMmText = 534;
constexpr int cancelText = 579;
constexpr int weightRangeText = 11150;
// Upper limit both for a suggestion taken into the plan and for a weight typed in either prompt.
constexpr double maxWeightKg = 40;

QString cyl(std::string_view key) {
    return qs(ostrakel::Cylinders::text(key));
}

/// A cylinder text passed through the imperial rewriting when that system is current.
template <class... A> QString cylShown(std::string_view key, const A&... args) {
    // The arguments are put into the text first and the finished text is rewritten, so callers
    // pass kilograms and bar. A figure converted beforehand would be converted twice under
    // imperial units.
    return qs(CylUI::shown(ostrakel::Cylinders::text(key, args...)));
}

double tenths(double x) {
    // Rounds to one decimal with halves going up: 6.25 becomes 62.5, then 63 after the added half,
    // and returns 6.3.
    return std::floor(x * 10 + 0.5) / 10;
}

void setCombo(QComboBox* box, const QVariant& data) {
    const QSignalBlocker quiet(box);
    // findData gives -1 for a value the list does not hold; the first entry is then selected
    // instead of leaving the box blank.
    box->setCurrentIndex(std::max(0, box->findData(data)));
}

} // namespace

// The defaults are kept by reference and must outlive the card, while the plan is copied and the
// log reduced to what the advice needs. Build has to come before redraw, which uses the widgets
// without testing them for null.
WeightsCard::WeightsCard(const ostrakel::PlanInput& plan, std::vector<ostrakel::DiveLogEntry> log,
                         ostrakel::Settings& defaults, bool readOnly, Edit edit, ToLog toLog,
                         QWidget* parent)
    : QFrame(parent), defaults_(defaults), readOnly_(readOnly), edit_(std::move(edit)),
      toLog_(std::move(toLog)), plan_(plan), log_(ostrakel::weightsLog(log)) {
    setObjectName("cylw");
    build();
    redraw();
}

void WeightsCard::build() {
    setFrameShape(QFrame::StyledPanel);
    // A faint fill of the secondary colour, rounded, as the other result cards.
    QColor fill = secondary(this);
    fill.setAlphaF(0.08F);
    // The id in the selector keeps the fill on the card itself. QLabel is a QFrame too, so a bare
    // QFrame rule would paint a box behind each label. The id must match the object name set in
    // the constructor.
    setStyleSheet(QString("QFrame#cylw{background:rgba(%1,%2,%3,%4);border:none;"
                          "border-radius:8px;}")
                      .arg(fill.red())
                      .arg(fill.green())
                      .arg(fill.blue())
                      .arg(fill.alphaF()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(6);

    title_ = headline(cyl("TITLE"), this);
    title_->setObjectName("cylw.title");
    column->addWidget(title_);

    suit_ = new QWidget(this);
    auto* suitColumn = new QVBoxLayout(suit_);
    suitColumn->setContentsMargins(0, 0, 0, 0);
    suitColumn->setSpacing(4);
    auto* suitRow = new QHBoxLayout();
    suitRow->addWidget(new QLabel(cyl("SUIT"), suit_), 1);
    suitPick_ = new QComboBox(suit_);
    suitPick_->setObjectName("cylw.suit");
    suitPick_->setAccessibleName(cyl("SUIT"));
    suitPick_->addItem(text(wetSuitText), int(ostrakel::SuitType::wet));
    suitPick_->addItem(text(drySuitText), int(ostrakel::SuitType::dry));
    suitRow->addWidget(suitPick_);
    suitColumn->addLayout(suitRow);
    // The activated signal comes only from a choice by the user, so redraw can set the box without
    // sending an edit back to the owner. The suit is read from the item's data, which leaves the
    // order of the entries free to change.
    connect(suitPick_, &QComboBox::activated, this, [this](int at) {
        const auto suit = static_cast<ostrakel::SuitType>(suitPick_->itemData(at).toInt());
        edit_([suit](ostrakel::PlanInput& p) { p.settings.suit = suit; });
    });
    wetsuit_ = new CylDecimalField(
        text(wetsuitMmText), std::nullopt,
        [this](std::optional<double> v) {
            // An emptied field or a thickness outside 0 to 12 mm sends no edit, so the plan keeps
            // its last accepted value and the field returns to that value when it loses focus.
            if (!v || *v < 0 || *v > 12) {
                return;
            }
            const double mm = *v;
            edit_([mm](ostrakel::PlanInput& p) { p.settings.wetsuitMm = mm; });
        },
        suit_);
    wetsuit_->setObjectName("cylw.wetsuit");
    suitColumn->addWidget(wetsuit_);
    dryRows_ = new QWidget(suit_);
    auto* dryColumn = new QVBoxLayout(dryRows_);
    dryColumn->setContentsMargins(0, 0, 0, 0);
    auto* underRow = new QHBoxLayout();
    underRow->addWidget(new QLabel(cyl("UNDER"), dryRows_), 1);
    underPick_ = new QComboBox(dryRows_);
    underPick_->setObjectName("cylw.under");
    underPick_->setAccessibleName(cyl("UNDER"));
    CylinderChoices::addUndersuits(underPick_);
    underRow->addWidget(underPick_);
    dryColumn->addLayout(underRow);
    connect(underPick_, &QComboBox::activated, this, [this](int at) {
        const std::string kind = underPick_->itemData(at).toString().toStdString();
        edit_([kind](ostrakel::PlanInput& p) {
            // Empty item data stands for no undersuit and is stored as an absent value. A name
            // belongs only to the "custom" kind, so choosing another kind clears it and no stale
            // name stays in the plan.
            p.settings.undersuitKind =
                kind.empty() ? std::nullopt : std::optional<std::string>(kind);
            if (kind != "custom") {
                p.settings.undersuitName.reset();
            }
        });
    });
    underName_ = new QLineEdit(dryRows_);
    underName_->setObjectName("cylw.underName");
    underName_->setPlaceholderText(cyl("UNDER_NAME"));
    underName_->setAccessibleName(cyl("UNDER_NAME"));
    dryColumn->addWidget(underName_);
    connect(underName_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        // The name is cut at 60 graphemes, so a letter with its combining marks is not split. A
        // name of only spaces and tabs is stored as absent, while other names keep their blanks as
        // typed.
        std::string name = ostrakel::firstGraphemes(typed.toStdString(), 60);
        QString blank = QString::fromStdString(name);
        blank.remove(' ').remove('\t');
        std::optional<std::string> stored;
        if (!blank.isEmpty()) {
            stored = std::move(name);
        }
        edit_([stored](ostrakel::PlanInput& p) { p.settings.undersuitName = stored; });
    });
    suitColumn->addWidget(dryRows_);
    column->addWidget(suit_);

    // The three setting fields start without label or value because both depend on the unit
    // system; redraw supplies them each time.
    endBar_ = new CylDecimalField(
        QString(), std::nullopt, [this](std::optional<double> v) { setEndBar(v); }, this);
    endBar_->setObjectName("cylw.endBar");
    valve_ = new CylDecimalField(
        QString(), std::nullopt,
        [this](std::optional<double> v) { setMass(ostrakel::Cylinders::valveKey, v); }, this);
    valve_->setObjectName("cylw.valve");
    regulators_ = new CylDecimalField(
        QString(), std::nullopt,
        [this](std::optional<double> v) { setMass(ostrakel::Cylinders::regulatorKey, v); }, this);
    regulators_->setObjectName("cylw.regulators");
    column->addWidget(endBar_);
    column->addWidget(valve_);
    column->addWidget(regulators_);

    // An empty slot that holds the place of the advice between the settings and the notes; redraw
    // fills it with a varying number of lines.
    lines_ = new QVBoxLayout();
    lines_->setSpacing(4);
    column->addLayout(lines_);
    signNote_ = caption(QString(), this);
    signNote_->setObjectName("cylw.signNote");
    column->addWidget(signNote_);
    inPlan_ = caption(QString(), this);
    inPlan_->setObjectName("cylw.inplan");
    column->addWidget(inPlan_);

    buttons_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    accept_ = new QPushButton(cyl("ACCEPT"), buttons_);
    accept_->setObjectName("cylw.accept");
    accept_->setDefault(true);
    auto* adjust = new QPushButton(cyl("ADJUST"), buttons_);
    adjust->setObjectName("cylw.adjust");
    auto* toLog = new QPushButton(cyl("TO_LOG"), buttons_);
    toLog->setObjectName("cylw.log");
    row->addWidget(accept_);
    row->addWidget(adjust);
    row->addWidget(toLog);
    row->addStretch(1);
    column->addWidget(buttons_);
    connect(accept_, &QPushButton::clicked, this, [this] {
        // The suggestion is read at the click, not when the button is built, so the latest advice
        // counts. It is clamped to 0 to 40 kg: a suggestion of 43 kg would enter the plan as 40.
        if (!advice_.suggestedKg) {
            return;
        }
        const double kg = std::clamp(*advice_.suggestedKg, 0.0, maxWeightKg);
        edit_([kg](ostrakel::PlanInput& p) { p.settings.weightsKg = kg; });
    });
    connect(adjust, &QPushButton::clicked, this, &WeightsCard::openAdjust);
    connect(toLog, &QPushButton::clicked, this, &WeightsCard::openToLog);

    // Read-only hides what would change the plan or the log. The end pressure, valve and regulator
    // fields stay usable, as they write to the user's defaults.
    suit_->setVisible(!readOnly_);
    buttons_->setVisible(!readOnly_);
}

void WeightsCard::setPlan(const ostrakel::PlanInput& plan,
                          std::vector<ostrakel::DiveLogEntry> log) {
    // The only place after construction where the card's copy of the plan changes. The owner calls
    // it once an edit has been applied, otherwise the card goes on showing and advising on the
    // earlier plan.
    plan_ = plan;
    log_ = ostrakel::weightsLog(log);
    redraw();
}

void WeightsCard::redraw() {
    using namespace ostrakel;
    const bool imperial = Units::isImperial();
    // The field takes whole bar: a figure typed in psi (750 psi is 51.711 bar) reads 52 bar
    // after a switch to metric units, and the advice is made at the figure the field shows.
    const double stored = Cylinders::endBarSetting(defaults_, plan_.settings.reserveBar);
    const double endBar = imperial ? stored : std::floor(stored + 0.5);
    const auto valveKg = Cylinders::valveSetting(defaults_);
    const auto regulatorKg = Cylinders::regulatorSetting(defaults_);
    // The advice is computed in bar and kilograms under both unit systems; only the figures for
    // the fields are converted below.
    advice_ = Weights::advise(plan_, log_, endBar, valveKg, regulatorKg);
    // Turns a stored mass into the figure for its field, with an absent setting shown as 0. Under
    // imperial units 1.13 kg is about 2.491 lb and shows as 2.5.
    const auto mass = [imperial](std::optional<double> kg) {
        const double v = kg.value_or(0);
        return imperial ? tenths(v * CylUI::lbPerKg) : v;
    };

    const auto& s = plan_.settings;
    setCombo(suitPick_, int(s.suit));
    const bool wet = s.suit == SuitType::wet;
    wetsuit_->setVisible(wet);
    wetsuit_->setValue(s.wetsuitMm);
    dryRows_->setVisible(!wet);
    setCombo(underPick_, qs(s.undersuitKind.value_or("")));
    underName_->setVisible(s.undersuitKind == "custom");
    // Setting the text moves the cursor to the end, which would disturb a diver editing the middle
    // of the name, since each key can lead back here through setPlan.
    if (!underName_->hasFocus()) {
        underName_->setText(qs(s.undersuitName.value_or("")));
    }

    endBar_->setLabel(cylShown("END_BAR"));
    endBar_->setValue(imperial ? std::floor(endBar * CylUI::psiPerBar + 0.5) : endBar);
    valve_->setLabel(cylShown("VALVE"));
    valve_->setValue(mass(valveKg));
    regulators_->setLabel(cylShown("REGULATORS"));
    regulators_->setValue(mass(regulatorKg));

    clear(lines_);
    for (std::size_t i = 0; i < advice_.lines.size(); ++i) {
        auto* l = label(qs(CylUI::shown(advice_.lines[i])), this, true);
        // When there is a suggested weight, the last line is taken to be the one that states it
        // and is set in bold. Advice with a suggestion must therefore keep that line at the end.
        const bool suggestion = advice_.suggestedKg && i + 1 == advice_.lines.size();
        l->setObjectName(suggestion ? "cylw.suggest" : "cylw.line");
        if (suggestion) {
            QFont bold = l->font();
            bold.setBold(true);
            l->setFont(bold);
        }
        lines_->addWidget(l);
    }
    signNote_->setText(cylShown("SIGN_NOTE", WaterDensity::shortText(advice_.rho)));
    inPlan_->setVisible(s.weightsKg > 0);
    inPlan_->setText(s.weightsKg > 0 ? cylShown("IN_PLAN", I18n::number(s.weightsKg)) : QString());
    accept_->setVisible(advice_.suggestedKg.has_value());
}

// Converts the typed pressure to bar, stores it if it lies within 0 to 300 bar and redraws. Under
// imperial units 4351 psi is about 299.99 bar and passes, while 4352 is refused. Metric figures
// are rounded first, so 300.4 is stored as 300.
void WeightsCard::setEndBar(std::optional<double> v) {
    if (!v) {
        return;
    }
    // A typed psi figure is kept as typed: 750 psi rounded to whole bar would come back 754.
    const double r = ostrakel::Units::isImperial() ? *v / CylUI::psiPerBar : std::floor(*v + 0.5);
    if (!(r >= 0 && r <= 300)) {
        return;
    }
    defaults_.setDouble(ostrakel::Cylinders::endBarKey, r);
    ++tick_;
    redraw();
}

// Stores a valve or regulator mass in kilograms to two decimals, refusing results outside 0 to 5
// kg. Two decimals are fine enough to bring back a typed tenth of a pound: 2.5 lb is stored as
// 1.13 kg and shows as 2.5 again. Rounding comes before the range test, so 5.004 kg is stored as
// 5.
void WeightsCard::setMass(std::string_view key, std::optional<double> v) {
    if (!v) {
        return;
    }
    const double kg = ostrakel::Units::isImperial() ? *v / CylUI::lbPerKg : *v;
    const double r = std::floor(kg * 100 + 0.5) / 100;
    if (!(r >= 0 && r <= 5)) {
        return;
    }
    defaults_.setDouble(key, r);
    ++tick_;
    // Redraw reads the setting back from the defaults, so it has to follow the write. The field
    // being typed in has focus and keeps its text meanwhile.
    redraw();
}

// Builds a weight prompt as a child of the card but does not open it; the caller fills in the
// starting weight and opens it. On acceptance `take` receives kilograms, whatever unit was typed.
// Cancelling only hides the dialog, which lives on until the next opening deletes it or the card
// goes.
QDialog* WeightsCard::prompt(const char* name, const QString& title, const QString& field,
                             const QString& message, const QString& accept,
                             std::function<void(double)> take) {
    auto* dialog = new QDialog(this);
    dialog->setObjectName(name);
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    auto* note = new QLabel(message, dialog);
    note->setObjectName("cylw.promptMessage");
    note->setWordWrap(true);
    column->addWidget(note);
    auto* kgField = new QLineEdit(dialog);
    kgField->setObjectName("cylw.kgText");
    kgField->setPlaceholderText(field);
    kgField->setAccessibleName(field);
    column->addWidget(kgField);
    auto* problem = new QLabel(dialog);
    problem->setObjectName("cylw.promptProblem");
    problem->setWordWrap(true);
    colour(problem, Colours::red);
    problem->hide();
    column->addWidget(problem);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(text(cancelText), dialog);
    cancel->setObjectName("cylw.promptCancel");
    auto* ok = new QPushButton(accept, dialog);
    ok->setObjectName("cylw.promptAccept");
    ok->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(ok);
    column->addLayout(row);
    connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(ok, &QPushButton::clicked, dialog, [this, dialog, take = std::move(take)] {
        // A weight that cannot be taken keeps the prompt open with the reason, so the typed
        // text is neither lost nor mistaken for accepted.
        if (const auto kg = typedKg(dialog)) {
            // The prompt is closed before the weight is handed on, so it is already hidden when
            // the owner reacts.
            dialog->accept();
            take(*kg);
        }
    });
    return dialog;
}

std::optional<double> WeightsCard::typedKg(QDialog* prompt) {
    // Both prompts use the same child names, so the search has to start at the given dialog and
    // not at the card.
    auto* field = prompt->findChild<QLineEdit*>("cylw.kgText");
    auto* problem = prompt->findChild<QLabel*>("cylw.promptProblem");
    const auto value = CylUI::parse(field->text().toStdString());
    std::optional<double> kg;
    if (value) {
        kg = ostrakel::Units::isImperial() ? *value / CylUI::lbPerKg : *value;
    }
    // The limits are tested in kilograms before rounding: 88 lb is about 39.92 kg and passes, 89
    // lb is about 40.37 kg and does not, and 40.04 kg is refused although it would round to 40.
    if (!kg || *kg < 0 || *kg > maxWeightKg) {
        problem->setText(qs(CylUI::shown(ostrakel::I18n::text(weightRangeText))));
        problem->show();
        return std::nullopt;
    }
    problem->hide();
    // Rounded in the unit typed: pounds rounded again as kilograms came back as other pounds
    // (14 lb as 14.1 lb).
    return ostrakel::Units::isImperial() ? *kg : tenths(*kg);
}

void WeightsCard::openAdjust() {
    // Built anew at each opening: its words follow the language and unit system of the moment.
    // Opened only from the card's own button, never while the old prompt is handling a click.
    delete adjustPrompt_;
    {
        adjustPrompt_ = prompt("cylw.adjustPrompt", cyl("ADJUST"), cylShown("WEIGHTS_FIELD"),
                               cylShown("WEIGHTS_FIELD"), cyl("ACCEPT"), [this](double kg) {
                                   edit_([kg](ostrakel::PlanInput& p) {
                                       p.settings.weightsKg = std::clamp(kg, 0.0, maxWeightKg);
                                   });
                               });
        TabChain::placeSoon(adjustPrompt_);
    }
    // The starting text is in the unit the prompt reads back: a plan weight of 6.35 kg stands as
    // 14 under imperial units, and typedKg divides it again.
    adjustPrompt_->findChild<QLineEdit*>("cylw.kgText")
        ->setText(qs(CylUI::displayForm(CylUI::weightShown(plan_.settings.weightsKg))));
    adjustPrompt_->open();
}

void WeightsCard::openToLog() {
    // Deleting a null pointer does nothing, so the first opening needs no test. Later openings
    // drop the earlier prompt along with its text.
    delete logPrompt_;
    const double planKg = plan_.settings.weightsKg;
    QString message = cylShown("LOG_WEIGHTS_ASK");
    if (planKg > 0) {
        message += '\n' + cylShown("LOG_WEIGHTS_HINT", ostrakel::I18n::number(planKg));
    }
    logPrompt_ = prompt("cylw.logPrompt", cyl("TO_LOG"), cylShown("LOG_WEIGHTS_ASK"), message,
                        cyl("TO_LOG"), [this](double kg) { toLog_(kg); });
    TabChain::placeSoon(logPrompt_);
    // A plan without weights leaves the field empty, and an empty field is refused on acceptance,
    // so a weight must be typed before anything reaches the log.
    logPrompt_->findChild<QLineEdit*>("cylw.kgText")
        ->setText(planKg > 0 ? qs(CylUI::displayForm(CylUI::weightShown(planKg))) : QString());
    logPrompt_->open();
}

} // namespace trevanor
