// Small PDF documents written at test time: pages of a given size with an optional line of
// text each, with a cross-reference table.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

namespace ostrakel::tests {

struct PdfPage {
    double widthPt = 612;
    double heightPt = 792;
    std::string text; ///< shown in Helvetica at 24 points; no text operator when empty
};

inline std::string smallPdf(const std::vector<PdfPage>& pages) {
    std::vector<std::string> objects;
    objects.push_back("<</Type/Catalog/Pages 2 0 R>>");
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        kids += fmt::format("{} 0 R ", 4 + 2 * i);
    }
    objects.push_back(fmt::format("<</Type/Pages/Kids[{}]/Count {}>>", kids, pages.size()));
    objects.push_back("<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        objects.push_back(fmt::format("<</Type/Page/Parent 2 0 R/MediaBox[0 0 {} {}]"
                                      "/Resources<</Font<</F1 3 0 R>>>>/Contents {} 0 R>>",
                                      page.widthPt, page.heightPt, 5 + 2 * i));
        const std::string content =
            page.text.empty()
                ? std::string("0 0 m")
                : fmt::format("BT /F1 24 Tf 40 {} Td ({}) Tj ET", page.heightPt - 80, page.text);
        objects.push_back(
            fmt::format("<</Length {}>>\nstream\n{}\nendstream", content.size(), content));
    }
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
    for (const auto offset : offsets) {
        out += fmt::format("{:010} 00000 n \n", offset);
    }
    out += fmt::format("trailer\n<</Size {}/Root 1 0 R>>\nstartxref\n{}\n%%EOF\n",
                       objects.size() + 1, xref);
    return out;
}

} // namespace ostrakel::tests
