// The streamed XML events are those of the whole document: the same elements, attributes and
// text, references and line ends decoded alike, for every form a dive file may take.
#include "ostrakel/divefile/xml_events_internal.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrakel_tests::xml_stream_test_cpp {
namespace {

using namespace ostrakel::detail;

/// Every event as a line; attributes asked for by the names the readers use.
class Recorder final : public XmlHandler {
public:
    std::vector<std::string> events;

    void start(std::string_view name, const XmlAttributes& attributes) override {
        std::string line = "<" + std::string(name);
        // Every answer is held until the last is given: each must stay valid meanwhile.
        std::vector<std::pair<const char*, std::string_view>> values;
        for (const char* asked : {"a", "b", "ref", "missing"}) {
            if (const auto value = attributes.find(asked)) {
                values.emplace_back(asked, *value);
            }
        }
        for (const auto& [asked, value] : values) {
            line += " " + std::string(asked) + "=[" + std::string(value) + "]";
        }
        events.push_back(line);
    }
    void characters(std::string_view text) override {
        events.push_back("text[" + std::string(text) + "]");
    }
    void end(std::string_view name) override { events.push_back("</" + std::string(name)); }
};

std::span<const std::uint8_t> bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(XmlStream, EventsAreThoseOfTheWholeDocument) {
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", "<r><a>1</a><b x='2'/></r>"},
        {"declaration and byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<r>t</r>\n"},
        {"references",
         "<r a='&lt;&amp;&#65;&#x42;&quot;'>&gt; &apos;&#x20AC;&#128512; &nope; &</r>"},
        {"line ends", "<r a='x\r\ny\tz\nw'>one\r\ntwo\rthree</r>"},
        {"blank text is no event", "<r>\n  <a> </a>\n  <b>  x  </b>\n</r>"},
        {"character data", "<r><![CDATA[<not> &amp; a tag]]> and <![CDATA[  ]]></r>"},
        {"comments and instructions", "<r><!-- <a> -->x<?pi y?>z</r>"},
        {"document type with a subset",
         "<!DOCTYPE r [<!ENTITY e 'boom'> <!ELEMENT r ANY>]><r>&e;</r>"},
        {"first of a repeated attribute", "<r a='1' a='2' b=\"3\"/>"},
        {"several decoded attributes", "<r x='1' a='&lt;1&gt;' y='2' b='&amp;2' ref='&#51;'/>"},
        {"deep",
         [] {
             std::string open, close;
             for (std::size_t i = 0; i < maxXmlDepth; ++i) {
                 open += "<e>";
                 close += "</e>";
             }
             return open + close;
         }()},
        {"too deep",
         [] {
             std::string open;
             for (std::size_t i = 0; i <= maxXmlDepth; ++i) {
                 open += "<e>";
             }
             return open;
         }()},
        {"truncated after a whole element", "<r><a>1</a><b>2"},
        {"truncated inside a tag", "<r><a>1</a><b x='2"},
        {"mismatched end", "<r><a>1</b></r>"},
        {"text only", "no markup"},
        {"two roots", "<a/><b/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder streamed, tree;
        const bool streamedWhole = walkXml(bytes(c.text), streamed);
        const bool treeWhole = walkXmlTree(bytes(c.text), tree);
        EXPECT_EQ(streamedWhole, treeWhole);
        EXPECT_EQ(streamed.events, tree.events);
    }
}

TEST(XmlStream, OtherEncodingsGoThroughTheDocument) {
    const struct Case {
        const char* name;
        std::string text;
        bool streams;
    } cases[] = {
        {"UTF-8 declared", "<?xml version='1.0' encoding='UTF-8'?><r/>", true},
        {"nothing declared", "<r/>", true},
        {"Latin-1 declared", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9</r>", false},
        {"UTF-16 with a mark", std::string("\xFF\xFE<\0r\0/\0>\0", 10), false},
        {"UTF-16 without a mark", std::string("<\0r\0/\0>\0", 8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(streamsAsUtf8(bytes(c.text)), c.streams);
        Recorder recorder;
        EXPECT_TRUE(walkXml(bytes(c.text), recorder));
        ASSERT_FALSE(recorder.events.empty());
        EXPECT_EQ(recorder.events.front(), "<r");
    }
}

/// Does nothing with the events, so only the reader's own memory counts.
class Ignorer final : public XmlHandler {
public:
    void start(std::string_view, const XmlAttributes&) override {}
    void characters(std::string_view) override {}
    void end(std::string_view) override {}
};

/// How much the peak resident memory of a child process grows while it runs `read`.
long peakGrowthKb(const std::function<void()>& read) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        struct rusage before {};
        ::getrusage(RUSAGE_SELF, &before);
        read();
        struct rusage after {};
        ::getrusage(RUSAGE_SELF, &after);
        const long growth = after.ru_maxrss - before.ru_maxrss;
        (void)!::write(ends[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(ends[1]);
    long growth = -1;
    (void)!::read(ends[0], &growth, sizeof growth);
    ::close(ends[0]);
    ::waitpid(child, nullptr, 0);
    return growth;
}

TEST(XmlStream, ALargeFileCostsAFractionOfItsDocument) {
    // Some 40 MB of waypoints, as a long dive computer log holds them.
    std::string text = "<uddf><profiledata><repetitiongroup><dive><samples>";
    while (text.size() < 40u * 1024 * 1024) {
        text += "<waypoint><depth>12.5</depth><divetime>60</divetime></waypoint>\n";
    }
    text += "</samples></dive></repetitiongroup></profiledata></uddf>";
    const auto streamed = peakGrowthKb([&] {
        Ignorer ignore;
        (void)walkXml(bytes(text), ignore);
    });
    const auto whole = peakGrowthKb([&] {
        Ignorer ignore;
        (void)walkXmlTree(bytes(text), ignore);
    });
    ASSERT_GE(streamed, 0);
    ASSERT_GT(whole, 0);
    // The document takes several times the text; the stream next to nothing of its own.
    const long textKb = long(text.size() / 1024);
    // The stream's figure carries the sanitizer's own churn of a few megabytes.
    EXPECT_GT(whole, textKb);
    EXPECT_LT(streamed, textKb / 2);
    EXPECT_LT(streamed * 8, whole);
}

} // namespace
} // namespace ostrakel_tests::xml_stream_test_cpp
