// Slate cards: a plan's slate in the largest of three sizes that fits, and a cave slate.
#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace trevanor {

/// The accessibility identifier of slate lines that may be drawn as small as `points`.
QString slateLinesId(double points);

/// Gives a block of slate lines its accessible form: the lines read out with table columns as
/// a list, blank lines left out, and the identifier of the block's smallest font size.
void slateLines(QWidget* view, const QStringList& lines, double fontMinimumPt);

/// A table of slate lines drawn one line per line pitch of its font, each on its own baseline:
/// a symbol taken from a fallback font (an arrow, a tick) never makes its line taller, so the
/// height the block asks for holds every line and none drops off the end.
class SlateTableLabel : public QLabel {
    Q_OBJECT
public:
    SlateTableLabel(const QStringList& lines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// The lines the last paint drew whole inside the label.
    int drawnLines() const { return drawn_; }
    const QStringList& lines() const { return lines_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList lines_;
    int drawn_ = 0;
};

/// The plan slate; the font is 17, 15 or 13 points, the first at which every line fits the
/// width, else 13 with a table line too wide broken where a column starts, its rest set under
/// that column. Every block, tables included, is set in the one size.
class SlateCard : public QWidget {
    Q_OBJECT
public:
    explicit SlateCard(const QString& text, QWidget* parent = nullptr);

    double chosenSize() const { return size_; }
    bool shrinking() const { return shrink_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(int width);

    QString text_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    double size_ = 0;
    bool shrink_ = false;
};

/// The cave slate at 13 points; a table keeps its rows whole and scrolls sideways when it is
/// wider than the card.
class VizuSlateCard : public QWidget {
    Q_OBJECT
public:
    explicit VizuSlateCard(const QString& text, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut(int width);

    QString text_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
