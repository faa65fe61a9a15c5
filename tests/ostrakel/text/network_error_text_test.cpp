// The catalogue texts of transport failures.
#include "ostrakel/text/network_error_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

namespace ostrakel_tests::network_error_text_test_cpp {

using namespace ostrakel;

TEST(NetworkError, EveryCodeHasItsOwnText) {
    const tests::ScopedLanguage english("en");
    const NetworkError::Code codes[] = {
        NetworkError::Code::notConnectedToInternet, NetworkError::Code::cannotFindHost,
        NetworkError::Code::cannotConnectToHost,    NetworkError::Code::timedOut,
        NetworkError::Code::secureConnectionFailed, NetworkError::Code::replyTooLarge,
        NetworkError::Code::networkConnectionLost,
    };
    std::set<std::string> texts;
    for (const auto code : codes) {
        texts.insert(networkErrorText(NetworkError(code, "x")));
    }
    EXPECT_EQ(texts.size(), std::size(codes));
    EXPECT_FALSE(texts.contains(""));
}

TEST(NetworkError, TheServersFailureReadsAsWholeSentences) {
    // A full sentence after a colon read as a capital in mid-sentence.
    for (const char* language : {"en", "ru", "es"}) {
        const tests::ScopedLanguage scoped(language);
        const auto said = I18n::text(
            717, networkErrorText(NetworkError(NetworkError::Code::cannotFindHost, "x")));
        EXPECT_EQ(said.find(": "), std::string::npos) << language << ": " << said;
    }
}

} // namespace ostrakel_tests::network_error_text_test_cpp
