// The choice of where a route value came from.
#include "trevanor/atlas/atlas_origin_picker.hpp"

#include "trevanor/atlas/atlas_route_text.hpp"
#include "trevanor/atlas/atlas_segments.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"

#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::VizuValueOrigin;

namespace {

// Keeps the current origin selectable: without a plan, `user` gives two options, but `source`
// gives three, so a value already marked as source still has its segment.
std::vector<AtlasSegments::Option> options(VizuValueOrigin origin, bool hasPlan) {
    std::vector<AtlasSegments::Option> out;
    if (hasPlan || origin == VizuValueOrigin::source) {
        out.emplace_back(routeText("ORIGIN_SOURCE"), static_cast<int>(VizuValueOrigin::source));
    }
    out.emplace_back(routeText("ORIGIN_USER"), static_cast<int>(VizuValueOrigin::user));
    out.emplace_back(routeText("ORIGIN_DEMO"), static_cast<int>(VizuValueOrigin::demo));
    return out;
}

// The result matches the integers stored in options(). Having no default case lets the compiler
// point out a new enumerator; the last return covers values outside the enumeration.
std::optional<int> selected(VizuValueOrigin origin) {
    switch (origin) {
    case VizuValueOrigin::unknown:
        return std::nullopt;
    case VizuValueOrigin::source:
    case VizuValueOrigin::user:
    case VizuValueOrigin::demo:
        return static_cast<int>(origin);
    }
    return std::nullopt;
}

} // namespace

AtlasOriginPicker::AtlasOriginPicker(std::optional<double> value, VizuValueOrigin origin,
                                     bool hasPlan, const QString& id,
                                     std::function<void(VizuValueOrigin)> onPick, QWidget* parent)
    : QWidget(parent), onPick_(std::move(onPick)), unknown_(new QLabel(this)),
      segments_(new AtlasSegments(options(origin, hasPlan), selected(origin), this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    unknown_->setText(routeText("ORIGIN") + ": " + routeText("ORIGIN_UNKNOWN"));
    TextStyles::note(unknown_);
    column->addWidget(unknown_);
    setId(id);
    segments_->setAccessibleName(routeText("ORIGIN"));
    column->addWidget(segments_);
    // The integer is the enumerator stored by options(), so casting it back is exact. An empty
    // callback is allowed, and the pick then has no effect outside the segments.
    connect(segments_, &AtlasSegments::picked, this, [this](int choice) {
        if (onPick_) {
            onPick_(static_cast<VizuValueOrigin>(choice));
        }
    });
    // Decides which of the two children is visible, so it must run once before the picker is first
    // shown.
    setState(value, origin, hasPlan);
}

// Renames both children together: "depth" gives "depth-unknown" for the line and "depth" for the
// segments.
void AtlasOriginPicker::setId(const QString& id) {
    unknown_->setObjectName(id + "-unknown");
    segments_->setId(id);
}

void AtlasOriginPicker::setState(std::optional<double> value, VizuValueOrigin origin,
                                 bool hasPlan) {
    // Exactly one of the two is shown. The segments are updated even while hidden, so they are
    // current once a value appears.
    unknown_->setVisible(!value);
    segments_->setVisible(value.has_value());
    segments_->setOptions(options(origin, hasPlan), selected(origin));
}

} // namespace trevanor
