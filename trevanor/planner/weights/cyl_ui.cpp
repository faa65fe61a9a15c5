// Reading typed numbers and rewriting cylinder texts from kilograms and bar to pounds and psi.
#include "trevanor/planner/weights/cyl_ui.hpp"

#include "ostrakel/model/water_density_units.hpp"
#include "ostrakel/text/digit_groups.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>
#include <functional>

namespace trevanor::CylUI {

namespace {

/// Every match of `pattern` replaced by `transform` of its groups (whole match first, a group
/// that took no part is empty). A pattern that does not compile leaves the text as it is.
QString replace(const QString& text, const QString& pattern,
                const std::function<QString(const QStringList&)>& transform) {
    const QRegularExpression re(pattern, QRegularExpression::UseUnicodePropertiesOption);
    if (!re.isValid()) {
        return text;
    }
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        QStringList groups;
        for (int g = 0; g <= re.captureCount(); ++g) {
            groups << m.captured(g);
        }
        out += transform(groups);
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

double numberOf(const QString& group) {
    QString t = group;
    t.replace(',', '.');
    const std::string s = t.toStdString();
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && end == s.data() + s.size() ? v : 0;
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

constexpr ostrakel::TextId poundLabel{18504};
/// The pound word after "in": Russian takes its prepositional plural there, not the label.
constexpr ostrakel::TextId poundsAfterIn{23650};

QString textOf(ostrakel::TextId id) {
    return fromUtf8(ostrakel::I18n::text(id));
}

} // namespace

std::optional<double> parse(std::string_view text) {
    QString t = fromUtf8(text).trimmed();
    t.replace(',', '.');
    t.replace(QChar(0x2212), '-');
    if (t.isEmpty()) {
        return std::nullopt;
    }
    const std::string s = t.toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // from_chars takes no leading plus, which the locale-free reading accepts.
    if (*first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return std::nullopt;
        }
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc{} || end != last || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::string u(std::string_view input) {
    QString text =
        fromUtf8(ostrakel::WaterDensityUnits::imperialText(input, ostrakel::I18n::language()));
    const QString lb = textOf(poundLabel);
    const QString psi = fromUtf8(ostrakel::Units::imperialLabel(ostrakel::UnitQuantity::pressure,
                                                                ostrakel::I18n::language()));
    text = replace(
        text, QStringLiteral(u"(^|[^\\d.,])([+−]?)(\\d+(?:[.,]\\d+)?)(\\s?)(кг|kg)(?![/\\p{L}])"),
        [&lb](const QStringList& g) {
            const double pounds = std::floor(numberOf(g[3]) * lbPerKg * 10 + 0.5) / 10;
            return g[1] + g[2] + QString::fromStdString(ostrakel::I18n::number(pounds)) + g[4] + lb;
        });
    text = replace(
        text, QStringLiteral(u"(^|[^\\d.,])(\\d+(?:[.,]\\d+)?)(\\s?)(бар|bar)(?![/\\p{L}])"),
        [&psi](const QStringList& g) {
            const auto whole =
                ostrakel::truncatedInt64(std::floor(numberOf(g[2]) * psiPerBar + 0.5));
            // A value beyond a 64-bit whole number has no rewriting: kept as typed.
            if (!whole) {
                return g[0];
            }
            return g[1] + QString::fromStdString(ostrakel::Units::grouped(std::to_string(*whole))) +
                   g[3] + psi;
        });
    text = replace(text, QStringLiteral(u", (кг|kg)(?![/\\p{L}])"),
                   [&lb](const QStringList&) { return QStringLiteral(", ") + lb; });
    text = replace(text, QStringLiteral(u", (бар|bar)(?![/\\p{L}])"),
                   [&psi](const QStringList&) { return QStringLiteral(", ") + psi; });
    text = replace(text, QStringLiteral(u" в (кг|kg) в воде"), [](const QStringList&) {
        return QStringLiteral(u" в ") + textOf(poundsAfterIn) + QStringLiteral(u" в воде");
    });
    text = replace(text, QStringLiteral(u" (кг|kg) в воде"),
                   [&lb](const QStringList&) { return ' ' + lb + QStringLiteral(u" в воде"); });
    // A unit named on its own ("figures in kg in water", "Werte in kg") follows the figures.
    text = replace(text, QStringLiteral(u"(^|[^\\p{L}\\d])(кг|kg)(?![/\\p{L}\\d])"),
                   [&lb](const QStringList& g) { return g[1] + lb; });
    return text.toStdString();
}

std::string shown(std::string_view text) {
    return ostrakel::Units::isImperial() ? u(text) : std::string(text);
}

std::string displayForm(std::optional<double> value) {
    if (!value || !std::isfinite(*value)) {
        return {};
    }
    const double rounded = std::floor(*value * 1000 + 0.5) / 1000;
    return std::isfinite(rounded) ? ostrakel::I18n::number(rounded) : std::string{};
}

double weightShown(double kg) {
    return ostrakel::Units::isImperial() ? std::floor(kg * lbPerKg * 10 + 0.5) / 10 : kg;
}

} // namespace trevanor::CylUI
