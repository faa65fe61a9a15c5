// Bodies of "multipart/form-data" uploads: text fields and one file part.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ostrakel::MultipartForm {

/// The file part of a form, named "file".
struct FilePart {
    std::string_view fileName;
    std::string_view mediaType;
    std::string_view data;
};

/// "trevanor-" followed by a new random UUID in upper case: 45 characters, new for every body.
/// Throws `Error` when the system's random source fails.
std::string newBoundary();

/// "multipart/form-data; boundary=" followed by the boundary.
std::string contentType(std::string_view boundary);

/// A text fit to stand between the double quotes of a part's header: double quotes and control
/// characters (U+0000 to U+001F and U+007F) removed, since either would end the parameter or
/// the header line and let the text forge another.
std::string quotedParameter(std::string_view text);

/// One part per field in ascending byte order of the names (the order of their Unicode scalar
/// values), then the file part, then the closing delimiter, every line ended by CR LF. Field
/// names and the file name pass through `quotedParameter`, the media type loses its control
/// characters; field values and the file's bytes go unchanged.
std::string body(std::string_view boundary, const std::map<std::string, std::string>& fields,
                 const FilePart& file);

} // namespace ostrakel::MultipartForm
