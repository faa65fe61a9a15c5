// The button that counts a computed plan's issues and lists them by group in a popover.
#pragma once

#include "trevanor/controls/symbols.hpp"

#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"

#include <QPointer>
#include <QToolButton>

#include <optional>
#include <string>
#include <vector>

namespace trevanor {

class PlanIssuesButton : public QToolButton {
    Q_OBJECT
public:
    PlanIssuesButton(ostrakel::PlanInput input, ostrakel::PlanResult result,
                     std::optional<ostrakel::PlanResult> bailout, std::vector<std::string> cert,
                     std::optional<std::string> note, QWidget* parent = nullptr);

    const std::vector<ostrakel::PlanIssues::Issue>& issues() const { return issues_; }
    /// The symbol of the worst severity present; the check mark without issues.
    static Symbol symbolFor(const std::vector<ostrakel::PlanIssues::Issue>& issues);
    /// The popover while it is open.
    QWidget* popover() const { return popover_; }
    void openPopover();

private:
    std::vector<ostrakel::PlanIssues::Issue> issues_;
    std::optional<std::string> note_;
    QPointer<QWidget> popover_;
};

} // namespace trevanor
