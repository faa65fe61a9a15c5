// Data orders, units, calibrations, shot flags and the conversion of data lines into shots
// (Survex and Therion).
#include "ostrakel/cave/survey/vizu_survey_data.hpp"

#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuSurvey {

namespace {

constexpr double radToDeg = 57.29577951308232;

std::optional<double> lengthUnit(std::string_view word) {
    if (word == "feet" || word == "foot" || word == "ft" || word == "feets") {
        return feet;
    }
    if (word == "metres" || word == "meters" || word == "metric" || word == "m" ||
        word == "metre" || word == "meter") {
        return 1.0;
    }
    if (word == "yards" || word == "yard" || word == "yd") {
        return 0.9144;
    }
    if (word == "centimetres" || word == "centimeters" || word == "centimetre" ||
        word == "centimeter" || word == "cm") {
        return 0.01;
    }
    if (word == "inches" || word == "inch" || word == "in") {
        return 0.0254;
    }
    return std::nullopt;
}

bool gradsWord(std::string_view word) {
    return word == "grads" || word == "gons" || word == "grad" || word == "mils";
}

/// Degrees per unit of an angle unit word; degrees for any word that is none of them.
double angleUnit(std::string_view word) {
    if (gradsWord(word)) {
        return 0.9;
    }
    if (word == "minutes" || word == "minute" || word == "min") {
        return 1.0 / 60;
    }
    return 1.0;
}

std::string synonym(std::string column) {
    static constexpr std::pair<std::string_view, std::string_view> table[] = {
        {"length", "tape"},
        {"bearing", "compass"},
        {"gradient", "clino"},
        {"backlength", "backtape"},
        {"backbearing", "backcompass"},
        {"backgradient", "backclino"},
        {"counter", "count"},
        {"dx", "easting"},
        {"dy", "northing"},
        {"dz", "altitude"},
        {"ceiling", "up"},
        {"floor", "down"},
    };
    for (const auto& [from, to] : table) {
        if (column == from) {
            return std::string(to);
        }
    }
    return column;
}

std::size_t at(Quantity q) {
    return static_cast<std::size_t>(q);
}

/// The quantities a word of a units, calibrate or sd command names.
std::vector<Quantity> quantitiesOf(std::string_view word) {
    if (word == "tape" || word == "length") {
        return {Quantity::tape};
    }
    if (word == "compass" || word == "bearing") {
        return {Quantity::compass};
    }
    if (word == "backcompass" || word == "backbearing") {
        return {Quantity::backCompass};
    }
    if (word == "clino" || word == "gradient") {
        return {Quantity::clino};
    }
    if (word == "backclino" || word == "backgradient") {
        return {Quantity::backClino};
    }
    if (word == "counter" || word == "count") {
        return {Quantity::counter};
    }
    if (word == "depth" || word == "fromdepth" || word == "todepth" || word == "depthchange") {
        return {Quantity::depth};
    }
    if (word == "easting" || word == "dx" || word == "x") {
        return {Quantity::easting};
    }
    if (word == "northing" || word == "dy" || word == "y") {
        return {Quantity::northing};
    }
    if (word == "altitude" || word == "dz" || word == "z") {
        return {Quantity::altitude};
    }
    return {};
}

double* lengthField(Units& units, Quantity q) {
    switch (q) {
    case Quantity::tape:
        return &units.tape;
    case Quantity::counter:
        return &units.counter;
    case Quantity::depth:
        return &units.depth;
    case Quantity::easting:
        return &units.easting;
    case Quantity::northing:
        return &units.northing;
    case Quantity::altitude:
        return &units.altitude;
    case Quantity::compass:
    case Quantity::clino:
    case Quantity::backCompass:
    case Quantity::backClino:
        return nullptr;
    }
    return nullptr;
}

/// A reading in metres or degrees: its calibration, then `unit` metres or degrees per unit.
double corrected(double reading, const Calibration& c, double unit) {
    return c.zeroMeasured ? reading * c.scale * unit - c.zero : (reading - c.zero) * c.scale * unit;
}

/// The inclination words, which no unit or correction changes.
std::optional<double> plumbWord(std::string_view word) {
    if (word == "up" || word == "u" || word == "+v" || word == "+90") {
        return 90.0;
    }
    if (word == "down" || word == "d" || word == "-v" || word == "-90") {
        return -90.0;
    }
    if (word == "h" || word == "level") {
        return 0.0;
    }
    return std::nullopt;
}

bool omitted(std::optional<std::string_view> token) {
    return !token || detail::trimWhitespace(*token) == "-";
}

std::optional<double> number(std::optional<std::string_view> token) {
    return omitted(token) ? std::nullopt : detail::surveyNumber(*token);
}

/// A corrected value that overflowed counts as a reading that does not read.
std::optional<double> finite(double value) {
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<double> bearing(std::optional<std::string_view> token, const Units& units,
                              Quantity q) {
    const auto value = number(token);
    if (!value) {
        return std::nullopt;
    }
    return finite(corrected(*value, units.calibration[at(q)], units.compassGrads ? 0.9 : 1.0));
}

std::optional<double> inclination(std::optional<std::string_view> token, const Units& units,
                                  Quantity q) {
    if (omitted(token)) {
        return std::nullopt;
    }
    const std::string word = lowerCased(detail::trimWhitespace(*token));
    if (const auto plumb = plumbWord(word)) {
        return plumb;
    }
    const auto value = detail::surveyNumber(word);
    if (!value) {
        return std::nullopt;
    }
    const Calibration& c = units.calibration[at(q)];
    const double reading = c.zeroMeasured ? *value * c.scale : (*value - c.zero) * c.scale;
    double degrees = units.clinoPercent ? std::atan(reading / 100) * radToDeg
                     : units.clinoGrads ? reading * 0.9
                                        : reading;
    if (c.zeroMeasured) {
        degrees -= c.zero;
    }
    return finite(degrees);
}

double circularMean(double a, double b) {
    const double d = std::fmod(std::fmod(b - a, 360.0) + 540.0, 360.0) - 180.0;
    return a + d / 2;
}

double normalized(double degrees) {
    return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
}

/// A bearing or an inclination that was not read is never taken as north or level: a leg
/// needs its vertical reading, and its bearing too unless it runs plumb.
bool placeable(const Shot& shot, bool diving) {
    if (!diving) {
        return shot.clino && (shot.compass || std::fabs(std::fabs(*shot.clino) - 90) < 1e-9);
    }
    std::optional<double> drop = shot.depthChange;
    if (shot.fromDepth && shot.toDepth) {
        drop = *shot.toDepth - *shot.fromDepth;
    }
    // A depth gauge read to the centimetre: a leg that drops its whole length within that
    // runs plumb.
    return drop && (shot.compass || shot.tape - std::fabs(*drop) <= 0.01);
}

using Lookup = std::function<std::optional<std::string_view>(std::string_view)>;

/// The shot the readings make; `reversed` for a leg measured from its far station back.
std::optional<Shot> shotOf(const std::string& style, const Lookup& get, const Units& units,
                           const StationName& name, bool reversed) {
    const auto from = get("from");
    const auto to = get("to");
    if (!from || !to || isSplay(detail::trimWhitespace(*from)) ||
        isSplay(detail::trimWhitespace(*to))) {
        return std::nullopt;
    }
    Shot shot;
    if (style == "cartesian") {
        const auto e = number(get("easting"));
        const auto n = number(get("northing"));
        const auto a = number(get("altitude"));
        if (!e || !n || !a) {
            return std::nullopt;
        }
        const double dx = corrected(*e, units.calibration[at(Quantity::easting)], units.easting);
        const double dy = corrected(*n, units.calibration[at(Quantity::northing)], units.northing);
        const double dz = corrected(*a, units.calibration[at(Quantity::altitude)], units.altitude);
        const double h = std::hypot(dx, dy);
        shot.tape = std::hypot(h, dz);
        if (!std::isfinite(shot.tape)) {
            return std::nullopt;
        }
        if (h > 1e-9) {
            shot.compass = normalized(std::atan2(dx, dy) * radToDeg);
        }
        shot.clino = shot.tape > 1e-9 ? std::atan2(dz, h) * radToDeg : 0.0;
    } else {
        if (const auto t = number(get("tape"))) {
            shot.tape = corrected(*t, units.calibration[at(Quantity::tape)], units.tape);
        } else if (!omitted(get("tape"))) {
            return std::nullopt;
        } else {
            // A counter's zero error cancels in the difference of its two readings.
            const auto a = number(get("fromcount"));
            const auto b = number(get("tocount"));
            if (!a || !b) {
                return std::nullopt;
            }
            shot.tape = (*b - *a) * units.calibration[at(Quantity::counter)].scale * units.counter;
        }
        if (!std::isfinite(shot.tape) || shot.tape < 0) {
            return std::nullopt;
        }
        const auto fore = bearing(get("compass"), units, Quantity::compass);
        const auto back = bearing(get("backcompass"), units, Quantity::backCompass);
        std::optional<double> direction = fore;
        if (back) {
            const double turned = *back + 180;
            direction = fore ? circularMean(*fore, turned) : turned;
        }
        if (direction) {
            shot.compass = normalized(units.declination + *direction);
        }
        const bool gauged = style == "diving" || style == "cylpolar";
        if (!gauged) {
            const auto up = inclination(get("clino"), units, Quantity::clino);
            const auto down = inclination(get("backclino"), units, Quantity::backClino);
            if (up && down) {
                shot.clino = (*up - *down) / 2;
            } else if (up) {
                shot.clino = up;
            } else if (down) {
                shot.clino = -*down;
            }
        } else {
            const Calibration& c = units.calibration[at(Quantity::depth)];
            const double sign = units.depthIsAltitude ? -1.0 : 1.0;
            const auto depthOf = [&](std::string_view column) -> std::optional<double> {
                const auto value = number(get(column));
                return value ? finite(sign * corrected(*value, c, units.depth)) : std::nullopt;
            };
            shot.fromDepth = depthOf("fromdepth");
            shot.toDepth = depthOf("todepth");
            if (const auto change = number(get("depthchange"))) {
                shot.depthChange = finite(sign * *change * c.scale * units.depth);
            }
            if (shot.fromDepth && shot.toDepth) {
                shot.depthChange.reset();
                // A station above the water line has no depth: keep only the drop between them.
                if (*shot.fromDepth < 0 || *shot.toDepth < 0) {
                    shot.depthChange = finite(*shot.toDepth - *shot.fromDepth);
                    shot.fromDepth.reset();
                    shot.toDepth.reset();
                }
            }
            if (shot.fromDepth && *shot.fromDepth < 0) {
                shot.fromDepth.reset();
            }
            if (shot.toDepth && *shot.toDepth < 0) {
                shot.toDepth.reset();
            }
        }
        if (style == "cylpolar") {
            // The tape runs level: the leg's length joins it with the drop.
            std::optional<double> drop = shot.depthChange;
            if (shot.fromDepth && shot.toDepth) {
                drop = *shot.toDepth - *shot.fromDepth;
            }
            if (!drop) {
                return std::nullopt;
            }
            shot.tape = std::hypot(shot.tape, *drop);
            if (!std::isfinite(shot.tape)) {
                return std::nullopt;
            }
        }
        if (!placeable(shot, gauged)) {
            return std::nullopt;
        }
    }
    shot.from = name(*from);
    shot.to = name(*to);
    // The readings of a backsight leg run from the far station back; each station keeps its own
    // depth reading.
    if (reversed) {
        std::swap(shot.from, shot.to);
        std::swap(shot.fromDepth, shot.toDepth);
    }
    return shot;
}

/// The token in the position of `column` among `columns`; a repeated column takes its last.
std::optional<std::string_view> positional(const std::vector<std::string>& columns,
                                           std::size_t first, std::size_t last,
                                           const std::vector<std::string>& tokens,
                                           std::string_view column) {
    std::optional<std::string_view> found;
    for (std::size_t i = first; i < last && i - first < tokens.size(); ++i) {
        if (columns[i] == column) {
            found = tokens[i - first];
        }
    }
    return found;
}

} // namespace

std::vector<std::string> tokens(std::string_view line) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (!current.empty()) {
                out.push_back(std::move(current));
                current.clear();
            }
        } else {
            current += c;
        }
    }
    if (!current.empty()) {
        out.push_back(std::move(current));
    }
    return out;
}

