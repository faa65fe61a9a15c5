// The sections of the settings page besides the account and help: the unit note, the default
// breathing rates and factors, the certification checks, the gas prices and the legal links.
#include "trevanor/settings/settings_sections.hpp"

#include "trevanor/controls/app_links.hpp"
#include "trevanor/controls/outside_link.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/rec/rmv_factor_fields.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/divelog/average_rmv.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace trevanor {

namespace {

// Builds four settings boxes on top of the store. For breathing rates and prices an edit copies
// the whole stored record, changes one member, hands the record back and then refreshes, so the
// fields show what the store holds and not merely what was typed. The certification switches write
// straight through and follow the store's change signal, while the legal box only opens addresses.
// Prices are stored per litre and converted on their way into and out of the fields. Both boxes
// with number fields cut their children's connections before they are destroyed.
constexpr int breathHeader = 974;
constexpr int measuredText = 975; ///< {0}: L/min
/// What the rates above are, and the rates the planners' current plans breathe; {0}: the
/// technical plan's bottom rate, {1}: the recreational planner's rate.
constexpr int plannersRates = 26751;
constexpr int takeMeasured = 976;
constexpr int certSwitch = 1496;
constexpr int certNote = 1497;
constexpr int certServerOff = 1498;
constexpr int eqSwitch = 1558;
constexpr int legalHeader = 951;
constexpr int legalFooter = 950;

QLabel* settingsNote(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    TextStyles::note(label);
    return label;
}

// Only breathing rates are tagged with a quantity. Prices pass false, and their callers convert
// them with priceFactor instead.
NumField* settingsField(const QString& label, double step, double lower, double upper, int digits,
                        bool gasRate, int width, double value, const char* stem, QWidget* parent) {
    NumField::Options options;
    options.label = label;
    options.format.step = step;
    options.format.lower = lower;
    options.format.upper = upper;
    options.format.digits = digits;
    if (gasRate) {
        options.format.quantity = ostrakel::UnitQuantity::gasRate;
    }
    options.width = width;
    auto* field = new NumField(options, value, parent);
    field->setStem(QString::fromLatin1(stem));
    return field;
}

/// A price per litre as shown: per cubic foot in imperial units.
double priceFactor() {
    // A cubic foot is about 28.3 litres, so a stored 0.01 per litre shows as about 0.283. Showing
    // multiplies by this factor and saving divides by it, so both must use it under the same unit
    // system.
    return ostrakel::Units::isImperial() ? ostrakel::Units::litresPerCubicFoot : 1.0;
}

double notNegative(double value) {
    // NaN compares false with everything, so a test for negative values alone would let it
    // through; both NaN and -2 become 0.
    return std::isnan(value) || value < 0 ? 0.0 : value;
}

/// A field that loses the focus as its window closes commits what was typed: by then the
/// section is half destroyed, so its fields no longer reach it.
void detachFields(QWidget* section) {
    // The search is recursive, so it also reaches the line edits inside the number fields.
    // Disconnecting by receiver removes the lambdas too, because they were connected with the
    // section as their context.
    for (QObject* child : section->findChildren<QObject*>()) {
        child->disconnect(section);
    }
}

} // namespace

// This has to happen in the section's own destructor: the child widgets are deleted later, by the
// base class, when the members that the slots use are already gone.
BreathingSection::~BreathingSection() {
    detachFields(this);
}

// The currency line is covered as well: its editingFinished signal leads to refresh, which touches
// every field of the section.
GasPricesSection::~GasPricesSection() {
    detachFields(this);
}

double BreathingSection::takenRate(double measured) {
    namespace log = ostrakel::DiveLog;
    // The limits come from the dive log's constants, whereas the two rate fields state 5 and 60
    // themselves; keep them equal, or a taken rate could fall outside what its field accepts. A
    // measured 75 becomes 60.
    return log::takenRate(measured, log::planRateLowest, log::techRateHighest);
}

