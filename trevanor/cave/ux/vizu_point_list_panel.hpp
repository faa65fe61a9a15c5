// The points of a cave line as cards of number fields and buttons: the list that edits the line
// without drawing it.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace trevanor {

/// Never changes the plan itself: every change is a core edit handed to the host through
/// `edit`, which the host applies to its current plan and hands back with `setInput`. It takes
/// the height of its cards and scrolls with the page that holds it: a scroll area of its own
/// inside the page's would leave the diver two to chase.
class VizuPointListPanel : public QWidget {
    Q_OBJECT
public:
    using Pick = std::function<void(std::optional<std::int64_t>)>;

    /// `header`, when given, is shown above the hint and kept across rebuilds.
    VizuPointListPanel(ostrakel::PlanInput input, VizuUx::Edit edit, Pick onPick,
                       QWidget* header = nullptr, QWidget* parent = nullptr);

    void setInput(ostrakel::PlanInput input);
    const ostrakel::PlanInput& input() const { return input_; }

    /// The room above the header (or the rows, without one) and between the header and the rows.
    static constexpr int topMargin = 6;
    static constexpr int headerGap = 8;

private:
    void rebuild();

    ostrakel::PlanInput input_;
    VizuUx::Edit edit_;
    Pick onPick_;
    QPointer<QWidget> header_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
