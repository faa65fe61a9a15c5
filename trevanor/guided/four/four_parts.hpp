// The pieces the four-section plan pages are built of: card rows, choice buttons, back buttons,
// headings and cards.
#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace trevanor {

/// A full-width button drawn as one row: an optional symbol, a title with an optional subtitle
/// under it, and an optional trailing text (a chevron by default). The whole rectangle takes the
/// press; its labels never do.
class FourRowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Look {
        plain,  ///< no background: a row inside a card
        card,   ///< the control background in a rounded rectangle
        hero,   ///< white on the accent colour
        tinted, ///< the accent colour at 10 %
        choice, ///< centred; the accent colour at 18 % with a 2-point outline when checked
        framed, ///< the control background with a thin accent outline
        kind,   ///< centred, drawn as `framed`
    };

    FourRowButton(Look look, QWidget* parent = nullptr);

    /// Empty texts hide their labels.
    void setSymbol(const QString& symbol);
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setTrailing(const QString& trailing, bool accent = false);
    /// A further margin on the leading side, for rows that belong to the row above.
    void setBranch(bool branch);
    QString title() const;
    QString subtitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    Look look_;
    QHBoxLayout* row_;
    QLabel* symbol_;
    QLabel* title_;
    QLabel* subtitle_;
    QLabel* trailing_;
    bool trailingAccent_ = false;
};

/// A rounded card on the control background; `column()` takes its rows.
class FourCard : public QFrame {
    Q_OBJECT
public:
    FourCard(int spacing, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* column_;
};

namespace FourParts {

/// A text of the navigation table in the interface language.
QString nav(const char* id);
/// A text of the menu table in the interface language.
QString menu(const char* id);
/// Subheadline, semibold, secondary colour, announced as a heading.
QLabel* heading(const QString& text, QWidget* parent);
/// A borderless back button "‹ text", at least 32 pixels high.
QAbstractButton* backButton(const QString& text, const QString& objectName, QWidget* parent);
/// The accent colour of the palette.
QColor accent(const QWidget* widget);

} // namespace FourParts

} // namespace trevanor
