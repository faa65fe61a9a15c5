// The share text of a plan: "TRVAN1." and its record, compressed, in base64url.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class AnyJSON;

/// Catalogue texts of sharing; they lie in the block that starts at `base`.
namespace ShareText {
inline constexpr int base = 1181;
inline constexpr TextId notSignedIn{1188};
inline constexpr TextId unsupported{1189};
/// Also shown when a plan cannot be turned into a share text and has no error of its own.
inline constexpr TextId notCalculable{1190};
inline constexpr TextId tooMany{1191};
inline constexpr TextId notFound{1192};
/// Also shown when a received text holds neither a plan nor a share link.
inline constexpr TextId invalid{1197};
inline constexpr TextId message{1200}; ///< {0}: the plan's name
inline constexpr TextId failed{1202};  ///< {0}: what failed
} // namespace ShareText

namespace PlanShare {

inline constexpr std::string_view prefix = "TRVAN1.";
/// Longest share text offered as a QR code.
inline constexpr std::size_t qrMaxChars = 2000;
/// A payload is 8 to 20,000 base64url characters; longer runs are read up to the bound.
inline constexpr std::size_t minPayloadChars = 8;
inline constexpr std::size_t maxPayloadChars = 20000;
/// Longest record a payload may inflate to.
inline constexpr std::size_t maxRecordBytes = 262144;

/// Whether a received plan may be taken as an editable draft (the planner's check).
using DraftCheck = std::function<bool(const PlanInput&)>;

/// The record a share carries, in the Android record style: the plan without its previous
/// dive and equipment snapshots, saved at time 0. The snapshots of a kept record are not
/// carried either: a share never holds the sharer's equipment. Throws `EncodingError` when
/// the record cannot be built.
AnyJSON record(const PlanInput& plan);

/// "TRVAN1." and the record's JSON text, raw DEFLATE, base64url without padding. Throws
/// `EncodingError` when the record cannot be built or compressed.
std::string encode(const PlanInput& plan);

/// Raw DEFLATE of `bytes`; nothing on failure.
std::optional<std::string> deflate(std::string_view bytes);
/// The bytes of a raw DEFLATE stream of at most `maxRecordBytes`; nothing on failure, for a
/// truncated stream and for anything longer.
std::optional<std::string> inflate(std::string_view stream);
/// base64url without "=".
std::string base64url(std::string_view bytes);

/// The payload of the first "TRVAN1." in `text` that 8 or more alphabet characters follow,
/// cut at `maxPayloadChars`; nothing when there is none.
std::optional<std::string_view> findPayload(std::string_view text);

/// The plan of the first share text in `text`, as its record reads (an Android-style record
/// kept), keeping the identity it was shared with; nothing when no payload is found, when it
/// does not decode, inflate or read, and when `isEditableDraft` refuses the plan (an empty
/// check refuses every plan). Never throws.
std::optional<PlanInput> decode(std::string_view text, const DraftCheck& isEditableDraft);
/// The same with the planner's own editable-draft check (`ostrakel::isEditableDraft`).
std::optional<PlanInput> decode(std::string_view text);

/// The received plan under a new identity: a fresh random id, saved at `now`, without
/// previous dive and certification acknowledgement. Throws `Error` when the system's random
/// source fails.
PlanInput asNewPlan(PlanInput plan, Date now);

/// The share id of the first server share link in `text`: "https://" and a host of ASCII
/// letters, digits, "." and "-", or "trevanor:/", then "/p/" and 6 to 16 ASCII letters or
/// digits not followed by a letter, digit, "_" or "-".
std::optional<std::string> linkId(std::string_view text);

/// True when `text` holds a share payload or a share link; decodes nothing.
bool containsPlan(std::string_view text);

/// The share message: catalogue text 1200 naming the plan by `name` (as the plan's other outputs
/// show it), a line feed, then `payload`.
std::string message(std::string_view name, std::string_view payload);

} // namespace PlanShare

} // namespace ostrakel
