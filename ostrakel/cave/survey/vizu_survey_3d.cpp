// The Survex 3D image reader: labelled stations and survey lines rebuilt into shots.
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_more.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace ostrakel::VizuSurveyMore {

namespace {

// Reads a Survex 3D image and rebuilds its stations and shots. ImageReader::read() steps over the
// header, then items() goes through the item codes once, storing legs as pairs of coordinates and
// station names by position; shots() joins the two afterwards, because a leg carries positions and
// no names. The items depend on each other: a leg starts at the current point, and a label edits
// the one before it, so items must be read in order and in full. Data that ends inside an item, or
// a code outside the handled ranges, is refused.
constexpr std::uint8_t magicBytes[] = {'S', 'u', 'r', 'v', 'e', 'x', ' ', '3', 'D', ' ', 'I',
                                       'm', 'a', 'g', 'e', ' ', 'F', 'i', 'l', 'e', '\n'};
// Caps what one label item may append; what it removes is limited by the label itself.
constexpr std::uint32_t maxLabelAdd = 100'000;

// Coordinates stay whole numbers as stored, in hundredths of a metre, so equal places compare
// exactly and can serve as map keys.
struct P {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;

    bool operator==(const P&) const = default;
};

struct PHash {
    std::size_t operator()(const P& p) const noexcept {
        // Going through 32 unsigned bits keeps a negative coordinate from filling the upper half
        // with ones.
        std::uint64_t h = static_cast<std::uint32_t>(p.x);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint32_t>(p.y);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint32_t>(p.z);
        // Mixes the high bits into the low ones, which a hash table may use to choose a bucket.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

/// UTF-8 with every malformed sequence as U+FFFD.
std::string decodeLossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t start = i;
        // The loop relies on `i` moving forward for a malformed sequence too.
        if (detail::nextCodePoint(bytes, i) < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(bytes.substr(start, i - start));
        }
    }
    return out;
}

class ImageReader {
public:
    explicit ImageReader(std::span<const std::uint8_t> data) : data_(data) {}

    // Serves one call per reader, since raw_ is moved out at the end.
    VizuSurvey::Raw read() {
        if (data_.size() <= magicSize()) {
            detail::refuseFormat();
        }
        at_ = magicSize();
        const std::string version = decodeLossy(line());
        if (version != "v8") {
            throw VizuSurvey::SurveyError(WarningArg::nested(
                VizuMaxText::err3dVersion, {WarningArg::of(firstGraphemes(version, 8))}));
        }
        const std::string title = decodeLossy(line());
        // Only the part of the title line before the first NUL is the name; without a NUL it is
        // the whole line.
        raw_.name = firstGraphemes(std::string_view(title).substr(0, title.find('\0')), 120);
        // This line and the byte after it are read only to reach the first item.
        line();
        byte();
        items();
        // Has to follow items(), as a leg may come before the labels of its ends.
        shots();
        return std::move(raw_);
    }

private:
    static constexpr std::size_t magicSize() { return sizeof magicBytes; }

    std::string_view line() {
        const auto* begin = data_.data() + at_;
        const auto* end = data_.data() + data_.size();
        const auto* feed = std::find(begin, end, std::uint8_t{'\n'});
        if (feed == end) {
            detail::refuseFormat();
        }
        at_ = static_cast<std::size_t>(feed - data_.data()) + 1;
        return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(feed - begin)};
    }

    void need(std::size_t count) const {
        // Compares with what is left instead of adding to at_, so a huge count can't overflow; at_
        // never passes the end, so the difference can't wrap.
        if (count > data_.size() - at_) {
            detail::refuseFormat();
        }
    }

    std::uint8_t byte() {
        need(1);
        return data_[at_++];
    }

    // Lowest byte first, whatever the host's byte order: 39 30 00 00 in hex gives 12345, and four
    // FF bytes give -1.
    std::int32_t i32() {
        need(4);
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            v |= static_cast<std::uint32_t>(data_[at_ + static_cast<std::size_t>(k)]) << (8 * k);
        }
        at_ += 4;
        std::int32_t out = 0;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }

    void skip(std::size_t count) {
        need(count);
        at_ += count;
    }

    P point() {
        const std::int32_t x = i32();
        const std::int32_t y = i32();
        const std::int32_t z = i32();
        return {x, y, z};
    }

    // One byte holds both counts when it isn't zero: 0x23 removes 2 bytes and appends 3, so
    // "cave.12" followed by "13a" becomes "cave.13a". After a zero byte each count has its own
    // byte, and 255 there announces a four-byte count.
    void readLabel() {
        const std::uint8_t b = byte();
        std::uint32_t r = b >> 4;
        std::uint32_t k = b & 15u;
        if (b == 0) {
            r = byte();
            if (r == 255) {
                r = static_cast<std::uint32_t>(i32());
            }
            k = byte();
            if (k == 255) {
                k = static_cast<std::uint32_t>(i32());
            }
        }
        // Keeps the erase position from wrapping below zero. A negative four-byte count has become
        // a very large one and is refused here as well.
        if (r > label_.size() || k > maxLabelAdd) {
            detail::refuseFormat();
        }
        need(k);
        label_.erase(label_.size() - r);
        label_.append(reinterpret_cast<const char*>(data_.data() + at_), k);
        at_ += k;
    }

    /// The current label as a name to keep, counted against the import budget.
    std::string labelName() {
        // Decoding never shortens a label, so a label already too long is refused unread.
        if (label_.size() > VizuSurvey::maxNameBytes) {
            detail::refuseFormat();
        }
        std::string name = decodeLossy(label_);
        // Charged on each call, even when the place already has a name and this one is dropped.
        budget_.charge(name);
        return name;
    }

    void items() {
        // The style starts unknown, so the normal-style code an image opens with is a style;
        // only a second one in a row ends the data.
        int style = -1;
        // Data that ends between two items is accepted without an end code.
        while (at_ < data_.size()) {
            const std::uint8_t code = byte();
            if (code == 0x00) {
                if (style == 0) {
                    return;
                }
                style = 0;
            } else if (code <= 0x04) {
                style = code;
            } else if (code <= 0x0E) {
                detail::refuseFormat();
            } else if (code == 0x0F) {
                // A move: the next leg starts here, with no leg leading to it.
                current_ = point();
            } else if (code == 0x10) {
                continue;
            } else if (code <= 0x13) {
                // Codes 0x11, 0x12 and 0x13 skip 2, 3 and 4 bytes.
                skip(code - 0x0Fu);
            } else if (code <= 0x1E) {
                detail::refuseFormat();
            } else if (code == 0x1F) {
                skip(20);
            } else if (code <= 0x2F) {
                detail::refuseFormat();
            } else if (code <= 0x33) {
                // The label is applied although the item is set aside, because the next label
                // builds on it.
                readLabel();
                skip(code <= 0x31 ? 8 : 16);
            } else if (code <= 0x3F) {
                detail::refuseFormat();
            } else if (code <= 0x7F) {
                // With this bit set no label follows, and the current one stays as it is.
                if ((code & 0x20) == 0) {
                    readLabel();
                }
                const P to = point();
                // Duplicate and splay legs are set aside; a surface leg joins the network.
                if (!current_ || (code & 0x06) != 0) {
                    ++raw_.skipped;
                } else {
                    legs_.push_back(Leg{*current_, to, (code & 0x01) != 0});
                }
                // Moves on after a skipped leg as well, or the next one would start from the wrong
                // place.
                current_ = to;
            } else {
                readLabel();
                const P at = point();
                // Such a station gets neither name nor fix, so legs ending there are skipped later
                // unless another label names the place.
                if ((code & 0x20) != 0) {
                    continue;
                }
                // Legs are named by the first label at their end, so a second label at the
                // same place files its flags under that kept name. The image gives every
                // station's position, so every station is fixed where it stands.
                const std::string& kept = names_.try_emplace(at, labelName()).first->second;
                if ((code & 0x04) != 0) {
                    raw_.entrance(kept);
                }
                raw_.fix(kept, at.x / 100.0, at.y / 100.0, at.z / 100.0);
            }
        }
    }

    void shots() {
        for (const auto& [a, b, surface] : legs_) {
            const auto from = names_.find(a);
            const auto to = names_.find(b);
            // A shot needs a name at both ends, and two different ones.
            if (from == names_.end() || to == names_.end() || from->second == to->second) {
                ++raw_.skipped;
                continue;
            }
            // Converted to double before subtracting, since the difference of two 32-bit values
            // can overflow.
            const double dE = (double(b.x) - a.x) / 100;
            const double dN = (double(b.y) - a.y) / 100;
            const double dU = (double(b.z) - a.z) / 100;
            const double h = std::hypot(dE, dN);
            VizuSurvey::Shot shot{.from = from->second, .to = to->second, .surface = surface};
            shot.tape = std::sqrt(dU * dU + h * h);
            // atan2 takes east first, which gives degrees clockwise from north; due west is -90
            // and becomes 270. A leg of 3 east, 4 north and 12 down has h 5, tape 13, compass
            // about 36.9 and clino about -67.4.
            shot.compass = std::fmod(std::atan2(dE, dN) * VizuProfiles::radToDeg + 360, 360.0);
            shot.clino = shot.tape > 1e-9 ? std::atan2(dU, h) * VizuProfiles::radToDeg : 0.0;
            raw_.shots.push_back(std::move(shot));
        }
    }

    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
    std::string label_;
    // Empty until the first move or leg.
    std::optional<P> current_;
    struct Leg {
        P from;
        P to;
        bool surface;
    };
    std::vector<Leg> legs_;
    std::unordered_map<P, std::string, PHash> names_;
    VizuSurvey::Raw raw_;
    detail::NameBudget budget_;
};

} // namespace

std::span<const std::uint8_t> magic() {
    return magicBytes;
}

bool isSurvex3d(std::span<const std::uint8_t> bytes) {
    // The size test comes first, so a short input isn't read past its end.
    return bytes.size() >= sizeof magicBytes &&
           std::equal(std::begin(magicBytes), std::end(magicBytes), bytes.begin());
}

// Doesn't compare the opening bytes itself; call isSurvex3d() first, as parseBytes() does.
VizuSurvey::Raw survex3d(std::span<const std::uint8_t> bytes) {
    return ImageReader(bytes).read();
}

} // namespace ostrakel::VizuSurveyMore