std::optional<DataSpec> dataSpec(const std::vector<std::string>& args) {
    if (args.empty()) {
        return std::nullopt;
    }
    DataSpec order{.style = lowerCased(args.front()), .columns = {}};
    const bool fallback = order.style == "default";
    if (fallback || order.style == "topofil") {
        order.style = "normal";
    }
    if (order.style != "normal" && order.style != "diving" && order.style != "cylpolar" &&
        order.style != "cartesian") {
        return order;
    }
    // No style has more readings than this; a longer order is cut, so that no data line costs
    // more than a few dozen look-ups however long the order was.
    constexpr std::size_t maxColumns = 64;
    for (std::size_t i = 1; i < args.size() && i <= maxColumns && !fallback; ++i) {
        order.columns.push_back(synonym(lowerCased(args[i])));
    }
    if (order.columns.empty()) {
        if (order.style == "normal") {
            order.columns = {"from", "to", "tape", "compass", "clino"};
        } else if (order.style == "diving" || order.style == "cylpolar") {
            order.columns = {"from", "to", "tape", "compass", "fromdepth", "todepth"};
        } else {
            order.columns = {"from", "to", "northing", "easting", "altitude"};
        }
    }
    return order;
}

void applyUnits(Units& units, const std::vector<std::string>& args) {
    if (args.empty()) {
        return;
    }
    if (args.size() == 1 && lowerCased(args.front()) == "default") {
        Units fresh;
        fresh.declination = units.declination;
        fresh.depthIsAltitude = units.depthIsAltitude;
        fresh.calibration = units.calibration;
        units = fresh;
        return;
    }
    const std::string unit = lowerCased(args.back());
    std::size_t quantities = args.size() - 1;
    double factor = 1;
    if (quantities > 0) {
        if (const auto given = detail::surveyNumber(args[quantities - 1]); given && *given != 0) {
            factor = *given;
            --quantities;
        }
    }
    const auto length = lengthUnit(unit);
    const bool grads = gradsWord(unit);
    const bool percent = unit == "percent" || unit == "percentage";
    for (std::size_t i = 0; i < quantities; ++i) {
        const std::string quantity = lowerCased(args[i]);
        if (quantity == "compass" || quantity == "bearing" || quantity == "backcompass" ||
            quantity == "backbearing") {
            units.compassGrads = grads;
        } else if (quantity == "clino" || quantity == "gradient" || quantity == "backclino" ||
                   quantity == "backgradient") {
            units.clinoGrads = grads;
            units.clinoPercent = percent;
        } else if (length) {
            for (const Quantity q : quantitiesOf(quantity)) {
                if (double* field = lengthField(units, q)) {
                    *field = *length * factor;
                }
            }
        }
    }
}

