// The bytes of a save: records this build did not change go back as stored, changed records
// keep the stored members this build does not know, held elements stay in the file; and the
// canonical form in which stored and encoded records are compared and files are written.
#include "ostrakel/store/json_file_store_retention_internal.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace ostrakel::detail {

std::optional<std::string_view> Loaded::storedText(std::uint32_t at, std::uint32_t length) {
    if (spans) {
        return spans->span(at, length);
    }
    if (std::uint64_t(at) + length > text.size()) {
        return std::nullopt;
    }
    return std::string_view(text).substr(at, length);
}

void Loaded::finishWaiting() {
    std::stable_sort(
        waiting.begin(), waiting.end(),
        [](const WaitingElement& a, const WaitingElement& b) { return a.idDigest < b.idDigest; });
    waiting.shrink_to_fit();
}

std::uint64_t idDigest(std::string_view id) noexcept {
    // FNV-1a: stable, and equal ids always meet; unequal ones that meet are told apart.
    std::uint64_t digest = 14695981039346656037u;
    for (const char c : id) {
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211u;
    }
    return digest;
}

std::optional<std::string> canonicalForm(const nlohmann::json& value) {
    try {
        // The default object type keeps members sorted by key at every depth.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::string compactText(const nlohmann::json& value) {
    auto text = canonicalForm(value);
    if (!text) {
        throw EncodingError("JSON file store: a text is not valid UTF-8");
    }
    return std::move(*text);
}

std::optional<std::string> recordID(const nlohmann::json& value) {
    if (!value.is_object()) {
        return std::nullopt;
    }
    const auto id = value.find("id");
    if (id == value.end() || !id->is_string()) {
        return std::nullopt;
    }
    return lowerCased(id->get_ref<const std::string&>());
}

bool sameJson(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number_integer() && b.is_number_integer()) {
        if (a.is_number_unsigned() == b.is_number_unsigned()) {
            return a == b;
        }
        const nlohmann::json& signedOne = a.is_number_unsigned() ? b : a;
        const nlohmann::json& unsignedOne = a.is_number_unsigned() ? a : b;
        const auto value = signedOne.get<std::int64_t>();
        return value >= 0 && static_cast<std::uint64_t>(value) == unsignedOne.get<std::uint64_t>();
    }
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case nlohmann::json::value_t::object: {
        if (a.size() != b.size()) {
            return false;
        }
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key() || !sameJson(*i, *j)) {
                return false;
            }
        }
        return true;
    }
    case nlohmann::json::value_t::array: {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameJson(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    case nlohmann::json::value_t::number_float: {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return x == y && std::signbit(x) == std::signbit(y); // 0.0 and -0.0 are written apart
    }
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::boolean:
    case nlohmann::json::value_t::string:
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::binary:
    case nlohmann::json::value_t::discarded:
        return a == b;
    }
    return false;
}

bool comparedWithStored(const nlohmann::json& stored, const nlohmann::json& encoded,
                        StoredElement& out) {
    // Most records read back exactly as stored: then a save writes what this build makes of
    // them and nothing of the stored text needs keeping, not even its digest.
    if (sameJson(stored, encoded)) {
        return true;
    }
    const auto canonical = canonicalForm(encoded);
    auto raw = canonicalForm(stored);
    if (!canonical || !raw) {
        return false;
    }
    auto difference = std::make_unique<StoredDifference>();
    difference->encoding = sha256(*canonical);
    difference->raw = std::move(*raw);
    for (const auto& [key, member] : stored.items()) {
        if (!encoded.contains(key)) {
            difference->unknownKeys.push_back(key);
        }
    }
    out.difference = std::move(difference);
    return true;
}

