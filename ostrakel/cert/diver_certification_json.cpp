// A certification card's stored or synced JSON object, read and written.
#include "ostrakel/cert/diver_certification.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

// Converts a card to and from its JSON object, with dates written and read in the coding the
// caller chooses. Reading goes through small typed helpers that return nothing for a missing or
// null key and throw `DecodingError` naming the key for a wrong kind, so the main function only
// has to choose the defaults. Writing leaves out absent optional fields, which therefore read back
// as absent. A card is returned only when every field has been accepted; the first bad one ends
// the reading.
[[noreturn]] void fail(const char* key, std::string_view problem) {
    std::string message = "DiverCertification.";
    message += key;
    message += ": ";
    message += problem;
    throw DecodingError(message);
}

// Treats a null value like a missing key. The pointer leads into `object`, so it must not outlive
// it.
const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// An empty string is returned as a present text, not as nothing. That matters for `fileName`,
// where an empty name still makes `hasFile` true.
std::optional<std::string> text(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        fail(key, "not a text");
    }
    return value->get<std::string>();
}

std::optional<Date> date(const Json& object, const char* key, DateCoding coding) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    // The decoder's error is caught to put the key in front of its message. `fail` never returns,
    // so no path leaves this function without a value.
    try {
        return decodeDate(*value, coding);
    } catch (const DecodingError& error) {
        fail(key, error.what());
    }
}

// Absent and unknown are kept apart: a missing key returns nothing and lets the caller pick a
// default, while a text outside the enum's table throws.
template <class E> std::optional<E> enumerated(const Json& object, const char* key) {
    const auto raw = text(object, key);
    if (!raw) {
        return std::nullopt;
    }
    const auto value = fromRawValue<E>(*raw);
    if (!value) {
        fail(key, "unknown value");
    }
    return value;
}

} // namespace

DiverCertification diverCertificationFromJson(const Json& json, DateCoding coding, Date now) {
    if (!json.is_object()) {
        throw DecodingError("DiverCertification: not an object");
    }
    // The new card already carries a random id, which stays when the JSON has none. Reading the
    // same object without an id twice therefore gives two different ids.
    DiverCertification c;
    if (const auto id = text(json, "id")) {
        const auto uuid = Uuid::parse(*id);
        if (!uuid) {
            fail("id", "not an identifier");
        }
        c.id = *uuid;
    }
    c.agency = enumerated<CertificationAgency>(json, "agency").value_or(CertificationAgency::padi);
    c.agencyName = text(json, "agencyName").value_or("");
    c.level = text(json, "level").value_or("");
    c.number = text(json, "number").value_or("");
    c.issueDate = date(json, "issueDate", coding);
    c.expirationDate = date(json, "expirationDate", coding);
    c.instructor = text(json, "instructor").value_or("");
    c.diveCenter = text(json, "diveCenter").value_or("");
    c.notes = text(json, "notes").value_or("");
    c.fileName = text(json, "fileName");
    c.fileType = enumerated<CertificateFileType>(json, "fileType");
    if (const Json* size = present(json, "fileSize")) {
        c.fileSize = detail::jsonInteger(*size);
        if (!c.fileSize) {
            fail("fileSize", "not a whole number");
        }
    }
    c.originalFileName = text(json, "originalFileName");
    if (const Json* v = present(json, "verification")) {
        if (!v->is_object()) {
            fail("verification", "not an object");
        }
        // The helpers return nothing for a missing member, which is reported as incomplete; a
        // member of the wrong kind has already thrown under its own key.
        const auto at = date(*v, "verifiedAt", coding);
        const auto by = text(*v, "verifiedBy");
        if (!at || !by) {
            fail("verification", "incomplete");
        }
        c.verification = CertificationVerification{*at, *by, text(*v, "reference")};
    }
    // Each stamp falls back to `now` separately: with only `createdAt` stored, `updatedAt` becomes
    // `now` and not the creation time.
    c.createdAt = date(json, "createdAt", coding).value_or(now);
    c.updatedAt = date(json, "updatedAt", coding).value_or(now);
    c.levelOverride = text(json, "levelOverride");
    c.scanRemovedAt = date(json, "scanRemovedAt", coding);
    // A missing key stays absent instead of becoming false, so `toJson` does not add it when the
    // card is written again.
    if (const Json* accepted = present(json, "expiredAccepted")) {
        if (!accepted->is_boolean()) {
            fail("expiredAccepted", "not a Boolean");
        }
        c.expiredAccepted = accepted->get<bool>();
    }
    return c;
}

Json toJson(const DiverCertification& card, DateCoding coding) {
    Json j = Json::object();
    j["id"] = card.id.text();
    j["agency"] = std::string(rawValue(card.agency));
    j["agencyName"] = card.agencyName;
    j["level"] = card.level;
    j["number"] = card.number;
    j["instructor"] = card.instructor;
    j["diveCenter"] = card.diveCenter;
    j["notes"] = card.notes;
    j["createdAt"] = encodeDate(card.createdAt, coding);
    j["updatedAt"] = encodeDate(card.updatedAt, coding);
    // Skips absent dates, so no null is written for them.
    const auto putDate = [&](const char* key, const std::optional<Date>& d) {
        if (d) {
            j[key] = encodeDate(*d, coding);
        }
    };
    putDate("issueDate", card.issueDate);
    putDate("expirationDate", card.expirationDate);
    putDate("scanRemovedAt", card.scanRemovedAt);
    if (card.fileName) {
        j["fileName"] = *card.fileName;
    }
    if (card.fileType) {
        j["fileType"] = std::string(rawValue(*card.fileType));
    }
    if (card.fileSize) {
        j["fileSize"] = *card.fileSize;
    }
    if (card.originalFileName) {
        j["originalFileName"] = *card.originalFileName;
    }
    if (card.verification) {
        // Braced pairs that each begin with a string become a JSON object, not an array.
        // `reference` is added only when present.
        Json v = {{"verifiedAt", encodeDate(card.verification->verifiedAt, coding)},
                  {"verifiedBy", card.verification->verifiedBy}};
        if (card.verification->reference) {
            v["reference"] = *card.verification->reference;
        }
        j["verification"] = std::move(v);
    }
    if (card.levelOverride) {
        j["levelOverride"] = *card.levelOverride;
    }
    if (card.expiredAccepted) {
        j["expiredAccepted"] = *card.expiredAccepted;
    }
    return j;
}

} // namespace ostrakel
