// The parameters an impact can be tried for: how each is read from a plan and written to a copy.
#include "ostrakel/help/help_impact_internal.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/bailout_scenario.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <type_traits>
#include <utility>

namespace ostrakel::HelpImpact {

namespace detail {

namespace {

using Mode = HelpText::Mode;
using Get = std::function<std::optional<Value>(const PlanInput&, Mode)>;
using Set = std::function<std::optional<PlanInput>(const PlanInput&, const Value&)>;

// Reads one parameter as its plain type. An empty result means the parameter has no value in this
// plan, for example a level depth when there are no levels.
template <class T> using Reader = std::function<std::optional<T>(const PlanInput&)>;
// Takes the plan as const and hands back a changed copy, so the base plan stays as it was. An
// empty result means the value cannot be applied to this plan.
template <class T> using Writer = std::function<std::optional<PlanInput>(const PlanInput&, T)>;

// Lifts a typed reader and writer to the general `Value` form kept in the table. The mode argument
// is dropped because these readers depend on the plan alone. If `asDouble` yields nothing, the
// writer is not called and the value counts as not applicable.
Access num(Reader<double> get, Writer<double> set) {
    return {[get](const PlanInput& in, Mode) -> std::optional<Value> {
                if (const auto v = get(in)) {
                    return Value::number(*v);
                }
                return std::nullopt;
            },
            [set](const PlanInput& in, const Value& v) -> std::optional<PlanInput> {
                const auto x = v.asDouble();
                return x ? set(in, *x) : std::nullopt;
            }};
}

// Same wrapping as `num`, for choices stored by name. Whether a name is a known choice is left to
// the writer, which can still refuse it.
Access named(Reader<std::string> get, Writer<std::string> set) {
    return {[get](const PlanInput& in, Mode) -> std::optional<Value> {
                // Not const, so that the string can be moved into the `Value`; a const optional
                // would force a copy.
                if (auto v = get(in)) {
                    return Value::name(std::move(*v));
                }
                return std::nullopt;
            },
            [set](const PlanInput& in, const Value& v) -> std::optional<PlanInput> {
                auto x = v.asString();
                return x ? set(in, std::move(*x)) : std::nullopt;
            }};
}

// Same wrapping as `num`, for on/off settings. An empty optional and a stored `false` are
// different results here: the first means not applicable, the second means switched off.
Access flag(Reader<bool> get, Writer<bool> set) {
    return {[get](const PlanInput& in, Mode) -> std::optional<Value> {
                if (const auto v = get(in)) {
                    return Value::flag(*v);
                }
                return std::nullopt;
            },
            [set](const PlanInput& in, const Value& v) -> std::optional<PlanInput> {
                const auto x = v.asBool();
                return x ? set(in, *x) : std::nullopt;
            }};
}

/// A field of the plan's settings; the writer always succeeds.
template <class T>
std::pair<Reader<T>, Writer<T>> settings(std::function<std::optional<T>(const PlanSettings&)> get,
                                         std::function<void(PlanSettings&, T)> set) {
    // The reader's optional is passed on unchanged, so a getter can still report that a setting
    // does not apply, as `safety_stop` and the SAC factors do.
    return {[get](const PlanInput& in) { return get(in.settings); },
            [set](const PlanInput& in, T x) -> std::optional<PlanInput> {
                // The whole plan is copied and only its settings are touched, so levels, cylinders
                // and cave plan are the same as in the base.
                PlanInput copy = in;
                set(copy.settings, x);
                return copy;
            }};
}

/// A field of the cave plan; nothing either way without a cave plan.
template <class T>
std::pair<Reader<T>, Writer<T>>
vizu(std::function<std::optional<T>(const VizuPlan&)> get,
     std::function<std::optional<VizuPlan>(const VizuPlan&, T)> set) {
    return {[get](const PlanInput& in) -> std::optional<T> {
                // The cave plan is optional and must be tested before it is dereferenced; this is
                // what lets the cave getters take a plain `VizuPlan` without a test of their own.
                return in.vizu ? get(*in.vizu) : std::nullopt;
            },
            [set](const PlanInput& in, T x) -> std::optional<PlanInput> {
                if (!in.vizu) {
                    return std::nullopt;
                }
                // The setter works from the cave plan by const reference and returns a new one, or
                // nothing for a value it refuses. The outer plan is copied only after it has
                // accepted.
                auto changed = set(*in.vizu, std::move(x));
                if (!changed) {
                    return std::nullopt;
                }
                PlanInput copy = in;
                // Replaces the cave plan as a whole, so everything the setter left alone must
                // already be in the object it returned.
                copy.vizu = std::move(*changed);
                return copy;
            }};
}

/// An in-place change of a cave plan field as a writer that always succeeds.
template <class T>
std::function<std::optional<VizuPlan>(const VizuPlan&, T)>
vizuSet(std::function<void(VizuPlan&, T)> set) {
    // Bridges two shapes of setter: `vizu` wants one that may refuse and returns a new cave plan,
    // while most fields need just an assignment. The copy made here is what the assignment
    // changes.
    return [set](const VizuPlan& cave, T x) -> std::optional<VizuPlan> {
        VizuPlan copy = cave;
        set(copy, std::move(x));
        return copy;
    };
}

// Accepts the pair made by `settings` or `vizu` directly, so a table entry can be written as one
// nested call.
template <class T> Access num(std::pair<Reader<T>, Writer<T>> rw) {
    return num(std::move(rw.first), std::move(rw.second));
}
Access flag(std::pair<Reader<bool>, Writer<bool>> rw) {
    return flag(std::move(rw.first), std::move(rw.second));
}

bool ccr(const PlanInput& in) {
    return in.settings.mode == BreathingMode::ccr;
}

/// Half to even, as whole percentages of a gas are shown.
double roundHalfEven(double value) {
    const double r = std::round(value);
    if (std::abs(value - std::trunc(value)) == 0.5) {
        return 2.0 * std::round(value / 2.0);
    }
    return r;
}

// Gradient factors and VPM conservatism are integers in the model while a `Value` holds a double,
// so their writers convert here before they compare or store.
std::int64_t truncated(double x) {
    return clampedInt64(x, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max(), 0);
}

// The last level stands for the whole plan. The `depth` writer changes the same level, so reader
// and writer must keep choosing the same index.
std::optional<double> lastDepth(const PlanInput& in) {
    if (in.levels.empty()) {
        return std::nullopt;
    }
    return in.levels.back().depthM;
}

// Shows the gas of the first main cylinder on behalf of all of them, as a whole percentage: a
// fraction of 0.32 reads as 32. Nothing is returned when there is no main cylinder, which includes
// every rebreather plan because `mains` is empty there.
std::optional<Value> firstMainGas(const PlanInput& in, bool helium) {
    const auto m = mains(in);
    if (m.empty()) {
        return std::nullopt;
    }
    const Gas& g = in.cylinders[m.front()].gas;
    const double pct = roundHalfEven((helium ? g.fHe : g.fO2) * 100);
    // The test comes after rounding, so a trace of helium below half a percent counts as none. A
    // mix without helium offers no helium value to vary. The negated comparison also catches NaN.
    if (helium && !(pct > 0)) {
        return std::nullopt;
    }
    return Value::number(pct);
}

// Sets one fraction, given in percent, in every main cylinder and leaves the other fraction alone,
// so the remainder of the mix takes up the change. A sidemount pair therefore gets the same new
// fraction on both sides.
std::optional<PlanInput> withMainGas(const PlanInput& in, double x, bool helium) {
    const auto m = mains(in);
    if (m.empty()) {
        return std::nullopt;
    }
    PlanInput copy = in;
    for (const std::size_t i : m) {
        Gas& g = copy.cylinders[i].gas;
        if (helium) {
            g.fHe = x / 100;
        } else {
            g.fO2 = x / 100;
        }
        // Oxygen and helium together may not exceed the whole mix; the small surplus allows for
        // rounding in the sum. With 18 % oxygen, 82 % helium passes and 85 % gives 1.03 and is
        // refused. One cylinder that fails refuses the whole change, and the partly changed copy
        // is dropped. NaN fails the comparison too.
        if (!(g.fO2 + g.fHe <= 1.000000001)) {
            return std::nullopt;
        }
    }
    return copy;
}

// Finds the factor in effect, in order of precedence: a `sacBottomCalc` or `sacDecoCalc` value
// leaves no factor to show, then a factor set explicitly, then the default of the stored rule.
std::optional<double> sacFactor(const PlanSettings& s, bool bottom) {
    if (bottom ? s.sacBottomCalc.has_value() : s.sacDecoCalc.has_value()) {
        return std::nullopt;
    }
    if (const auto& f = bottom ? s.sacBottomFactor : s.sacDecoFactor) {
        return *f;
    }
    // Without a stored rule the factor is neutral. With a stored rule of 1 and no explicit factor,
    // the bottom factor reads 1.5 and the deco factor 2.0; with a stored rule of 0 both read 1.0.
    if (!s.sacRuleStored) {
        return 1.0;
    }
    return *s.sacRuleStored > 0 ? (bottom ? 1.5 : 2.0) : 1.0;
}

// The overloads let `caveChoice` turn its `T` into the matching kind of `Value` without naming the
// kind itself.
Value wrapped(std::string x) {
    return Value::name(std::move(x));
}
Value wrapped(bool x) {
    return Value::flag(x);
}
template <class T> std::optional<T> unwrapped(const Value& v) {
    // Resolved at compile time, so each instantiation keeps just the branch whose optional matches
    // `T`. A further choice type would need its own branch here and its own `wrapped` overload.
    if constexpr (std::is_same_v<T, bool>) {
        return v.asBool();
    } else {
        return v.asString();
    }
}

/// A choice of the cave plan that open-circuit plans make; `set` refuses a value it cannot
/// apply by returning false.
template <class T>
Access caveChoice(std::function<std::optional<T>(const VizuPlan&)> get,
                  std::function<bool(VizuPlan&, const T&)> set) {
    return {[get](const PlanInput& in, Mode) -> std::optional<Value> {
                // The rebreather test sits in this reader, so choices registered through
                // `caveChoice` need no entry in `openCircuitIds`. The writer tests just for a cave
                // plan and a value of the right kind.
                if (!in.vizu || ccr(in)) {
                    return std::nullopt;
                }
                auto v = get(*in.vizu);
                // The explicit `std::optional` gives both arms of the conditional a common type; a
                // bare `Value` and `std::nullopt` have none.
                return v ? std::optional(wrapped(std::move(*v))) : std::nullopt;
            },
            [set](const PlanInput& in, const Value& v) -> std::optional<PlanInput> {
                const auto x = unwrapped<T>(v);
                if (!in.vizu || !x) {
                    return std::nullopt;
                }
                PlanInput copy = in;
                // The setter changes the copy in place. When it returns false the copy is thrown
                // away, so a partial change cannot get out.
                if (!set(copy.vizu.mutate(), *x)) {
                    return std::nullopt;
                }
                return copy;
            }};
}

using Table = std::map<std::string, Access, std::less<>>;

// Builds the table once for `table()`. The helper lambdas capture `t` by reference and live only
// as long as this call, but the functions they store capture member pointers and flags by value,
// since those functions outlive it. `emplace` keeps the first entry for an id, so a repeated id
// would be ignored silently.
Table build() {
    Table t;
    // For a double in the settings that has a value in every plan: the member pointer serves both
    // reading and writing, so the two cannot drift apart.
    const auto plainSetting = [&](const char* id, double PlanSettings::*field) {
        t.emplace(id,
                  num(settings<double>(
                      [field](const PlanSettings& s) -> std::optional<double> { return s.*field; },
                      [field](PlanSettings& s, double x) { s.*field = x; })));
    };
    // The cave counterpart of `plainSetting`. It takes functions instead of a member pointer
    // because some fields are nested and some values are read through a method.
    const auto plainVizu = [&](const char* id, auto get, auto set) {
        t.emplace(id, num(vizu<double>(
                          [get](const VizuPlan& c) -> std::optional<double> { return get(c); },
                          vizuSet<double>(set))));
    };

    t.emplace("depth", num([](const PlanInput& in) { return lastDepth(in); },
                           [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                               if (in.levels.empty()) {
                                   return std::nullopt;
                               }
                               // The empty check above guarantees at least one level, so the index
                               // of the last one cannot become -1.
                               return in.withDepth(x,
                                                   static_cast<std::int64_t>(in.levels.size()) - 1);
                           }));
    // The level stores a duration that includes the travel to it, while the parameter is the time
    // without travel. A stored 25 min with 2 min of travel reads as 23; writing 28 stores 30.
    // Reader and writer must use the same travel time for the same level.
    t.emplace("bottom_time", num(
                                 [](const PlanInput& in) -> std::optional<double> {
                                     if (in.levels.empty()) {
                                         return std::nullopt;
                                     }
                                     const double travel = travelMinutes(in, in.levels.size() - 1);
                                     // A level shorter than its own travel time reads as 0 instead
                                     // of a negative time.
                                     return std::max(in.levels.back().durationMin - travel, 0.0);
                                 },
                                 [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                                     if (in.levels.empty()) {
                                         return std::nullopt;
                                     }
                                     PlanInput copy = in;
                                     copy.levels.back().durationMin =
                                         x + travelMinutes(in, in.levels.size() - 1);
                                     return copy;
                                 }));
    t.emplace("water", named(
                           [](const PlanInput& in) -> std::optional<std::string> {
                               // When the environment holds a valid water density, that number
                               // takes the place of the named water type, so there is no choice to
                               // vary.
                               if (WaterDensity::isValid(in.env.waterDensity())) {
                                   return std::nullopt;
                               }
                               return std::string(toString(in.env.water()));
                           },
                           [](const PlanInput& in, std::string x) -> std::optional<PlanInput> {
                               // A name that matches no water type refuses the variant instead of
                               // falling back to some default.
                               const auto water = waterTypeFromString(x);
                               if (!water) {
                                   return std::nullopt;
                               }
                               PlanInput copy = in;
                               copy.env.setWater(*water);
                               return copy;
                           }));
    t.emplace("altitude",
              num([](const PlanInput& in) -> std::optional<double> { return in.env.altitudeM(); },
                  [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                      PlanInput copy = in;
                      copy.env.setAltitudeM(x);
                      return copy;
                  }));
    // Like the gas entries, this reads the first main cylinder and writes all of them. For a
    // sidemount pair with 200 and 190 bar it reads 200, and writing 180 puts both at 180.
    t.emplace("cyl_pressure", num(
                                  [](const PlanInput& in) -> std::optional<double> {
                                      const auto m = mains(in);
                                      if (m.empty()) {
                                          return std::nullopt;
                                      }
                                      return in.cylinders[m.front()].startPressureBar;
                                  },
                                  [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                                      const auto m = mains(in);
                                      if (m.empty()) {
                                          return std::nullopt;
                                      }
                                      PlanInput copy = in;
                                      for (const std::size_t i : m) {
                                          copy.cylinders[i].startPressureBar = x;
                                      }
                                      return copy;
                                  }));
    // One loop registers both gas entries. `helium` is captured by value because the stored
    // functions run long after the loop variable is gone.
    for (const bool helium : {false, true}) {
        t.emplace(helium ? "gas_he" : "gas_o2",
                  Access{[helium](const PlanInput& in, Mode) { return firstMainGas(in, helium); },
                         [helium](const PlanInput& in, const Value& v) -> std::optional<PlanInput> {
                             const auto x = v.asDouble();
                             return x ? withMainGas(in, *x, helium) : std::nullopt;
                         }});
    }
    plainSetting("sac_bottom", &PlanSettings::sacBottom);
    plainSetting("sac_deco", &PlanSettings::sacDeco);
    // The reader may report a default from the stored rule, but the writer always stores an
    // explicit factor. `sacFactor` looks at that before the rule, so the written value is the one
    // read back.
    for (const bool bottom : {true, false}) {
        t.emplace(
            bottom ? "sac_factor_bottom" : "sac_factor_deco",
            num(settings<double>([bottom](const PlanSettings& s) { return sacFactor(s, bottom); },
                                 [bottom](PlanSettings& s, double x) {
                                     (bottom ? s.sacBottomFactor : s.sacDecoFactor) = x;
                                 })));
    }
    plainSetting("reserve_bar", &PlanSettings::reserveBar);
    t.emplace("gf_low", num(
                            [](const PlanInput& in) -> std::optional<double> {
                                if (const auto* gf = in.settings.model.buhlmann()) {
                                    return static_cast<double>(gf->low);
                                }
                                return std::nullopt;
                            },
                            [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                                const auto* gf = in.settings.model.buhlmann();
                                const std::int64_t low = truncated(x);
                                // The null test has to come first, as the model may not be
                                // Bühlmann at all. Low may equal high but not exceed it: with
                                // 30/70 a low of 70 is applied and 75 is refused.
                                if (gf == nullptr || low > gf->high) {
                                    return std::nullopt;
                                }
                                PlanInput copy = in;
                                // The model is built anew from both factors, so the unchanged one
                                // must be passed along.
                                copy.settings.model = DecoModel::buhlmannGF(low, gf->high);
                                return copy;
                            }));
    t.emplace("gf_high", num(
                             [](const PlanInput& in) -> std::optional<double> {
                                 if (const auto* gf = in.settings.model.buhlmann()) {
                                     return static_cast<double>(gf->high);
                                 }
                                 return std::nullopt;
                             },
                             [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                                 const auto* gf = in.settings.model.buhlmann();
                                 const std::int64_t high = truncated(x);
                                 // Mirror of the check in `gf_low`: with 30/70 a high of 30 is
                                 // applied and 25 is refused, which keeps low at or below high
                                 // whichever of the two is varied.
                                 if (gf == nullptr || high < gf->low) {
                                     return std::nullopt;
                                 }
                                 PlanInput copy = in;
                                 copy.settings.model = DecoModel::buhlmannGF(gf->low, high);
                                 return copy;
                             }));
    // Has a value only while the plan uses the VPM model. The writer does not look at the current
    // model; it puts a VPM-B model with the new conservatism in its place.
    t.emplace("vpm_conservatism",
              num(
                  [](const PlanInput& in) -> std::optional<double> {
                      if (const auto* vpm = in.settings.model.vpm()) {
                          return static_cast<double>(vpm->conservatism);
                      }
                      return std::nullopt;
                  },
                  [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                      PlanInput copy = in;
                      copy.settings.model = DecoModel::vpmB(truncated(x));
                      return copy;
                  }));
    for (const bool descent : {true, false}) {
        t.emplace(descent ? "descent_rate" : "ascent_rate",
                  num(
                      [descent](const PlanInput& in) -> std::optional<double> {
                          return descent ? in.settings.descentRate : in.settings.ascentRate;
                      },
                      [descent](const PlanInput& in, double x) -> std::optional<PlanInput> {
                          // With a cave plan just the rate field changes. Otherwise the change
                          // goes through `withTravelRates`, which takes both rates, so the one not
                          // being varied is passed with its current value.
                          if (in.vizu) {
                              PlanInput copy = in;
                              (descent ? copy.settings.descentRate : copy.settings.ascentRate) = x;
                              return copy;
                          }
                          return descent ? in.withTravelRates(x, in.settings.ascentRate)
                                         : in.withTravelRates(in.settings.descentRate, x);
                      }));
    }
    plainSetting("final_ascent_rate", &PlanSettings::finalAscentRate);
    plainSetting("last_stop_depth", &PlanSettings::lastStopDepth);
    plainSetting("deco_ppo2", &PlanSettings::decoSwitchPpO2);
    plainSetting("gas_switch_min", &PlanSettings::gasSwitchMinutes);
    t.emplace("air_breaks",
              flag(settings<bool>(
                  [](const PlanSettings& s) -> std::optional<bool> { return s.airBreaks; },
                  [](PlanSettings& s, bool x) { s.airBreaks = x; })));
    // The minutes count only while the safety stop is switched on; when it is off there is nothing
    // to vary. The writer changes the minutes and leaves the switch alone.
    t.emplace("safety_stop", num(settings<double>(
                                 [](const PlanSettings& s) -> std::optional<double> {
                                     if (!s.safetyStop) {
                                         return std::nullopt;
                                     }
                                     return s.safetyStopMinutes;
                                 },
                                 [](PlanSettings& s, double x) { s.safetyStopMinutes = x; })));
    plainSetting("bubble_check", &PlanSettings::bubbleCheckMin);
    // Like `plainSetting`, but the reader gives nothing outside rebreather mode. These ids
    // therefore need no entry in `rebreatherIds`.
    const auto ccrSetting = [&](const char* id, double PlanSettings::*field) {
        t.emplace(id, num(
                          [field](const PlanInput& in) -> std::optional<double> {
                              if (!ccr(in)) {
                                  return std::nullopt;
                              }
                              return in.settings.*field;
                          },
                          [field](const PlanInput& in, double x) -> std::optional<PlanInput> {
                              PlanInput copy = in;
                              copy.settings.*field = x;
                              return copy;
                          }));
    };
    ccrSetting("setpoint_bottom", &PlanSettings::bottomSetpoint);
    ccrSetting("setpoint_deco", &PlanSettings::decoSetpoint);
    t.emplace("bailout_sac", num(
                                 [](const PlanInput& in) -> std::optional<double> {
                                     if (!ccr(in)) {
                                         return std::nullopt;
                                     }
                                     return in.settings.bailoutSAC;
                                 },
                                 [](const PlanInput& in, double x) -> std::optional<PlanInput> {
                                     PlanInput copy = in;
                                     copy.settings.bailoutSAC = x;
                                     return copy;
                                 }));
    ccrSetting("bailout_delay", &PlanSettings::bailoutDelayMinutes);

    t.emplace("penetration",
              num(vizu<double>(
                  [](const VizuPlan& c) -> std::optional<double> {
                      // The last point marks the furthest distance only on an out-and-back route,
                      // so other route kinds have no value here.
                      if (c.points.empty() || c.kind() != VizuRouteKind::outAndBack) {
                          return std::nullopt;
                      }
                      return c.points.back().distanceM;
                  },
                  [](const VizuPlan& c, double x) -> std::optional<VizuPlan> {
                      // Moves the last point and keeps the distances increasing: with points at 0,
                      // 100 and 250 m, 120 is applied but 100 is refused, as it would fall on the
                      // point before. A single point has no predecessor to compare with and is
                      // refused. The size test must come first, because the index would wrap below
                      // two points.
                      if (c.points.size() < 2 ||
                          !(x > c.points[c.points.size() - 2].distanceM + 1e-9)) {
                          return std::nullopt;
                      }
                      VizuPlan copy = c;
                      copy.points.back().distanceM = x;
                      return copy;
                  })));
    // Reads the deepest point, wherever it lies on the line. The writer shifts the whole profile
    // by the difference instead of moving one point, which keeps its shape.
    t.emplace("max_depth_vizu", num(vizu<double>(
                                    [](const VizuPlan& c) -> std::optional<double> {
                                        if (c.points.empty()) {
                                            return std::nullopt;
                                        }
                                        double deepest = c.points.front().depthM;
                                        for (const auto& p : c.points) {
                                            deepest = std::max(deepest, p.depthM);
                                        }
                                        return deepest;
                                    },
                                    [](const VizuPlan& c, double x) -> std::optional<VizuPlan> {
                                        if (c.points.empty()) {
                                            return std::nullopt;
                                        }
                                        // The old maximum is taken from the unchanged cave plan
                                        // before any point moves. With depths 5, 20 and 30 and a
                                        // new maximum of 33, the shift is 3 and gives 8, 23 and
                                        // 33.
                                        double deepest = c.points.front().depthM;
                                        for (const auto& p : c.points) {
                                            deepest = std::max(deepest, p.depthM);
                                        }
                                        VizuPlan copy = c;
                                        for (auto& p : copy.points) {
                                            // Shifting up can push shallow points above the
                                            // surface, so depths are held between 0 and 200 m.
                                            // With 5, 20 and 30 and a new maximum of 20, the
                                            // results are 0, 10 and 20; the first point stops at
                                            // the surface.
                                            p.depthM =
                                                std::clamp(p.depthM + (x - deepest), 0.0, 200.0);
                                        }
                                        return copy;
                                    })));
    plainVizu(
        "swim_speed", [](const VizuPlan& c) { return c.swimSpeedMpm; },
        [](VizuPlan& c, double x) { c.swimSpeedMpm = x; });
    t.emplace("target_hold",
              num(vizu<double>(
                  [](const VizuPlan& c) -> std::optional<double> {
                      if (c.kind() != VizuRouteKind::outAndBack) {
                          return std::nullopt;
                      }
                      return c.targetHoldMin;
                  },
                  vizuSet<double>([](VizuPlan& c, double x) { c.targetHoldMin = x; }))));
    // Reads through `jumpSet()` but writes the field `jumpSetMin`. `back_reserve` below is split
    // in the same way between `backReserve()` and `backReserveFraction`.
    plainVizu(
        "jump_time", [](const VizuPlan& c) { return c.jumpSet(); },
        [](VizuPlan& c, double x) { c.jumpSetMin = x; });
    t.emplace("turn_rule", caveChoice<std::string>(
                               [](const VizuPlan& c) -> std::optional<std::string> {
                                   return std::string(rawValue(c.turnRule));
                               },
                               [](VizuPlan& c, const std::string& x) {
                                   const auto rule = fromRawValue<TurnRule>(x);
                                   // An unknown raw value leaves the rule as it was and reports
                                   // false, which makes `caveChoice` refuse the variant.
                                   if (rule) {
                                       c.turnRule = *rule;
                                   }
                                   return rule.has_value();
                               }));
    // The fraction is a free number only under the custom rule; under the other rules there is
    // nothing to vary.
    t.emplace("turn_fraction",
              num(vizu<double>(
                  [](const VizuPlan& c) -> std::optional<double> {
                      if (c.turnRule != TurnRule::custom) {
                          return std::nullopt;
                      }
                      return c.turnFraction;
                  },
                  vizuSet<double>([](VizuPlan& c, double x) { c.turnFraction = x; }))));
    // The opposite kind of test from `turn_fraction`: one rule, `halfPlus15`, is left out and all
    // others have a reserve to vary.
    t.emplace("turn_reserve",
              num(vizu<double>(
                  [](const VizuPlan& c) -> std::optional<double> {
                      if (c.turnRule == TurnRule::halfPlus15) {
                          return std::nullopt;
                      }
                      return c.turnReserveBar;
                  },
                  vizuSet<double>([](VizuPlan& c, double x) { c.turnReserveBar = x; }))));
    plainVizu(
        "back_reserve", [](const VizuPlan& c) { return c.backReserve(); },
        [](VizuPlan& c, double x) { c.backReserveFraction = x; });
    t.emplace("stage_rule", caveChoice<std::string>(
                                [](const VizuPlan& c) -> std::optional<std::string> {
                                    // Needs at least one stage, and offers no value while the rule
                                    // is custom, so a custom rule is not compared with the named
                                    // ones.
                                    if (c.stages.empty() || c.stageRule == StageRule::custom) {
                                        return std::nullopt;
                                    }
                                    return std::string(rawValue(c.stageRule));
                                },
                                [](VizuPlan& c, const std::string& x) {
                                    const auto rule = fromRawValue<StageRule>(x);
                                    if (rule) {
                                        c.stageRule = *rule;
                                    }
                                    return rule.has_value();
                                }));
    t.emplace("oog_enabled",
              caveChoice<bool>(
                  [](const VizuPlan& c) -> std::optional<bool> { return c.outOfGas.enabled; },
                  [](VizuPlan& c, const bool& x) {
                      // Both values can be applied, so this setter never refuses; it returns true
                      // just to fit the signature `caveChoice` expects.
                      c.outOfGas.enabled = x;
                      return true;
                  }));
    // The plain cave entries from here on give a value in any cave plan, whichever breathing mode
    // is set. The limit to open circuit or rebreather comes from the id lists further down, so a
    // new entry of this kind may need a place in one of them.
    plainVizu(
        "oog_pair_factor", [](const VizuPlan& c) { return c.outOfGas.pairFactor; },
        [](VizuPlan& c, double x) { c.outOfGas.pairFactor = x; });
    plainVizu(
        "oog_problem_min", [](const VizuPlan& c) { return c.outOfGas.problemMin; },
        [](VizuPlan& c, double x) { c.outOfGas.problemMin = x; });
    plainVizu(
        "oog_speed", [](const VizuPlan& c) { return c.outOfGas.speedFactor; },
        [](VizuPlan& c, double x) { c.outOfGas.speedFactor = x; });
    t.emplace("oog_one_stage", caveChoice<bool>(
                                   [](const VizuPlan& c) -> std::optional<bool> {
                                       // Sharing one stage between two divers has no meaning
                                       // without stages, so the setting is not offered then.
                                       if (c.stages.empty()) {
                                           return std::nullopt;
                                       }
                                       return c.outOfGas.oneStageForTwo;
                                   },
                                   [](VizuPlan& c, const bool& x) {
                                       c.outOfGas.oneStageForTwo = x;
                                       return true;
                                   }));
    plainVizu(
        "oog_floor", [](const VizuPlan& c) { return c.outOfGas.floorBar; },
        [](VizuPlan& c, double x) { c.outOfGas.floorBar = x; });
    plainVizu(
        "bailout_stress_rmv", [](const VizuPlan& c) { return c.bailout.stressRmv; },
        [](VizuPlan& c, double x) { c.bailout.stressRmv = x; });
    plainVizu(
        "bailout_stress_min", [](const VizuPlan& c) { return c.bailout.stressMin; },
        [](VizuPlan& c, double x) { c.bailout.stressMin = x; });
    t.emplace(
        "bailout_swim_rmv",
        num(vizu<double>([](const VizuPlan& c) { return c.bailout.swimRmv; },
                         vizuSet<double>([](VizuPlan& c, double x) { c.bailout.swimRmv = x; }))));
    plainVizu(
        "bailout_margin", [](const VizuPlan& c) { return c.bailout.margin; },
        [](VizuPlan& c, double x) { c.bailout.margin = x; });
    return t;
}

// Built on first use and not changed afterwards. That is what keeps the pointers handed out by
// `access` valid for the rest of the program.
const Table& table() {
    static const Table t = build();
    return t;
}

// Entries whose readers do not test the breathing mode themselves. The choices made by
// `caveChoice` are also for open circuit but are not repeated here, because their readers already
// give nothing for a rebreather plan.
constexpr std::array<std::string_view, 7> openCircuitIds = {
    "oog_pair_factor", "oog_problem_min", "oog_speed",   "oog_floor",
    "turn_fraction",   "turn_reserve",    "back_reserve"};
// The same for rebreather plans. The setpoints, `bailout_sac` and `bailout_delay` are absent
// because their own readers test the mode.
constexpr std::array<std::string_view, 4> rebreatherIds = {
    "bailout_stress_rmv", "bailout_stress_min", "bailout_swim_rmv", "bailout_margin"};

// Takes a span so that arrays of different sizes can share it. A linear search is enough for lists
// this short.
bool listed(std::span<const std::string_view> list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// Null for an unknown id, so callers must test the result. The table's transparent comparator lets
// the `string_view` be looked up without building a string.
const Access* access(std::string_view id) {
    const auto& t = table();
    const auto found = t.find(id);
    return found == t.end() ? nullptr : &found->second;
}

// False does not mean that a parameter suits rebreather plans: `turn_rule`, for one, is not listed
// and is held back by its reader instead.
bool openCircuitOnly(std::string_view id) {
    return listed(openCircuitIds, id);
}

bool rebreatherOnly(std::string_view id) {
    return listed(rebreatherIds, id);
}

// The accessor of `reserve_bar` is a plain setting that works on any plan, so this exclusion
// cannot be seen from its reader and has to be asked for separately.
bool neverForCave(std::string_view id) {
    return id == "reserve_bar";
}

// Indexes of the cylinders that the gas and pressure parameters act on. Every index returned has
// been checked against the cylinder list, so callers use them without a test of their own. The
// first entry is the one whose values are shown. An empty list means that those parameters do not
// apply.
std::vector<std::size_t> mains(const PlanInput& input) {
    if (input.settings.mode == BreathingMode::ccr) {
        return {};
    }
    // Cylinder indexes are signed in the plan, so negative ones are refused before the cast to an
    // unsigned type.
    const auto valid = [&](std::int64_t i) {
        return i >= 0 && static_cast<std::size_t>(i) < input.cylinders.size();
    };
    if (!input.vizu) {
        // Without a cave plan the cylinder of the last level is the main one, in line with `depth`
        // and `bottom_time`, which also work on the last level.
        if (input.levels.empty() || !valid(input.levels.back().cylinderIndex)) {
            return {};
        }
        return {static_cast<std::size_t>(input.levels.back().cylinderIndex)};
    }
    const std::int64_t bottom = VizuRoute::bottomCylinder(input, *input.vizu);
    // Checked before the sidemount pair is looked up, so an invalid bottom cylinder gives an empty
    // list even if a pair exists.
    if (!valid(bottom)) {
        return {};
    }
    if (const auto pair = VizuRoute::sidemountPair(input, *input.vizu)) {
        // The pair is used only when both sides are valid. Otherwise the bottom cylinder alone is
        // returned, so the change is never applied to half a pair plus an invalid index.
        if (valid(pair->first) && valid(pair->second)) {
            return {static_cast<std::size_t>(pair->first), static_cast<std::size_t>(pair->second)};
        }
    }
    return {static_cast<std::size_t>(bottom)};
}

} // namespace detail

// Taken from the keys of the table, so a new entry in `build` appears here without further work.
// An id in this set can still have no value in a particular plan, because that is decided by its
// reader.
const std::set<std::string, std::less<>>& ids() {
    static const std::set<std::string, std::less<>> all = [] {
        std::set<std::string, std::less<>> out;
        for (const auto& entry : detail::table()) {
            out.insert(entry.first);
        }
        return out;
    }();
    return all;
}

} // namespace ostrakel::HelpImpact
