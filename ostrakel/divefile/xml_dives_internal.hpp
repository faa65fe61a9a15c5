// One pass over a UDDF or Subsurface document that yields every dive's samples and tank
// series together, for the dive readers and the tank readers alike.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"
#include "ostrakel/divefile/xml_events_internal.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ostrakel::detail {

/// Mixes kept of one dive: a log entry holds no more cylinders, and a file listing thousands
/// must not cost a search of all of them for each.
inline constexpr std::size_t maxDiveGases = 12;

/// A dive element as read, before the dive readers drop the ones without start or samples.
struct ParsedDive {
    std::optional<Date> start;
    std::vector<FITSample> samples;
    bool floating = false;
    std::optional<std::string> source;
    std::vector<DiveTanks::Series> tanks;
    std::vector<std::string> gases;
    DiveFacts facts;
};

struct ParsedDives {
    std::vector<ParsedDive> dives; ///< every dive element that ended, in document order
    bool complete = false;         ///< the whole document was read
    /// The document opened with the format's own root element: only then is a document that
    /// breaks off a file of the format cut short, and not another kind of file.
    bool rooted = false;
};

/// Passes a walk's events on to `inner`, noting whether the first element is one of `roots`
/// (by local name, so a namespace prefix does not matter).
class RootCheck final : public XmlHandler {
public:
    RootCheck(XmlHandler& inner, std::initializer_list<std::string_view> roots)
        : inner_(inner), roots_(roots) {}
    bool rooted() const { return rooted_; }
    void start(std::string_view name, const XmlAttributes& attributes) override {
        if (!seen_) {
            seen_ = true;
            const auto colon = name.rfind(':');
            const auto local = colon == std::string_view::npos ? name : name.substr(colon + 1);
            rooted_ = std::find(roots_.begin(), roots_.end(), local) != roots_.end();
        }
        inner_.start(name, attributes);
    }
    void characters(std::string_view text) override { inner_.characters(text); }
    void end(std::string_view name) override { inner_.end(name); }

private:
    XmlHandler& inner_;
    std::vector<std::string_view> roots_;
    bool seen_ = false;
    bool rooted_ = false;
};

ParsedDives parseUddf(std::span<const std::uint8_t> data);
ParsedDives parseSubsurface(std::span<const std::uint8_t> data);

/// The dives with a start and samples, or logged by hand with a stated depth and length, each
/// with its own tanks. Throws `FITError::truncated` when a document of the format broke off
/// before any of them was complete, and `FITError::notFIT` when a document that broke off was
/// never one of the format (plain text, another kind of XML).
std::vector<RecordedDive> recordedDives(ParsedDives parsed);

/// The tank series of every dive element, also of those the dive readers drop.
std::vector<std::vector<DiveTanks::Series>> tankLists(ParsedDives parsed);

} // namespace ostrakel::detail
