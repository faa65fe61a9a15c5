// Hand-built JPEG pieces for the photo and attachment tests.
#pragma once

#include <string>
#include <string_view>

namespace ostrakel::tests {

/// A marker with its length field and payload.
inline std::string jpegSegment(unsigned char code, std::string_view payload) {
    const std::size_t length = payload.size() + 2;
    std::string s{'\xFF', static_cast<char>(code)};
    s += static_cast<char>(length >> 8);
    s += static_cast<char>(length & 0xFF);
    s += payload;
    return s;
}

/// A one-component frame header of the given size.
inline std::string jpegFrame(unsigned width, unsigned height, unsigned char code = 0xC0) {
    const std::string p{'\x08',
                        static_cast<char>(height >> 8),
                        static_cast<char>(height & 0xFF),
                        static_cast<char>(width >> 8),
                        static_cast<char>(width & 0xFF),
                        '\x01',
                        '\x01',
                        '\x11',
                        '\x00'};
    return jpegSegment(code, p);
}

} // namespace ostrakel::tests
