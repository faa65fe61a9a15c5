// One dive of the recreational series: verdict, five figures, the no-stop warning, the repeat
// block, the gas facts at depth, the explanation, the warnings and the stops it requires.
#include "trevanor/rec/rec_dive_card.hpp"

#include "trevanor/controls/metric_card.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/warnings_view.hpp"
#include "trevanor/help/help_why_block.hpp"
#include "trevanor/rec/rec_text.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_phrases.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/deco/repetitive.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/help/help_why.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/pressure_left.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace trevanor {

using ostrakel::UnitQuantity;
namespace WD = ostrakel::WaterDensity;

namespace {

/// "Runtime" in the interface language.
constexpr int runtimeText = 17003;
/// The no-stop limit's subtitle: {0} the minutes at depth after the descent it is set against.
constexpr int ndlAgainstText = 29390;

QLabel* line(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void tint(QLabel* label, const QColor& colour) {
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
}

QLabel* symbolLabel(Symbol symbol, const QColor& colour, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(symbolIcon(symbol, colour, 16).pixmap(16, 16));
    return icon;
}

std::string pressureText(double bar) {
    return ostrakel::Units::number(bar, UnitQuantity::pressure) + " " +
           ostrakel::Units::label(UnitQuantity::pressure);
}

/// The shortfall as the card's figures read it: the need taken up less the fill as it reads, so
/// that the fill and the shortfall add up to the need beside them in either unit system.
double shownShortfallBar(double usedBar, double fillBar) {
    const double used = std::max(ostrakel::Units::display(usedBar, UnitQuantity::pressure), 0.0);
    const double fill = ostrakel::Units::display(fillBar, UnitQuantity::pressure);
    const double scale =
        std::pow(10.0, ostrakel::Units::defaultDigits(UnitQuantity::pressure, used));
    const double shortfall =
        std::ceil(used * scale - 1e-9) / scale - std::round(fill * scale) / scale;
    return ostrakel::Units::metricFromDisplay(std::max(shortfall, 0.0), UnitQuantity::pressure);
}

} // namespace

bool recHasStops(const ostrakel::PlanResult& result) {
    return result.stopTimeMin > 0 || result.error.has_value();
}

double RecDiveCard::gasDensity(double fO2, double depthM, const ostrakel::DiveEnvironment& env) {
    return (std::max(1.0 - fO2, 0.0) * 1.251 + fO2 * 1.428) * env.pressureAtDepth(depthM);
}

std::optional<std::int64_t> RecDiveCard::offeredMinutes(const RecCardData& in) {
    const auto max = ostrakel::NoDecoLines::max(in.ndl, in.gasMax, in.dive.durationMin);
    if (in.gasMaxSwitch) {
        return max.minutes;
    }
    if (in.ndl >= 1 && in.ndl <= 300 && in.dive.durationMin != static_cast<double>(in.ndl)) {
        return in.ndl;
    }
    return std::nullopt;
}

ostrakel::PlanInput RecDiveCard::alonePlan(const RecCardData& in) {
    RecState alone = in.state;
    alone.dives = {in.dive};
    return recPlanInput(alone, 0, std::nullopt);
}

double RecDiveCard::minutesAtDepth(const RecCardData& in) {
    return ostrakel::PlanFormatter::minutesAtDepth(alonePlan(in));
}

RecDiveCard::RecDiveCard(const RecCardData& in, std::function<void(std::int64_t)> setMinutes,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("rec.card.%1").arg(in.index));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("trevanor--RecDiveCard { background: palette(base); "
                                 "border-radius: 12px; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    header(in);
    cards(in);

    // The limit counts the minutes after the descent: the typed time holds the descent or not
    // as the time basis says, so it is set against the limit only as minutes at depth.
    const double bottom = in.dive.durationMin;
    if (in.ndl > 0 && minutesAtDepth(in) > static_cast<double>(in.ndl) + 1e-6) {
        const std::string depth = ostrakel::Units::number(in.dive.depthM, UnitQuantity::depth, 0) +
                                  " " + ostrakel::Units::label(UnitQuantity::depth);
        const auto entered = ostrakel::roundedInt64(bottom).value_or(0);
        auto* warning = line(q(ostrakel::FourSectionNav::ndlExceeded(
                                 in.index + 1, depth, in.ndl, entered, ostrakel::I18n::language())),
                             "rec.ndlExceeded", this);
        tint(warning, RecText::red);
        column->addWidget(warning);
    }

    repetitive(in, setMinutes);
    details(in);

    auto* why = new HelpWhyBlock(QStringLiteral("rec.why.%1").arg(in.index), this);
    if (in.whyInput) {
        why->setChain(
            ostrakel::HelpWhy::plan(*in.whyInput, in.result, ostrakel::HelpText::Mode::rec));
    }
    column->addWidget(why);

    auto* warnings = new WarningsView(this);
    warnings->setObjectName("rec.warnings");
    warnings->setWarnings(in.result.warnings);
    column->addWidget(warnings);

    if (recHasStops(in.result)) {
        auto* stops =
            line(q(ostrakel::I18n::text(405, ostrakel::PlanFormatter::recStopsList(in.result))),
                 "rec.stops", this);
        tint(stops, RecText::red);
        column->addWidget(stops);
    }
}

void RecDiveCard::header(const RecCardData& in) {
    auto* row = new QHBoxLayout;
    // Feet are converted once from the unrounded metres, so a 60 ft dive reads 60 ft, never
    // the whole metres converted again.
    const ostrakel::TextArg depth = ostrakel::Units::isImperial()
                                        ? ostrakel::TextArg(in.dive.depthM)
                                        : ostrakel::TextArg(RecText::whole(in.dive.depthM));
    // The bottom time with the descent, as the plan's name and the guided planner give it.
    const double bottomMin = ostrakel::PlanFormatter::bottomTimeMinutes(alonePlan(in));
    auto* title = line(q(ostrakel::I18n::text(406, in.index + 1, depth, RecText::whole(bottomMin))),
                       "rec.card.title", this);
    title->setWordWrap(false);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    title->setFont(font);
    row->addWidget(title);
    if (in.index > 0) {
        auto* interval =
            line(q(ostrakel::I18n::text(75, RecText::whole(in.dive.surfaceIntervalMin))),
                 "rec.card.interval", this);
        interval->setWordWrap(false);
        interval->setForegroundRole(QPalette::PlaceholderText);
        row->addWidget(interval);
    }
    row->addStretch(1);
    const bool stops = recHasStops(in.result);
    const QColor colour = stops ? RecText::red : RecText::green;
    row->addWidget(
        symbolLabel(stops ? Symbol::dangerOctagonFill : Symbol::checkmark, colour, this));
    auto* verdict = line(Catalog::text(stops ? 74 : 407), "rec.card.verdict", this);
    verdict->setWordWrap(false);
    QFont bold = verdict->font();
    bold.setBold(true);
    verdict->setFont(bold);
    tint(verdict, colour);
    row->addWidget(verdict);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
}

void RecDiveCard::cards(const RecCardData& in) {
    const ostrakel::PlanResult& r = in.result;
    const QColor primary = palette().color(QPalette::WindowText);
    const QColor accent = palette().color(QPalette::Highlight);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);

