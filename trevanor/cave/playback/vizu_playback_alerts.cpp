// The alerts of the played-back dive at the current time, one red row each.
#include "trevanor/cave/playback/vizu_playback_alerts.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::VizuTrack;

VizuPlaybackAlerts::VizuPlaybackAlerts(QWidget* parent) : QWidget(parent) {
    setObjectName("vizu.alerts.current");
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(2);
    setVisible(false);
}

std::string VizuPlaybackAlerts::alertText(const VizuTrack::Alert& alert,
                                          const VizuTrack::State& state) {
    std::string name;
    for (const auto& c : state.cylinders) {
        if (c.index == alert.cylinder) {
            name = c.name;
            break;
        }
    }
    std::string words;
    switch (alert.kind) {
    case VizuTrack::AlertKind::turn:
        return ostrakel::GasWords::text("ALERT_TURN_BAR");
    case VizuTrack::AlertKind::exitShort:
        return ostrakel::GasWords::text("ALERT_EXIT_BAR");
    case VizuTrack::AlertKind::backEmpty:
        words = VizuPlaybackText::text("ALERT_BACK_EMPTY");
        break;
    case VizuTrack::AlertKind::stageEmpty:
        words = VizuPlaybackText::text("ALERT_STAGE_EMPTY");
        break;
    case VizuTrack::AlertKind::stageOverBreathed:
        words = VizuPlaybackText::text("ALERT_STAGE_OVER");
        break;
    }
    if (!name.empty()) {
        words += " \u00B7 ";
        words += name;
    }
    return words;
}

void VizuPlaybackAlerts::setState(const VizuTrack::State& state, const VizuTrack& /*track*/) {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QColor red = VizuColours::red.in(palette());
    for (const auto& alert : state.alerts) {
        auto* row = new QWidget(this);
        row->setObjectName(
            QString::fromStdString("vizu.alert." + std::string(ostrakel::rawValue(alert.kind))));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        auto* icon = new QLabel(row);
        icon->setPixmap(symbolIcon(Symbol::warningTriangleFill, red, 12).pixmap(12, 12));
        icon->setAlignment(Qt::AlignTop);
        line->addWidget(icon, 0, Qt::AlignTop);
        auto* text = new QLabel(QString::fromStdString(alertText(alert, state)), row);
        text->setObjectName("vizu.alert.text");
        text->setWordWrap(true);
        QFont font = text->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        font.setWeight(QFont::DemiBold);
        text->setFont(font);
        QPalette p = text->palette();
        p.setColor(QPalette::WindowText, red);
        text->setPalette(p);
        row->setAccessibleName(text->text());
        line->addWidget(text, 1);
        rows_->addWidget(row);
    }
    setVisible(!state.alerts.empty());
}

} // namespace trevanor
