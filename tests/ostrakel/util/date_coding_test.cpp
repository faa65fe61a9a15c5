// Dates in the data folder's form, the account server's form and internet date-time text.
#include "ostrakel/util/date_coding.hpp"

#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostrakel_tests::date_coding_test_cpp {

using ostrakel::Date;
using ostrakel::DateCoding;
using ostrakel::decodeDate;
using ostrakel::DecodingError;
using ostrakel::encodeDate;
using ostrakel::EncodingError;
using ostrakel::formatInternetDateTime;
using ostrakel::FractionalSeconds;
using ostrakel::InternetDatePrecision;
using ostrakel::parseInternetDateTime;

namespace {

// 2024-05-01T10:20:30Z
constexpr double kMay2024 = 1'714'558'830.0;

} // namespace

TEST(DateCoding, StoreFormKeepsEveryBitThroughText) {
    const double values[] = {
        0.0,       736'251'630.0, 736'251'630.123456789, -1.5e-6, -978'307'200.25, 1.0e-300,
        0.1 + 0.2, 4.0e9};
    for (const double seconds : values) {
        const Date date{seconds};
        const nlohmann::json written = encodeDate(date, DateCoding::store);
        ASSERT_TRUE(written.is_number_float()) << seconds;
        const Date back = decodeDate(nlohmann::json::parse(written.dump()), DateCoding::store);
        EXPECT_EQ(back.secondsSince2001, seconds) << written.dump();
    }
    EXPECT_EQ(decodeDate(nlohmann::json(12), DateCoding::store), Date{12.0});
}

TEST(DateCoding, StoreFormRefusesWhatIsNotANumber) {
    for (const auto& bad : {nlohmann::json("2024-05-01T10:20:30Z"), nlohmann::json(nullptr),
                            nlohmann::json(true), nlohmann::json::array()}) {
        EXPECT_THROW(decodeDate(bad, DateCoding::store), DecodingError) << bad.dump();
    }
    EXPECT_THROW(encodeDate(Date{std::nan("")}, DateCoding::store), EncodingError);
    EXPECT_THROW(encodeDate(Date{INFINITY}, DateCoding::store), EncodingError);
}

