// The rebreather record: defaults and JSON form.
#include "ostrakel/deco/rebreather.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>

namespace {

using namespace ostrakel;
using nlohmann::json;

TEST(Rebreather, Defaults) {
    const Rebreather r;
    EXPECT_EQ(r.model, "other");
    EXPECT_EQ(r.name, "");
    EXPECT_FALSE(r.scrubberMinutes);
    EXPECT_FALSE(r.o2CylinderL);
    EXPECT_FALSE(r.diluentCylinderL);
}

TEST(Rebreather, JsonForm) {
    EXPECT_EQ(toJson(Rebreather{}), json::parse(R"({"model": "other", "name": ""})"));
    const Rebreather full{.model = "jj",
                          .name = "Blue",
                          .scrubberMinutes = 180,
                          .o2CylinderL = 3,
                          .diluentCylinderL = 2.5};
    EXPECT_EQ(toJson(full), json::parse(R"({"model": "jj", "name": "Blue",
        "scrubberMinutes": 180, "o2CylinderL": 3, "diluentCylinderL": 2.5})"));
    EXPECT_EQ(rebreatherFromJson(toJson(full)), full);
    EXPECT_EQ(rebreatherFromJson(json::object()), Rebreather{});
    EXPECT_EQ(rebreatherFromJson(json::parse(R"({"model": null, "name": "Mine", "x": 1})")),
              Rebreather{.name = "Mine"});
    for (const char* text :
         {R"({"model": 3})", R"({"name": ["a"]})", R"({"scrubberMinutes": "180"})", R"("jj")"}) {
        EXPECT_THROW(rebreatherFromJson(json::parse(text)), DecodingError) << text;
    }
    EXPECT_THROW(toJson(Rebreather{.o2CylinderL = std::numeric_limits<double>::quiet_NaN()}),
                 EncodingError);
    const std::hash<Rebreather> hash;
    EXPECT_EQ(hash(full), hash(rebreatherFromJson(toJson(full))));
    EXPECT_NE(hash(full), hash(Rebreather{}));
    EXPECT_NE(Rebreather{.scrubberMinutes = 0}, Rebreather{});
}

} // namespace
