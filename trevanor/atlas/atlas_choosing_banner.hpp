// The banner on top of the atlas while a cave is being chosen for a plan, with the way back.
#pragma once

#include <QFrame>

#include <functional>
#include <string>

namespace trevanor {

/// Object names: "atlasChoosing" (the banner) and "atlasBackToPlan" (its button).
class AtlasChoosingBanner : public QFrame {
    Q_OBJECT
public:
    /// `back` returns to the plan; an empty one does nothing.
    AtlasChoosingBanner(const std::string& planName, std::function<void()> back,
                        QWidget* parent = nullptr);
};

} // namespace trevanor
