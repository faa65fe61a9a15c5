// What the cave wizard's fix cards share: their tinted rounded frame and the feature switch.
#pragma once

#include <QFrame>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// The cards' switch read from `defaults`; with none the switch counts as absent (on).
bool vizuFixOn(const ostrakel::Settings* defaults);
/// The open-water interface switch read the same way.
bool vizuOpenWaterUi(const ostrakel::Settings* defaults);

/// A card with 12 points of inner margin on a faint secondary wash with rounded corners.
class VizuFixCardFrame : public QFrame {
    Q_OBJECT
public:
    explicit VizuFixCardFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace trevanor
