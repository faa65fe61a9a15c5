// Bodies of "multipart/form-data" uploads: text fields and one file part.
#include "ostrakel/util/multipart_form.hpp"

#include "ostrakel/util/uuid.hpp"

namespace ostrakel::MultipartForm {

namespace {

constexpr std::string_view crlf = "\r\n";

bool isControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!isControl(c)) {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string newBoundary() {
    return "trevanor-" + randomUuid(UuidCase::upper);
}

std::string contentType(std::string_view boundary) {
    return "multipart/form-data; boundary=" + std::string(boundary);
}

std::string quotedParameter(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '"' && !isControl(c)) {
            out += c;
        }
    }
    return out;
}

std::string body(std::string_view boundary, const std::map<std::string, std::string>& fields,
                 const FilePart& file) {
    std::size_t size = file.data.size() + file.fileName.size() + file.mediaType.size() + 160;
    for (const auto& [name, value] : fields) {
        size += name.size() + value.size() + boundary.size() + 60;
    }
    std::string out;
    out.reserve(size);
    const auto delimiter = [&] {
        out += "--";
        out += boundary;
        out += crlf;
    };
    // std::string compares as unsigned bytes, which orders UTF-8 by scalar value.
    for (const auto& [name, value] : fields) {
        delimiter();
        out += "Content-Disposition: form-data; name=\"";
        out += quotedParameter(name);
        out += '"';
        out += crlf;
        out += crlf;
        out += value;
        out += crlf;
    }
    delimiter();
    out += "Content-Disposition: form-data; name=\"file\"; filename=\"";
    out += quotedParameter(file.fileName);
    out += '"';
    out += crlf;
    out += "Content-Type: ";
    out += withoutControls(file.mediaType);
    out += crlf;
    out += crlf;
    out += file.data;
    out += crlf;
    out += "--";
    out += boundary;
    out += "--";
    out += crlf;
    return out;
}

} // namespace ostrakel::MultipartForm
