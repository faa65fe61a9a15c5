// Contribution records and their JSON forms.
#include "ostrakel/community/atlas_contribution.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"
#include "ostrakel/community/atlas_text.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/uuid.hpp"

namespace ostrakel {

namespace {

// Absence is written as an explicit null, so the key stays in the object. optString() takes null
// and a missing key alike, so the value reads back as absent.
AnyJSON optText(const std::optional<std::string>& value) {
    return value ? AnyJSON(*value) : AnyJSON(nullptr);
}

AnyJSON optNumber(const std::optional<std::int64_t>& value) {
    return value ? AnyJSON(*value) : AnyJSON(nullptr);
}

AnyJSON textArray(const std::vector<std::string>& values) {
    AnyJSON::Array out;
    out.reserve(values.size());
    for (const auto& v : values) {
        out.emplace_back(v);
    }
    return out;
}

} // namespace

// The fallback decides whether the member is required: without one, a missing key sets `failed`;
// with one, it yields the fallback. A member that is present but not text, null included, fails
// even when a fallback is given. On failure the result is only a filler, so callers can read all
// members first and test `failed` once at the end.
std::string AtlasReader::string(std::string_view key, const std::optional<std::string>& fallback) {
    const auto it = o.find(key);
    if (it == o.end()) {
        // Or-ing with the old value keeps an earlier failure; a plain assignment would let a later
        // good member clear it.
        failed = failed || !fallback;
        return fallback.value_or(std::string{});
    }
    if (const auto* text = it->second.asString()) {
        return *text;
    }
    failed = true;
    return fallback.value_or(std::string{});
}

// Null counts as absent and is no failure. Any other value that AtlasJ::integer cannot read sets
// `failed`, so an empty result alone does not tell the two cases apart.
std::optional<std::int64_t> AtlasReader::optInt(std::string_view key) {
    const auto it = o.find(key);
    if (it == o.end() || it->second.isNull()) {
        return std::nullopt;
    }
    const auto value = AtlasJ::integer(&it->second);
    failed = failed || !value;
    return value;
}

std::optional<std::string> AtlasReader::optString(std::string_view key) {
    const auto it = o.find(key);
    if (it == o.end() || it->second.isNull()) {
        return std::nullopt;
    }
    if (const auto* text = it->second.asString()) {
        return *text;
    }
    failed = true;
    return std::nullopt;
}

// A missing key gives an empty list, but null is not an array and fails, unlike in optString().
// Elements that are not text are left out and set `failed`, so after a failure the list may be
// shorter than the JSON array and must not be used.
std::vector<std::string> AtlasReader::stringList(std::string_view key) {
    std::vector<std::string> out;
    const auto it = o.find(key);
    if (it == o.end()) {
        return out;
    }
    const auto* array = it->second.asArray();
    if (!array) {
        failed = true;
        return out;
    }
    out.reserve(array->size());
    for (const auto& element : *array) {
        if (const auto* text = element.asString()) {
            out.push_back(*text);
        } else {
            failed = true;
        }
    }
    return out;
}

AnyJSON AtlasTarget::toJSON() const {
    return AnyJSON::Object{{"kind", kind}, {"id", id}};
}

AnyJSON AtlasSource::toJSON() const {
    return AnyJSON::Object{{"title", title},          {"authors", textArray(authors)},
                           {"year", optNumber(year)}, {"publisher", optText(publisher)},
                           {"url", optText(url)},     {"pages", optText(pages)}};
}

// Only the title is required: {"title": "X"} gives a source with no authors and the other members
// absent.
std::optional<AtlasSource> AtlasSource::from(const AnyJSON::Object& o) {
    AtlasReader r{o};
    AtlasSource s;
    s.title = r.string("title");
    s.authors = r.stringList("authors");
    s.year = r.optInt("year");
    s.publisher = r.optString("publisher");
    s.url = r.optString("url");
    s.pages = r.optString("pages");
    if (r.failed) {
        return std::nullopt;
    }
    return s;
}

AnyJSON AtlasNumeric::toJSON() const {
    return AnyJSON::Object{{"sectionId", sectionId}, {"field", field},
                           {"value", value},         {"unit", optText(unit)},
                           {"method", method},       {"baseSeq", optNumber(baseSeq)}};
}

std::optional<AtlasNumeric> AtlasNumeric::from(const AnyJSON::Object& o) {
    // Looked up directly because the value may be of any kind, which none of the reader's typed
    // methods allows. The key must be there, but a null under it is accepted and kept.
    const auto value = o.find("value");
    if (value == o.end()) {
        return std::nullopt;
    }
    AtlasReader r{o};
    AtlasNumeric n;
    n.value = value->second;
    n.sectionId = r.string("sectionId");
    n.field = r.string("field");
    n.unit = r.optString("unit");
    n.method = r.string("method");
    n.baseSeq = r.optInt("baseSeq");
    if (r.failed) {
        return std::nullopt;
    }
    return n;
}

AnyJSON AtlasPermission::toJSON() const {
    return AnyJSON::Object{{"holder", holder},
                           {"statement", statement},
                           {"evidenceAttachmentId", optText(evidenceAttachmentId)}};
}

// Holder and statement fall back to empty text, so an empty object still reads as a permission
// that is present. Null in either of them fails.
std::optional<AtlasPermission> AtlasPermission::from(const AnyJSON::Object& o) {
    AtlasReader r{o};
    AtlasPermission p;
    p.holder = r.string("holder", std::string{});
    p.statement = r.string("statement", std::string{});
    p.evidenceAttachmentId = r.optString("evidenceAttachmentId");
    if (r.failed) {
        return std::nullopt;
    }
    return p;
}

AnyJSON AtlasAttribution::toJSON() const {
    return AnyJSON::Object{{"publicName", optText(publicName)}, {"consent", consent}};
}

AnyJSON AtlasContribution::toJSON() const {
    AnyJSON::Array numbers;
    numbers.reserve(numeric.size());
    for (const auto& n : numeric) {
        numbers.push_back(n.toJSON());
    }
    AnyJSON::Object seqs;
    // A key without a number is written as null rather than dropped, so fromJSON() restores the
    // same map entries.
    for (const auto& [key, seq] : baseSeq) {
        seqs.emplace(key, optNumber(seq));
    }
    return AnyJSON::Object{
        {"clientId", clientId},
        {"vizuId", vizuId},
        {"target", target.toJSON()},
        {"kind", kind},
        {"corrects", optText(corrects)},
        {"topic", optText(topic)},
        {"title", title},
        {"body", body},
        {"basis", basis},
        {"observedOn", optText(observedOn)},
        {"source", source ? source->toJSON() : AnyJSON(nullptr)},
        {"surveyAuthors", textArray(surveyAuthors)},
        {"numeric", std::move(numbers)},
        {"licence", licence},
        {"permission", permission ? permission->toJSON() : AnyJSON(nullptr)},
        {"attribution", attribution.toJSON()},
        {"attachments", textArray(attachments)},
        {"baseSeq", std::move(seqs)},
    };
}

// The nested objects are read by their own readers or from() functions and reject at once, while
// failures among the top-level members gather in `r` and are tested at the end.
std::optional<AtlasContribution> AtlasContribution::fromJSON(const AnyJSON& json) {
    const auto* o = json.asObject();
    if (!o) {
        return std::nullopt;
    }
    AtlasReader r{*o};
    AtlasContribution c;
    // Read before the target, which takes this id when the JSON names none. If it is missing, the
    // empty text is carried along until the final test of `r.failed` rejects the result.
    c.vizuId = r.string("vizuId");

    // Only a missing target means the whole cave; a null one is not an object and rejects the
    // contribution.
    if (const auto* target = json.find("target")) {
        const auto* t = target->asObject();
        if (!t) {
            return std::nullopt;
        }
        AtlasReader tr{*t};
        c.target.kind = tr.string("kind", std::string("vizu"));
        // A target that is given must bring its own id; the default of vizuId applies only when
        // the whole member is missing.
        c.target.id = tr.string("id");
        if (tr.failed) {
            return std::nullopt;
        }
    } else {
        c.target = AtlasTarget{"vizu", c.vizuId};
    }

    // toJSON() writes null for a missing source or permission, so null has to read as absent here
    // and below.
    if (const auto* source = json.find("source"); source && !source->isNull()) {
        const auto* s = source->asObject();
        // The assignment inside the condition stores the parsed source and tests in one step
        // whether there was one.
        if (!s || !(c.source = AtlasSource::from(*s))) {
            return std::nullopt;
        }
    }
    if (const auto* permission = json.find("permission"); permission && !permission->isNull()) {
        const auto* p = permission->asObject();
        if (!p || !(c.permission = AtlasPermission::from(*p))) {
            return std::nullopt;
        }
    }
    if (const auto* attribution = json.find("attribution")) {
        const auto* a = attribution->asObject();
        if (!a) {
            return std::nullopt;
        }
        AtlasReader ar{*a};
        c.attribution.publicName = ar.optString("publicName");
        // A missing consent leaves the default of false. Any value that is not a boolean, null
        // included, rejects the contribution instead of being read as a yes or no.
        if (const auto* consent = attribution->find("consent")) {
            if (!consent->asBool()) {
                return std::nullopt;
            }
            c.attribution.consent = *consent->asBool();
        }
        if (ar.failed) {
            return std::nullopt;
        }
    }
    if (const auto* numeric = json.find("numeric")) {
        const auto* list = numeric->asArray();
        if (!list) {
            return std::nullopt;
        }
        c.numeric.reserve(list->size());
        for (const auto& element : *list) {
            const auto* e = element.asObject();
            // An element that is not an object takes the same path as one that fails to parse: a
            // single bad entry rejects the whole contribution, not just itself.
            auto n = e ? AtlasNumeric::from(*e) : std::nullopt;
            if (!n) {
                return std::nullopt;
            }
            c.numeric.push_back(std::move(*n));
        }
    }
    if (const auto* seqs = json.find("baseSeq")) {
        const auto* map = seqs->asObject();
        if (!map) {
            return std::nullopt;
        }
        // Null is kept as an entry without a number: {"a": null, "b": 7} gives "a" with no value
        // and "b" with 7. A value that is neither null nor a whole number rejects the
        // contribution.
        for (const auto& [key, value] : *map) {
            if (value.isNull()) {
                c.baseSeq.emplace(key, std::nullopt);
            } else if (const auto seq = AtlasJ::integer(&value)) {
                c.baseSeq.emplace(key, *seq);
            } else {
                return std::nullopt;
            }
        }
    }
    // Only a missing key gets a new id; null or a number under it goes to the reader and fails.
    // Because the id is random, reading the same JSON twice without one gives two contributions
    // that do not compare equal.
    if (o->find("clientId") == o->end()) {
        c.clientId = randomUuid(UuidCase::lower);
    } else {
        c.clientId = r.string("clientId");
    }
    c.kind = r.string("kind", std::string("text"));
    c.corrects = r.optString("corrects");
    c.topic = r.optString("topic");
    c.title = r.string("title", std::string{});
    c.body = r.string("body", std::string{});
    c.basis = r.string("basis", std::string("observation"));
    c.observedOn = r.optString("observedOn");
    c.surveyAuthors = r.stringList("surveyAuthors");
    c.licence = r.string("licence", std::string("CC-BY-4.0"));
    c.attachments = r.stringList("attachments");
    // This one test covers every read through `r`, including vizuId at the top, so it must stay
    // after the last of them.
    if (r.failed) {
        return std::nullopt;
    }
    return c;
}

AnyJSON AtlasLocalFile::toJSON() const {
    AnyJSON::Object out{{"localId", localId}, {"fileName", fileName}, {"mime", mime},
                        {"bytes", bytes},     {"sha256", sha256},     {"kind", kind}};
    if (serverId) {
        out.emplace("serverId", *serverId);
    }
    return out;
}

// Failures throw here, where the other readers return nothing. The struct's default kind of
// "photo" does not apply: "kind" is read without a fallback and must be present.
AtlasLocalFile AtlasLocalFile::fromJSON(const AnyJSON& json) {
    const auto* o = json.asObject();
    if (!o) {
        throw DecodingError("attachment file is not an object");
    }
    AtlasReader r{*o};
    AtlasLocalFile f;
    f.localId = r.string("localId");
    f.fileName = r.string("fileName");
    f.mime = r.string("mime");
    // Read by hand because optInt() would accept a missing or null size as absent, while here the
    // size is required. The check also makes the dereference below valid.
    const auto bytes = o->find("bytes");
    if (bytes == o->end() || !AtlasJ::integer(&bytes->second)) {
        throw DecodingError("attachment file has no whole \"bytes\"");
    }
    f.bytes = *AtlasJ::integer(&bytes->second);
    f.sha256 = r.string("sha256");
    f.kind = r.string("kind");
    f.serverId = r.optString("serverId");
    if (r.failed) {
        throw DecodingError("attachment file lacks a member or has one of the wrong kind");
    }
    return f;
}

namespace AtlasContribStates {

namespace {

// The order must match both the enum and allCases, since text() indexes by the enum's value and
// fromText() pairs equal positions: "pending_review" stands at index 3, as pendingReview does in
// both.
constexpr std::array<std::string_view, 9> kStateTexts{
    "draft",    "queued",   "submitted", "pending_review", "needs_evidence",
    "accepted", "rejected", "withdrawn", "reverted",
};

} // namespace

// The index is not checked, so the state must be one of the enumerators.
std::string_view text(AtlasContribState state) {
    return kStateTexts[static_cast<std::size_t>(state)];
}

// The match is exact, case included: "Draft" gives nothing.
std::optional<AtlasContribState> fromText(std::string_view value) {
    for (std::size_t i = 0; i < kStateTexts.size(); ++i) {
        if (kStateTexts[i] == value) {
            return allCases[i];
        }
    }
    return std::nullopt;
}

// An unknown text ends up as a state that editable() accepts and terminal() does not.
AtlasContribState of(const std::optional<std::string>& value) {
    return value ? fromText(*value).value_or(AtlasContribState::draft) : AtlasContribState::draft;
}

AtlasContribState decode(const AnyJSON& json) {
    const auto* value = json.asString();
    return value ? fromText(*value).value_or(AtlasContribState::draft) : AtlasContribState::draft;
}

// All states are listed without a default, so a compiler that warns about unhandled enumerators
// points here when one is added. The return after the switch serves values outside the enum.
bool editable(AtlasContribState state) {
    switch (state) {
    case AtlasContribState::draft:
    case AtlasContribState::needsEvidence:
        return true;
    case AtlasContribState::queued:
    case AtlasContribState::submitted:
    case AtlasContribState::pendingReview:
    case AtlasContribState::accepted:
    case AtlasContribState::rejected:
    case AtlasContribState::withdrawn:
    case AtlasContribState::reverted:
        return false;
    }
    return false;
}

// Not the opposite of editable(): queued, submitted and pendingReview are neither editable nor
// final.
bool terminal(AtlasContribState state) {
    switch (state) {
    case AtlasContribState::accepted:
    case AtlasContribState::rejected:
    case AtlasContribState::withdrawn:
    case AtlasContribState::reverted:
        return true;
    case AtlasContribState::draft:
    case AtlasContribState::queued:
    case AtlasContribState::submitted:
    case AtlasContribState::pendingReview:
    case AtlasContribState::needsEvidence:
        return false;
    }
    return false;
}

// The text key is built from the state's wire text: pendingReview gives "pending_review" and so
// "STATE_PENDING_REVIEW". Only a to z are raised, independent of the locale, and the underscore
// passes unchanged. Renaming a state text therefore also changes the key looked up.
std::string label(AtlasContribState state) {
    std::string key = "STATE_";
    for (const char c : text(state)) {
        key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return AtlasText::t(key);
}

} // namespace AtlasContribStates

} // namespace ostrakel
