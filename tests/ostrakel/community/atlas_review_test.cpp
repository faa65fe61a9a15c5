// The reviewer's acceptance test.
#include "ostrakel/community/atlas_review.hpp"

#include "ostrakel/community/atlas_feed_cache.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ostrakel_tests::atlas_review_test_cpp {

namespace {

using namespace ostrakel;

AnyJSON::Object reviewJson(std::string_view text) {
    return *AtlasJ::parse(text)->asObject();
}

std::vector<std::string> reasons(const std::string& contribution,
                                 const std::vector<AtlasCheck>& checks, const std::string& roles,
                                 const std::vector<std::string>& resolutions = {},
                                 bool acceptNumeric = false) {
    std::vector<AnyJSON::Object> res;
    for (const auto& r : resolutions) {
        res.push_back(reviewJson(r));
    }
    const auto out = AtlasChecks::canAccept(reviewJson(contribution), checks,
                                            reviewJson(R"({"userId":"rev","roles":)" + roles + "}"),
                                            res, acceptNumeric);
    EXPECT_EQ(out.ok, out.reasons.empty());
    return out.reasons;
}

using V = std::vector<std::string>;

TEST(AtlasReview, ReviewerAndFindings) {
    EXPECT_EQ(reasons("{}", {}, R"(["reviewer"])"), V{});
    EXPECT_EQ(reasons("{}", {}, R"(["author"])"), V{"not_reviewer"});
    EXPECT_EQ(reasons("{}", {}, "null"), V{"not_reviewer"});
    EXPECT_EQ(reasons(R"({"authorId":"rev"})", {}, R"(["admin"])"), V{"self_review"});
    EXPECT_EQ(AtlasChecks::canAccept(reviewJson(R"({"authorId":""})"), {},
                                     reviewJson(R"({"userId":"","roles":["admin"]})"), {}, false)
                  .reasons,
              V{});
    const std::vector<AtlasCheck> found{
        {"attachment_type", "block", "a"}, {"attachment_type", "block", "b"},
        {"rights_blocked", "hold", ""},    {"vizu_unknown", "block", ""},
        {"stale_base", "conflict", "k"},   {"estimate_not_navigation", "info", "0"}};
    EXPECT_EQ(reasons("{}", found, R"(["guest"])"),
              (V{"blocked:attachment_type", "blocked:vizu_unknown", "hold:rights_blocked",
                 "not_reviewer", "unresolved:stale_base"}));
}

TEST(AtlasReview, Resolutions) {
    const std::vector<AtlasCheck> dup{{"duplicate_text", "conflict", ""},
                                      {"duplicate_text", "conflict", "x"}};
    EXPECT_EQ(reasons("{}", dup, R"(["reviewer"])", {R"({"code":"duplicate_text","note":"seen"})"}),
              V{});
    EXPECT_EQ(reasons("{}", dup, R"(["reviewer"])", {R"({"code":"duplicate_text","note":"  "})"}),
              V{"unresolved:duplicate_text"});

    const std::vector<AtlasCheck> contra{{"contradicts_accepted", "conflict", "2"}};
    const std::string withEvidence =
        R"({"code":"contradicts_accepted","ref":2,"note":"re-measured","evidence":true})";
    const std::string without = R"({"code":"contradicts_accepted","ref":"2","note":"re-measured"})";
    EXPECT_EQ(reasons("{}", contra, R"(["qualified_reviewer"])", {withEvidence}), V{});
    EXPECT_EQ(reasons("{}", contra, R"(["qualified_reviewer"])", {without}),
              V{"material_needs_evidence:contradicts_accepted"});
    EXPECT_EQ(reasons("{}", contra, R"(["reviewer"])", {without}),
              (V{"material_needs_evidence:contradicts_accepted",
                 "material_needs_qualified:contradicts_accepted"}));
    EXPECT_EQ(reasons("{}", {{"stale_base", "conflict", "k"}}, R"(["qualified_reviewer"])",
                      {R"({"code":"stale_base","ref":"k","note":"n","evidence":1})"}),
              V{"stale_base_not_rebased"});
}

TEST(AtlasReview, MeasuredValues) {
    const std::string survey =
        R"({"basis":"observation","numeric":[{"method":"survey"}],"attachments":[]})";
    const std::string withFile =
        R"({"basis":"observation","numeric":[{"method":"survey"}],"attachments":["a"]})";
    const std::string estimate =
        R"({"basis":"observation","numeric":[{"method":"estimate"}],"evidence":true})";
    const std::string sourced =
        R"({"basis":"third-party","source":{"title":"Book"},"numeric":[5]})";
    const std::string q = R"(["qualified_reviewer"])";
    EXPECT_EQ(reasons(survey, {}, q, {}, true), V{"numeric_not_traceable"});
    EXPECT_EQ(reasons(withFile, {}, q, {}, true), V{});
    EXPECT_EQ(reasons(withFile, {}, R"(["reviewer"])", {}, true), V{"numeric_needs_qualified"});
    EXPECT_EQ(reasons(estimate, {}, q, {}, true), (V{"numeric_estimate", "numeric_not_traceable"}));
    EXPECT_EQ(reasons(sourced, {}, q, {}, true), V{});
    EXPECT_EQ(reasons(survey, {}, q, {}, false), V{});
    EXPECT_EQ(reasons(R"({"numeric":[]})", {}, R"(["reviewer"])", {}, true), V{});
}

} // namespace

} // namespace ostrakel_tests::atlas_review_test_cpp
