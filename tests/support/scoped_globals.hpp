// Test guards that restore the process-wide interface language and unit system.
#pragma once

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <string>
#include <string_view>

namespace ostrakel::tests {

/// Makes `code` the interface language for the guard's scope.
class ScopedLanguage {
public:
    explicit ScopedLanguage(std::string_view code) : saved_(I18n::language()) {
        I18n::setLanguage(code);
    }
    ~ScopedLanguage() { I18n::setLanguage(saved_); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;

private:
    std::string saved_;
};

/// Makes `system` the current unit system for the guard's scope.
class ScopedUnits {
public:
    explicit ScopedUnits(UnitSystem system) : saved_(Units::system()) { Units::set(system); }
    ~ScopedUnits() { Units::set(saved_); }
    ScopedUnits(const ScopedUnits&) = delete;
    ScopedUnits& operator=(const ScopedUnits&) = delete;

private:
    UnitSystem saved_;
};

} // namespace ostrakel::tests