BreathingSection::BreathingSection(Store& store, QWidget* parent)
    : QGroupBox(parent), store_(store) {
    setObjectName("settings.breathing");
    // Read once, at construction: it settles the title and whether the factor fields exist for the
    // life of the section.
    const bool ow = ostrakel::OwUi::isOn(store_.defaults());
    setTitle(ow ? q(ostrakel::OwUiText::text("breathTitle")) : Catalog::text(breathHeader));
    auto* column = new QVBoxLayout(this);
    auto* rates = new QHBoxLayout;
    const auto& d = store_.kits().planDefaults();
    bottom_ = settingsField(Catalog::text(206), 1, 5, 60, 0, true, 64, d.sacBottom,
                            "settings.sacBottom", this);
    deco_ = settingsField(Catalog::text(207), 1, 5, 60, 0, true, 64, d.sacDeco, "settings.sacDeco",
                          this);
    // Each rate goes through the defaults' own check; refused ones leave the defaults in force.
    const auto write = [this](double ostrakel::PlanDefaults::*member) {
        return [this, member](double value) {
            // A copy of the current defaults, so that saving one rate or factor carries the others
            // over unchanged.
            auto next = store_.kits().planDefaults();
            next.*member = value;
            store_.kits().savePlanDefaults(next);
            // Runs whether or not the save was accepted, so a refused value is replaced in the
            // field by the one in force.
            refresh();
        };
    };
    connect(bottom_, &NumField::valueEdited, this, write(&ostrakel::PlanDefaults::sacBottom));
    connect(deco_, &NumField::valueEdited, this, write(&ostrakel::PlanDefaults::sacDeco));
    rates->addWidget(bottom_);
    rates->addStretch(1);
    column->addLayout(rates);
    auto* decoRow = new QHBoxLayout;
    decoRow->addWidget(deco_);
    decoRow->addStretch(1);
    column->addLayout(decoRow);
    // The defaults and the planners' rates differ once a plan took a rate of its own (the
    // tools' measured rate, a plan opened): the section names both, so no figure reads as
    // another's.
    planners_ = new QLabel(this);
    planners_->setObjectName("settings.plannersRates");
    planners_->setWordWrap(true);
    TextStyles::note(planners_);
    column->addWidget(planners_);
    // Outside this mode factors_ stays null, which is why refresh tests it before use.
    if (ow) {
        factors_ = new RmvFactorFields(d.sacBottomFactor, d.sacDecoFactor, d.sacBottom, this);
        connect(factors_, &RmvFactorFields::bottomEdited, this,
                write(&ostrakel::PlanDefaults::sacBottomFactor));
        connect(factors_, &RmvFactorFields::decoEdited, this,
                write(&ostrakel::PlanDefaults::sacDecoFactor));
        column->addWidget(factors_);
    }
    measuredRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(measuredRow_);
    row->setContentsMargins(0, 0, 0, 0);
    measured_ = new QLabel(measuredRow_);
    measured_->setObjectName("settings.logRmv");
    measured_->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(measured_, 1);
    auto* take = new QPushButton(Catalog::text(takeMeasured), measuredRow_);
    take->setObjectName("settings.logRmv.take");
    connect(take, &QPushButton::clicked, this, [this] {
        // Asked again at the click and not remembered from the last refresh, so the rate taken is
        // the log's current one, or none at all.
        const auto rate = store_.kits().logRMV();
        if (!rate) {
            return;
        }
        auto next = store_.kits().planDefaults();
        // Goes through takenRate, so the default becomes a whole number within the limits although
        // the label beside the button shows one decimal.
        next.sacBottom = takenRate(*rate);
        store_.kits().savePlanDefaults(next);
        refresh();
    });
    row->addWidget(take);
    column->addWidget(measuredRow_);
    // Four fields matter here: the defaults fill the edits, the log supplies the measured rate,
    // and the technical and recreational plans supply the two rates quoted in the planners' line.
    connect(&store_, &Store::changed, this, [this](Store::Field f) {
        if (f == Store::Field::planDefaults || f == Store::Field::log || f == Store::Field::tech ||
            f == Store::Field::rec) {
            refresh();
        }
    });
    connect(&store_, &Store::unitsChanged, this, &BreathingSection::refresh);
    refresh();
}

