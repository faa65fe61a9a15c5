// Multipart form bodies: exact layout, field order, and header texts that cannot forge lines.
#include "ostrakel/util/multipart_form.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::multipart_form_test_cpp {

namespace {

using namespace ostrakel;

// Compares whole multipart bodies byte for byte, then the cleaning of header texts and the making
// of boundaries. MultipartForm::body writes the fields first and the file part last, under the
// fixed name "file", and ends with the boundary between two pairs of hyphens. The same boundary
// has to reach contentType, or a receiver could not split the body.
TEST(MultipartForm, LaysOutFieldsInNameOrderThenTheFile) {
    const std::string body = MultipartForm::body("B", {{"b", "2"}, {"a", "1"}, {"\xC3\xA9", "3"}},
                                                 {"pic.png", "image/png", "DATA"});
    // Fields given as b, a, é come out as a, b, é: names sort by their bytes, and 0xC3 lies above
    // the ASCII letters.
    EXPECT_EQ(body, "--B\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"b\"\r\n\r\n2\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"\xC3\xA9\"\r\n\r\n3\r\n"
                    "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                    "filename=\"pic.png\"\r\nContent-Type: image/png\r\n\r\nDATA\r\n--B--\r\n");
    // Without fields the body opens with the file part; an empty file still closes properly.
    EXPECT_EQ(MultipartForm::body("B", {}, {"e", "application/octet-stream", ""}),
              "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"e\"\r\n"
              "Content-Type: application/octet-stream\r\n\r\n\r\n--B--\r\n");
}

TEST(MultipartForm, HeaderTextsLoseQuotesAndControlCharacters) {
    const struct {
        const char* name;
        // A std::string because one case holds a NUL byte, which would end a C string early. That
        // case passes its length of 6 and splits the literal, as the b would otherwise be read as
        // a further hex digit of \x7f.
        std::string text;
        std::string expected;
    } cases[] = {
        {"quotes", "my \"best\" card.jpg", "my best card.jpg"},
        {"line break forging a header", "a.jpg\"\r\nContent-Type: text/html\r\n\r\nx",
         "a.jpgContent-Type: text/htmlx"},
        {"every C0 control and DEL",
         std::string("a\x00\x01\x1f\x7f"
                     "b",
                     6),
         "ab"},
        {"letters beyond ASCII stay", "Höhle 洞.pdf", "Höhle 洞.pdf"},
    };
    // Each text serves both as field name and as file name, since both are placed between quotes
    // in a header line.
    for (const auto& c : cases) {
        EXPECT_EQ(MultipartForm::quotedParameter(c.text), c.expected) << c.name;
        const std::string body = MultipartForm::body("B", {{c.text, "v"}}, {c.text, "x/y", "D"});
        EXPECT_NE(body.find("name=\"" + c.expected + "\"\r\n"), std::string::npos) << c.name;
        EXPECT_NE(body.find("filename=\"" + c.expected + "\"\r\n"), std::string::npos) << c.name;
    }
    // The media type keeps its quotes (a parameter may need them) but loses line breaks.
    const std::string body =
        MultipartForm::body("B", {}, {"f", "text/plain; charset=\"utf-8\"\r\nX-Evil: 1", "D"});
    // With CR and LF gone, "X-Evil: 1" stays inside the Content-Type value and starts no header of
    // its own.
    EXPECT_NE(body.find("Content-Type: text/plain; charset=\"utf-8\"X-Evil: 1\r\n\r\nD"),
              std::string::npos);
}

TEST(MultipartForm, BoundariesAreFreshForEveryBody) {
    const std::string a = MultipartForm::newBoundary();
    const std::string b = MultipartForm::newBoundary();
    EXPECT_NE(a, b);
    // 9 characters of prefix and 36 of uppercase hex digits and hyphens, within the 70 that the
    // multipart standard allows.
    ASSERT_EQ(a.size(), 45u);
    EXPECT_TRUE(a.starts_with("trevanor-"));
    for (const char c : a.substr(9)) {
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '-') << a;
    }
    EXPECT_EQ(MultipartForm::contentType(a), "multipart/form-data; boundary=" + a);
}

} // namespace

} // namespace ostrakel_tests::multipart_form_test_cpp
