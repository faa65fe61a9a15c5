// Slate cards: a plan's slate in the largest of three sizes that fits, and a cave slate.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace trevanor {

/// The accessibility identifier of slate lines that may be drawn as small as `points`.
QString slateLinesId(double points);

/// Gives a block of slate lines its accessible form: the lines read out with table columns as
/// a list, blank lines left out, and the identifier of the block's smallest font size.
void slateLines(QWidget* view, const QStringList& lines, double fontMinimumPt);

/// The plan slate; the font is 17, 15 or 13 points, the first at which every line fits the
/// width, else 13 with wide tables scaled down as far as half size.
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

/// The cave slate at 13 points, tables scaled down to fit.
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
