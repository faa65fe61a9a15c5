// A compiled zone file read with every count and index checked against the bytes there are.
#include "ostrakel/util/tzif_zone.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

constexpr std::size_t kTzifHeaderBytes = 44;
/// Offsets past a day and two hours are no clock on Earth; refusing them keeps sums small.
constexpr std::int32_t kMaxZoneOffsetS = 26 * 3600;

struct TzifHeader {
    char version = 0;
    std::uint64_t isutcnt = 0;
    std::uint64_t isstdcnt = 0;
    std::uint64_t leapcnt = 0;
    std::uint64_t timecnt = 0;
    std::uint64_t typecnt = 0;
    std::uint64_t charcnt = 0;

    /// The body's size with times of `timeBytes` bytes; the counts are at most 2^32 each, so
    /// the sum fits.
    std::uint64_t bodyBytes(std::uint64_t timeBytes) const {
        return timecnt * (timeBytes + 1) + typecnt * 6 + charcnt + leapcnt * (timeBytes + 4) +
               isstdcnt + isutcnt;
    }
};

class TzifBytes {
public:
    explicit TzifBytes(std::string_view bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - at_; }
    std::size_t at() const { return at_; }
    std::string_view rest() const { return bytes_.substr(at_); }
    void skip(std::size_t n) { at_ += n; }

    std::uint8_t u8() { return static_cast<std::uint8_t>(bytes_[at_++]); }
    std::uint64_t u32() {
        std::uint64_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v = (v << 8) | u8();
        }
        return v;
    }
    std::int64_t s32() {
        const auto v = static_cast<std::uint32_t>(u32());
        return static_cast<std::int32_t>(v);
    }
    std::int64_t s64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) {
            v = (v << 8) | u8();
        }
        return static_cast<std::int64_t>(v);
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

/// `strict` for the header of the block that is read; the skipped first block of a newer file
/// may hold no types at all.
std::optional<TzifHeader> readHeader(TzifBytes& in, bool strict) {
    if (in.left() < kTzifHeaderBytes || in.rest().substr(0, 4) != "TZif") {
        return std::nullopt;
    }
    in.skip(4);
    TzifHeader h;
    h.version = static_cast<char>(in.u8());
    if (h.version != '\0' && (h.version < '2' || h.version > '4')) {
        return std::nullopt;
    }
    in.skip(15);
    h.isutcnt = in.u32();
    h.isstdcnt = in.u32();
    h.leapcnt = in.u32();
    h.timecnt = in.u32();
    h.typecnt = in.u32();
    h.charcnt = in.u32();
    if ((strict && (h.typecnt == 0 || h.charcnt == 0)) || h.typecnt > 256 ||
        (h.isutcnt != 0 && h.isutcnt != h.typecnt) ||
        (h.isstdcnt != 0 && h.isstdcnt != h.typecnt)) {
        return std::nullopt;
    }
    return h;
}

} // namespace

