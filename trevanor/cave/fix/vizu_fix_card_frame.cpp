// What the cave wizard's fix cards share: their tinted rounded frame and the feature switch.
#include "trevanor/cave/fix/vizu_fix_card_frame.hpp"

#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/util/settings.hpp"

#include <QPainter>

namespace trevanor {

namespace {

const ostrakel::Settings& orEmpty(const ostrakel::Settings* defaults) {
    static const ostrakel::MemorySettings none;
    return defaults ? *defaults : none;
}

} // namespace

bool vizuFixOn(const ostrakel::Settings* defaults) {
    return ostrakel::VizuFix181::isOn(orEmpty(defaults));
}

bool vizuOpenWaterUi(const ostrakel::Settings* defaults) {
    return ostrakel::OwUi::isOn(orEmpty(defaults));
}

VizuFixCardFrame::VizuFixCardFrame(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void VizuFixCardFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = VizuUx::secondary();
    fill.setAlphaF(0.08F);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

} // namespace trevanor