namespace {

using nlohmann::json;

/// Our own canonical text; nothing when it is absent or (never expected) does not parse.
std::optional<json> parsedForm(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    try {
        return json::parse(*text);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

/// `value` with the members of `stored` added that neither it nor the load-time form has: the
/// members this build did not know when it read the file. Without a load-time form every
/// member `value` lacks is added.
json withUnknownMembers(json value, const json& stored, const std::optional<json>& loadTime) {
    for (const auto& [key, member] : stored.items()) {
        if (!value.contains(key) && !(loadTime && loadTime->contains(key))) {
            value[key] = member;
        }
    }
    return value;
}

/// Elements that are objects with a non-empty record id, by id.
std::unordered_map<std::string, const json*> byID(const json& array) {
    std::unordered_map<std::string, const json*> index;
    for (const auto& element : array) {
        auto id = recordID(element);
        if (!id || id->empty()) {
            continue;
        }
        if (!index.emplace(std::move(*id), &element).second) {
            throw DuplicateRecordIds{};
        }
    }
    return index;
}

/// The new value `n` with the unknown members of the stored value `r` at every depth;
/// `baseline` is what this build made of `r` when it loaded it.
json carrying(const json& n, const json* baseline, const json& r) {
    if (baseline) {
        const auto a = canonicalForm(n);
        const auto b = canonicalForm(*baseline);
        if (a && b && *a == *b) {
            return r; // nothing this build knows changed: keep the stored value whole
        }
    }
    if (n.is_object() && r.is_object()) {
        const json* bo = baseline && baseline->is_object() ? baseline : nullptr;
        json result = n;
        for (const auto& [key, stored] : r.items()) {
            if (const auto member = n.find(key); member != n.end()) {
                const json* base = nullptr;
                if (bo) {
                    if (const auto b = bo->find(key); b != bo->end()) {
                        base = &*b;
                    }
                }
                result[key] = carrying(*member, base, stored);
            } else if (!(bo && bo->contains(key))) {
                result[key] = stored; // unknown to this build
            }                         // else known and removed: stays out
        }
        return result;
    }
    if (n.is_array() && r.is_array()) {
        static const json noBaseline = json::array();
        const json& ba = baseline && baseline->is_array() ? *baseline : noBaseline;
        const auto storedIndex = byID(r);
        const auto baselineIndex = byID(ba);
        byID(n); // duplicates in the new array fail as well
        json result = json::array();
        for (const auto& element : n) {
            const auto id = recordID(element);
            const auto stored = id && !id->empty() ? storedIndex.find(*id) : storedIndex.end();
            if (stored == storedIndex.end()) {
                result.push_back(element);
                continue;
            }
            const auto base = baselineIndex.find(*id);
            result.push_back(carrying(element, base == baselineIndex.end() ? nullptr : base->second,
                                      *stored->second));
        }
        return result;
    }
    return n;
}

class ArrayText {
public:
    /// Room for `bytes` at once: growing by doubling would hold up to three times the text
    /// while it is copied.
    void reserve(std::size_t bytes) { text_.reserve(bytes); }
    void add(std::string_view element) {
        text_ += text_.empty() ? '[' : ',';
        elements_.emplace_back(text_.size(), element.size());
        text_ += element;
    }
    Encoded finish() && {
        text_ += text_.empty() ? "[]" : "]";
        return Encoded{std::move(text_), true, std::move(elements_)};
    }

private:
    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> elements_;
};

Encoded plain(const json& value) {
    if (!value.is_array()) {
        return Encoded{compactText(value), false, {}};
    }
    ArrayText text;
    for (const auto& element : value) {
        text.add(compactText(element));
    }
    return std::move(text).finish();
}

/// How a waiting element compares, as its load would have compared it.
enum class Settled {
    otherId, ///< its text is of another id of the same digest
    none,    ///< no stored form to lend
    lends,
};

/// Compares the waiting element `waiting`, if its text is of `id`, into `out`.
Settled settle(const WaitingElement& waiting, const std::string& id, Loaded& own,
               StoredElement& out) {
    // Compared on a copy: running out of memory midway leaves the element waiting, never
    // looking as if it read back as stored.
    StoredElement compared;
    compared.at = waiting.at;
    compared.length = waiting.length;
    const auto done = [&out, &compared](bool lends) {
        out = std::move(compared);
        return lends ? Settled::lends : Settled::none;
    };
    const auto text = own.storedText(waiting.at, waiting.length);
    if (!text) {
        return done(false);
    }
    std::optional<json> stored;
    try {
        stored = parseJson(*text, {JSONFileStore::maxFileDepth - 1, JSONFileStore::maxFileBytes});
    } catch (const JsonReadError&) {
        return done(false);
    }
    if (recordID(*stored) != id) {
        return Settled::otherId;
    }
    json encoded;
    try {
        own.reencode(*stored, encoded);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return done(false);
    }
    return done(comparedWithStored(*stored, encoded, compared));
}

/// The waiting elements filed under `id`'s digest, in file order; some may be of other ids.
std::pair<std::vector<WaitingElement>::const_iterator, std::vector<WaitingElement>::const_iterator>
waitingOf(const Loaded& own, const std::string& id) {
    const std::uint64_t digest = idDigest(id);
    return std::equal_range(
        own.waiting.begin(), own.waiting.end(), WaitingElement{digest, 0, 0},
        [](const WaitingElement& a, const WaitingElement& b) { return a.idDigest < b.idDigest; });
}

/// Settles `id` for good: the first element of the id in the file lends its stored form; when
/// it waits and turns out to have none, the next one of the id does, and so on. The entry of
/// `elements` that says so; `none` set when no element lends.
StoredElement& settled(Loaded& own, const std::string& id) {
    auto [first, last] = waitingOf(own, id);
    const auto found = own.elements.find(id);
    // The element compared at the load counts from its place in the file.
    const std::uint32_t comparedAt =
        found == own.elements.end() ? std::numeric_limits<std::uint32_t>::max() : found->second.at;
    StoredElement result;
    result.none = true;
    bool decided = false;
    for (auto it = first; it != last && it->at < comparedAt && !decided; ++it) {
        StoredElement compared;
        switch (settle(*it, id, own, compared)) {
        case Settled::otherId:
            break;
        case Settled::none:
            break;
        case Settled::lends:
            result = std::move(compared);
            decided = true;
            break;
        }
    }
    if (!decided && found != own.elements.end()) {
        result = std::move(found->second);
        result.none = false;
    }
    result.settled = true;
    result.pending = false;
    auto& entry = own.elements[id];
    entry = std::move(result);
    return entry;
}

/// One element of a list as the list rule writes it, from its canonical text `now` and its
/// record id; `tree` gives the element's tree from `now`, needed only when stored members are
/// carried into it. `seen`, when given, collects the ids written.
std::string listElement(std::string now, std::optional<std::string> id,
                        const std::function<json(const std::string&)>& tree, Loaded& own,
                        std::unordered_set<std::string>* seen) {
    if (!id) {
        return now;
    }
    const auto found = own.elements.find(*id);
    if (found == own.elements.end() || !found->second.settled) {
        const auto [first, last] = waitingOf(own, *id);
        // The only element of its id (or digest) waits, and its stored text is what this build
        // writes: whether the record changed or not, the same bytes go back, so the comparison
        // can wait on. Equal texts are of one id.
        const bool unstored = found == own.elements.end() && first == last;
        if (unstored ||
            (found == own.elements.end() && last - first == 1 && first->length == now.size() &&
             own.storedText(first->at, first->length) == now)) {
            if (seen) {
                seen->insert(std::move(*id));
            }
            return now; // added since the load, or as stored
        }
    }
    StoredElement& stored =
        found != own.elements.end() && found->second.settled ? found->second : settled(own, *id);
    if (seen) {
        seen->insert(std::move(*id));
    }
    if (stored.none) {
        return now; // added since the load
    }
    if (!stored.difference) {
        return now; // read back as stored: this build's form is the stored text
    }
    const StoredDifference& was = *stored.difference;
    if (sha256(now) == was.encoding) {
        // Unchanged: back as stored, unknown members included.
        return was.raw;
    }
    if (was.unknownKeys.empty()) {
        return now;
    }
    // Changed: the members this build does not know come along, unless it set them itself.
    json element = tree(now);
    const json raw = json::parse(was.raw);
    for (const auto& key : was.unknownKeys) {
        if (!element.contains(key)) {
            element[key] = raw.at(key);
        }
    }
    return compactText(element);
}

std::string listElement(json element, Loaded& own, std::unordered_set<std::string>* seen) {
    auto id = recordID(element);
    std::string now = compactText(element);
    return listElement(
        std::move(now), std::move(id),
        [&element](const std::string&) { return std::move(element); }, own, seen);
}

json singleRule(json value, const Loaded& own) {
    if (!own.objectRaw) {
        return value;
    }
    const auto newID = recordID(value);
    const auto storedID = recordID(*own.objectRaw);
    if (newID != storedID) {
        return value; // another record: nothing is carried
    }
    const auto now = canonicalForm(value);
    if (now == own.objectEncoding) {
        return *own.objectRaw;
    }
    return withUnknownMembers(std::move(value), *own.objectRaw, parsedForm(own.objectEncoding));
}

} // namespace

Encoded retentionEncoded(json encoded, const Loaded* own, const Loaded* lender) {
    if (lender && lender->objectRaw && encoded.is_object()) {
        const auto id = recordID(encoded);
        if (id && !id->empty() && recordID(*lender->objectRaw) == id) {
            const auto baseline = parsedForm(lender->objectEncoding);
            return plain(carrying(encoded, baseline ? &*baseline : nullptr, *lender->objectRaw));
        }
    }
    if (own && encoded.is_object()) {
        return plain(singleRule(std::move(encoded), *own));
    }
    return plain(encoded);
}

void retentionStreamedList(std::size_t count, const std::function<void(std::size_t, json&)>& encode,
                           Loaded* own, const std::function<void(std::string_view)>& element,
                           const ListText& text) {
    // Element by element, so that only one record's tree exists at a time.
    // The ids written matter only to leave out the held elements they replace.
    std::unordered_set<std::string> seen;
    auto* const seenIDs = own && !own->held.empty() ? &seen : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        if (text.make && text.parts) {
            if (auto made = text.make(i, *text.parts)) {
                if (!own) {
                    element(made->text);
                    continue;
                }
                element(listElement(
                    std::move(made->text), std::move(made->id),
                    [](const std::string& now) { return json::parse(now); }, *own, seenIDs));
                continue;
            }
        }
        json value;
        encode(i, value);
        element(own ? listElement(std::move(value), *own, seenIDs) : compactText(value));
    }
    if (text.parts) {
        text.parts->sweep();
    }
    if (own) {
        for (const auto& held : own->held) {
            const auto id = recordID(held);
            if (id && seen.contains(*id)) {
                continue; // replaced by the record of that id
            }
            element(compactText(held));
        }
        if (own->spans) {
            own->spans->release();
        }
    }
}

Encoded retentionEncodedList(std::size_t count,
                             const std::function<void(std::size_t, json&)>& encode, Loaded* own,
                             std::size_t sizeHint) {
    ArrayText text;
    text.reserve(sizeHint);
    retentionStreamedList(count, encode, own, [&text](std::string_view e) { text.add(e); });
    return std::move(text).finish();
}

} // namespace ostrakel::detail
