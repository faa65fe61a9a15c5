// The CSV survey reader: shot tables through the network builder, station tables directly.
#include "ostrakel/cave/survey/vizu_survey_csv.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::VizuSurvey {

namespace {

constexpr std::string_view leftWords[] = {"left", "l", "налево", "лево", "влево"};
constexpr std::string_view rightWords[] = {"right", "r", "направо", "право", "вправо"};
constexpr std::string_view yesWords[] = {"1", "yes", "true", "да", "y"};
constexpr std::string_view jumpWords[] = {"jump", "джамп", "прыжок"};
constexpr std::string_view gapWords[] = {"gap", "гэп", "разрыв"};

template <std::size_t N> bool among(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool legKind(VizuFeatureKind kind) {
    return kind == VizuFeatureKind::sump || kind == VizuFeatureKind::restriction ||
           kind == VizuFeatureKind::flow || kind == VizuFeatureKind::noMount;
}

bool hasTee(const VizuStation& s) {
    return std::any_of(s.features.begin(), s.features.end(),
                       [](const VizuFeature& f) { return f.kind == VizuFeatureKind::tee; });
}

Result refusal(TextId id) {
    return Result{
        .error = I18n::text(id), .errorKept = WarningArg::nested(id), .format = Format::csv};
}

class Table {
public:
    explicit Table(std::string_view header, char delimiter) : delimiter_(delimiter) {
        const auto cells = splitCsv(header, delimiter);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Key k = key(cells[i]);
            if (k.role && columns_.try_emplace(std::string(*k.role), i).second && k.feet) {
                feet_.insert(std::string(*k.role));
            }
        }
    }

    bool has(std::string_view role) const { return columns_.contains(std::string(role)); }
    bool inFeet(std::string_view role) const { return feet_.contains(std::string(role)); }
    void alias(std::string_view role, std::string_view as) {
        columns_[std::string(role)] = columns_.at(std::string(as));
        if (inFeet(as)) {
            feet_.insert(std::string(role));
        }
    }

    /// The cell of `role`; nothing without a column, beyond the row's end, or when empty.
    std::optional<std::string_view> cell(const std::vector<std::string>& row,
                                         std::string_view role) const {
        const auto at = columns_.find(std::string(role));
        if (at == columns_.end() || at->second >= row.size() || row[at->second].empty()) {
            return std::nullopt;
        }
        return row[at->second];
    }

    /// An optional number of `role`, in metres when the column is in feet and `length` holds.
    std::optional<double> number(const std::vector<std::string>& row, std::string_view role,
                                 bool length) const {
        const auto value = num(cell(row, role));
        if (value && length && inFeet(role)) {
            return *value * feet;
        }
        return value;
    }

    char delimiter() const { return delimiter_; }

private:
    char delimiter_;
    std::unordered_map<std::string, std::size_t> columns_;
    std::unordered_set<std::string> feet_;
};

Result shotTable(std::string_view fileName, const Table& table,
                 const std::vector<std::string_view>& rows) {
    Raw raw;
    raw.name = beforeLastDot(fileName);
    for (const auto line : rows) {
        const auto row = splitCsv(line, table.delimiter());
        const auto from = table.cell(row, "from");
        const auto to = table.cell(row, "to");
        const auto tape = table.number(row, "tape", true);
        if (!from || !to || !table.cell(row, "tape") || !tape || *tape < 0 || isSplay(*from) ||
            isSplay(*to)) {
            ++raw.skipped;
            continue;
        }
        Shot shot{.from = std::string(*from), .to = std::string(*to), .tape = *tape};
        shot.compass = num(table.cell(row, "compass"));
        const auto fromDepth = table.number(row, "fromdepth", true);
        auto toDepth = table.number(row, "todepth", true);
        if (!toDepth) {
            toDepth = table.number(row, "depth", true);
        }
        if (!fromDepth && !toDepth) {
            shot.clino = num(table.cell(row, "clino")).value_or(0.0);
        } else {
            shot.fromDepth = fromDepth;
            shot.toDepth = toDepth;
        }
        raw.shots.push_back(std::move(shot));
    }
    return build(fileName, Format::csv, raw);
}

Result stationTable(std::string_view fileName, const Table& table,
                    const std::vector<std::string_view>& rows) {
    std::vector<VizuStation> stations;
    std::vector<VizuLeg> legs;
    std::int64_t skipped = 0;
    std::unordered_map<std::string, std::size_t> byId;
    std::unordered_map<std::string, std::size_t> byName;
    std::unordered_map<std::string, std::size_t> lineEnd;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string rowNumber = std::to_string(r + 1);
        const auto row = splitCsv(rows[r], table.delimiter());
        const auto distance = table.number(row, "distance", true);
        const auto depth = table.number(row, "depth", true);
        if (!distance || !depth || !std::isfinite(*distance) || !std::isfinite(*depth) ||
            *distance < 0 || *depth < 0) {
            ++skipped;
            continue;
        }
        const auto stationCell = table.cell(row, "station");
        std::string id = stationCell ? firstGraphemes(*stationCell, 64) : "P" + rowNumber;
        if (byId.contains(id)) {
            id += "~" + rowNumber;
        }
        const std::string line = firstGraphemes(table.cell(row, "line").value_or(""), 40);

        std::vector<VizuFeatureKind> kinds;
        bool jump = false;
        bool gap = false;
        const std::string_view featureText = table.cell(row, "feature").value_or("");
        std::size_t start = 0;
        for (std::size_t i = 0; i <= featureText.size(); ++i) {
            if (i < featureText.size() && featureText[i] != '|' && featureText[i] != '/' &&
                featureText[i] != '+') {
                continue;
            }
            const std::string_view word = featureText.substr(start, i - start);
            start = i + 1;
            jump = jump || isJump(word);
            gap = gap || isGap(word);
            if (const auto kind = featureOf(word);
                kind && std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) {
                kinds.push_back(*kind);
            }
        }
        std::optional<VizuSide> side;
        const std::string sideWord =
            lowerCased(detail::trimWhitespace(table.cell(row, "side").value_or("")));
        if (among(leftWords, sideWord)) {
            side = VizuSide::left;
        } else if (among(rightWords, sideWord)) {
            side = VizuSide::right;
        }
        const bool entrance = stations.empty() ||
                              among(yesWords, lowerCased(table.cell(row, "entrance").value_or("")));

        VizuStation station{
            .id = id,
            .name = firstGraphemes(stationCell.value_or(""), 40),
            .depthM = *depth,
            .distanceM = *distance,
            .x = num(table.cell(row, "x")),
            .y = num(table.cell(row, "y")),
            .z = num(table.cell(row, "z")),
            .entrance = entrance,
            .note = firstGraphemes(table.cell(row, "note").value_or(""), 200),
        };
        std::vector<VizuFeature> legFeatures;
        bool tee = false;
        for (const auto kind : kinds) {
            if (legKind(kind)) {
                legFeatures.push_back(VizuFeature{.kind = kind});
            } else if (kind == VizuFeatureKind::tee) {
                tee = true;
            } else {
                station.features.push_back(VizuFeature{.kind = kind});
            }
        }

        std::optional<std::size_t> parent;
        if (const auto named = table.cell(row, "parent")) {
            const std::string wanted(*named);
            const auto a = byId.find(wanted);
            const auto b = byName.find(wanted);
            if (a != byId.end() || b != byName.end()) {
                parent = std::min(a != byId.end() ? a->second : stations.size(),
                                  b != byName.end() ? b->second : stations.size());
            }
        }
        if (!parent) {
            if (const auto last = lineEnd.find(line); last != lineEnd.end()) {
                parent = last->second;
            } else if (!stations.empty()) {
                parent = stations.size() - 1;
            }
        }
        if (parent && tee && !hasTee(stations[*parent])) {
            stations[*parent].features.push_back(VizuFeature{.kind = VizuFeatureKind::tee});
        }
        const std::size_t index = stations.size();
        byId.try_emplace(station.id, index);
        byName.try_emplace(station.name, index);
        if (parent) {
            const auto& p = stations[*parent];
            legs.push_back(VizuLeg{
                .from = p.id,
                .to = station.id,
                .lengthM = VizuProfiles::r1(std::fabs(*distance - p.distanceM.value_or(0.0))),
                .line = line,
                .kind = jump  ? VizuLegKind::jump
                        : gap ? VizuLegKind::gap
                              : VizuLegKind::line,
                .side = side,
                .features = std::move(legFeatures),
            });
        }
        stations.push_back(std::move(station));
        lineEnd[line] = index;
    }
    if (stations.size() < 2) {
        return refusal(VizuProfileText::errEmpty);
    }
    VizuProfile profile{
        .id = vizuUUID(),
        .name = firstGraphemes(beforeLastDot(fileName), 120),
        .stations = std::move(stations),
        .legs = std::move(legs),
        .source = VizuProfileSource::csv,
        .fileName = firstGraphemes(fileName, 120),
        .createdAt = vizuNowMs(),
    };
    profile.updatedAt = vizuNowMs();
    if (auto problem = profile.validationProblem()) {
        return Result{
            .error = problem->shownText(), .errorKept = std::move(problem), .format = Format::csv};
    }
    const auto count = static_cast<std::int64_t>(profile.legs.size());
    return Result{
        .profile = std::move(profile), .format = Format::csv, .shots = count, .skipped = skipped};
}

} // namespace

