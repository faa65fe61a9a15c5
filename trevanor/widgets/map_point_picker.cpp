// The panel in which the diver clicks a point on the map to give a place's position by hand.
#include "trevanor/widgets/map_point_picker.hpp"

#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

namespace {

using ostrakel::I18n::text;
using Rebuild::q;
namespace PT = ostrakel::PlaceText;

constexpr ostrakel::TextId cancelText{579};
constexpr ostrakel::TextId useText{29040};
constexpr double regionSpanM = 20'000;

} // namespace

// A click on the map runs `setPoint`, which keeps the point, moves the marker, rewrites the line
// and enables the confirm button. `confirm` and `cancel` then share `answered_`, so one panel
// emits at most one of `picked` and `cancelled`. The panel does not close itself; that is left to
// whoever receives the signal.
MapPointPicker::MapPointPicker(std::shared_ptr<ostrakel::OSMTileCache> cache, Coordinate start,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName("mapPointPicker");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* title = new QLabel(q(text(PT::pickOnMap)), this);
    title->setObjectName("mapPickTitle");
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    title->setFont(big);
    column->addWidget(title);
    auto* hint = new QLabel(q(text(PT::pickOnMapHint)), this);
    hint->setObjectName("mapPickHint");
    TextStyles::note(hint);
    column->addWidget(hint);

    map_ = new SlippyMap(std::move(cache), this);
    map_->setMinimumSize(520, 360);
    // `start` only aims the view: `point_` stays empty and the confirm button disabled until the
    // first click.
    map_->showRegion(start, regionSpanM);
    connect(map_, &SlippyMap::clicked, this, [this](double latitude, double longitude) {
        setPoint({latitude, longitude});
    });
    column->addWidget(map_, 1);

    line_ = new QLabel(q(text(PT::noPoint)), this);
    line_->setObjectName("mapPickPoint");
    line_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(line_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(q(text(cancelText)), this);
    cancel->setObjectName("mapPickCancel");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &MapPointPicker::cancel);
    buttons->addWidget(cancel);
    confirm_ = new QPushButton(q(text(useText)), this);
    confirm_->setObjectName("mapPickConfirm");
    // Not the sheet's default button: that stays Save, waiting behind this panel. Return is
    // answered here.
    confirm_->setAutoDefault(false);
    confirm_->setEnabled(false);
    connect(confirm_, &QPushButton::clicked, this, &MapPointPicker::confirm);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

// Scales to millionths of a degree, rounds to a whole number and scales back: 36.12345678 becomes
// 36123456.78, then 36123457, then 36.123457.
double MapPointPicker::rounded(double degrees) {
    return ostrakel::roundHalfAway(degrees * 1'000'000.0) / 1'000'000.0;
}

// Each click replaces the point before it. `point_` and the marker keep the full precision of the
// click; rounding happens only where the point is shown or reported.
void MapPointPicker::setPoint(Coordinate point) {
    point_ = point;
    map_->setMarker(point);
    // The point as it will be reported: the line reads as the form it fills will.
    line_->setText(q(ostrakel::Geo::format(rounded(point.latitude), rounded(point.longitude))));
    confirm_->setEnabled(true);
}

void MapPointPicker::confirm() {
    // The disabled button does not cover this case: Return calls `confirm` directly, and so can
    // the owner.
    if (!point_ || answered_) {
        return;
    }
    // Set before the signal goes out, so a slot that calls `confirm` or `cancel` again finds the
    // question answered. It is never reset: asking again takes a new panel.
    answered_ = true;
    emit picked(rounded(point_->latitude), rounded(point_->longitude));
}

void MapPointPicker::cancel() {
    if (answered_) {
        return;
    }
    answered_ = true;
    emit cancelled();
}

void MapPointPicker::keyPressEvent(QKeyEvent* event) {
    // Taken here, before the sheet: Escape goes back to its form rather than out of it, and
    // Return never reaches its Save.
    const bool plain =
        event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancel();
        return;
    }
    // Enter on the number pad carries `KeypadModifier`, hence its place in `plain`. Return with
    // Ctrl or Shift is passed on to `QWidget`.
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Return presses the button that has the focus, so on the cancel button it cancels rather
        // than confirms. A disabled button still uses up the key.
        auto* button = qobject_cast<QAbstractButton*>(focusWidget());
        if (button != nullptr && isAncestorOf(button)) {
            if (button->isEnabled()) {
                button->click();
            }
            return;
        }
        // With the focus elsewhere, as on the map, Return confirms; before a point is chosen it
        // does nothing, yet goes no further.
        confirm();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace trevanor
