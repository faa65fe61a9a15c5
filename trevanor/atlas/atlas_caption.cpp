// The secondary caption line of the atlas screens.
#include "trevanor/atlas/atlas_caption.hpp"

namespace trevanor {

AtlasCaption::AtlasCaption(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.88);
    setFont(small);
    setForegroundRole(QPalette::PlaceholderText);
}

} // namespace trevanor
