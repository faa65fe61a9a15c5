// Run from a folder whose installed bundle lacks the catalogues: text lookups throw a typed
// error on every call instead of stopping the process.
#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/resource_bundle.hpp"

#include <gtest/gtest.h>

namespace {

using namespace ostrakel;

TEST(BrokenInstall, TheInstalledBundleIsChosen) {
    EXPECT_EQ(ResourceBundle::shared().root().filename(), "resources");
    EXPECT_EQ(ResourceBundle::shared().root().parent_path().filename(), "trevanor");
}

TEST(BrokenInstall, TextLookupsThrowCatalogErrorEveryTime) {
    // The start-up preload meets the missing catalogues first: it leaves them to the lookups.
    I18n::preload();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            (void)I18n::text(92);
            ADD_FAILURE() << "no error on attempt " << attempt;
        } catch (const CatalogError& e) {
            EXPECT_NE(std::string(e.what()).find("ru.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW((void)Units::format(12, UnitQuantity::depth), CatalogError);
    EXPECT_THROW((void)I18n::source("м"), CatalogError);
    EXPECT_THROW((void)I18n::render("en", 92, {}, UnitSystem::imperial), CatalogError);
    // Language and numbers need no catalogue.
    EXPECT_EQ(I18n::number(2.5), "2,5");
    EXPECT_EQ(Units::number(10, UnitQuantity::depth, {}, UnitSystem::imperial), "33");
}

} // namespace
