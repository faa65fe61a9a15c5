// The profile home page's repeated rows, painted by themselves: a page of many rows then
// needs no style sheet and no child widgets per row, and a rebuild only changes their texts.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

namespace trevanor {

/// A diver card of the strip: agency, level (two lines at most, elided) and number on the
/// card's colour.
class HomeCardTile final : public QPushButton {
public:
    explicit HomeCardTile(QWidget* parent = nullptr);

    /// Repaints only when something differs.
    void setCard(const QString& agency, const QString& level, const QString& number,
                 const QColor& colour);
    const QString& agency() const { return agency_; }
    const QString& level() const { return level_; }
    const QString& number() const { return number_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString agency_;
    QString level_;
    QString number_;
    QColor colour_;
};

/// A full-width row that leads somewhere: its text left-aligned (several lines allowed), a
/// chevron at the right; orange while `marked`.
class HomeRow final : public QPushButton {
public:
    explicit HomeRow(QWidget* parent = nullptr);

    void setMarked(bool marked);
    bool marked() const { return marked_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool marked_ = false;
};

} // namespace trevanor
