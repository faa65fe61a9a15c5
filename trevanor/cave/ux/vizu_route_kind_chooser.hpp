// Chooses how the dive runs through the cave (out and back, traverse, circuit) and, on a
// surveyed cave, offers its exits.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace trevanor {

class VizuRouteKindChooser : public QWidget {
    Q_OBJECT
public:
    VizuRouteKindChooser(ostrakel::PlanInput input, std::optional<ostrakel::VizuProfile> profile,
                         VizuUx::Edit edit, QWidget* parent = nullptr);

    /// Redraws from the host's plan after an edit.
    void setInput(ostrakel::PlanInput input,
                  std::optional<ostrakel::VizuProfile> profile = std::nullopt);

    /// The stations offered as exits: none for out and back or without navigation on this
    /// profile; the entrance itself for a circuit; the other reachable entrances, nearest first,
    /// for a traverse.
    static std::vector<ostrakel::VizuStation>
    exits(const ostrakel::VizuPlan& cave, const std::optional<ostrakel::VizuProfile>& profile);

private:
    void rebuild();

    ostrakel::PlanInput input_;
    std::optional<ostrakel::VizuProfile> profile_;
    VizuUx::Edit edit_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

/// The chips that mark the point at `index` as the same place as an earlier point. Nothing for
/// an out-and-back line, an index below 2 or beyond the points; the point just before gets no
/// chip. The caller lays the chips out.
class VizuSameAsChips {
public:
    static std::vector<QAbstractButton*> make(const ostrakel::VizuPlan& vizu, std::int64_t index,
                                              const VizuUx::Edit& edit, QWidget* parent);
};

} // namespace trevanor
