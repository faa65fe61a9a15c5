// What the help content says about screens: parameters shown, editor screens, impact, headings.
#pragma once

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/help/help_text.hpp"

#include <QLabel>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ostrakel {
struct PlanInput;
}

namespace trevanor {

namespace HelpUI {

/// The platform name the help content knows this desktop by.
inline constexpr std::string_view platform = "macos";

/// Union of the parameters of the given help screens shown on this platform; unknown ids add
/// nothing.
std::set<std::string> params(const std::vector<std::string>& screenIds);
/// The help screens of a plan's editor.
std::vector<std::string> editorScreens(const ostrakel::PlanInput& plan);
/// The cave wizard step whose help screen lists the parameter on this platform; none when no
/// step's screen does.
std::optional<ostrakel::VizuSteps::Step> vizuStepOf(const std::string& id);
/// The parameter has an impact description the impact calculation can use in `mode`.
bool hasImpact(const std::string& id, ostrakel::HelpText::Mode mode);

} // namespace HelpUI

/// The section heading of the help card and its impact block.
class HelpHeading : public QLabel {
    Q_OBJECT
public:
    explicit HelpHeading(const QString& text, QWidget* parent = nullptr);
};

} // namespace trevanor