// Redraws everything from the store and writes nothing to it, so it can be called after any edit
// or signal. Decimals are set before the values, as they depend on the rate and its factor.
void BreathingSection::refresh() {
    const auto& d = store_.kits().planDefaults();
    // Each rate with the decimals the texts beside it and the planners give it, so the field and
    // the product read one figure: 17.5 L/min, not 18; 0.706 cu ft/min, not 0.71, beside
    // "planned as 1.06".
    const auto showDigits = [](NumField* field, double rate, double factor) {
        // The span views the single local factor without copying it, which is enough because it is
        // used only during this call.
        const int digits = ostrakel::GasRule::baseDigits(rate, std::span<const double>(&factor, 1));
        // The field keeps separate decimals for each unit system, so only the setting for the
        // system in force is changed.
        if (ostrakel::Units::isImperial()) {
            field->setImperialDigits(digits);
        } else {
            field->setDigits(digits);
        }
    };
    showDigits(bottom_, d.sacBottom, d.sacBottomFactor);
    showDigits(deco_, d.sacDeco, d.sacDecoFactor);
    bottom_->setValue(d.sacBottom);
    bottom_->refresh();
    deco_->setValue(d.sacDeco);
    deco_->refresh();
    NumField::align({bottom_, deco_});
    if (factors_) {
        factors_->setValues(d.sacBottomFactor, d.sacDecoFactor, d.sacBottom);
    }
    // Each planner's rate as its own texts write it beside its products.
    const auto techRate = [this] {
        // Reads the settings of the current technical plan, not the defaults above, since the line
        // exists to show where the two differ.
        const auto& s = store_.tech().settings;
        return ostrakel::GasRule::baseRmv(s.sacBottom, s.bottomSacFactor());
    };
    const auto recRate = [this] {
        const auto& rec = store_.recPlanner().rec();
        // A recreational plan may have no factors of its own; the standard ones then stand in.
        // Both are passed together so that the decimals are chosen with the bottom and the deco
        // product in view.
        const std::array<double, 2> factors{
            rec.sacBottomFactor.value_or(ostrakel::PlanSettings::defaultSacBottomFactor),
            rec.sacDecoFactor.value_or(ostrakel::PlanSettings::defaultSacDecoFactor)};
        return ostrakel::GasRule::baseNumber(rec.sac,
                                             ostrakel::GasRule::baseDigits(rec.sac, factors)) +
               " " + ostrakel::Units::label(ostrakel::UnitQuantity::gasRate);
    };
    // A figure and its unit stay on one line ("0.32 cu ft/min" broke at the slash).
    planners_->setText(
        NumField::unbroken(q(ostrakel::I18n::text(plannersRates, techRate(), recRate())),
                           q(ostrakel::Units::label(ostrakel::UnitQuantity::gasRate))));
    const auto rate = store_.kits().logRMV();
    // Without a measured rate the whole row disappears, and the button that takes the rate goes
    // with it.
    measuredRow_->setVisible(rate.has_value());
    if (rate) {
        measured_->setText(
            q(ostrakel::I18n::text(measuredText, ostrakel::WaterDensity::decimalText(*rate, 1))));
    }
}

// Walks the typed text, skips whatever is not a letter and stops at the third letter: "e-u 1r"
// gives "EUR" and "usdollar" gives "USD". Digits alone give nullopt, which callers read as leaving
// the stored currency alone.
std::optional<std::string> GasPricesSection::currency(const QString& typed) {
    QString letters;
    for (const QChar c : typed) {
        if (c.isLetter()) {
            letters += c;
            if (letters.size() == 3) {
                break;
            }
        }
    }
    if (letters.isEmpty()) {
        return std::nullopt;
    }
    return letters.toUpper().toStdString();
}

