// The recreational planner's bottom-time basis: a typed bottom time that excludes the descent.
#pragma once

#include "ostrakel/model/plan_settings.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

class Settings;

/// On the bottom-time basis the typed time counts from reaching the bottom, so the planned
/// level also holds the descent at the basis rate; without a basis the typed time is the
/// level's duration. The basis is stored as an optional text and an optional rate (m/min).
namespace RecBasis {

inline constexpr std::string_view bottom = "bottom";
inline constexpr double rateMinMpm = 5;
inline constexpr double rateMaxMpm = 30;
/// The rate a new plan on the bottom-time basis starts with.
inline constexpr double newDescentRateMpm = 20;
/// User-defaults key of `createOn`.
inline constexpr std::string_view createOnKey = "recBottomTime";

/// Whether new recreational plans start on the bottom-time basis: yes unless the stored value
/// reads "0" (a stored number 0 or false reads so too).
bool createOn(const Settings& defaults);

/// Set, finite and within 5 to 30 m/min.
bool rateValid(std::optional<double> rateMpm);
/// The basis "bottom" with a valid rate.
bool isBottom(std::optional<std::string_view> basis, std::optional<double> rateMpm);
/// A stored pair that makes sense: neither set, or "bottom" with a valid rate.
bool fieldsValid(std::optional<std::string_view> basis, std::optional<double> rateMpm);

/// On the bottom-time basis the settings with its descent rate; otherwise unchanged.
PlanSettings settings(const PlanSettings& settings, std::optional<std::string_view> basis,
                      std::optional<double> rateMpm);
/// The level duration of a typed time: on the bottom-time basis the descent is added.
double levelMinutes(double depthM, double typedMin, std::optional<std::string_view> basis,
                    std::optional<double> rateMpm);
/// On the bottom-time basis the line explaining the sum (typed, descent and level minutes to
/// one decimal); otherwise nothing.
std::optional<std::string> line(double depthM, double typedMin,
                                std::optional<std::string_view> basis,
                                std::optional<double> rateMpm);

} // namespace RecBasis

} // namespace ostrakel
