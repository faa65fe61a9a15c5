// In-place help: a screen's help declaration, information buttons and help tips.
#pragma once

#include "ostrakel/help/help_text.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace trevanor {

class HelpCardView;

/// The note a card puts above its sources: (the parameter's source ids, the plan or null).
using HelpFactorsNote = std::function<std::optional<std::string>(std::span<const std::string>,
                                                                 const ostrakel::PlanInput*)>;

/// A screen's help: its parameters, mode and plan, and the one card sheet every help button
/// inside it opens into. Lives as a child of the host widget.
class HelpScreen : public QObject {
    Q_OBJECT
public:
    /// Declares (or re-declares) the help of `host`.
    static HelpScreen* attach(QWidget* host, const std::vector<std::string>& screenIds,
                              ostrakel::HelpText::Mode mode,
                              std::optional<ostrakel::PlanInput> input);
    /// The declaration of the nearest ancestor of `widget` (itself included) that has one.
    static HelpScreen* of(const QWidget* widget);

    void set(const std::vector<std::string>& screenIds, ostrakel::HelpText::Mode mode,
             std::optional<ostrakel::PlanInput> input);
    ostrakel::HelpText::Mode mode() const { return mode_; }
    const std::optional<ostrakel::PlanInput>& input() const { return input_; }
    const std::set<std::string>& params() const { return params_; }
    void setFactorsNote(HelpFactorsNote note) { factorsNote_ = std::move(note); }
    const HelpFactorsNote& factorsNote() const { return factorsNote_; }

    /// Opens the card of `id` in the screen's sheet, replacing a card already open.
    void open(const std::string& id);
    HelpCardView* card() const;

    /// The parameter a running coach tour points at; its information button shows highlighted.
    const std::optional<std::string>& highlight() const { return highlight_; }
    void setHighlight(std::optional<std::string> id);

signals:
    void changed();
    void highlightChanged();

private:
    explicit HelpScreen(QWidget* host);
    QWidget* host_;
    ostrakel::HelpText::Mode mode_ = ostrakel::HelpText::Mode::oc;
    std::optional<ostrakel::PlanInput> input_;
    std::set<std::string> params_;
    std::optional<std::string> highlight_;
    HelpFactorsNote factorsNote_;
    QPointer<HelpCardView> card_;
};

/// Opens a card for `id` over `parent`: in the screen's sheet when `parent` is inside a help
/// screen, else in a sheet of its own (mode oc, no plan, unless given).
HelpCardView* openHelpCard(QWidget* parent, const std::string& id,
                           std::optional<ostrakel::HelpText::Mode> mode = std::nullopt,
                           std::optional<ostrakel::PlanInput> input = std::nullopt);

/// The information button of a parameter. Shown only inside a help screen that lists the
/// parameter; elsewhere hidden, so the control beside it is laid out as without it.
class HelpInfo : public QToolButton {
    Q_OBJECT
public:
    explicit HelpInfo(std::string id, QWidget* parent = nullptr);
    const std::string& id() const { return id_; }
    /// Looks the screen up again; the screen calls it when its declaration changes.
    void resolve();
    /// The sheet this button opened itself, outside a help screen.
    HelpCardView* ownCard() const;
    /// A coach tour points at this button.
    bool highlighted() const { return highlighted_; }
    /// The launch hook will open this button's card when its delay ends.
    bool launchPending() const { return launch_.isActive(); }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void activate();
    void showHighlight();
    std::string id_;
    bool highlighted_ = false;
    QPointer<HelpScreen> screen_;
    QPointer<HelpCardView> own_;
    QTimer launch_;
};

/// A control with its information button beside it, 4 apart.
QWidget* helped(QWidget* control, const std::string& id);

/// The information button of a number field: never takes the keyboard focus.
QToolButton* fieldHelpButton(const QString& helpId, QWidget* parent);

/// A question-mark button with a short title whose text opens in a popover.
class HelpTip : public QToolButton {
    Q_OBJECT
public:
    HelpTip(const QString& title, const QString& text, QWidget* parent = nullptr);
    /// The open popover, if any.
    QFrame* popover() const { return popover_; }

private:
    void toggle();
    QString title_;
    QString text_;
    QPointer<QFrame> popover_;
};

} // namespace trevanor