GasPricesSection::GasPricesSection(Store& store, QWidget* parent)
    : QGroupBox(Catalog::text(1276), parent), store_(store) {
    setObjectName("settings.prices");
    auto* column = new QVBoxLayout(this);
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(new QLabel(Catalog::text(1277), this));
    currency_ = new QLineEdit(this);
    currency_->setObjectName("settings.prices.currency");
    currency_->setFixedWidth(220);
    // textEdited fires for typing only, not for setText, so refresh can rewrite this line without
    // storing the currency again.
    connect(currency_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (const auto code = currency(typed)) {
            auto next = store_.kits().gasPrices();
            next.currency = *code;
            store_.kits().setGasPrices(next);
        }
    });
    // On leaving the line, the typed text is replaced by the stored code. Pressing Return keeps
    // the text, because refresh skips the line while it has the focus.
    connect(currency_, &QLineEdit::editingFinished, this, &GasPricesSection::refresh);
    currencyRow->addWidget(currency_);
    currencyRow->addStretch(1);
    column->addLayout(currencyRow);
    // Makes a price field without a label and with value 0; refresh supplies both. The text number
    // travels as a property because the label has to be rebuilt with the unit's name whenever the
    // unit system changes.
    const auto price = [this](double ostrakel::GasPrices::*member, int label, double step,
                              const char* stem) {
        auto* field = settingsField({}, step, 0, 1000, 3, false, 70, 0, stem, this);
        field->setProperty("labelId", label);
        connect(field, &NumField::valueEdited, this, [this, member](double shown) {
            auto next = store_.kits().gasPrices();
            // The field shows the price in the current unit, so it is brought back to litres
            // before storing: about 0.283 per cubic foot becomes 0.01. The clamp comes first, so
            // NaN never reaches the store.
            next.*member = notNegative(shown) / priceFactor();
            store_.kits().setGasPrices(next);
            refresh();
        });
        return field;
    };
    helium_ = price(&ostrakel::GasPrices::heliumPerL, 1278, 0.01, "settings.prices.helium");
    oxygen_ = price(&ostrakel::GasPrices::oxygenPerL, 1279, 0.01, "settings.prices.oxygen");
    air_ = price(&ostrakel::GasPrices::airPerL, 1280, 0.001, "settings.prices.air");
    // The fee is charged per fill, not by volume, so it has a fixed label and is never multiplied
    // or divided by the price factor.
    fee_ = settingsField(Catalog::text(1281), 1, 0, 10000, 2, false, 70, 0, "settings.prices.fee",
                         this);
    connect(fee_, &NumField::valueEdited, this, [this](double fee) {
        auto next = store_.kits().gasPrices();
        next.fillFee = notNegative(fee);
        store_.kits().setGasPrices(next);
        refresh();
    });
    // One price a line: the labels name the unit and run long in some languages.
    for (NumField* field : {helium_, oxygen_, air_, fee_}) {
        auto* line = new QHBoxLayout;
        line->addWidget(field);
        line->addStretch(1);
        column->addLayout(line);
    }
    column->addWidget(settingsNote(Catalog::text(1282), "settings.prices.note", this));
    connect(&store_, &Store::unitsChanged, this, &GasPricesSection::refresh);
    refresh();
}

