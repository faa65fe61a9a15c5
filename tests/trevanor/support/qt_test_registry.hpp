// Several Qt Test classes in one executable: each registers itself, one main runs them all.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trevanor::tests {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

std::vector<TestFactory>& testRegistry();

struct RegisterTest {
    explicit RegisterTest(TestFactory factory) { testRegistry().push_back(std::move(factory)); }
};

} // namespace trevanor::tests

#define TREVANOR_QT_TEST(Class)                                                                    \
    static const ::trevanor::tests::RegisterTest registered##Class{                                \
        [] { return std::unique_ptr<QObject>(new Class); }};