std::vector<std::string> splitCsv(std::string_view line, char delimiter) {
    std::vector<std::string> cells;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                cell += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted) {
            cells.emplace_back(detail::trimWhitespace(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.emplace_back(detail::trimWhitespace(cell));
    return cells;
}

bool isJump(std::string_view word) {
    return among(jumpWords, lowerCased(detail::trimWhitespace(word)));
}

bool isGap(std::string_view word) {
    return among(gapWords, lowerCased(detail::trimWhitespace(word)));
}

Result csv(std::string_view fileName, std::string_view text) {
    std::vector<std::string_view> lines;
    detail::forEachLine(text, [&](std::string_view line) {
        const std::string_view trimmed = detail::trimWhitespace(line);
        if (!trimmed.empty() && trimmed.front() != '#') {
            lines.push_back(line);
        }
    });
    if (lines.size() < 2) {
        return refusal(VizuProfileText::errEmpty);
    }
    char delimiter = '\t';
    std::ptrdiff_t best = -1;
    for (const char candidate : {'\t', ';', ','}) {
        const auto count = std::count(lines.front().begin(), lines.front().end(), candidate);
        if (count > best) {
            best = count;
            delimiter = candidate;
        }
    }
    Table table(lines.front(), delimiter);
    const std::vector<std::string_view> rows(lines.begin() + 1, lines.end());
    if (table.has("from") && table.has("to") && (table.has("tape") || table.has("distance"))) {
        if (!table.has("tape")) {
            table.alias("tape", "distance");
        }
        return shotTable(fileName, table, rows);
    }
    if (!table.has("distance") || !table.has("depth")) {
        return refusal(VizuProfileText::errColumns);
    }
    return stationTable(fileName, table, rows);
}

} // namespace ostrakel::VizuSurvey