    const QString prime = QStringLiteral("′");
    // The title gives the bottom time with the descent; the limit is for the minutes at depth
    // after it, and says so with the figure it is set against.
    const double atDepth = minutesAtDepth(in);
    auto* ndl = new MetricCard(
        Catalog::text(408), QString::number(in.ndl) + prime,
        q(ostrakel::I18n::text(ndlAgainstText, ostrakel::WaterDensity::decimalText(atDepth, 1))),
        static_cast<double>(in.ndl) + 1e-6 >= atDepth ? RecText::green : RecText::red, this);
    ndl->setObjectName("rec.metric.ndl");
    const bool negative = r.ndlAtBottomMin < 0;
    auto* atBottom = new MetricCard(Catalog::text(410),
                                    negative ? Catalog::text(RecText::ndlGone)
                                             : QString::number(r.ndlAtBottomMin) + prime,
                                    Catalog::text(411), negative ? RecText::red : primary, this);
    atBottom->setObjectName("rec.metric.ndlAtBottom");

    QString safety;
    if (recHasStops(r)) {
        safety = q(ostrakel::PlanFormatter::recStopsValue(r));
    } else if (in.owUi) {
        safety = q(ostrakel::NoDecoLines::safety(recSettings(in.state)));
    } else {
        safety = Catalog::text(412);
    }
    auto* runtime = new MetricCard(Catalog::text(runtimeText),
                                   q(ostrakel::PlanFormatter::minutes(r.runtimeMin)) + prime,
                                   safety, accent, this);
    runtime->setObjectName("rec.metric.runtime");

