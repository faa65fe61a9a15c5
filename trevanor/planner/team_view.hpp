// The dive team page: each diver's name, breathing rate and cylinders, and the plan's gas
// report for that team.
#pragma once

#include "ostrakel/model/team_member.hpp"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include <string>
#include <vector>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
} // namespace ostrakel

namespace trevanor {

class Store;

class TeamView : public QWidget {
    Q_OBJECT
public:
    explicit TeamView(Store& store, QWidget* parent = nullptr);

    /// How the report names a member: the trimmed name, "#" and the position from 1 when it is
    /// blank, the id itself when no member has it.
    static QString shownName(const std::vector<ostrakel::TeamMember>& team,
                             const std::string& memberId);
    /// A turn pressure rounded up to a whole display unit, with the unit; a dash when it cannot
    /// be written as a whole number.
    static QString turnText(double bar);
    /// A member's minimum gas, litres and the pressure in the reference cylinder, each taken up
    /// to the next whole display unit.
    static QString minGasText(double litres, std::optional<double> bar);
    /// The cylinders of the plan's default team's first diver.
    static std::vector<ostrakel::TeamCylinder> planCylinders(const ostrakel::PlanInput& plan);

private:
    void rebuild();
    void writeMember(std::size_t index, const std::function<void(ostrakel::TeamMember&)>& change);
    void addReport(QVBoxLayout* column);

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
