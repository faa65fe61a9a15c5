// The plan's slate as a card that looks like one (dark monospaced text on cream), scaled to the
// pane, with copy, save as PNG, save as PDF and print.
#pragma once

#include <QImage>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <string>

class QHBoxLayout;
class QScrollArea;

namespace trevanor {

class Store;

namespace SlateLayout {
inline constexpr double charWidth = 0.63; ///< of the font size, per character
inline constexpr double sideAllowance = 56;
/// The font size that fills `width` with `columns` characters, kept within 9 … 20 points.
double fontSize(double width, int columns);
/// The card's content width at font size `size` within `width` (none: as narrow as it goes).
double contentWidth(double size, int columns, std::optional<double> width);
/// The slate fits the pane without horizontal scrolling at the smallest font size.
bool fitsWidth(double width, int columns);
} // namespace SlateLayout

class SlateView : public QWidget {
    Q_OBJECT
public:
    explicit SlateView(Store& store, QWidget* parent = nullptr);
    void setSlate(const std::string& text, const std::string& name, bool fails);
    /// Whether the slate is of a plan that was built; until it is, nothing copies, saves or
    /// prints it, and the buttons say why.
    void setBuilt(bool built);

    /// The card at font size `size`, content laid out for `width` when given.
    QWidget* slateCard(double size, std::optional<double> width) const;
    /// The card at 20 points, no width given, rendered at twice its size.
    QImage image() const;
    std::string copiedText() const;
    void copy();
    bool savePng(const std::filesystem::path& path);
    bool savePdf(const std::filesystem::path& path);
    std::string documentTitle() const;
    double shownFontSize() const { return shownSize_; }
    /// The characters the card makes room for: the widest table line, else the widest line.
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCard();

    Store& store_;
    std::string text_;
    std::string name_;
    bool fails_ = false;
    int columns_ = 0;
    double shownSize_ = 20;
    QScrollArea* area_;
    QHBoxLayout* buttons_ = nullptr;
    bool built_ = true;
};

} // namespace trevanor