    QString gasValue = QStringLiteral("—");
    QString gasLeft;
    QColor gasTint = primary;
    if (!r.gasUsage.empty()) {
        const auto& use = r.gasUsage.front();
        // A use is a need, taken up as the warning below names it.
        gasValue =
            q(ostrakel::GasWords::use(use.barUsed, ostrakel::GasWords::Fill(in.state.pressureBar)));
        const double left = use.barRemaining;
        if (left < -0.5) {
            gasLeft = q(ostrakel::I18n::text(
                1747, pressureText(
                          shownShortfallBar(in.state.pressureBar - left, in.state.pressureBar))));
        } else {
            // The fill less the use as it reads, so the card's two figures add up.
            gasLeft = q(ostrakel::I18n::text(85, pressureText(ostrakel::Units::shownLeft(
                                                     std::max(left, 0.0), in.state.pressureBar))));
        }
        gasTint = use.sufficient ? primary : RecText::red;
    }
    auto* gas = new MetricCard(Catalog::text(83), gasValue, gasLeft, gasTint, this);
    gas->setObjectName("rec.metric.gas");

    const auto otu = ostrakel::truncatedInt64(r.otu);
    auto* cns = new MetricCard(QStringLiteral("CNS / OTU"),
                               QString::number(ostrakel::PlanFormatter::cnsPercent(r.cns)) +
                                   QStringLiteral("%"),
                               otu ? QStringLiteral("OTU %1").arg(*otu) : QStringLiteral("OTU —"),
                               r.cns > 80 ? RecText::red : primary, this);
    cns->setObjectName("rec.metric.cns");

