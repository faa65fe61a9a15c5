// Element, attribute and character events over an XML document, for the dive file readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ostrakel::detail {

class XmlAttributes {
public:
    virtual ~XmlAttributes() = default;
    virtual std::optional<std::string_view> find(std::string_view name) const = 0;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void characters(std::string_view text) = 0;
    virtual void end(std::string_view name) = 0;
};

/// Elements nested deeper than this end the walk as a fault would.
inline constexpr std::size_t maxXmlDepth = 256;

/// Reports the document's events in order; true when the whole document was read. No DTD is
/// read and no entity other than the predefined and numeric ones is expanded. A document that
/// fails to parse, or nests deeper than `maxXmlDepth`, reports what was read before the fault,
/// without the end events of the elements left open there.
bool walkXml(std::span<const std::uint8_t> data, XmlHandler& handler);

/// The text is UTF-8 (or ASCII): no UTF-16 or UTF-32 form, no other encoding declared.
bool streamsAsUtf8(std::span<const std::uint8_t> data);
/// `walkXml` of UTF-8 text, read as it lies: memory stays that of one element's attributes.
/// Blank-only text between elements is not reported; a zero byte ends the text.
bool streamXml(std::span<const std::uint8_t> data, XmlHandler& handler);
/// `walkXml` through a whole document: any encoding, but a tree several times the text.
bool walkXmlTree(std::span<const std::uint8_t> data, XmlHandler& handler);

} // namespace ostrakel::detail
