// Several Qt Test classes in one executable: each registers itself, one main runs them all.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace trevanor::tests {

using TestFactory = std::function<std::unique_ptr<QObject>()>;

/// A test class by its meta object, made only when it runs.
struct TestEntry {
    const QMetaObject* meta;
    TestFactory make;
};

std::vector<TestEntry>& testRegistry();

template <class T> std::unique_ptr<QObject> makeTest() {
    return std::make_unique<T>();
}

struct RegisterTest {
    RegisterTest(const QMetaObject& meta, TestFactory factory) {
        testRegistry().push_back({&meta, std::move(factory)});
    }
};

} // namespace trevanor::tests

#define TREVANOR_QT_JOIN2(a, b) a##b
#define TREVANOR_QT_JOIN(a, b) TREVANOR_QT_JOIN2(a, b)

/// Registers the test class of a file; the class may be named with its namespace. The folder's
/// one executable runs it alone when asked with "--class" and its name, as its own test entry.
#define TREVANOR_QT_MAIN(Class)                                                                    \
    static const ::trevanor::tests::RegisterTest TREVANOR_QT_JOIN(registeredTest, __COUNTER__){    \
        Class::staticMetaObject, &::trevanor::tests::makeTest<Class>};
