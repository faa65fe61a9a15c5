// The breathing-rate rule editor: the bottom and decompression factors, the lines of the rule
// in force, and a way back to the standard rule.
#include "trevanor/widgets/sac_rule_editor.hpp"

#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace trevanor {

using ostrakel::PlanSettings;
using ostrakel::TextId;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// The factors are plain multipliers: no quantity, so no unit system converts them.
NumField::Options factorOptions(TextId label, const char* help) {
    NumField::Options o;
    o.label = q(text(label));
    o.format.step = 0.25;
    o.format.lower = 0.5;
    o.format.upper = 4.0;
    o.format.unit = "\u00d7";
    // Two decimals are needed for the step of 0.25: with one, 1.25 could not be held exactly.
    o.format.digits = 2;
    o.dropZeros = true;
    o.width = 64;
    o.help = QString::fromLatin1(help);
    return o;
}

} // namespace

// Tells whether anything departs from the standard rule: the rule's flag is missing or not
// positive, or one of the four overrides is present. Presence alone counts, so a stored factor
// equal to the rule's own still answers true. A flag of 1 with no overrides answers false.
bool SacRuleEditor::offRule(const PlanSettings& settings) {
    return !(settings.sacRuleStored && *settings.sacRuleStored > 0) || settings.sacBottomFactor ||
           settings.sacDecoFactor || settings.sacBottomCalc || settings.sacDecoCalc;
}

int SacRuleEditor::rateDigits(const PlanSettings& settings, bool bottom) {
    return ostrakel::GasRule::baseDigits(settings, bottom);
}

// The fields, the lines and the button are all built once, from `settings` as it stands now. An
// edit does not touch them: it goes out through `set` as a function from settings to settings, and
// the handlers keep their own copies of `set`, not a reference to `settings`.
SacRuleEditor::SacRuleEditor(const PlanSettings& settings, std::function<void(Change)> set,
                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sacRuleEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    // Builds one factor field. The pointer to member tells its handler which optional to write, so
    // both factors share this code.
    auto factorField = [this, set](TextId label, const char* help, const char* stem, double value,
                                   std::optional<double> PlanSettings::*member) {
        auto* field = new NumField(factorOptions(label, help), value, this);
        field->setStem(QString::fromLatin1(stem));
        connect(field, &NumField::valueEdited, this, [set, member](double v) {
            set([member, v](PlanSettings s) {
                // Changes one member of whatever settings it is given and hands the rest back
                // untouched, so it carries no old values from the time the editor was built. The
                // stored factor makes offRule true from then on.
                s.*member = v;
                return s;
            });
        });
        connect(field, &NumField::helpRequested, this, &SacRuleEditor::helpRequested);
        return field;
    };
    // Each field at its full width, the second under the first where the row is too narrow:
    // squeezed side by side, long labels were cut to the word they share.
    auto* factorRow = new QWidget(this);
    factorRow->setObjectName(QStringLiteral("sacFactors"));
    auto* factors = new FlowLayout(12, 6, factorRow);
    factors->setContentsMargins(0, 0, 0, 0);
    // The number shown comes from a getter, while an edit writes the optional member, so the field
    // has a number to show even when no factor is stored.
    factors->addWidget(factorField(TextId{2666}, "sac_factor_bottom", "sacFactorBottom",
                                   settings.bottomSacFactor(), &PlanSettings::sacBottomFactor));
    factors->addWidget(factorField(TextId{2667}, "sac_factor_deco", "sacFactorDeco",
                                   settings.decoSacFactor(), &PlanSettings::sacDecoFactor));
    column->addWidget(factorRow);

    auto* linesRow = new QHBoxLayout;
    auto* lines = new QWidget(this);
    lines->setObjectName(QStringLiteral("sacRuleLine"));
    auto* linesColumn = new QVBoxLayout(lines);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    linesColumn->setSpacing(2);
    for (const auto& line : ostrakel::GasRule::lines(settings)) {
        auto* label = new QLabel(q(line), lines);
        TextStyles::note(label);
        linesColumn->addWidget(label);
    }
    // The lines take all the spare width; the help button keeps its own and is aligned to the top,
    // so it stays beside the first line however many follow.
    linesRow->addWidget(lines, 1);
    auto* help = fieldHelpButton(QStringLiteral("sac_calc"), this);
    connect(help, &QToolButton::clicked, this,
            [this] { emit helpRequested(QStringLiteral("sac_calc")); });
    linesRow->addWidget(help, 0, Qt::AlignTop);
    column->addLayout(linesRow);

    // The way back is offered only when there is something to undo.
    if (offRule(settings)) {
        auto* useRule = new QPushButton(q(text(TextId{2665})), this);
        useRule->setObjectName(QStringLiteral("sacUseRule"));
        connect(useRule, &QPushButton::clicked, this, [set] {
            set([](PlanSettings s) {
                // Sets or clears each of the five members that offRule reads; any override left in
                // place would keep the settings off the rule. Clearing the optionals, rather than
                // writing standard numbers into them, is what counts as following the rule.
                s.sacRuleStored = 1;
                s.sacBottomFactor.reset();
                s.sacDecoFactor.reset();
                s.sacBottomCalc.reset();
                s.sacDecoCalc.reset();
                return s;
            });
        });
        auto* row = new QHBoxLayout;
        row->addWidget(useRule);
        // The stretch takes the rest of the row, so the button keeps its natural width.
        row->addStretch(1);
        column->addLayout(row);
    }
}

} // namespace trevanor
