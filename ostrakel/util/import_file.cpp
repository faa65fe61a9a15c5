// The one rule for a file the diver chooses to import: a regular file, or a link to one.
#include "ostrakel/util/import_file.hpp"

namespace ostrakel::ImportFile {

Examined examine(const std::filesystem::path& chosen, std::uintmax_t maxBytes) {
    namespace fs = std::filesystem;
    Examined out;
    std::error_code error;
    // The link's target is what gets read, so the type and size checked are the target's; the
    // reader then opens the resolved path, which is no link.
    const fs::path file = fs::canonical(chosen, error);
    if (error) {
        const auto type = fs::symlink_status(chosen, error).type();
        out.refusal = type == fs::file_type::symlink ? Refusal::notRegular : Refusal::unreadable;
        return out;
    }
    const auto status = fs::status(file, error);
    if (error) {
        out.refusal = Refusal::unreadable;
        return out;
    }
    if (!fs::is_regular_file(status)) {
        out.refusal = Refusal::notRegular;
        return out;
    }
    const auto size = fs::file_size(file, error);
    if (error) {
        out.refusal = Refusal::unreadable;
        return out;
    }
    if (size > maxBytes) {
        out.refusal = Refusal::tooLarge;
        return out;
    }
    out.file = file;
    out.bytes = size;
    return out;
}

} // namespace ostrakel::ImportFile
