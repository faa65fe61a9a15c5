// Small map files for the tests: PDF documents of any page count and size, and image headers
// of any declared size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevanor_test {

/// A well-formed PDF of `pages` pages of `width` × `height` points turned by `rotate`
/// degrees, the left half of each page filled black.
inline std::string makePdf(int pages, double width = 200, double height = 100, int rotate = 0) {
    std::vector<std::string> objects;
    std::string kids;
    const int firstPage = 3;
    for (int i = 0; i < pages; ++i) {
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    }
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) +
                      " >>");
    const std::string content = "0 0 0 rg 0 0 " + std::to_string(static_cast<int>(width / 2)) +
                                " " + std::to_string(static_cast<int>(height)) + " re f";
    for (int i = 0; i < pages; ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                          std::to_string(static_cast<int>(width)) + " " +
                          std::to_string(static_cast<int>(height)) + "] /Rotate " +
                          std::to_string(rotate) + " /Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" +
                          content + "\nendstream");
    }
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const auto offset : offsets) {
        std::string number = std::to_string(offset);
        out += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

/// A PNG signature and header chunk declaring `width` × `height` RGB pixels, and no pixels.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    const auto be = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    std::string chunk = "IHDR" + be(width) + be(height) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + chunk + be(crc32(chunk));
}

} // namespace trevanor_test
