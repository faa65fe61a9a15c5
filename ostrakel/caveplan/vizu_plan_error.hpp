// Why a cave plan cannot be calculated, kept by the text it was written from.
#pragma once

#include "ostrakel/text/text_arg.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct VizuPlan;

/// A validation failure: its text in the language of the moment and what it was rendered
/// from, a catalogue id (`textId`) or the key `key` of the keyed table `table`, with `args`;
/// neither for a text composed elsewhere. `forms` names, argument by argument, the kept number
/// form (one of the warnings' forms, such as "speed") a metric figure is written in, so that it
/// reads in the units of the moment; an empty or missing name keeps the argument as it is.
struct VizuPlanError {
    std::string text;
    int textId = 0;
    std::string table{};
    std::string key{};
    std::vector<TextArg> args{};
    std::vector<std::string> forms{};
};

/// The first check `plan` fails, as `VizuPlan::validationError` names it; nothing for a plan
/// that may be calculated.
std::optional<VizuPlanError> vizuPlanError(const VizuPlan& plan);

} // namespace ostrakel
