// The words of the dive playback and of printed cave plans and slates, in every interface
// language, with the English and Russian lists as the fallback.
#include "trevanor/texts/vizu_playback_text.hpp"

#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace trevanor::VizuPlaybackText {

namespace {

// Turns text keys into words of the interface language with their numbered placeholders filled,
// and tells whether a dropped stage is still waiting at the entrance. One list of rows feeds two
// lookup maps, one per language, as well as the public list of keys. A lookup first tries the
// shared keyed table under a prefixed key, then the rows, and ends with the key itself. Whichever
// source gives the text, the same loop puts the arguments in afterwards, so the sources must write
// their placeholders alike.
struct Row {
    std::string_view key;
    std::string_view en;
    std::string_view ru;
};

// "−" is U+2212, "…" U+2026 and "—" U+2014: the printed pages show them as such.
constexpr std::array<Row, 33> rows{{
    {"PLAY", "Play the dive", "Проиграть погружение"},
    {"PAUSE", "Pause", "Пауза"},
    {"RESET", "Reset", "Сброс"},
    {"SPEED", "Speed", "Скорость"},
    {"STEP_BACK", "\u22121 min", "\u22121 мин"},
    {"STEP_FORWARD", "+1 min", "+1 мин"},
    {"BREATHING", "breathing", "дышит"},
    {"CARRIED", "carried", "несём"},
    {"LEFT_AT", "left at {0}", "оставлен в {0}"},
    {"RESERVE", "reserve", "резерв"},
    {"EMPTY", "empty", "пуст"},
    {"ALERT_TURN", "turn", "разворот"},
    {"ALERT_EXIT_SHORT", "way out short", "на выход не хватает"},
    {"ALERT_BACK_EMPTY", "back gas empty", "основной газ пуст"},
    {"ALERT_STAGE_EMPTY", "stage empty", "стейдж пуст"},
    {"ALERT_STAGE_OVER", "stage over-breathed", "стейдж перерасходован"},
    {"PRINT", "Print\u2026", "Печать\u2026"},
    {"PRINT_FAILED", "Could not print", "Не удалось напечатать"},
    {"REFERENCE", "source is not calibrated \u2014 reference only",
     "источник не калиброван \u2014 только справка"},
    {"SOURCE", "Source", "Источник"},
    {"PHOTO_SOURCE", "Photo plan source", "Источник плана с фото"},
    {"ATLAS_SOURCE", "Atlas route source", "Источник маршрута Атласа"},
    {"BACKDROP", "Own calibrated backdrop", "Свой калиброванный фон"},
    {"MAP", "Map and profile", "Карта и профиль"},
    {"PLAN", "Vizu plan", "Пещерный план"},
    {"PAGE", "page", "стр."},
    {"PAGE_OF", "page {0} of {1}", "стр. {0} из {1}"},
    {"URL", "url", "ссылка"},
    {"HASH", "hash", "хеш"},
    {"ALERT_TURN_LINE", "time to turn: the way back needs {0}, the cylinders hold {1}",
     "пора разворачиваться: на обратный путь нужно {0}, в баллонах {1}"},
    {"ALERT_EXIT_LINE", "the way out is short: it needs {0}, the cylinders hold {1}",
     "на выход не хватает: нужно {0}, в баллонах {1}"},
    {"AT_ENTRY", "waits at the entrance", "ждёт у входа"},
    {"AT_ENTRY_DEPTH", "waits at the entrance at {0}", "ждёт у входа на {0}"},
}};

using Table = std::map<std::string_view, std::string_view, std::less<>>;

// Both maps are built on the first call, whichever language it asks for, and kept for the rest of
// the run. Their views point at string literals, so they cannot dangle. `emplace` keeps the
// earlier entry if a key is ever listed twice.
const Table& table(bool russian) {
    static const Table en = [] {
        Table t;
        for (const Row& r : rows) {
            t.emplace(r.key, r.en);
        }
        return t;
    }();
    static const Table ru = [] {
        Table t;
        for (const Row& r : rows) {
            t.emplace(r.key, r.ru);
        }
        return t;
    }();
    return russian ? ru : en;
}

// The search resumes after the inserted text, so a value that itself contains `what` cannot make
// it loop for ever. `what` must not be empty, since an empty string is found at any position.
void replaceAll(std::string& text, std::string_view what, std::string_view with) {
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        at += with.size();
    }
}

} // namespace

std::string textOf(std::string_view key, const std::vector<std::string>& args) {
    const bool russian = ostrakel::I18n::language().starts_with("ru");
    const Table& first = table(russian);
    const Table& second = table(!russian);
    std::string out;
    // The six-language table first: a German or Chinese screen must not fall back to English.
    const std::string keyed = "PB_" + std::string(key);
    const auto& known = VizuUxText::table().keys;
    if (std::find(known.begin(), known.end(), keyed) != known.end()) {
        // The placeholders come back as they are and are filled below, as for the lists here.
        std::vector<ostrakel::TextArg> marks;
        // Doubled braces print as single ones, so 3 becomes "{3}"; the ten marks cover {0} to {9}.
        for (int i = 0; i < 10; ++i) {
            marks.emplace_back(fmt::format("{{{}}}", i));
        }
        out = VizuUxText::table().render(keyed, ostrakel::TextArgs(marks));
    } else if (const auto it = first.find(key); it != first.end()) {
        out = it->second;
    } else if (const auto other = second.find(key); other != second.end()) {
        out = other->second;
    } else {
        out = key;
    }
    // Order matters: with the arguments "{1}" and "x", the text "{0}" becomes "{1}" in the first
    // round and "x" in the second.
    for (std::size_t i = 0; i < args.size(); ++i) {
        replaceAll(out, fmt::format("{{{}}}", i), args[i]);
    }
    return out;
}

const std::vector<std::string_view>& keys() {
    static const std::vector<std::string_view> all = [] {
        std::vector<std::string_view> k;
        for (const Row& r : rows) {
            k.push_back(r.key);
        }
        return k;
    }();
    return all;
}

// The first stage line of this cylinder decides and later ones are not looked at; a cylinder
// without a stage line gives false. Point 0 stands for the entrance.
bool waitsAtEntry(const ostrakel::VizuTrack& track, const ostrakel::VizuTrack::CylinderState& c) {
    for (const auto& line : track.stages()) {
        if (line.cylinder != c.index) {
            continue;
        }
        if (line.dropPoint != 0) {
            return false;
        }
        if (!c.leftAt) {
            // The margin absorbs rounding in the computed pressure: from a start of 200 bar,
            // 199.9999999 still counts as untouched, while 199 counts as breathed.
            return c.bar >= c.startBar - 1e-6;
        }
        return *c.leftAt == 0;
    }
    return false;
}

} // namespace trevanor::VizuPlaybackText
