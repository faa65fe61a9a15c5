// Icons by freedesktop name, drawn from a symbol glyph where the desktop has no icon theme.
#include "trevanor/controls/symbol_icon.hpp"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <array>
#include <utility>

namespace trevanor {

namespace {

// Glyphs every DejaVu and Noto installation carries.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> glyphs = {{
    {"weather-showers", "≈"},
    {"utilities-system-monitor", "↗"},
    {"view-refresh", "↻"},
    {"text-x-generic", "☰"},
    {"camera-photo", "▣"},
    {"accessories-dictionary", "✎"},
    {"document-import", "⇩"},
    {"mark-location", "⚑"},
    {"accessories-calculator", "∑"},
    {"user-identity", "☺"},
    {"preferences-system", "⚙"},
    {"help-about", "ℹ"},
    {"system-users", "⚇"},
    {"preferences-other", "⚗"},
    {"mail-send", "✈"},
    {"folder-remote", "▲"},
    {"document-edit", "✍"},
    {"go-home", "⌂"},
    {"view-more", "⋯"},
    {"go-previous", "‹"},
    {"view-list-tree", "☷"},
    {"document-save", "⇓"},
    {"edit-copy", "❐"},
    {"help-hint", "☼"},
}};

} // namespace

// The desktop theme is asked first and the glyph table serves only as a fallback. A name found in
// neither gives a null icon.
QIcon symbolIcon(std::string_view name) {
    // A string_view need not end in a zero byte, so its length is passed along.
    const QString themeName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    for (const auto& [key, glyph] : glyphs) {
        if (key != name) {
            continue;
        }
        QIcon icon;
        // The "on" picture is for a checked row, drawn on the highlight colour.
        for (const auto& [state, role] : {std::pair{QIcon::Off, QPalette::Highlight},
                                          std::pair{QIcon::On, QPalette::HighlightedText}}) {
            // Each state gets its own picture at four sizes, eight in all, so QIcon can choose a
            // close one instead of scaling a single picture far.
            for (const int side : {16, 24, 32, 48}) {
                QPixmap pixmap(side, side);
                // A new pixmap's contents are undefined until filled; transparency lets the row's
                // background show around the glyph.
                pixmap.fill(Qt::transparent);
                QPainter painter(&pixmap);
                painter.setRenderHint(QPainter::TextAntialiasing);
                QFont font = QApplication::font();
                // Whole-number division: sides 16, 24, 32 and 48 give fonts of 12, 19, 25 and 38
                // pixels, leaving a margin around the glyph.
                font.setPixelSize(side * 4 / 5);
                painter.setFont(font);
                // The colour is baked into the pixels here, so an icon made before a palette
                // change keeps the old colour until it is requested again.
                painter.setPen(QApplication::palette().color(role));
                painter.drawText(
                    pixmap.rect(), Qt::AlignCenter,
                    QString::fromUtf8(glyph.data(), static_cast<qsizetype>(glyph.size())));
                // Painting has to finish before the pixmap is handed to the icon.
                painter.end();
                icon.addPixmap(pixmap, QIcon::Normal, state);
            }
        }
        return icon;
    }
    return {};
}

} // namespace trevanor
