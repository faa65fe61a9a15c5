// The one error of the atlas readers: a code naming the fault and a message naming its place.
#pragma once

#include "ostrakel/util/error.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Thrown by every atlas layer reader and by the selection file reader. Its description is
/// code + ": " + message; an empty message is replaced by the code.
class VizuAtlasError : public Error {
public:
    VizuAtlasError(std::string code, std::string message,
                   std::optional<std::string> found = std::nullopt,
                   std::optional<std::string> expected = std::nullopt,
                   std::optional<std::vector<std::string>> ids = std::nullopt);

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }
    const std::optional<std::string>& found() const { return found_; }
    const std::optional<std::string>& expected() const { return expected_; }
    const std::optional<std::vector<std::string>>& ids() const { return ids_; }

    friend bool operator==(const VizuAtlasError& a, const VizuAtlasError& b) {
        return a.code_ == b.code_ && a.message_ == b.message_ && a.found_ == b.found_ &&
               a.expected_ == b.expected_ && a.ids_ == b.ids_;
    }

private:
    std::string code_;
    std::string message_;
    std::optional<std::string> found_;
    std::optional<std::string> expected_;
    std::optional<std::vector<std::string>> ids_;
};

} // namespace ostrakel
