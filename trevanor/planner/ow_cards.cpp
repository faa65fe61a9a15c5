// The open-water cards of the plan form: water and altitude, and where the gases come from.
#include "trevanor/planner/ow_cards.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/ow_env.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/ow_ui_text.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/text/vizu_fix181_text.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;
using ostrakel::UnitQuantity;
using Rebuild::q;
namespace WaterDensity = ostrakel::WaterDensity;

namespace {

constexpr double lowestAltitudeM = -500;
constexpr double highestAltitudeM = 6000;
const QString owOrange = QStringLiteral("color: #e67e00;");

QLabel* owWrapped(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

QString wholeDepth(double metres) {
    const auto shown =
        ostrakel::roundedInt64(ostrakel::Units::display(metres, UnitQuantity::depth));
    return shown ? QString::number(*shown) : QStringLiteral("—");
}

} // namespace

OwEnvCard::OwEnvCard(Store& store, QWidget* parent)
    : QWidget(parent), store_(store), outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("ow.env");
    connect(&store_, &Store::techChanged, this, &OwEnvCard::rebuild);
    connect(&store_, &Store::unitsChanged, this, [this] {
        shown_ = false;
        rebuild();
    });
    connect(&store_, &Store::languageChanged, this, &OwEnvCard::rebuild);
    rebuild();
}

bool OwEnvCard::asks() const {
    return ostrakel::OwEnv181::asks(store_.tech(), ostrakel::OwUi::isOn(store_.defaults()));
}

void OwEnvCard::applyAltitude() {
    const auto typed = WaterDensity::parse(altText_.toStdString());
    std::optional<ostrakel::PlanInput> next;
    if (typed) {
        next = ostrakel::OwEnv181::setAltitude(
            store_.tech(), ostrakel::Units::metricFromDisplay(*typed, UnitQuantity::depth));
    }
    altBad_ = !next.has_value();
    if (next) {
        store_.setTech(std::move(*next));
    } else {
        rebuild();
    }
}

void OwEnvCard::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    if (!asks()) {
        // Shown again later, the field starts from the plan's altitude.
        shown_ = false;
        altBad_ = false;
        return;
    }
    const ostrakel::PlanInput& plan = store_.tech();
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    content_->setObjectName("owEnvCardBody");
    content_->setAttribute(Qt::WA_StyledBackground);
    content_->setStyleSheet(QStringLiteral(
        "#owEnvCardBody { background: rgba(128, 128, 128, 20); border-radius: 12px; }"));

    auto* title = new QLabel(q(ostrakel::VizuFix181Text::text("ENV_TITLE")), content_);
    title->setObjectName("ow.env.title");
    TextStyles::headline(title);
    column->addWidget(title);
    auto* ask = owWrapped(q(ostrakel::OwEnv181::askText(plan, store_.kits().planDefaults())),
                          "ow.env.ask", content_);
    ask->setStyleSheet(owOrange);
    column->addWidget(ask);

    std::vector<ChoiceChips::Option> options;
    for (const auto& chip : WaterDensity::chips) {
        options.emplace_back(
            q(ostrakel::I18n::text(chip.label, ostrakel::WaterDensityUnits::text(
                                                   chip.valueKgL, ostrakel::Units::system()))),
            QVariant(chip.valueKgL));
    }
    auto* chips = new ChoiceChips(
        std::move(options), QVariant(WaterDensity::rounded(plan.env.shownDensity())), content_);
    chips->setObjectName("ow.env.chips");
    chips->setStem("ow.env.chips");
    connect(chips, &ChoiceChips::selectionWritten, this, [this](const QVariant& value) {
        store_.setTech(ostrakel::OwEnv181::choose(store_.tech(), value.toDouble()));
    });
    column->addWidget(chips);

    if (!shown_) {
        shown_ = true;
        altText_ = q(WaterDensity::decimalText(
            ostrakel::Units::display(plan.env.altitudeM(), UnitQuantity::depth), 0));
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* altitude = new QLineEdit(altText_, content_);
    altitude->setObjectName("ow.env.altitude");
    altitude->setPlaceholderText(q(ostrakel::I18n::text(TextId{102})) + QStringLiteral(", ") +
                                 q(ostrakel::Units::label(UnitQuantity::depth)));
    altitude->setMaximumWidth(160);
    auto* apply = new QPushButton(q(ostrakel::I18n::text(TextId{1308})), content_);
    apply->setObjectName("ow.env.apply");
    apply->setEnabled(!altText_.trimmed().isEmpty());
    connect(altitude, &QLineEdit::textEdited, this, [this, apply](const QString& typed) {
        altText_ = typed;
        apply->setEnabled(!typed.trimmed().isEmpty());
    });
    connect(altitude, &QLineEdit::returnPressed, this, &OwEnvCard::applyAltitude);
    connect(apply, &QPushButton::clicked, this, &OwEnvCard::applyAltitude);
    auto* accept = new QPushButton(q(ostrakel::VizuFix181Text::text("ACCEPT")), content_);
    accept->setObjectName("ow.env.accept");
    accept->setDefault(true);
    connect(accept, &QPushButton::clicked, this,
            [this] { store_.setTech(ostrakel::OwEnv181::accept(store_.tech())); });
    row->addWidget(altitude);
    row->addWidget(apply);
    row->addWidget(accept);
    row->addStretch(1);
    column->addLayout(row);

    if (altBad_) {
        auto* range = new QLabel(wholeDepth(lowestAltitudeM) + QStringLiteral("…") +
                                     wholeDepth(highestAltitudeM) + QStringLiteral(" ") +
                                     q(ostrakel::Units::label(UnitQuantity::depth)),
                                 content_);
        range->setObjectName("ow.env.range");
        TextStyles::caption(range);
        range->setStyleSheet(QStringLiteral("color: #d32f2f;"));
        column->addWidget(range);
    }
}

