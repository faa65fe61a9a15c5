// The top block of the gas proposal card: where the set stands, where it comes from, the
// training agency whose standard applies, and that standard's findings.
#include "trevanor/planner/gas_review_header.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/field_parts.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/gas/gas_agency.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::GasAgency;
using ostrakel::GasSetReview;
using ostrakel::WarningSeverity;
using ostrakel::I18n::text;
using Rebuild::q;

namespace {

// The parent owns the label through Qt's object tree, so callers keep the pointer only to style
// it, name it or add it to a layout. Word wrap lets long translated text break instead of widening
// the block.
QLabel* reviewLine(const QString& content, QWidget* parent) {
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    return label;
}

QLabel* reviewCaption(const QString& content, bool secondary, QWidget* parent) {
    auto* label = reviewLine(content, parent);
    if (secondary) {
        TextStyles::note(label);
    } else {
        TextStyles::caption(label);
    }
    return label;
}

// Works on a copy of the label's font and sets it back, which changes the weight and keeps family
// and size. The accent colour is taken from the palette's highlight role, so it follows the active
// theme; without accent the line is dimmed but stays semi-bold.
QLabel* emphasised(const QString& content, bool accent, QWidget* parent) {
    auto* label = reviewLine(content, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    if (accent) {
        label->setStyleSheet(QStringLiteral("color: palette(highlight);"));
    } else {
        FieldParts::dim(label);
    }
    return label;
}

// The separator goes in before a part only once `out` holds text, so {"a", "b"} gives "a, b", one
// part stands alone and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) {
            out += ", ";
        }
        out += part;
    }
    return out;
}

} // namespace

// Looks the text up with and without the argument. If both results are equal, the argument left no
// trace in the translation, so it is appended after a space: a bare "Changed" with the argument
// "depth" becomes "Changed depth". This way the value is shown even when a translation has no
// place for it.
std::string textWithArgument(int id, const std::string& argument) {
    const std::string bare = text(id);
    const std::string filled = text(id, argument);
    if (filled != bare) {
        return filled;
    }
    std::string out = bare;
    out += ' ';
    out += argument;
    return out;
}

