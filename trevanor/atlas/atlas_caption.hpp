// The secondary caption line of the atlas screens.
#pragma once

#include <QLabel>

namespace trevanor {

/// Small, secondary and wrapping onto further lines.
class AtlasCaption : public QLabel {
    Q_OBJECT
public:
    explicit AtlasCaption(const QString& text, QWidget* parent = nullptr);
};

} // namespace trevanor
