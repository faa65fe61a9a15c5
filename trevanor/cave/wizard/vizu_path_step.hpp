// The wizard's path step: the route of the cave plan on its board.
#pragma once

#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/cave/wizard/vizu_wizard_page.hpp"

#include <QPoint>
#include <QPointer>

#include <optional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace ostrakel {
class Settings;
struct VizuAtlasRoute;
} // namespace ostrakel

namespace trevanor {

class VizuDepthChoiceView;
class VizuPathBody;
class VizuRouteAsks;
class VizuRouteKindChooser;

namespace detail {
class VizuPathAtlasCard;
class VizuPathRepair;
} // namespace detail

class VizuPathStep : public VizuWizardPage {
    Q_OBJECT
public:
    /// What the page shows, the first that applies winning.
    enum class Shows { nothing, atlasCard, repair, waiting, noDrawing, board };

    VizuPathStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent = nullptr);

    void setState(const VizuPageState& state) override;
    /// The user defaults behind the coach card and the depth choice; without them the coach is
    /// remembered only for this run and the depth choice starts with nothing chosen.
    void setDefaults(ostrakel::Settings* defaults);

    static Shows shows(const VizuPageState& state);
    Shows shows() const { return shown_; }
    /// The route needs the diver's attention: conflicts, demonstration values or open problems.
    static bool needsAttention(const ostrakel::VizuAtlasRoute& route);
    bool atlasExpanded() const;
    VizuPathBody* body() const { return body_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(const VizuPageState& state);
    /// The page changed under the focus: the control of the same name on the new page takes
    /// it (the same point's button or field), the nearest to where the old one stood.
    /// False when the page has no such control to take the focus (yet).
    bool carryFocus(const QString& name, QPoint at);
    void showBoard();
    void fitAtlasCard();
    void refreshAtlasRow(bool inputChanged);
    void refreshDepthRow();
    bool fix181On() const;

    /// None until the wizard hands the first state.
    std::optional<VizuPageState> state_{};
    Shows shown_ = Shows::nothing;
    ostrakel::Settings* defaults_ = nullptr;
    VizuUx::Edit edit_;
    /// The control of this step that last had the focus, kept while a rebuild holds it: no
    /// name once the focus went elsewhere.
    QString focusName_;
    QPoint focusAt_;

    QStackedLayout* pages_;
    QWidget* nothing_;
    QScrollArea* atlasPage_ = nullptr;
    detail::VizuPathAtlasCard* atlasPageCard_ = nullptr;
    detail::VizuPathRepair* repair_ = nullptr;
    QWidget* waiting_ = nullptr;
    QWidget* noDrawing_ = nullptr;

    QWidget* board_ = nullptr;
    VizuRouteAsks* asks_ = nullptr;
    QProgressBar* recalc_ = nullptr;
    QWidget* atlasRow_ = nullptr;
    QLabel* atlasTitle_ = nullptr;
    QPushButton* atlasToggle_ = nullptr;
    QScrollArea* atlasRowScroll_ = nullptr;
    detail::VizuPathAtlasCard* atlasRowCard_ = nullptr;
    QWidget* depthRow_ = nullptr;
    QVBoxLayout* depthRowLayout_ = nullptr;
    QPointer<QWidget> depthGroup_{};
    VizuDepthChoiceView* depthChoice_ = nullptr;
    std::optional<std::string> depthLabel_{};
    bool depthOpen_ = false;
    QWidget* kindRow_ = nullptr;
    VizuRouteKindChooser* kind_ = nullptr;
    VizuPathBody* body_ = nullptr;

    /// What each region last drew: the board's time moves many times a second, and redrawing
    /// hosted editors for it would lose what the diver is typing.
    struct Seen {
        std::optional<ostrakel::PlanInput> input{};
        std::optional<ostrakel::VizuProfile> profile{};
        /// True, and remembers them, when `input` or `profile` differ from the last ones.
        bool fresh(const ostrakel::PlanInput& now,
                   const std::optional<ostrakel::VizuProfile>& nowProfile);
    };
    Seen atlasPageSeen_{};
    Seen repairSeen_{};
    Seen boardSeen_{};
    Seen atlasRowSeen_{};
};

} // namespace trevanor