std::optional<TzifZone> TzifZone::parse(std::string_view bytes) {
    if (bytes.size() > kMaxBytes) {
        return std::nullopt;
    }
    TzifBytes in(bytes);
    auto h = readHeader(in, bytes.size() > 4 && bytes[4] == '\0');
    if (!h || h->bodyBytes(4) > in.left()) {
        return std::nullopt;
    }
    const bool wide = h->version != '\0';
    if (wide) {
        in.skip(static_cast<std::size_t>(h->bodyBytes(4)));
        h = readHeader(in, true);
        if (!h || h->version == '\0' || h->bodyBytes(8) > in.left()) {
            return std::nullopt;
        }
    }
    // Leap-second files count their changes on another clock than the civil one.
    if (h->leapcnt != 0) {
        return std::nullopt;
    }
    const std::size_t timecnt = static_cast<std::size_t>(h->timecnt);
    const std::size_t typecnt = static_cast<std::size_t>(h->typecnt);
    std::vector<std::int64_t> times(timecnt);
    for (std::size_t i = 0; i < timecnt; ++i) {
        times[i] = wide ? in.s64() : in.s32();
        if (i > 0 && times[i] <= times[i - 1]) {
            return std::nullopt;
        }
    }
    std::vector<std::uint8_t> indices(timecnt);
    for (std::size_t i = 0; i < timecnt; ++i) {
        indices[i] = in.u8();
        if (indices[i] >= typecnt) {
            return std::nullopt;
        }
    }
    std::vector<std::int32_t> offsets(typecnt);
    for (std::size_t i = 0; i < typecnt; ++i) {
        const std::int64_t offset = in.s32();
        const std::uint8_t isdst = in.u8();
        const std::uint8_t nameAt = in.u8();
        if (offset < -kMaxZoneOffsetS || offset > kMaxZoneOffsetS || isdst > 1 ||
            nameAt >= h->charcnt) {
            return std::nullopt;
        }
        offsets[i] = static_cast<std::int32_t>(offset);
    }
    in.skip(static_cast<std::size_t>(h->charcnt + h->isstdcnt + h->isutcnt));

    TzifZone zone;
    zone.firstOffsetS_ = offsets[0];
    zone.changes_.reserve(timecnt);
    for (std::size_t i = 0; i < timecnt; ++i) {
        zone.changes_.push_back({times[i], offsets[indices[i]]});
    }
    if (wide) {
        const std::string_view rest = in.rest();
        if (rest.empty() || rest.front() != '\n') {
            return std::nullopt;
        }
        const std::size_t close = rest.find('\n', 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view footer = rest.substr(1, close - 1);
        if (!footer.empty()) {
            zone.rule_ = ZoneRule::parse(footer);
            if (!zone.rule_) {
                return std::nullopt;
            }
        }
    }
    return zone;
}

std::int32_t TzifZone::offsetAt(std::int64_t utcS) const {
    if (changes_.empty()) {
        return rule_ ? rule_->offsetAt(utcS) : firstOffsetS_;
    }
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), utcS,
                                        [](std::int64_t t, const Change& c) { return t < c.utcS; });
    if (after == changes_.begin()) {
        return firstOffsetS_;
    }
    const Change& last = *(after - 1);
    if (after == changes_.end() && utcS > last.utcS && rule_) {
        return rule_->offsetAt(utcS);
    }
    return last.offsetS;
}

std::optional<std::int64_t> TzifZone::nextChange(std::int64_t utcS, std::int64_t limitS) const {
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), utcS,
                                        [](std::int64_t t, const Change& c) { return t < c.utcS; });
    if (after != changes_.end()) {
        return after->utcS < limitS ? std::optional<std::int64_t>(after->utcS) : std::nullopt;
    }
    if (!rule_) {
        return std::nullopt;
    }
    const std::int64_t from = changes_.empty() ? utcS : std::max(utcS, changes_.back().utcS);
    return rule_->nextChange(from, limitS);
}

TzifZone::Resolved TzifZone::resolve(std::int64_t localS, Repeated repeated) const {
    localS = std::clamp(localS, -ZoneRule::kFarS, ZoneRule::kFarS);
    // Every instant that shows `localS` lies within the widest offset of it.
    const std::int64_t from = localS - kMaxZoneOffsetS - 1;
    const std::int64_t to = localS + kMaxZoneOffsetS + 1;
    std::optional<std::int64_t> earlier;
    std::optional<std::int64_t> later;
    std::optional<std::int64_t> skipped;
    std::int64_t start = from;
    std::int32_t offset = offsetAt(from);
    // A file may list changes seconds apart; a bounded walk still finds the answer of any
    // real zone, which changes a few times a year.
    for (int step = 0; step < 4096; ++step) {
        const auto next = nextChange(start, to);
        const std::int64_t end = next.value_or(to);
        const std::int64_t candidate = localS - offset;
        if (candidate >= start && candidate < end) {
            if (!earlier) {
                earlier = candidate;
            }
            later = candidate;
        }
        if (!next) {
            break;
        }
        const std::int32_t nextOffset = offsetAt(*next);
        if (!skipped && nextOffset > offset && localS >= *next + offset &&
            localS < *next + nextOffset) {
            skipped = localS - offset;
        }
        start = *next;
        offset = nextOffset;
    }
    if (earlier) {
        return {repeated == Repeated::earlier ? *earlier : *later, false};
    }
    if (skipped) {
        return {*skipped, true};
    }
    return {localS - offsetAt(localS), true};
}

} // namespace ostrakel