OwGasSourceCard::OwGasSourceCard(Store& store, Accept accept, std::function<void()> edit,
                                 QWidget* parent)
    : QWidget(parent), store_(store), accept_(std::move(accept)), edit_(std::move(edit)),
      outer_(new QVBoxLayout(this)) {
    outer_->setContentsMargins(0, 0, 0, 0);
    setObjectName("ow.gasSource");
    connect(&store_, &Store::techChanged, this, &OwGasSourceCard::rebuild);
    connect(&store_, &Store::languageChanged, this, &OwGasSourceCard::rebuild);
    connect(&store_, &Store::unitsChanged, this, &OwGasSourceCard::rebuild);
    rebuild();
}

void OwGasSourceCard::rebuild() {
    QVBoxLayout* column = Rebuild::freshContent(this, outer_, content_);
    const ostrakel::PlanInput& plan = store_.tech();
    const auto kind = ostrakel::OwGasSource181::kind(plan, ostrakel::OwUi::isOn(store_.defaults()));
    if (!kind) {
        return;
    }
    column->setSpacing(8);
    content_->setObjectName(*kind == ostrakel::OwGasSource181::Kind::typical
                                ? QStringLiteral("ow.gasSource.typical")
                                : QStringLiteral("ow.gasSource.proposed"));
    auto* words =
        owWrapped(q(ostrakel::OwGasSource181::text(*kind, plan)), "ow.gasSource.text", content_);
    words->setStyleSheet(owOrange);
    column->addWidget(words);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    auto* accept = new QPushButton(q(ostrakel::OwGasSource181::acceptLabel(*kind)), content_);
    accept->setObjectName("ow.gasSource.accept");
    accept->setDefault(true);
    const auto chosen = *kind;
    connect(accept, &QPushButton::clicked, this, [this, chosen] { accept_(chosen); });
    auto* edit = new QPushButton(q(ostrakel::OwUiText::text("owEdit")), content_);
    edit->setObjectName("ow.gasSource.edit");
    connect(edit, &QPushButton::clicked, this, [this] { edit_(); });
    row->addWidget(accept);
    row->addWidget(edit);
    row->addStretch(1);
    column->addLayout(row);
}

} // namespace trevanor
