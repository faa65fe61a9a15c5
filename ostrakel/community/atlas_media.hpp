// Attachment files of a community contribution: their type, fingerprint and the removal of
// what they carry besides their content.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel::AtlasMedia {

/// "image/jpeg", "image/png", "image/webp" or "application/pdf" by the first bytes; nothing
/// for any other file.
std::optional<std::string> mime(std::string_view bytes);

/// SHA-256 as 64 lower-case hexadecimal digits.
std::string sha256(std::string_view bytes);

/// The bytes with metadata removed by type, the content copied byte for byte. Nothing when the
/// file is of a known type but cannot be cleaned (a JPEG or PNG whose structure cannot be
/// walked to its end, or any PDF, whose metadata may sit anywhere): it must not be sent. A file
/// of no known type comes back unchanged; the upload refuses it by its type.
std::optional<std::string> stripMetadata(std::string_view bytes);

/// The JPEG without every metadata segment; nothing when it cannot be walked to its end.
std::optional<std::string> stripJpeg(std::string_view bytes);

/// The WebP without "EXIF" and "XMP " chunks (a cut-off one included), their flags in the
/// extended header cleared and the RIFF size written anew. Fewer than 12 bytes come back as
/// they are; a cut-off chunk of another kind is kept as it stands.
std::string stripWebp(std::string_view bytes);

/// Whether a JPEG carries an APP1 segment before its image data.
bool jpegHasApp1(std::string_view bytes);

} // namespace ostrakel::AtlasMedia