void applyCalibration(Units& units, const std::vector<std::string>& args) {
    if (args.size() == 1 && lowerCased(args.front()) == "default") {
        units.calibration = {};
        return;
    }
    std::vector<Quantity> quantities;
    bool declination = false;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string word = lowerCased(args[i]);
        if (word == "declination") {
            declination = true;
            continue;
        }
        const auto named = quantitiesOf(word);
        if (named.empty()) {
            if (word == "left" || word == "right" || word == "up" || word == "down" ||
                word == "ceiling" || word == "floor" || word == "backtape" ||
                word == "backlength") {
                continue;
            }
            break;
        }
        quantities.insert(quantities.end(), named.begin(), named.end());
    }
    if (i >= args.size()) {
        return;
    }
    const auto zero = detail::surveyNumber(args[i]);
    if (!zero) {
        return;
    }
    ++i;
    std::optional<std::string> unitWord;
    if (i < args.size() && !detail::surveyNumber(args[i])) {
        unitWord = lowerCased(args[i]);
        ++i;
    }
    double scale = 1;
    if (i < args.size()) {
        const auto given = detail::surveyNumber(args[i]);
        if (!given) {
            return;
        }
        scale = *given;
    }
    for (const Quantity q : quantities) {
        Calibration c{.zero = *zero, .scale = scale, .zeroMeasured = unitWord.has_value()};
        if (unitWord) {
            if (const auto length = lengthUnit(*unitWord)) {
                c.zero *= *length;
            } else {
                c.zero *= angleUnit(*unitWord);
            }
        }
        units.calibration[at(q)] = c;
    }
    if (declination) {
        // A zero error, so the opposite sign of a declination.
        const double perUnit = unitWord ? angleUnit(*unitWord) : (units.compassGrads ? 0.9 : 1.0);
        units.declination = -*zero * perUnit;
    }
}