void GasPricesSection::refresh() {
    const auto& prices = store_.kits().gasPrices();
    // Rewriting the line during typing would turn a half-typed code into the stored one under the
    // cursor.
    if (!currency_->hasFocus()) {
        currency_->setText(q(prices.currency));
    }
    const std::string unit = ostrakel::Units::label(ostrakel::UnitQuantity::gasVolume);
    const double factor = priceFactor();
    // The labels name the unit of the system in force, so the fields are made anew.
    const std::pair<NumField*, double> shown[] = {{helium_, prices.heliumPerL * factor},
                                                  {oxygen_, prices.oxygenPerL * factor},
                                                  {air_, prices.airPerL * factor}};
    for (const auto& [field, value] : shown) {
        field->setValue(value);
        field->refresh();
        // The empty name matches any label, and the search is limited to direct children so that a
        // label deeper inside the field is not relabelled. It is shown explicitly because the
        // field was made with an empty label.
        if (auto* label = field->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            label->setText(q(ostrakel::I18n::text(field->property("labelId").toInt(), unit)));
            label->show();
        }
    }
    fee_->setValue(prices.fillFee);
    fee_->refresh();
    NumField::align({helium_, oxygen_, air_, fee_});
}

CertSettingsSection::CertSettingsSection(Store& store, QWidget* parent)
    : QGroupBox(parent), store_(store) {
    setObjectName("settings.cert");
    auto* column = new QVBoxLayout(this);
    auto* check = new QCheckBox(Catalog::text(certSwitch), this);
    check->setObjectName("settings.cert.check");
    // Set before the signal is connected. Otherwise showing the initial state would store it as
    // the user's own choice and so suppress the note that depends on there being none.
    check->setChecked(store_.cert().checkOn());
    connect(check, &QCheckBox::toggled, this,
            [this](bool on) { store_.kits().setCertCheckUser(on); });
    column->addWidget(check);
    column->addWidget(settingsNote(Catalog::text(certNote), "settings.cert.note", this));
    serverOff_ = settingsNote(Catalog::text(certServerOff), "settings.cert.serverOff", this);
    column->addWidget(serverOff_);
    auto* ask = new QCheckBox(Catalog::text(eqSwitch), this);
    ask->setObjectName("settings.cert.eqDontAsk");
    ask->setChecked(store_.kits().eqDontAsk());
    connect(ask, &QCheckBox::toggled, this, [this](bool on) { store_.kits().setEqDontAsk(on); });
    column->addWidget(ask);
    connect(&store_, &Store::changed, this, [this, check, ask](Store::Field f) {
        if (f == Store::Field::certCheckUser || f == Store::Field::eqDontAsk) {
            // setChecked emits toggled when the state changes. Without the blockers, following a
            // change in the store would write it back, and an effective state would be saved as a
            // user's choice.
            const QSignalBlocker quietCheck(check);
            const QSignalBlocker quietAsk(ask);
            check->setChecked(store_.cert().checkOn());
            ask->setChecked(store_.kits().eqDontAsk());
            refresh();
        }
    });
    refresh();
}

void CertSettingsSection::refresh() {
    // The note appears only while the check is off and the user has not decided. Once the user has
    // switched it either way, the optional holds a value and the note stays hidden.
    serverOff_->setVisible(!store_.kits().certCheckUser().has_value() && !store_.cert().checkOn());
}

LegalSection::LegalSection(QWidget* parent) : QGroupBox(Catalog::text(legalHeader), parent) {
    setObjectName("settings.legal");
    auto* column = new QVBoxLayout(this);
    // Takes the address as a function and calls it at the click, so nothing is resolved while the
    // page is being built. The lambda keeps the button and the function pointer by value, as both
    // parameters are gone by then.
    const auto link = [this, column](int text, QUrl (*address)(), const char* name) {
        auto* button = new QPushButton(Catalog::text(text), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        // A flat button centres its text in its least width: a short name would stand indented.
        button->setStyleSheet(QStringLiteral("text-align: left;"));
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this,
                [button, address] { OutsideLink::open(button, address()); });
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        // The stretch takes the spare width, so the clickable area stays as wide as the button
        // needs and does not span the box.
        row->addStretch(1);
        column->addLayout(row);
    };
    link(829, &AppLinks::terms, "settings.legal.terms");
    link(830, &AppLinks::privacy, "settings.legal.privacy");
    column->addWidget(settingsNote(Catalog::text(legalFooter), "settings.legal.note", this));
}

} // namespace trevanor