// Builds the block from top to bottom in one pass and keeps neither `input` nor `review`, so the
// labels show the values at construction and a later change needs a new header. Child widgets are
// parented to `this` and go away with it.
GasReviewHeader::GasReviewHeader(const ostrakel::PlanInput& input, const GasSetReview& review,
                                 Agency agency, QWidget* parent)
    : QWidget(parent) {
    setObjectName("gasReviewHeader");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    const QString stateText = q(GasSetReview::stateText(input, review.state));
    QWidget* state = nullptr;
    // `state` is dereferenced right after the switch, so each `AcceptState` value needs a case
    // that sets it. A set that was never accepted and an accepted one share the plain line, and
    // only the accepted one gets the accent colour.
    switch (review.state) {
    case GasSetReview::AcceptState::none:
    case GasSetReview::AcceptState::accepted:
        state = emphasised(stateText, review.state == GasSetReview::AcceptState::accepted, this);
        break;
    case GasSetReview::AcceptState::stale:
    case GasSetReview::AcceptState::edited:
        state = new SeverityLine(stateText, WarningSeverity::warning, true, this);
        break;
    }
    state->setObjectName("gasSetState");
    column->addWidget(state);

    if (!review.changed.empty()) {
        auto* changed =
            reviewCaption(q(textWithArgument(2468, joined(review.changed))), false, this);
        changed->setObjectName("gasSetChanged");
        column->addWidget(changed);
    }
    auto* origin = reviewCaption(q(GasSetReview::originText(review.origin, input)), true, this);
    origin->setObjectName("gasSetOrigin");
    column->addWidget(origin);

    // An empty `agency` function hides both choosers, which also means the handlers below only
    // ever hold a callable function. The standard's findings further down do not depend on it.
    if (agency) {
        auto* title = reviewLine(q(text(2510)), this);
        TextStyles::headline(title);
        column->addWidget(title);
        const auto current = ostrakel::gasAgencyOf(input.settings.gasSetAgency);
        // The first chip carries an invalid QVariant, which stands for "no agency" both as the
        // preselected value and in the handler. The other chips carry the `toString` form, the
        // same form that is handed to the callback.
        std::vector<ChoiceChips::Option> agencies{{q(text(2511)), QVariant()}};
        for (const auto each : ostrakel::allCases<GasAgency>()) {
            agencies.emplace_back(q(std::string(ostrakel::title(each))),
                                  q(std::string(ostrakel::toString(each))));
        }
        auto* agencyChips = new ChoiceChips(
            agencies, current ? QVariant(q(std::string(ostrakel::toString(*current)))) : QVariant(),
            this);
        agencyChips->setObjectName("gasAgency");
        agencyChips->setStem("gasAgency");
        // `shown` is a copy of the selection at construction. Without the comparison, picking the
        // current agency again would call back with an empty programme and so drop the one already
        // chosen.
        connect(agencyChips, &ChoiceChips::selectionWritten, this,
                [agency, shown = agencyChips->selection()](const QVariant& value) {
                    if (value == shown) {
                        return;
                    }
                    if (!value.isValid()) {
                        agency(std::nullopt, std::nullopt);
                    } else {
                        // A new agency never keeps the programme of the old one.
                        agency(value.toString().toStdString(), std::nullopt);
                    }
                });
        column->addWidget(agencyChips);
        if (current) {
            auto* programTitle = reviewLine(q(text(2512)), this);
            column->addWidget(programTitle);
            const bool ccr = input.settings.mode == ostrakel::BreathingMode::ccr;
            std::vector<ChoiceChips::Option> programs{{q(text(2513)), QVariant()}};
            for (const auto& program : ostrakel::AgencyStandards::programs(*current)) {
                // A rebreather plan is offered only programmes flagged `ccr`, and a plan in
                // another mode only those without the flag.
                if (program.ccr == ccr) {
                    programs.emplace_back(q(program.name), q(program.id));
                }
            }
            const auto& stored = input.settings.gasSetProgram;
            auto* programChips =
                new ChoiceChips(programs, stored ? QVariant(q(*stored)) : QVariant(), this);
            programChips->setObjectName("gasProgram");
            programChips->setStem("gasProgram");
            // The handler outlives this constructor, so it captures its own string copy of the
            // agency. Each programme choice is sent together with that agency, and the first chip
            // sends the agency with no programme.
            const std::string raw(ostrakel::toString(*current));
            connect(programChips, &ChoiceChips::selectionWritten, this,
                    [agency, raw](const QVariant& value) {
                        agency(raw, value.isValid()
                                        ? std::optional<std::string>(value.toString().toStdString())
                                        : std::nullopt);
                    });
            column->addWidget(programChips);
        }
        column->addWidget(reviewCaption(q(text(2514)), true, this));
    }

    if (review.standard) {
        const auto& check = *review.standard;
        const QString title = q(GasSetReview::standardTitle(check));
        QWidget* titleLine = nullptr;
        // As with the state line, `titleLine` is used right after the switch, so a new outcome
        // needs its own case here.
        switch (check.outcome) {
        case ostrakel::StandardOutcome::compliant:
            titleLine = emphasised(title, true, this);
            break;
        case ostrakel::StandardOutcome::noData:
            titleLine = new SeverityLine(title, WarningSeverity::info, true, this);
            break;
        case ostrakel::StandardOutcome::violation:
        case ostrakel::StandardOutcome::impossible:
            titleLine = new SeverityLine(title, WarningSeverity::danger, true, this);
            break;
        }
        titleLine->setObjectName("gasStandard");
        column->addWidget(titleLine);
        for (const auto& finding : check.violations) {
            auto* violation =
                new SeverityLine(q(finding.text), WarningSeverity::danger, false, this);
            violation->setObjectName("gasStandard.violation");
            column->addWidget(violation);
        }
        // An impossible outcome ends with its title and violations; the notes on unconfirmed,
        // missing and confirmed rules are left out.
        if (check.outcome != ostrakel::StandardOutcome::impossible) {
            if (const auto unconfirmed = GasSetReview::unconfirmedText(check)) {
                auto* note = reviewCaption(q(*unconfirmed), false, this);
                note->setObjectName("gasStandard.unconfirmed");
                column->addWidget(note);
            }
            if (check.outcome == ostrakel::StandardOutcome::noData) {
                auto* note = reviewCaption(q(text(2518)), true, this);
                note->setObjectName("gasStandard.noData");
                column->addWidget(note);
            }
            // The check keeps the note from appearing with no rule names after it.
            if (!check.confirmed.empty()) {
                std::vector<std::string> names;
                for (const auto kind : check.confirmed) {
                    names.push_back(ostrakel::AgencyStandards::ruleName(kind));
                }
                auto* note = reviewCaption(q(textWithArgument(2520, joined(names))), true, this);
                note->setObjectName("gasStandard.confirmed");
                column->addWidget(note);
            }
        }
    }

    if (review.currentIsTrevanor) {
        auto* own = new SeverityLine(q(text(2522)), WarningSeverity::info, false, this);
        own->setObjectName("gasTrevanorLabel");
        column->addWidget(own);
    }
}

} // namespace trevanor
