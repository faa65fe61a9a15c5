// The diver's personal and emergency data, one record per data folder.
#include "ostrakel/profile/diver_profile.hpp"

#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

// Checks, writes, reads and hashes the diver's profile. Reading goes through one lookup that takes
// null for a missing key; a bad text or date then fails the whole record with its key in the
// message, while an unreadable rebreather, computer or set of plan defaults is dropped alone. The
// record store uses the same two conversions, fixed to the store's date coding. A new field has to
// be added to both, or it is lost at the next save.
const Json* present(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Missing, null and "" all come back as an empty text, so they cannot be told apart after reading.
std::string strictText(const Json& object, const char* key) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        throw DecodingError(std::string("DiverProfile.") + key + ": not a text");
    }
    return value->get<std::string>();
}

std::optional<Date> strictDate(const Json& object, const char* key, DateCoding coding) {
    const Json* value = present(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    try {
        return decodeDate(*value, coding);
    } catch (const DecodingError& error) {
        // Thrown again only to put the key in front of the cause.
        throw DecodingError(std::string("DiverProfile.") + key + ": " + error.what());
    }
}

} // namespace

// Neither conversion calls this, so a profile just read may exceed the limits until the caller
// asks. Dates, `computer` and `planDefaults` are not looked at.
bool DiverProfile::isValid() const {
    return graphemesAtMost(name, 120) && graphemesAtMost(phone, 40) &&
           graphemesAtMost(emergencyContactName, 120) &&
           graphemesAtMost(emergencyContactPhone, 40) && graphemesAtMost(bloodType, 10) &&
           graphemesAtMost(medicalNotes, 4000) && graphemesAtMost(notes, 4000) &&
           (!rebreather || rebreather->isValid());
}

bool DiverProfile::isEmpty() const {
    return !rebreather && !planDefaults && (!computer || computer->empty()) && name.empty() &&
           !birthDate && phone.empty() && emergencyContactName.empty() &&
           emergencyContactPhone.empty() && bloodType.empty() && medicalNotes.empty() &&
           notes.empty();
}

nlohmann::json toJson(const DiverProfile& profile, DateCoding coding) {
    Json out = Json::object();
    if (profile.planDefaults) {
        out["planDefaults"] = toJson(*profile.planDefaults);
    }
    out["name"] = profile.name;
    if (profile.birthDate) {
        out["birthDate"] = encodeDate(*profile.birthDate, coding);
    }
    out["phone"] = profile.phone;
    out["emergencyContactName"] = profile.emergencyContactName;
    out["emergencyContactPhone"] = profile.emergencyContactPhone;
    out["bloodType"] = profile.bloodType;
    out["medicalNotes"] = profile.medicalNotes;
    out["notes"] = profile.notes;
    out["updatedAt"] = encodeDate(profile.updatedAt, coding);
    if (profile.rebreather) {
        out["rebreather"] = toJson(*profile.rebreather);
    }
    if (profile.computer) {
        // A present but empty computer is written as "" and reads back as present, so the round
        // trip keeps equality even though `isEmpty` ignores such a value.
        out["computer"] = *profile.computer;
    }
    return out;
}

DiverProfile diverProfileFromJson(const nlohmann::json& json, DateCoding coding, Date now) {
    if (!json.is_object()) {
        throw DecodingError("DiverProfile: not an object");
    }
    DiverProfile profile;
    profile.name = strictText(json, "name");
    profile.birthDate = strictDate(json, "birthDate", coding);
    profile.phone = strictText(json, "phone");
    profile.emergencyContactName = strictText(json, "emergencyContactName");
    profile.emergencyContactPhone = strictText(json, "emergencyContactPhone");
    profile.bloodType = strictText(json, "bloodType");
    profile.medicalNotes = strictText(json, "medicalNotes");
    profile.notes = strictText(json, "notes");
    // Without a stamp the record counts as changed at `now`; two reads can therefore differ unless
    // the caller passes the same moment.
    profile.updatedAt = strictDate(json, "updatedAt", coding).value_or(now);
    if (const Json* rebreather = present(json, "rebreather")) {
        try {
            // A throw comes before the assignment, so the field simply stays absent. Errors other
            // than `DecodingError` still reach the caller.
            profile.rebreather = rebreatherFromJson(*rebreather);
        } catch (const DecodingError&) {
            // A damaged unit must not cost the diver the rest of the profile.
        }
    }
    // Unlike the texts above, a number or list here is passed over without an error.
    if (const Json* computer = present(json, "computer"); computer && computer->is_string()) {
        profile.computer = computer->get<std::string>();
    }
    // The object test keeps the rule that present plan defaults are a JSON object.
    if (const Json* defaults = present(json, "planDefaults"); defaults && defaults->is_object()) {
        try {
            profile.planDefaults = AnyJSON::fromJson(*defaults);
        } catch (const Error&) {
            // Too deep to keep: left absent like any value that cannot be read.
        }
    }
    return profile;
}

DiverProfile RecordCoding<DiverProfile>::decode(const nlohmann::json& json) {
    return diverProfileFromJson(json, DateCoding::store);
}

void RecordCoding<DiverProfile>::encode(const DiverProfile& profile, nlohmann::json& out) {
    out = toJson(profile, DateCoding::store);
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::DiverProfile>::operator()(const ostrakel::DiverProfile& p) const noexcept {
    using namespace ostrakel;
    std::size_t seed = 0;
    const std::hash<std::string> text;
    const auto date = [](const Date& d) { return hashDouble(d.secondsSince2001); };
    hashCombine(seed, text(p.name));
    hashCombine(seed, p.birthDate ? date(*p.birthDate) : 0u);
    // Pointers spare a copy of each text, which a list of the strings themselves would make.
    for (const auto* field : {&p.phone, &p.emergencyContactName, &p.emergencyContactPhone,
                              &p.bloodType, &p.medicalNotes, &p.notes}) {
        hashCombine(seed, text(*field));
    }
    // Equality compares the stamp too, so profiles that differ only in `updatedAt` are different
    // keys.
    hashCombine(seed, date(p.updatedAt));
    hashOptional(seed, p.rebreather);
    hashOptional(seed, p.computer);
    hashOptional(seed, p.planDefaults);
    return seed;
}
