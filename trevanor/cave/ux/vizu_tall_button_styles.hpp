// The cave screens' two button styles: bordered and plain, both with a tall hit area.
#pragma once

class QAbstractButton;

namespace trevanor {

/// The shortest comfortable hit height of the cave screens' buttons.
inline constexpr int vizuTallHeight = 44;

struct VizuTallBordered {
    static void apply(QAbstractButton* button);
};

struct VizuTallPlain {
    static void apply(QAbstractButton* button);
};

} // namespace trevanor
