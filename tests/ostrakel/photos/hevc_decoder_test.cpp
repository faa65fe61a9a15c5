// The HEVC decoder behind libheif: the same planes on worker threads as on the calling thread,
// refusals of broken unit streams, and of coded pictures larger than a photo may be before
// libde265 allocates them.
#include "ostrakel/photos/heif_codec.hpp"
#include "ostrakel/photos/hevc_decoder.hpp"

#include "tests/support/heic_files.hpp"

#include <gtest/gtest.h>
#include <libheif/heif.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ostrakel_tests::hevc_decoder_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::tests;

/// The units of a decoder configuration: 22 bytes of fields, the count of arrays, then per
/// array its unit type and its units, each after its length in two bytes. `edit` may change
/// each unit by its type.
std::vector<std::string> configUnits(const std::string& config,
                                     const std::function<void(int, std::string&)>& edit = {}) {
    std::vector<std::string> out;
    std::size_t at = 23;
    const auto number = [&](std::size_t size) {
        std::size_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = (value << 8) | static_cast<unsigned char>(config.at(at++));
        }
        return value;
    };
    for (std::size_t array = 0; array < static_cast<unsigned char>(config.at(22)); ++array) {
        const int type = static_cast<unsigned char>(config.at(at++)) & 63;
        const std::size_t units = number(2);
        for (std::size_t u = 0; u < units; ++u) {
            const std::size_t length = number(2);
            out.push_back(config.substr(at, length));
            at += length;
            if (edit) {
                edit(type, out.back());
            }
        }
    }
    return out;
}

/// The coded picture as the decoder takes it: every unit after its length in four bytes.
std::string unitStream(const heic_files_detail::Coded& coded) {
    std::string out;
    for (const auto& unit : configUnits(coded.config)) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            out.push_back(static_cast<char>((unit.size() >> shift) & 0xFF));
        }
        out += unit;
    }
    return out + coded.data;
}

/// The decoded planes, rows packed; empty when the decode failed.
std::vector<std::uint8_t> decodedPlanes(std::string_view units, int workers) {
    heif_image* image = nullptr;
    const heif_error error = HevcDecoder::decodeUnits(units, workers, &image);
    EXPECT_EQ(error.code, heif_error_Ok) << error.message;
    std::vector<std::uint8_t> out;
    if (!image) {
        return out;
    }
    for (const auto channel : {heif_channel_Y, heif_channel_Cb, heif_channel_Cr}) {
        int stride = 0;
        const std::uint8_t* plane = heif_image_get_plane_readonly(image, channel, &stride);
        const int width = heif_image_get_width(image, channel);
        const int height = heif_image_get_height(image, channel);
        for (int y = 0; plane && y < height; ++y) {
            out.insert(out.end(), plane + y * stride, plane + y * stride + width);
        }
    }
    heif_image_release(image);
    return out;
}

TEST(HevcDecoder, DecodesOnWorkersAsOnTheCallingThread) {
    // Many rows of coding blocks in flight, and busy enough to cost real work.
    const std::string file = heicPicture(1280, 832, 70, [](int x, int y, std::uint8_t* rgb) {
        const auto noise = static_cast<std::uint8_t>((x * 31 ^ y * 17) & 31);
        rgb[0] = static_cast<std::uint8_t>(x / 5 + noise);
        rgb[1] = static_cast<std::uint8_t>(y / 4 + noise);
        rgb[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    });
    ASSERT_FALSE(file.empty());
    const auto coded = heic_files_detail::coded(file);
    ASSERT_TRUE(coded);
    const std::string units = unitStream(*coded);
    const auto alone = decodedPlanes(units, 0);
    ASSERT_EQ(alone.size(), 1280u * 832u * 3u / 2u);
    // Again and again: rows decoded out of turn would show now and then only.
    for (const int workers : {1, 4, 8, 8, -1}) {
        EXPECT_EQ(decodedPlanes(units, workers), alone) << workers << " workers";
    }
}

TEST(HevcDecoder, RefusesUnitsCutOffOrWithoutAPicture) {
    const auto coded = heic_files_detail::coded(
        heicPicture(64, 64, 50, [](int, int, std::uint8_t* rgb) { rgb[0] = rgb[1] = rgb[2] = 7; }));
    ASSERT_TRUE(coded);
    const std::string units = unitStream(*coded);
    const std::string parameterSets = units.substr(0, units.size() - coded->data.size());
    struct Case {
        const char* name;
        std::string units;
    };
    const Case cases[] = {
        {"nothing", ""},
        {"a length cut off", units.substr(0, 2)},
        {"a unit cut off", units.substr(0, units.size() - 10)},
        {"a unit of one byte", std::string("\0\0\0\1\x40", 5)},
        {"parameter sets only", parameterSets},
        {"the picture without its parameter sets", coded->data},
    };
    for (const auto& c : cases) {
        heif_image* image = nullptr;
        const heif_error error = HevcDecoder::decodeUnits(c.units, 0, &image);
        EXPECT_NE(error.code, heif_error_Ok) << c.name;
        EXPECT_EQ(image, nullptr) << c.name;
        if (image) {
            heif_image_release(image);
        }
    }
}

/// Writes bits, then the unit with emulation prevention bytes put back.
struct BitWriter {
    std::vector<bool> bits;
    void put(std::uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            bits.push_back(((value >> i) & 1) != 0);
        }
    }
    void golomb(std::uint64_t value) {
        int length = 0;
        while ((value + 1) >> (length + 1)) {
            ++length;
        }
        put(0, length);
        put(value + 1, length + 1);
    }
    std::string unit() const {
        std::string raw((bits.size() + 7) / 8, '\0');
        for (std::size_t i = 0; i < bits.size(); ++i) {
            if (bits[i]) {
                raw[i / 8] = static_cast<char>(raw[i / 8] | (0x80 >> (i % 8)));
            }
        }
        std::string out;
        int zeros = 0;
        for (const char c : raw) {
            if (zeros >= 2 && static_cast<unsigned char>(c) <= 3) {
                out.push_back('\3');
                zeros = 0;
            }
            zeros = c == '\0' ? zeros + 1 : 0;
            out.push_back(c);
        }
        return out;
    }
};

