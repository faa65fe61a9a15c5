// A generated large cave for the survey benchmarks: a main line with side passages and loops,
// as Survex text and as the profile an import of it makes.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <fmt/format.h>

#include <cmath>
#include <random>
#include <string>

namespace bench_survey {

/// One leg of the generated cave, in metres and degrees.
struct Leg {
    int from = 0;
    int to = 0;
    double tape = 0;
    double compass = 0;
    double clino = 0;
};

/// `stations` stations: a main line, a side passage of 49 stations from every 50th, and a
/// loop closing every tenth side passage back onto the main line; the same every run.
inline std::vector<Leg> legs(int stations) {
    std::mt19937 random(23);
    std::uniform_real_distribution<double> tape(2, 12);
    std::uniform_real_distribution<double> turn(-40, 40);
    std::uniform_real_distribution<double> slope(-8, 8);
    std::vector<Leg> out;
    out.reserve(static_cast<std::size_t>(stations) + static_cast<std::size_t>(stations) / 500);
    const int mainCount = stations / 50;
    double heading = 90;
    for (int i = 1; i < mainCount; ++i) {
        heading = std::fmod(heading + turn(random) / 4 + 360, 360);
        out.push_back({i - 1, i, tape(random), heading, slope(random)});
    }
    int next = mainCount;
    for (int m = 0; m < mainCount && next < stations; ++m) {
        int previous = m;
        double side = std::fmod(heading + 90 + m * 7, 360);
        for (int k = 0; k < 49 && next < stations; ++k) {
            side = std::fmod(side + turn(random) + 360, 360);
            out.push_back({previous, next, tape(random), side, slope(random)});
            previous = next++;
        }
        if (m % 10 == 0 && m + 3 < mainCount) {
            out.push_back({previous, m + 3, tape(random), side, slope(random)});
        }
    }
    return out;
}

/// The cave as Survex text: numbered stations, one leg a line.
inline std::string survex(int stations) {
    std::string text = "*begin cave\n*entrance 0\n*data normal from to tape compass clino\n";
    for (const auto& leg : legs(stations)) {
        text += fmt::format("{} {} {:.2f} {:.1f} {:.1f}\n", leg.from, leg.to, leg.tape, leg.compass,
                            leg.clino);
    }
    text += "*end cave\n";
    return text;
}

/// The profile an import of the cave makes, built directly so that it exists whatever the
/// station limit: positions from the legs, depths below the entrance.
inline ostrakel::VizuProfile profile(int stations) {
    constexpr double degToRad = 0.017453292519943295;
    ostrakel::VizuProfile p;
    p.id = "bench-large-cave";
    p.name = "Large cave";
    std::vector<double> x(static_cast<std::size_t>(stations));
    std::vector<double> y(x.size());
    std::vector<double> z(x.size());
    std::vector<bool> placed(x.size(), false);
    placed[0] = true;
    const auto all = legs(stations);
    for (const auto& leg : all) {
        const auto a = static_cast<std::size_t>(leg.from);
        const auto b = static_cast<std::size_t>(leg.to);
        if (!placed[b]) {
            const double h = leg.tape * std::cos(leg.clino * degToRad);
            x[b] = x[a] + h * std::sin(leg.compass * degToRad);
            y[b] = y[a] + h * std::cos(leg.compass * degToRad);
            z[b] = z[a] + leg.tape * std::sin(leg.clino * degToRad);
            placed[b] = true;
        }
        p.legs.push_back(ostrakel::VizuLeg{.from = std::to_string(leg.from),
                                           .to = std::to_string(leg.to),
                                           .lengthM = std::round(leg.tape * 10) / 10});
    }
    double top = 0;
    for (const double v : z) {
        top = std::max(top, v);
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        p.stations.push_back(ostrakel::VizuStation{.id = std::to_string(i),
                                                   .depthM = std::round((top - z[i]) * 10) / 10,
                                                   .x = x[i],
                                                   .y = y[i],
                                                   .z = z[i],
                                                   .entrance = i == 0});
    }
    return p;
}

} // namespace bench_survey
