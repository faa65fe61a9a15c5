// The diver's insurance policies: insurer, plan, cover period, contacts and an optional scan.
#include "ostrakel/profile/insurance_policy.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_record_internal.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

using Json = nlohmann::json;

// Reads, writes, checks, titles and hashes insurance policies, and works out the state of their
// cover. The field readers share one lookup, which takes null for missing, and one failure routine
// that names the key. Reading tests kinds and enum texts but not lengths or the scan name; those
// are left to `isValid`, which the caller has to ask. The state of cover is never stored: it is
// computed from the end date and a given moment, then turned into text by its own label.
[[noreturn]] void fail(const char* key, std::string_view problem) {
    throw DecodingError(std::string("InsurancePolicy.") + key + ": " + std::string(problem));
}

const Json* presentField(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Keeps a missing text apart from an empty one. Callers that do not need the difference add
// `value_or("")`; `fileName` does need it, since its presence alone means that there is a scan.
std::optional<std::string> optionalText(const Json& object, const char* key) {
    const Json* value = presentField(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        fail(key, "not a text");
    }
    return value->get<std::string>();
}

std::optional<Date> optionalDate(const Json& object, const char* key, DateCoding coding) {
    const Json* value = presentField(object, key);
    if (value == nullptr) {
        return std::nullopt;
    }
    try {
        return decodeDate(*value, coding);
    } catch (const DecodingError& error) {
        // `fail` never returns, so this path needs no value of its own.
        fail(key, error.what());
    }
}

// Builds on `optionalText`, so a number is refused as "not a text" and only a text outside the
// enum's table as "unknown value".
template <class E> std::optional<E> optionalEnum(const Json& object, const char* key) {
    const auto text = optionalText(object, key);
    if (!text) {
        return std::nullopt;
    }
    const auto value = fromRawValue<E>(*text);
    if (!value) {
        fail(key, "unknown value");
    }
    return value;
}

/// Letters, digits, "-", "_" and "." only, so the name can neither leave the scans folder nor
/// name a hidden or special file.
bool isPlainScanName(std::string_view name) {
    // The leading dot rules out hidden names as well as "." and "..". The later search also
    // refuses two dots in the middle: "scan-1.pdf" passes, ".pdf" and "a..pdf" do not. The size
    // counts bytes, which equal characters here because the test below lets only ASCII through.
    if (name.empty() || name.size() > 255 || name.front() == '.' ||
        name.find("..") != std::string_view::npos) {
        return false;
    }
    // Spelled-out ranges do not depend on the locale and are well defined for negative `char`
    // values, which `std::isalnum` is not.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

} // namespace

std::string label(InsuranceProvider provider) {
    switch (provider) {
    case InsuranceProvider::dan:
        return I18n::text(InsuranceText::dan);
    case InsuranceProvider::diveassure:
        return I18n::text(InsuranceText::diveassure);
    case InsuranceProvider::other:
        return I18n::text(InsuranceText::other);
    }
    return {};
}

std::string InsuranceStatus::label() const {
    switch (kind) {
    case Kind::expiringSoon:
        return I18n::text(InsuranceText::expiringSoon, days);
    case Kind::active:
        return I18n::text(InsuranceText::active);
    case Kind::expired:
        return I18n::text(InsuranceText::expired);
    case Kind::noDates:
        return I18n::text(InsuranceText::noDates);
    }
    return {};
}

bool InsurancePolicy::isValid() const {
    // An absent scan name is valid. The dates, the scan's type and size and its original name play
    // no part.
    return graphemesAtMost(providerName, 60) && graphemesAtMost(plan, 120) &&
           graphemesAtMost(policyNumber, 80) && graphemesAtMost(holderName, 120) &&
           graphemesAtMost(emergencyPhone, 40) && graphemesAtMost(coverage, 2000) &&
           graphemesAtMost(notes, 4000) && (!fileName || isPlainScanName(*fileName));
}

std::string InsurancePolicy::providerLabel() const {
    // A name typed earlier may remain stored under another provider; it is ignored there. An empty
    // one falls back to the general label for `other`.
    if (provider == InsuranceProvider::other && !providerName.empty()) {
        return providerName;
    }
    return label(provider);
}

std::string InsurancePolicy::title() const {
    std::string result = providerLabel();
    if (!plan.empty()) {
        // The separator goes only between two non-empty parts: "A" and "B" give "A · B", while an
        // empty label leaves "B" alone.
        if (!result.empty()) {
            result += " \u00B7 ";
        }
        result += plan;
    }
    return result;
}

InsuranceStatus InsurancePolicy::status(Date now) const {
    if (!validTo) {
        return InsuranceStatus::of(InsuranceStatus::Kind::noDates);
    }
    // The comparison is strict, so cover that ends exactly now is not yet expired; it is reported
    // as expiring in 0 days.
    if (validTo->secondsSince2001 < now.secondsSince2001) {
        return InsuranceStatus::of(InsuranceStatus::Kind::expired);
    }
    // Part days count as whole ones: one hour left is 3600 / 86400, about 0.04, and becomes 1.
    // Exactly 30 days stay 30 and are expiring soon; one second more rounds up to 31 and is
    // active.
    const double days = std::ceil((validTo->secondsSince2001 - now.secondsSince2001) / 86400.0);
    if (days >= 31) {
        return InsuranceStatus::of(InsuranceStatus::Kind::active);
    }
    // Finite dates give 0 to 30 here, so the clamp mainly serves the conversion to `int`, within
    // the range that `days` promises.
    return InsuranceStatus::expiring(clampedInt(days, 0, 30, 0));
}

std::string InsurancePolicy::syncFileID() const {
    // The lower-case form is part of the scan's name on the server, whereas the record stores
    // `text()`. The two are not interchangeable.
    return "ins-" + id.lowercaseText();
}

nlohmann::json toJson(const InsurancePolicy& p, DateCoding coding) {
    Json out = Json::object();
    out["id"] = p.id.text();
    // Enums are stored by their raw text, so reordering the enumerators does not change the
    // meaning of saved records.
    out["provider"] = std::string(rawValue(p.provider));
    out["providerName"] = p.providerName;
    out["plan"] = p.plan;
    out["policyNumber"] = p.policyNumber;
    out["holderName"] = p.holderName;
    out["emergencyPhone"] = p.emergencyPhone;
    if (p.validFrom) {
        out["validFrom"] = encodeDate(*p.validFrom, coding);
    }
    if (p.validTo) {
        out["validTo"] = encodeDate(*p.validTo, coding);
    }
    out["coverage"] = p.coverage;
    out["notes"] = p.notes;
    if (p.fileName) {
        out["fileName"] = *p.fileName;
    }
    if (p.fileType) {
        out["fileType"] = std::string(rawValue(*p.fileType));
    }
    if (p.fileSize) {
        out["fileSize"] = *p.fileSize;
    }
    if (p.originalFileName) {
        out["originalFileName"] = *p.originalFileName;
    }
    out["createdAt"] = encodeDate(p.createdAt, coding);
    out["updatedAt"] = encodeDate(p.updatedAt, coding);
    if (p.scanRemovedAt) {
        out["scanRemovedAt"] = encodeDate(*p.scanRemovedAt, coding);
    }
    return out;
}

InsurancePolicy insurancePolicyFromJson(const nlohmann::json& json, DateCoding coding, Date now) {
    if (!json.is_object()) {
        throw DecodingError("InsurancePolicy: not an object");
    }
    InsurancePolicy p;
    // Without an id the policy keeps the random one from its initialiser, so two reads of such a
    // record give two different policies.
    if (const auto id = optionalText(json, "id")) {
        const auto uuid = Uuid::parse(*id);
        if (!uuid) {
            fail("id", "not an identifier");
        }
        p.id = *uuid;
    }
    // The reading default is `other`, not the `dan` that a newly made policy starts with, so a
    // record that names no provider is not credited to one.
    p.provider =
        optionalEnum<InsuranceProvider>(json, "provider").value_or(InsuranceProvider::other);
    p.providerName = optionalText(json, "providerName").value_or("");
    p.plan = optionalText(json, "plan").value_or("");
    p.policyNumber = optionalText(json, "policyNumber").value_or("");
    p.holderName = optionalText(json, "holderName").value_or("");
    p.emergencyPhone = optionalText(json, "emergencyPhone").value_or("");
    p.validFrom = optionalDate(json, "validFrom", coding);
    p.validTo = optionalDate(json, "validTo", coding);
    p.coverage = optionalText(json, "coverage").value_or("");
    p.notes = optionalText(json, "notes").value_or("");
    p.fileName = optionalText(json, "fileName");
    p.fileType = optionalEnum<CertificateFileType>(json, "fileType");
    if (const Json* size = presentField(json, "fileSize")) {
        p.fileSize = detail::jsonInteger(*size);
        // A missing size stays absent, but a present one that does not read as a whole number
        // fails the whole policy.
        if (!p.fileSize) {
            fail("fileSize", "not a whole number");
        }
    }
    p.originalFileName = optionalText(json, "originalFileName");
    p.createdAt = optionalDate(json, "createdAt", coding).value_or(now);
    // Falls back to `now` and not to `createdAt`: a record with only a creation stamp counts as
    // changed at the moment of reading.
    p.updatedAt = optionalDate(json, "updatedAt", coding).value_or(now);
    p.scanRemovedAt = optionalDate(json, "scanRemovedAt", coding);
    return p;
}

InsurancePolicy RecordCoding<InsurancePolicy>::decode(const nlohmann::json& json) {
    return insurancePolicyFromJson(json, DateCoding::store);
}

void RecordCoding<InsurancePolicy>::encode(const InsurancePolicy& policy, nlohmann::json& out) {
    out = toJson(policy, DateCoding::store);
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::InsurancePolicy>::operator()(
    const ostrakel::InsurancePolicy& p) const noexcept {
    using namespace ostrakel;
    std::size_t seed = std::hash<Uuid>{}(p.id);
    const std::hash<std::string> text;
    // Adding 1 keeps a date whose hash is 0 apart from an absent date, which counts as 0. Plain
    // dates such as `createdAt` convert to an optional and share the helper.
    const auto date = [](const std::optional<Date>& d) {
        return d ? hashDouble(d->secondsSince2001) + 1 : 0u;
    };
    hashCombine(seed, static_cast<std::size_t>(p.provider));
    for (const auto* field :
         {&p.providerName, &p.plan, &p.policyNumber, &p.holderName, &p.emergencyPhone}) {
        hashCombine(seed, text(*field));
    }
    hashCombine(seed, date(p.validFrom));
    hashCombine(seed, date(p.validTo));
    hashCombine(seed, text(p.coverage));
    hashCombine(seed, text(p.notes));
    hashOptional(seed, p.fileName);
    // `jpg` has the value 0, so the types are shifted: absent gives 0, `jpg` 1, `png` 2 and `pdf`
    // 3.
    hashCombine(seed, p.fileType ? static_cast<std::size_t>(*p.fileType) + 1 : 0u);
    hashOptional(seed, p.fileSize);
    hashOptional(seed, p.originalFileName);
    hashCombine(seed, date(p.createdAt));
    hashCombine(seed, date(p.updatedAt));
    hashCombine(seed, date(p.scanRemovedAt));
    return seed;
}
