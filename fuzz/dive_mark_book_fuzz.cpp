// Fuzz target: a book of phone dive marks read from outside JSON, written back, and applied to
// a log made from its own marks.
#include "ostrakel/divelog/dive_marks.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Decodes a book of marks, checks that each mark is valid and that the book survives a round trip,
// then uses the marks as raw material for three further checks: applying them to a log, grouping
// them into pending dives, and adding them one by one to an empty book. Input that fails to parse
// or decode ends the run before any check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    DiveMarkBook book;
    try {
        const auto json =
            parseJson(std::string_view(reinterpret_cast<const char*>(data), size), {64, 1u << 20});
        book = diveMarkBookFromJson(json, DateCoding::store);
    } catch (const JsonReadError&) {
        return 0;
    } catch (const DecodingError&) {
        return 0;
    }
    for (const auto& mark : book.marks) {
        if (!mark.isValid()) {
            std::abort();
        }
    }
    try {
        const auto again = diveMarkBookFromJson(nlohmann::json(toJson(book, DateCoding::store)),
                                                DateCoding::store);
        if (!(again == book)) {
            std::abort();
        }
    } catch (const EncodingError&) {
    }
    // A log with one dive starting at every mark, 40 minutes long.
    std::vector<DiveLogEntry> log;
    for (const auto& mark : book.marks) {
        DiveLogEntry entry;
        entry.date = mark.time;
        entry.durationMin = 40;
        log.push_back(std::move(entry));
    }
    std::vector<DiveSite> sites;
    for (const auto& mark : book.marks) {
        // The position test must come first, since both coordinates are optional and dereferenced
        // here. Each site lies exactly on its mark.
        if (mark.hasPosition()) {
            DiveSite site;
            site.name = "site";
            site.latitude = *mark.latitude;
            site.longitude = *mark.longitude;
            sites.push_back(std::move(site));
        }
    }
    const std::set<Uuid> declined(book.declined.begin(), book.declined.end());
    const auto applied = DiveMarks::apply(log, book.marks, sites, declined);
    // Applying marks may change entries but must neither add nor drop one, and no more dives can
    // be placed than the log holds.
    if (applied.entries.size() != log.size() || applied.placed.size() > log.size()) {
        std::abort();
    }
    for (const auto& entry : applied.entries) {
        if (!graphemesAtMost(entry.notes, 4000)) {
            std::abort();
        }
    }
    const auto pending = DiveMarks::pendingDives(book.marks, {});
    // Pending dives must come latest end first; equal ends are allowed.
    for (std::size_t i = 1; i < pending.size(); ++i) {
        if (pending[i - 1].end < pending[i].end) {
            std::abort();
        }
    }
    DiveMarkBook added;
    for (const auto& mark : book.marks) {
        added.add(mark);
    }
    // Whatever order the marks arrive in, adding must keep the book within its cap and sorted
    // newest first, with equal times allowed.
    if (added.marks.size() > DiveMarkBook::maxMarks ||
        !std::is_sorted(added.marks.begin(), added.marks.end(),
                        [](const DiveMark& a, const DiveMark& b) { return a.time > b.time; })) {
        std::abort();
    }
    return 0;
}
