// The one error of the atlas readers.
#include "ostrakel/atlas/vizu_atlas_error.hpp"

#include <utility>

namespace ostrakel {

namespace {
// Supplies the fallback that keeps both the description and the stored message from being empty
// when only a code is given.
std::string orCode(const std::string& code, const std::string& message) {
    return message.empty() ? code : message;
}
} // namespace

// The initialisers depend on order: the base reads code before it is moved into code_, and
// message_ then reads code_, not the emptied parameter.
VizuAtlasError::VizuAtlasError(std::string code, std::string message,
                               std::optional<std::string> found,
                               std::optional<std::string> expected,
                               std::optional<std::vector<std::string>> ids)
    : Error(code + ": " + orCode(code, message)), code_(std::move(code)),
      message_(orCode(code_, message)), found_(std::move(found)), expected_(std::move(expected)),
      ids_(std::move(ids)) {}

} // namespace ostrakel