void applyFlags(ShotFlags& flags, const std::vector<std::string>& args) {
    bool negated = false;
    for (const auto& arg : args) {
        const std::string word = lowerCased(arg);
        if (word == "not") {
            negated = true;
            continue;
        }
        if (word == "splay") {
            flags.splay = !negated;
        } else if (word == "surface") {
            flags.surface = !negated;
        } else if (word == "duplicate") {
            flags.duplicate = !negated;
        }
        negated = false;
    }
}

std::optional<double> clinoValue(std::optional<std::string_view> text, bool grads, bool percent) {
    if (!text) {
        return std::nullopt;
    }
    const std::string word = lowerCased(detail::trimWhitespace(*text));
    if (const auto plumb = plumbWord(word)) {
        return plumb;
    }
    const auto value = word == "-" ? std::nullopt : detail::surveyNumber(word);
    if (!value) {
        return std::nullopt;
    }
    if (percent) {
        return std::atan(*value / 100) * radToDeg;
    }
    return grads ? *value * 0.9 : *value;
}

std::optional<Shot> shotFrom(const DataSpec& order, const std::vector<std::string>& tokens,
                             const Units& units, const StationName& name) {
    if (order.columns.empty()) {
        return std::nullopt;
    }
    const Lookup get = [&](std::string_view column) {
        return positional(order.columns, 0, order.columns.size(), tokens, column);
    };
    const auto direction = get("direction");
    const bool reversed = direction && lowerCased(*direction) == "b";
    return shotOf(order.style, get, units, name, reversed);
}