/// The sequence parameter set of a single-layer stream with its picture size replaced; the
/// rest of its bits follow unchanged.
std::string withPictureSize(std::string_view sps, std::uint64_t width, std::uint64_t height) {
    std::vector<bool> bits;
    int zeros = 0;
    for (const char c : sps.substr(2)) {
        const auto byte = static_cast<unsigned char>(c);
        if (zeros >= 2 && byte == 3) {
            zeros = 0;
            continue;
        }
        zeros = byte == 0 ? zeros + 1 : 0;
        for (int i = 7; i >= 0; --i) {
            bits.push_back(((byte >> i) & 1) != 0);
        }
    }
    std::size_t at = 0;
    const auto golomb = [&] {
        int length = 0;
        while (!bits.at(at)) {
            ++length;
            ++at;
        }
        std::uint64_t value = 0;
        for (int i = 0; i <= length; ++i) {
            value = (value << 1) | (bits.at(at++) ? 1 : 0);
        }
        return value - 1;
    };
    EXPECT_EQ(bits.at(4) || bits.at(5) || bits.at(6), false); // one layer: no sub-layer fields
    at = 8 + 96;
    golomb();                      // parameter set id
    EXPECT_EQ(golomb(), 1u);       // 4:2:0
    const std::size_t sizeAt = at; // the width, then the height
    golomb();
    golomb();
    BitWriter out;
    for (const char c : sps.substr(0, 2)) {
        out.put(static_cast<unsigned char>(c), 8);
    }
    for (std::size_t i = 0; i < sizeAt; ++i) {
        out.put(bits[i] ? 1 : 0, 1);
    }
    out.golomb(width);
    out.golomb(height);
    // The rest ends in the stop bit and zeros up to a whole byte.
    while (!bits.empty() && !bits.back()) {
        bits.pop_back();
    }
    for (std::size_t i = at; i < bits.size(); ++i) {
        out.put(bits[i] ? 1 : 0, 1);
    }
    while (out.bits.size() % 8 != 0) {
        out.put(0, 1);
    }
    return out.unit();
}

/// The decoder configuration with its sequence parameter set's picture size replaced.
std::string configWithPictureSize(const std::string& config, std::uint64_t width,
                                  std::uint64_t height) {
    std::string out = config.substr(0, 23);
    std::vector<int> types;
    const auto units = configUnits(config, [&](int type, std::string& unit) {
        types.push_back(type);
        if (type == 33) {
            unit = withPictureSize(unit, width, height);
        }
    });
    // One array per unit: the count of arrays is the count of units.
    out[22] = static_cast<char>(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        out.push_back(static_cast<char>(0x80 | types[i]));
        out.push_back('\0');
        out.push_back('\1');
        out.push_back(static_cast<char>(units[i].size() >> 8));
        out.push_back(static_cast<char>(units[i].size() & 0xFF));
        out += units[i];
    }
    return out;
}

TEST(HevcDecoder, RefusesCodedPicturesLargerThanAPhotoWhateverTheFileSays) {
    const auto pixel = [](int x, int, std::uint8_t* rgb) {
        rgb[0] = rgb[1] = rgb[2] = static_cast<std::uint8_t>(x);
    };
    const auto coded = heic_files_detail::coded(heicPicture(64, 64, 50, pixel));
    ASSERT_TRUE(coded);
    struct Case {
        std::uint64_t width, height;
        bool refused;
    };
    // The grid and the tile keep their 64-pixel size properties; only the stream's size
    // changes. The same size again shows that the rewriting itself keeps the stream sound.
    for (const auto& c :
         {Case{64, 64, false}, Case{HeifCodec::maxSide + 8, 64, true}, Case{8'000, 8'000, true}}) {
        heic_files_detail::Coded tile = *coded;
        tile.config = configWithPictureSize(coded->config, c.width, c.height);
        const std::string file = heicGridOf(64, 64, 64, {tile});
        if (!c.refused) {
            EXPECT_EQ(HeifCodec::decode(file, 100).width, 64);
            continue;
        }
        try {
            (void)HeifCodec::decode(file, 100);
            ADD_FAILURE() << c.width << "x" << c.height << " decoded";
        } catch (const ImageError& error) {
            EXPECT_EQ(error.kind(), ImageError::Kind::tooLarge) << error.what();
        }
    }
}

} // namespace

} // namespace ostrakel_tests::hevc_decoder_test_cpp
