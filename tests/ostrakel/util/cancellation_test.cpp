// Cancellation tokens: polling, sources and the per-thread current token.
#include "ostrakel/util/cancellation.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace ostrakel_tests::cancellation_test_cpp {

using ostrakel::CancellationError;
using ostrakel::CancellationSource;
using ostrakel::CancellationToken;

// Checks cooperative cancellation: a source hands out tokens, and code holding a token polls it or
// lets it throw. Copies of a token follow the same source. A Scope makes a token the current one
// for its thread and restores the previous one when it ends.
TEST(CancellationToken, DefaultTokenIsNeverCancelled) {
    const CancellationToken token;
    EXPECT_FALSE(token.isCancelled());
    EXPECT_FALSE(token.canBeCancelled());
    EXPECT_NO_THROW(token.throwIfCancelled());
}

TEST(CancellationToken, SourceCancelsEveryCopy) {
    CancellationSource source;
    const CancellationToken token = source.token();
    const CancellationToken copy = token;
    EXPECT_TRUE(copy.canBeCancelled());
    EXPECT_FALSE(copy.isCancelled());

    // The cancel comes from another thread, and join makes sure it has finished before the tokens
    // are read.
    std::thread other([&source] { EXPECT_TRUE(source.cancel()); });
    other.join();

    EXPECT_FALSE(source.cancel()) << "only the first cancel makes the change";
    EXPECT_TRUE(token.isCancelled());
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_TRUE(source.token().isCancelled()) << "tokens taken later see it too";
    EXPECT_THROW(copy.throwIfCancelled(), CancellationError);
}

TEST(CancellationToken, ScopesSetTheCurrentTokenPerThreadAndNest) {
    EXPECT_FALSE(CancellationToken::current().canBeCancelled());
    CancellationSource outer;
    CancellationSource inner;
    inner.cancel();
    {
        CancellationToken::Scope outerScope(outer.token());
        EXPECT_TRUE(CancellationToken::current().canBeCancelled());
        EXPECT_FALSE(CancellationToken::current().isCancelled());
        {
            CancellationToken::Scope innerScope(inner.token());
            EXPECT_TRUE(CancellationToken::current().isCancelled());
            // A new thread starts with the default token. It does not inherit the current token of
            // the thread that created it.
            std::thread other([] { EXPECT_FALSE(CancellationToken::current().canBeCancelled()); });
            other.join();
        }
        EXPECT_FALSE(CancellationToken::current().isCancelled()) << "outer token restored";
        outer.cancel();
        // The scope was set before this cancel, so the current token follows its source live and
        // is not a snapshot.
        EXPECT_TRUE(CancellationToken::current().isCancelled());
    }
    EXPECT_FALSE(CancellationToken::current().canBeCancelled());
}

} // namespace ostrakel_tests::cancellation_test_cpp
