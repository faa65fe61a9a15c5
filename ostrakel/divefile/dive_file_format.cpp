// Format detection of dive files.
#include "ostrakel/divefile/dive_file_format.hpp"

#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <string>

namespace ostrakel::DiveFileImport {

namespace {

/// A FIT header that the message walk accepts: its size byte fits the file and the data type
/// text is ".FIT".
bool fitHeader(std::span<const std::uint8_t> data) {
    return data.size() >= 12 && data[0] >= 12 && data[0] <= data.size() && data[8] == '.' &&
           data[9] == 'F' && data[10] == 'I' && data[11] == 'T';
}

std::string extension(std::string_view fileName) {
    const auto slash = fileName.find_last_of('/');
    const auto last = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = last.rfind('.');
    return dot == std::string_view::npos ? std::string() : lowerCased(last.substr(dot + 1));
}

} // namespace

std::optional<Format> format(std::span<const std::uint8_t> data, std::string_view fileName) {
    if (fitHeader(data)) {
        return Format::fit;
    }
    if (data.size() >= 4 && data[0] == 0x50 && data[1] == 0x4B && data[2] == 0x03 &&
        data[3] == 0x04) {
        return Format::zip;
    }
    // Only ASCII element names are looked for, so bytes are lower-cased one by one and
    // invalid UTF-8 needs no repair.
    const auto head = data.first(std::min<std::size_t>(data.size(), 4096));
    std::string text(head.begin(), head.end());
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    const auto ext = extension(fileName);
    if (text.find("<uddf") != std::string::npos || ext == "uddf") {
        return Format::uddf;
    }
    if (text.find("<divelog") != std::string::npos || ext == "ssrf") {
        return Format::subsurface;
    }
    return std::nullopt;
}

} // namespace ostrakel::DiveFileImport
