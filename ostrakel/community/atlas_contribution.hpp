// A contribution to the community cave atlas, its attachment files kept on this machine, and
// its lifecycle state.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct AtlasTarget {
    std::string kind = "vizu"; ///< "vizu" (the whole cave), "section" or "route"
    std::string id;

    AnyJSON toJSON() const;
    friend bool operator==(const AtlasTarget&, const AtlasTarget&) = default;
};

struct AtlasSource {
    std::string title;
    std::vector<std::string> authors{};
    std::optional<std::int64_t> year{};
    std::optional<std::string> publisher{};
    std::optional<std::string> url{};
    std::optional<std::string> pages{};

    AnyJSON toJSON() const;
    static std::optional<AtlasSource> from(const AnyJSON::Object& o);
    friend bool operator==(const AtlasSource&, const AtlasSource&) = default;
};

/// One measured value of a cave section.
struct AtlasNumeric {
    std::string sectionId;
    std::string field; ///< "depthM", "lengthM" or "connectsTo"
    AnyJSON value;     ///< of any kind, null included
    std::optional<std::string> unit{};
    std::string method; ///< "survey", "gauge" or "estimate"
    std::optional<std::int64_t> baseSeq{};

    AnyJSON toJSON() const;
    static std::optional<AtlasNumeric> from(const AnyJSON::Object& o);
    friend bool operator==(const AtlasNumeric&, const AtlasNumeric&) = default;
};

/// Permission from the holder of rights in material the author did not make.
struct AtlasPermission {
    std::string holder{};
    std::string statement{};
    std::optional<std::string> evidenceAttachmentId{};

    AnyJSON toJSON() const;
    static std::optional<AtlasPermission> from(const AnyJSON::Object& o);
    friend bool operator==(const AtlasPermission&, const AtlasPermission&) = default;
};

struct AtlasAttribution {
    std::optional<std::string> publicName{};
    bool consent = false;

    AnyJSON toJSON() const;
    friend bool operator==(const AtlasAttribution&, const AtlasAttribution&) = default;
};

struct AtlasContribution {
    std::string clientId;
    std::string vizuId;
    AtlasTarget target;
    std::string kind{}; ///< the reader takes "text" when the JSON has none
    std::optional<std::string> corrects{};
    std::optional<std::string> topic{};
    std::string title{};
    std::string body{};
    std::string basis{}; ///< the reader takes "observation" when the JSON has none
    std::optional<std::string> observedOn{};
    std::optional<AtlasSource> source{};
    std::vector<std::string> surveyAuthors{};
    std::vector<AtlasNumeric> numeric{};
    std::string licence{}; ///< the reader takes "CC-BY-4.0" when the JSON has none
    std::optional<AtlasPermission> permission{};
    AtlasAttribution attribution{};
    std::vector<std::string> attachments{};
    std::map<std::string, std::optional<std::int64_t>> baseSeq{};

    /// Every member, also those without a value (as null).
    AnyJSON toJSON() const;
    /// Nothing when the value is not an acceptable contribution: a member of the wrong kind
    /// rejects the whole of it. Members not named by the form are dropped. A missing
    /// "clientId" gets a fresh lower-case UUID on every read.
    static std::optional<AtlasContribution> fromJSON(const AnyJSON& json);
    friend bool operator==(const AtlasContribution&, const AtlasContribution&) = default;
};

/// One attachment file on this machine.
struct AtlasLocalFile {
    std::string localId;
    std::string fileName;
    std::string mime;
    std::int64_t bytes = 0;
    std::string sha256;
    std::string kind = "photo";
    std::optional<std::string> serverId{}; ///< given by the atlas service on upload

    /// The name the checks give the file: its server id, else "local:" and its local id.
    std::string checkId() const { return serverId ? *serverId : "local:" + localId; }

    /// "serverId" left out without one.
    AnyJSON toJSON() const;
    /// Throws `DecodingError` for a missing or ill-typed member ("serverId" may be absent or
    /// null).
    static AtlasLocalFile fromJSON(const AnyJSON& json);
    friend bool operator==(const AtlasLocalFile&, const AtlasLocalFile&) = default;
};

enum class AtlasContribState {
    draft,
    queued,
    submitted,
    pendingReview,
    needsEvidence,
    accepted,
    rejected,
    withdrawn,
    reverted,
};

namespace AtlasContribStates {

inline constexpr std::array allCases{
    AtlasContribState::draft,         AtlasContribState::queued,
    AtlasContribState::submitted,     AtlasContribState::pendingReview,
    AtlasContribState::needsEvidence, AtlasContribState::accepted,
    AtlasContribState::rejected,      AtlasContribState::withdrawn,
    AtlasContribState::reverted,
};

/// "draft", "queued", "submitted", "pending_review", "needs_evidence", "accepted", "rejected",
/// "withdrawn", "reverted".
std::string_view text(AtlasContribState state);
/// Nothing for any other text.
std::optional<AtlasContribState> fromText(std::string_view text);
/// Draft for no text and for a text that is not one of the nine.
AtlasContribState of(const std::optional<std::string>& text);
/// Draft for anything but one of the nine texts.
AtlasContribState decode(const AnyJSON& json);
/// Only a draft, or one that needs evidence, can still be edited.
bool editable(AtlasContribState state);
/// Accepted, rejected, withdrawn and reverted are final.
bool terminal(AtlasContribState state);
/// In the interface language, from the atlas texts.
std::string label(AtlasContribState state);

} // namespace AtlasContribStates

/// Reads the members of one JSON object, noting a missing required member or one of the wrong
/// kind in `failed`.
struct AtlasReader {
    const AnyJSON::Object& o;
    bool failed = false;

    std::string string(std::string_view key, const std::optional<std::string>& fallback = {});
    std::optional<std::int64_t> optInt(std::string_view key);
    std::optional<std::string> optString(std::string_view key);
    std::vector<std::string> stringList(std::string_view key);
};

} // namespace ostrakel
