// A community cave card in a few lines: a list row and a status capsule.
#include "trevanor/cards/vizu_card_summary_row.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/nav/vizu_rule_presets.hpp"
#include "ostrakel/community/vizu_card_lines.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QVBoxLayout>

namespace trevanor {

namespace {

// Turns a card summary into a column of labels and a card's status into a tinted capsule. Both
// widgets read their data once, in the constructor, and keep no copy, so changed data needs a new
// widget. The row takes its facts from `factsLine`, and the capsule takes its tint from `colour`;
// both are static and can be used without a widget.
constexpr ostrakel::TextId kilometresText{666};

} // namespace

VizuCardSummaryRow::VizuCardSummaryRow(const ostrakel::VizuCardSummary& summary, QWidget* parent)
    : QWidget(parent) {
    setObjectName("vizuCard.row." + q(summary.id));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* name = new QLabel(q(summary.name), this);
    name->setObjectName("vizuCard.row.name");
    QFont bold = name->font();
    bold.setWeight(QFont::DemiBold);
    name->setFont(bold);
    column->addWidget(name);
    // A site named exactly like the card would only repeat the line above, so it gets no label;
    // the comparison is case-sensitive.
    if (!summary.siteName.empty() && summary.siteName != summary.name) {
        auto* site = new QLabel(q(summary.siteName), this);
        site->setObjectName("vizuCard.row.site");
        TextStyles::caption(site);
        column->addWidget(site);
    }
    auto* facts = new QLabel(q(factsLine(summary)), this);
    facts->setObjectName("vizuCard.row.facts");
    TextStyles::caption(facts);
    column->addWidget(facts);
    if (const auto attribution = ostrakel::VizuCards::attributionLine(summary)) {
        auto* credit = new QLabel(q(*attribution), this);
        credit->setObjectName("vizuCard.row.attribution");
        TextStyles::caption(credit);
        // Read after the caption style is applied, so the credit ends up at nine tenths of that
        // size and not of the default one.
        QFont small = credit->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        credit->setFont(small);
        column->addWidget(credit);
    }
}

// Entry type and status always lead; the optional values follow in a fixed order. A summary with a
// depth and a distance but no level gives four parts and three separators.
std::string VizuCardSummaryRow::factsLine(const ostrakel::VizuCardSummary& summary) {
    std::vector<std::string> parts{ostrakel::VizuCards::entryName(summary.entryType),
                                   ostrakel::VizuCards::statusName(summary.status)};
    if (summary.maxDepthM) {
        parts.push_back(ostrakel::Units::number(*summary.maxDepthM, ostrakel::UnitQuantity::depth) +
                        " " + ostrakel::Units::label(ostrakel::UnitQuantity::depth));
    }
    if (summary.requiredLevel) {
        parts.push_back(ostrakel::VizuRules::levelName(*summary.requiredLevel));
    }
    if (summary.distanceKm) {
        parts.push_back(ostrakel::I18n::text(
            kilometresText, ostrakel::WaterDensity::decimalText(*summary.distanceKm, 1)));
    }
    std::string out;
    for (const auto& part : parts) {
        // The separator goes in front of a part once there is text, so the line neither starts nor
        // ends with one.
        out += (out.empty() ? "" : " · ") + part;
    }
    return out;
}

VizuCardStatusBadge::VizuCardStatusBadge(const ostrakel::VizuCard& card, QWidget* parent)
    : QLabel(q(ostrakel::VizuCards::statusLine(card)), parent) {
    setObjectName("vizuCard.badge");
    const QColor tint = colour(card.status);
    // The fill is the text colour at 14 percent opacity. `alpha()` returns it on a scale of 0 to
    // 255, about 35, and the style sheet gets it in that form.
    QColor fill = tint;
    fill.setAlphaF(0.14);
    setStyleSheet(QString("QLabel { color: %1; background: rgba(%2,%3,%4,%5); border-radius: 9px; "
                          "padding: 3px 8px; font-weight: 600; }")
                      .arg(tint.name())
                      .arg(fill.red())
                      .arg(fill.green())
                      .arg(fill.blue())
                      .arg(fill.alpha()));
    // Maximum keeps a layout from stretching the capsule beyond the width of its text.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QColor VizuCardStatusBadge::colour(ostrakel::VizuCardStatus status) {
    switch (status) {
    case ostrakel::VizuCardStatus::draft:
        return QColor(0xe6, 0x7e, 0x00);
    case ostrakel::VizuCardStatus::community:
        return QColor(0x1f, 0x6f, 0xd1);
    case ostrakel::VizuCardStatus::verified:
        return QColor(0x2e, 0x9d, 0x4a);
    }
    // Reached only by a value outside the three listed; the result is an invalid colour. A new
    // status needs its own case above.
    return {};
}

} // namespace trevanor