TEST(DateCoding, SyncFormWritesRoundedWholeMilliseconds) {
    struct Case {
        const char* name;
        Date date;
        std::int64_t milliseconds;
    };
    const Case cases[] = {
        {"whole seconds", Date::fromSecondsSince1970(kMay2024), 1'714'558'830'000},
        {"milliseconds", Date::fromMillisecondsSince1970(1'714'558'830'123.0), 1'714'558'830'123},
        {"epoch", Date::fromSecondsSince1970(0), 0},
        {"reference date", Date{0}, 978'307'200'000},
        // 978307200.0625 s is exact in binary: the millisecond count ends in exactly .5.
        {"half rounds up", Date{0.0625}, 978'307'200'063},
        {"half below 1970 rounds away from zero", Date::fromSecondsSince1970(-0.0625), -63},
        {"just below half", Date{0.06249}, 978'307'200'062},
    };
    for (const auto& c : cases) {
        const nlohmann::json written = encodeDate(c.date, DateCoding::sync);
        ASSERT_TRUE(written.is_number_integer()) << c.name;
        EXPECT_EQ(written.get<std::int64_t>(), c.milliseconds) << c.name;
    }
    EXPECT_THROW(encodeDate(Date{std::nan("")}, DateCoding::sync), EncodingError);
    EXPECT_THROW(encodeDate(Date{1e300}, DateCoding::sync), EncodingError);
    EXPECT_THROW(encodeDate(Date{-1e17}, DateCoding::sync), EncodingError);
}

TEST(DateCoding, SyncFormReadsMillisecondsAndInternetText) {
    const Date expected = Date::fromSecondsSince1970(kMay2024);
    const char* texts[] = {"1714558830000",
                           "1714558830000.0",
                           "1.71455883e12",
                           "\"2024-05-01T10:20:30Z\"",
                           "\"2024-05-01T12:20:30+02:00\"",
                           "\"2024-05-01T05:50:30-04:30\""};
    for (const char* text : texts) {
        EXPECT_EQ(decodeDate(nlohmann::json::parse(text), DateCoding::sync), expected) << text;
    }
    const Date fractional = decodeDate(nlohmann::json(1714558830000.5), DateCoding::sync);
    EXPECT_EQ(fractional, Date::fromMillisecondsSince1970(1714558830000.5));
    EXPECT_EQ(decodeDate(nlohmann::json(-1500), DateCoding::sync),
              Date::fromSecondsSince1970(-1.5));
    // Beyond the signed 64-bit range the count is read as a fractional one.
    EXPECT_EQ(
        decodeDate(nlohmann::json(std::numeric_limits<std::uint64_t>::max()), DateCoding::sync),
        Date::fromMillisecondsSince1970(18446744073709551615.0));
}

TEST(DateCoding, SyncFormRefusesOtherValuesWithTheDescriptionDate) {
    const char* texts[] = {"\"yesterday\"",
                           "\"2024-05-01T10:20:30.5Z\"",
                           "\"2024-05-01\"",
                           "\"1714558830000\"",
                           "true",
                           "null",
                           "[1]",
                           "{}"};
    for (const char* text : texts) {
        try {
            decodeDate(nlohmann::json::parse(text), DateCoding::sync);
            ADD_FAILURE() << text << " was accepted";
        } catch (const DecodingError& e) {
            EXPECT_STREQ(e.what(), "date") << text;
        }
    }
}

TEST(DateCoding, SyncFormRoundTripsToTheMillisecond) {
    for (const double ms : {1'714'558'830'123.0, -86'400'001.0, 1.0, 4'102'444'800'999.0}) {
        const Date date = Date::fromMillisecondsSince1970(ms);
        const auto written = encodeDate(date, DateCoding::sync);
        EXPECT_EQ(written.get<std::int64_t>(), static_cast<std::int64_t>(ms));
        EXPECT_EQ(decodeDate(written, DateCoding::sync), date) << ms;
    }
}

TEST(InternetDateTime, ParsesOnlyWellFormedInstants) {
    struct Case {
        const char* text;
        FractionalSeconds fraction;
        std::optional<double> secondsSince1970;
    };
    const auto none = std::optional<double>();
    const auto refused = FractionalSeconds::refused;
    const auto allowed = FractionalSeconds::allowed;
    const Case cases[] = {
        {"2024-05-01T10:20:30Z", refused, kMay2024},
        {"1970-01-01T00:00:00Z", refused, 0.0},
        {"1969-12-31T23:59:59Z", refused, -1.0},
        {"2000-02-29T00:00:00Z", refused, 951'782'400.0},
        {"2024-05-01T10:20:30.250Z", allowed, kMay2024 + 0.25},
        {"2024-05-01T10:20:30.5+01:00", allowed, kMay2024 - 3600 + 0.5},
        {"1969-12-31T23:59:59.5Z", allowed, -0.5},
        {"2024-05-01T10:20:30Z", allowed, kMay2024},
        {"2024-05-01T10:20:30.250Z", refused, none},
        {"2024-05-01T10:20:30.Z", allowed, none},
        {"2024-05-01T10:20:30", refused, none},
        {"2024-05-01t10:20:30Z", refused, none},
        {"2024-05-01T10:20:30z", refused, none},
        {"2024-05-01 10:20:30Z", refused, none},
        {"2024-05-01T10:20:30+0200", refused, none},
        {"2024-05-01T10:20:30+2:00", refused, none},
        {"2024-05-01T10:20:30Z ", refused, none},
        {" 2024-05-01T10:20:30Z", refused, none},
        {"2023-02-29T00:00:00Z", refused, none},
        {"1900-02-29T00:00:00Z", refused, none},
        {"2024-13-01T00:00:00Z", refused, none},
        {"2024-04-31T00:00:00Z", refused, none},
        {"2024-05-00T00:00:00Z", refused, none},
        {"2024-05-01T24:00:00Z", refused, none},
        {"2024-05-01T10:60:00Z", refused, none},
        {"2024-05-01T10:20:60Z", refused, none},
        {"2024-05-01T10:20:30+24:00", refused, none},
        {"+2024-05-01T10:20:30Z", refused, none},
        {"２024-05-01T10:20:30Z", refused, none},
        {"", refused, none},
    };
    for (const auto& c : cases) {
        const auto date = parseInternetDateTime(c.text, c.fraction);
        ASSERT_EQ(date.has_value(), c.secondsSince1970.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(date->secondsSince1970(), *c.secondsSince1970) << c.text;
        }
    }
}

TEST(InternetDateTime, FormatsInUtcAndReadsBack) {
    struct Case {
        Date date;
        const char* seconds;
        const char* milliseconds;
    };
    const Case cases[] = {
        {Date::fromSecondsSince1970(kMay2024), "2024-05-01T10:20:30Z", "2024-05-01T10:20:30.000Z"},
        {Date::fromMillisecondsSince1970(1'714'558'830'001.0), "2024-05-01T10:20:30Z",
         "2024-05-01T10:20:30.001Z"},
        {Date::fromMillisecondsSince1970(1'714'558'830'999.0), "2024-05-01T10:20:30Z",
         "2024-05-01T10:20:30.999Z"},
        {Date::fromSecondsSince1970(-0.5), "1969-12-31T23:59:59Z", "1969-12-31T23:59:59.500Z"},
        {Date{0}, "2001-01-01T00:00:00Z", "2001-01-01T00:00:00.000Z"},
        {Date::fromSecondsSince1970(951'868'799.0), "2000-02-29T23:59:59Z",
         "2000-02-29T23:59:59.000Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatInternetDateTime(c.date, InternetDatePrecision::seconds), c.seconds);
        EXPECT_EQ(formatInternetDateTime(c.date, InternetDatePrecision::milliseconds),
                  c.milliseconds);
        const auto back = parseInternetDateTime(c.milliseconds, FractionalSeconds::allowed);
        ASSERT_TRUE(back) << c.milliseconds;
        EXPECT_EQ(back->roundedMillisecondsSince1970(), c.date.roundedMillisecondsSince1970());
    }
    EXPECT_THROW(formatInternetDateTime(Date{std::nan("")}, InternetDatePrecision::seconds),
                 EncodingError);
}

} // namespace ostrakel_tests::date_coding_test_cpp