    const std::array<MetricCard*, 5> all = {ndl, atBottom, runtime, gas, cns};
    for (int i = 0; i < 5; ++i) {
        // Five narrow cards: their words wrap rather than being cut.
        for (auto* label : all[static_cast<std::size_t>(i)]->findChildren<QLabel*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            if (label->objectName() == QLatin1String("title") ||
                label->objectName() == QLatin1String("subtitle")) {
                label->setWordWrap(true);
            }
        }
        // Wrapped lines need the height they take at the card's width, not one line's.
        all[static_cast<std::size_t>(i)]->setSizePolicy(QSizePolicy::Expanding,
                                                        QSizePolicy::Preferred);
        grid->addWidget(all[static_cast<std::size_t>(i)], 0, i);
        grid->setColumnStretch(i, 1);
        // The figure itself is never cut: the card is at least as wide as its shrunk value, and
        // as its longest word, which wrapping cannot break.
        MetricCard* card = all[static_cast<std::size_t>(i)];
        const QMargins margins = card->layout()->contentsMargins();
        int word = 0;
        for (auto* label : card->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (label->wordWrap()) {
                for (const QString& part : label->text().split(u' ', Qt::SkipEmptyParts)) {
                    word = std::max(word, label->fontMetrics().horizontalAdvance(part));
                }
            }
        }
        card->setMinimumWidth(std::max({10, card->valueLabel()->smallestWidth(), word}) +
                              margins.left() + margins.right());
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void RecDiveCard::repetitive(const RecCardData& in, const std::function<void(std::int64_t)>& set) {
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    const auto max = ostrakel::NoDecoLines::max(in.ndl, in.gasMax, in.dive.durationMin);
    const auto minutes = offeredMinutes(in);
    if (minutes && in.index >= 0 && static_cast<std::size_t>(in.index) < in.state.dives.size()) {
        const QString label = in.gasMaxSwitch && max.gasLabel
                                  ? q(*max.gasLabel)
                                  : q(ostrakel::I18n::text(882, *minutes));
        auto* button = new QPushButton(label, this);
        button->setObjectName("rec.setLimit");
        const std::int64_t chosen = *minutes;
        connect(button, &QPushButton::clicked, this, [set, chosen] { set(chosen); });
        auto* row = new QHBoxLayout;
        row->addWidget(button);
        row->addStretch(1);
        column->addLayout(row);
    }
    if (in.gasMaxSwitch && max.note) {
        auto* note = line(q(*max.note), "rec.gasNote", this);
        TextStyles::note(note);
        column->addWidget(note);
    }
    if (in.index >= 1) {
        if (in.minInterval) {
            const std::int64_t need = *in.minInterval;
            auto* interval =
                line(need != 0 ? q(ostrakel::I18n::text(883, need)) : Catalog::text(884),
                     "rec.minInterval", this);
            const bool short_ = need > 0 && in.dive.surfaceIntervalMin < static_cast<double>(need);
            if (short_) {
                tint(interval, RecText::red);
            } else {
                interval->setForegroundRole(QPalette::PlaceholderText);
            }
            column->addWidget(interval);
        } else if (in.previousClean && in.minIntervalCount == in.state.dives.size()) {
            auto* none = line(Catalog::text(885), "rec.noInterval", this);
            tint(none, RecText::red);
            column->addWidget(none);
        }
        std::vector<double> depths;
        depths.reserve(in.state.dives.size());
        for (const auto& dive : in.state.dives) {
            depths.push_back(dive.depthM);
        }
        if (ostrakel::Repetitive::isDeeperThanPrevious(depths, in.index)) {
            auto* row = new QHBoxLayout;
            row->addWidget(symbolLabel(Symbol::warningTriangleFill, RecText::orange, this));
            auto* deeper = line(Catalog::text(886), "rec.deeper", this);
            tint(deeper, RecText::orange);
            row->addWidget(deeper, 1);
            column->addLayout(row);
        }
    }
    static_cast<QVBoxLayout*>(layout())->addLayout(column);
}

void RecDiveCard::details(const RecCardData& in) {
    const double fO2 = static_cast<double>(in.state.gasO2) / 100.0;
    const ostrakel::Gas gas(fO2, 0);
    const auto env = in.state.env();
    const double depth = in.dive.depthM;
    const double pp = ostrakel::GasTools::ppO2(gas, depth, env);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* ppLabel = line(QStringLiteral("ppO₂ ") + q(WD::decimalText(pp, 2)), "rec.ppO2", this);
    if (pp > 1.4) {
        tint(ppLabel, RecText::red);
    }
    // Feet from the unrounded metres, as the title's depth: whole metres converted again would
    // read a foot or two off.
    const double eadM = ostrakel::GasTools::ead(gas, depth, env);
    const ostrakel::TextArg eadShown = ostrakel::Units::isImperial()
                                           ? ostrakel::TextArg(eadM)
                                           : ostrakel::TextArg(RecText::whole(eadM));
    auto* ead = line(q(ostrakel::I18n::text(86, eadShown)), "rec.ead", this);
    auto* density =
        line(q(ostrakel::I18n::text(414, WD::decimalText(gasDensity(fO2, depth, env), 1))),
             "rec.density", this);
    // The ascent of a no-stop dive is no decompression, as the slate counts it. With stops, the
    // time to the surface is named as such: the stops' own total stands beside it.
    auto* deco = line(
        q(recHasStops(in.result)
              ? ostrakel::I18n::text(28862, ostrakel::PlanFormatter::minutes(in.result.decoTimeMin))
              : ostrakel::I18n::text(415, ostrakel::PlanFormatter::minutes(0.0))),
        "rec.deco", this);
    for (QLabel* label : {ppLabel, ead, density, deco}) {
        label->setWordWrap(false);
        row->addWidget(label);
    }
    row->addStretch(1);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    // The gas figure is only as good as the rate it was planned at, and the planners start
    // from different rates: the card names its own.
    auto* rates = line(q(ostrakel::NoDecoLines::rmvLine(recSettings(in.state))), "rec.rates", this);
    TextStyles::note(rates);
    static_cast<QVBoxLayout*>(layout())->addWidget(rates);
}

} // namespace trevanor
