// The three-action menu's pages and items: which items each page lists, where back leads, the
// raw texts of the pages.
#include "ostrakel/docs/menu_three_actions.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace ostrakel_tests::menu_three_actions_test_cpp {

using namespace ostrakel;
namespace M3 = ostrakel::MenuThreeActions;

namespace {

// Reduces a page's items to their ids, so that a page can be compared with a plain list in one
// step. The tests treat the menu as a fixed graph: pages list items, an item leads to another page
// or to a screen, and back follows its own rule. Ids have to be unique across all pages, and text
// keys must resolve in the menu's table.
std::vector<std::string> ids(const std::vector<M3::Item>& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        out.emplace_back(item.id);
    }
    return out;
}

} // namespace

TEST(MenuThreeActionsModel, PagesListTheirItemsInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ids(M3::items(M3::Page::home)),
              (V{"menu3.plan", "menu3.gases", "menu3.plans", "menu3.atlas", "menu3.log",
                 "menu3.tools", "menu3.manual", "menu3.profile", "menu3.settings"}));
    EXPECT_EQ(ids(M3::items(M3::Page::plan)),
              (V{"menu3.rec", "menu3.tech", "menu3.ccr", "menu3.vizu"}));
    EXPECT_EQ(ids(M3::items(M3::Page::tech)), (V{"menu3.single", "menu3.multi"}));
    EXPECT_EQ(ids(M3::items(M3::Page::tools)),
              (V{"menu3.guide", "menu3.team", "menu3.calc", "menu3.account"}));
    EXPECT_EQ(ids(M3::items(M3::Page::account)),
              (V{"menu3.a.profile", "menu3.a.certs", "menu3.a.trips", "menu3.a.sites",
                 "menu3.a.import", "menu3.a.settings", "menu3.a.about"}));

    // Every page item leads to the page the menu moves to, and every id is used once.
    EXPECT_EQ(M3::items(M3::Page::home).front().target, M3::Target(M3::Page::plan));
    // The positions follow the lists checked above, so inserting an item before one of these means
    // moving the index too.
    EXPECT_EQ(M3::items(M3::Page::plan)[1].target, M3::Target(M3::Page::tech));
    EXPECT_EQ(M3::items(M3::Page::tools)[3].target, M3::Target(M3::Page::account));
    EXPECT_EQ(M3::items(M3::Page::plan)[3].target, M3::Target(M3::Screen::vizu));
    // Shared by all pages, so an id used on two different pages is found as well: insert reports
    // false for the second one.
    std::set<std::string> seen;
    for (const auto page : allCases<M3::Page>()) {
        for (const auto& item : M3::items(page)) {
            EXPECT_TRUE(seen.insert(std::string(item.id)).second) << item.id;
            // Every key names a text of the table.
            for (const auto& key : {item.textKey, item.subKey}) {
                // A key may be absent, in which case there is no text to look up.
                if (key) {
                    // An unknown key comes back unchanged, so a result that differs from the key
                    // proves that a text exists.
                    EXPECT_NE(M3::text(*key, "en"), *key) << item.id;
                }
            }
        }
    }
}

TEST(MenuThreeActionsModel, BackAndRawTexts) {
    // Only this page lies two levels down; the others return to home, and home returns to itself,
    // so back has an answer on each page.
    EXPECT_EQ(M3::back(M3::Page::tech), M3::Page::plan);
    for (const auto page : {M3::Page::home, M3::Page::plan, M3::Page::tools, M3::Page::account}) {
        EXPECT_EQ(M3::back(page), M3::Page::home) << rawValue(page);
    }
    EXPECT_EQ(rawValue(M3::Page::account), "account");
    EXPECT_EQ(fromRawValue<M3::Page>("tools"), M3::Page::tools);
    // Raw texts match by exact case, so a stored page name has to be written as rawValue gives it.
    EXPECT_FALSE(fromRawValue<M3::Page>("Tools"));
}

} // namespace ostrakel_tests::menu_three_actions_test_cpp
