// The cave board as the wizard steps embed it: the plan map and the section of one computed
// plan, the switch between them, the aim cursor's read-out and sliders, and the legend.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/cave/board/vizu_map_canvas.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace trevanor {

class VizuBoardMaps : public QWidget {
    Q_OBJECT
public:
    /// The words read out for a whole map: point count, the last point's name and its distance.
    using Describe =
        std::function<QString(int count, const QString& lastName, const QString& lastDistance)>;

    /// `viewKey` prefixes the keys of each map's zoom and pan in `ui`.
    VizuBoardMaps(VizuBoardData data, VizuBoardUI& ui, VizuBoardMode mode, VizuBoardActions actions,
                  QString viewKey, QWidget* parent = nullptr);

    void setData(VizuBoardData data);
    const VizuBoardData& data() const { return data_; }
    /// Replaces the default point selection.
    void setOnPick(std::function<void(std::optional<int>)> onPick);
    /// The point menu, shown on the primary map.
    void setMenu(VizuMapCanvas::Menu menu);
    /// Builds the view placed in the first map's top trailing corner.
    void setCorner(std::function<QWidget*(QWidget* parent)> corner);
    void setMarks(std::map<int, QString> marks);
    /// Replaces the cave screens' own description of a map.
    void setDescribe(Describe describe);

    /// The cursor: the board's, else the end of the line; none for a line without vertices.
    std::optional<ostrakel::VizuCursor::Position> cursor() const;
    /// Per point: name, distance, depth and its mark.
    std::vector<QString> pointLabels() const;
    VizuMapCanvas* planCanvas() const { return plan_; }
    VizuMapCanvas* sectionCanvas() const { return section_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    VizuMapCanvas* makeCanvas(bool section);
    void refresh();
    void arrange();
    void inputsOf(bool section, bool primary, bool first);
    void moveCursor(bool section, double x, double y);
    void apply(const VizuBoardActions::Transform& edit);
    std::optional<QPointF> worldOf(bool section, double x, double y) const;
    QString mapKey(bool section) const;

    VizuBoardData data_;
    VizuBoardUI& ui_;
    VizuBoardMode mode_;
    VizuBoardActions actions_;
    QString viewKey_;
    std::function<void(std::optional<int>)> onPick_{};
    VizuMapCanvas::Menu menu_{};
    std::function<QWidget*(QWidget*)> corner_{};
    std::map<int, QString> marks_{};
    Describe describe_{};

    QWidget* switch_;
    QButtonGroup* switchGroup_;
    QWidget* cursorBlock_;
    QLabel* cursorValues_;
    QSlider* distance_;
    QSlider* depth_;
    QWidget* area_;
    QBoxLayout* areaLayout_;
    QWidget* planBox_;
    QWidget* sectionBox_;
    VizuMapCanvas* plan_;
    VizuMapCanvas* section_;
    QPushButton* addAtCursor_;
    QVBoxLayout* legendBox_;
    QPointer<QWidget> legend_{};
    std::optional<bool> cornerOn_{};
    int menuVersion_ = 0;
    int menuGiven_[2] = {0, 0};
    bool refreshing_ = false;
};

} // namespace trevanor