Traverse::Outcome Traverse::line(const DataSpec& order, std::vector<std::string> tokens,
                                 const Units& units, const StationName& name, Shot& shot) {
    const auto& columns = order.columns;
    const std::size_t split = static_cast<std::size_t>(
        std::find(columns.begin(), columns.end(), "newline") - columns.begin());
    if (station_ && !leg_) {
        leg_ = std::move(tokens);
        return Outcome::pending;
    }
    if (!leg_) {
        station_ = std::move(tokens);
        return Outcome::pending;
    }
    const std::vector<std::string>& here = *station_;
    const std::vector<std::string>& leg = *leg_;
    const auto onStation = [&](const std::vector<std::string>& line, std::string_view column) {
        return positional(columns, 0, split, line, column);
    };
    const auto onLeg = [&](std::string_view column) {
        return split < columns.size() ? positional(columns, split + 1, columns.size(), leg, column)
                                      : std::nullopt;
    };
    const auto either = [&](std::string_view legColumn, const std::vector<std::string>& line,
                            std::string_view stationColumn) {
        const auto given = onLeg(legColumn);
        return given ? given : onStation(line, stationColumn);
    };
    const Lookup get = [&](std::string_view column) -> std::optional<std::string_view> {
        if (column == "from") {
            return onStation(here, "station");
        }
        if (column == "to") {
            return onStation(tokens, "station");
        }
        if (column == "fromdepth") {
            return either("fromdepth", here, "depth");
        }
        if (column == "todepth") {
            return either("todepth", tokens, "depth");
        }
        if (column == "fromcount") {
            return either("fromcount", here, "count");
        }
        if (column == "tocount") {
            return either("tocount", tokens, "count");
        }
        return onLeg(column);
    };
    const auto direction = onLeg("direction");
    const bool reversed = direction && lowerCased(*direction) == "b";
    auto made = shotOf(order.style, get, units, name, reversed);
    station_ = std::move(tokens);
    leg_.reset();
    if (!made) {
        return Outcome::skipped;
    }
    shot = std::move(*made);
    return Outcome::shot;
}

Traverse::Outcome Traverse::read(const DataSpec& order, std::vector<std::string> tokens,
                                 const Units& units, const StationName& name, Shot& shot) {
    if (std::find(order.columns.begin(), order.columns.end(), "newline") != order.columns.end()) {
        return line(order, std::move(tokens), units, name, shot);
    }
    auto made = shotFrom(order, tokens, units, name);
    if (!made) {
        return Outcome::skipped;
    }
    shot = std::move(*made);
    return Outcome::shot;
}

std::int64_t Traverse::end() {
    const std::int64_t unfinished = leg_ ? 1 : 0;
    station_.reset();
    leg_.reset();
    return unfinished;
}

} // namespace ostrakel::VizuSurvey
