// XML events: UTF-8 text read as a stream, other encodings through a pugixml document walked
// without recursion.
#include "ostrakel/divefile/xml_events_internal.hpp"

#include <pugixml.hpp>

#include <set>
#include <vector>

namespace ostrakel::detail {

namespace {

class NodeAttributes final : public XmlAttributes {
public:
    explicit NodeAttributes(pugi::xml_node node) : node_(node) {}
    std::optional<std::string_view> find(std::string_view name) const override {
        for (const auto attribute : node_.attributes()) {
            if (name == attribute.name()) {
                return std::string_view(attribute.value());
            }
        }
        return std::nullopt;
    }

private:
    pugi::xml_node node_;
};

} // namespace

bool walkXml(std::span<const std::uint8_t> data, XmlHandler& handler) {
    if (data.empty()) {
        return false;
    }
    return streamsAsUtf8(data) ? streamXml(data, handler) : walkXmlTree(data, handler);
}

bool walkXmlTree(std::span<const std::uint8_t> data, XmlHandler& handler) {
    if (data.empty()) {
        return false;
    }
    pugi::xml_document doc;
    // No doctype parsing: pugixml never fetches external entities, and without the doctype
    // no internal entity definitions are read either.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const auto result = doc.load_buffer(data.data(), data.size(), options, pugi::encoding_auto);
    // After a parse error the tree holds what was read; the elements on its last branch were
    // still open at the fault.
    std::set<pugi::xml_node> open;
    if (!result) {
        for (auto n = doc.last_child(); n; n = n.last_child()) {
            if (n.type() == pugi::node_element) {
                open.insert(n);
            }
        }
    }
    struct Frame {
        pugi::xml_node node;
        pugi::xml_node next;
    };
    std::vector<Frame> stack;
    stack.push_back({doc, doc.first_child()});
    while (!stack.empty()) {
        auto& frame = stack.back();
        if (!frame.next) {
            const auto node = frame.node;
            stack.pop_back();
            if (node.type() == pugi::node_element && !open.contains(node)) {
                handler.end(node.name());
            }
            continue;
        }
        const auto node = frame.next;
        frame.next = node.next_sibling();
        switch (node.type()) {
        case pugi::node_element:
            // The document node is the first frame, so the stack holds the element depth.
            if (stack.size() > maxXmlDepth) {
                return false;
            }
            handler.start(node.name(), NodeAttributes(node));
            stack.push_back({node, node.first_child()});
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            handler.characters(node.value());
            break;
        case pugi::node_null:
        case pugi::node_document:
        case pugi::node_comment:
        case pugi::node_pi:
        case pugi::node_declaration:
        case pugi::node_doctype:
            break;
        }
    }
    return static_cast<bool>(result);
}

} // namespace ostrakel::detail
