// The dive team of a cave plan: per diver the name, breathing mode and rate, cylinders, and
// the diver's own scrubber and scooter times; divers are added (at most four) and removed.
#pragma once

#include "trevanor/cave/vizu_max_edit_hook.hpp"

#include "ostrakel/caveplan/vizu_team.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QVBoxLayout;

namespace trevanor {

class VizuTeamEditor : public QWidget {
    Q_OBJECT
public:
    /// `open`: the divers (by id) whose fields start unfolded.
    VizuTeamEditor(const ostrakel::PlanInput& input, VizuMaxEditHook edit,
                   std::set<std::string> open = {}, QWidget* parent = nullptr);

    /// The plan as it is now: values are refreshed in place, so a field being typed in keeps
    /// its focus; a change of the rows themselves lays the editor out again.
    void setInput(const ostrakel::PlanInput& input);

    const std::set<std::string>& open() const { return open_; }

    /// The gases offered for a cylinder holding `gas`: that gas, the plan's cylinder gases,
    /// then air, each name once.
    static std::vector<ostrakel::Gas> gasChoices(const ostrakel::PlanInput& input,
                                                 const ostrakel::Gas& gas);

private:
    /// What the layout depends on beyond the values its fields show.
    struct Shape {
        struct Diver {
            std::string id;
            bool ccr = false;
            std::size_t cylinders = 0;
            bool operator==(const Diver&) const = default;
        };
        std::vector<Diver> divers;
        bool dpv = false;
        std::string language;
        bool imperial = false;
        bool operator==(const Shape&) const = default;
    };

    static Shape shapeOf(const ostrakel::PlanInput& input);
    void rebuild();
    QWidget* diverBox(std::size_t index, QWidget* parent);
    QWidget* diverFields(const std::string& id, QWidget* parent);
    QWidget* cylinderRow(const std::string& id, std::size_t j, std::size_t count, QWidget* parent);
    /// Applies `change` to the diver with `id` in the plan as it is when the transform runs;
    /// a diver no longer there, a change that reports false or an invalid result changes
    /// nothing.
    void setDiver(const std::string& id, std::function<bool(ostrakel::VizuDiver&)> change);
    const ostrakel::VizuDiver* diver(const std::string& id) const;

    ostrakel::PlanInput input_;
    VizuMaxEditHook edit_;
    std::set<std::string> open_;
    Shape shape_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
    std::vector<std::function<void()>> updaters_;
};

} // namespace trevanor
