// The small capsule that says where a logged dive came from, or that it carries a profile.
#pragma once

#include <QLabel>

class QPainter;

namespace trevanor {

class SourceBadge : public QLabel {
    Q_OBJECT
public:
    explicit SourceBadge(const QString& text, QWidget* parent = nullptr);

    /// The badge's font for a widget's font.
    static QFont font(const QFont& base);
    /// The size the badge takes, never wrapped or shrunk.
    static QSize size(const QFont& base, const QString& text);
    /// Draws a badge with its left edge at `left`, centred on `centreY`; gives its width. On a
    /// selected row it takes the selection's text colour.
    static int paint(QPainter& painter, const QPalette& palette, const QFont& base, int left,
                     int centreY, const QString& text, bool selected = false);
};

} // namespace trevanor
