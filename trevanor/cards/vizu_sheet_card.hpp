// The one-page cave sheet of a calculated plan: built off the main thread for the plan, team,
// language and units it is shown for, with its quick fixes and its share and copy actions.
#pragma once

#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/team_member.hpp"

#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QThreadPool;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;
class Store;

class VizuSheetContent : public QWidget {
    Q_OBJECT
public:
    using Edit =
        std::function<void(const std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>&)>;
    using Copy = std::function<void(const std::string&)>;

    /// What a built sheet stands for: a change of any of these builds it again.
    struct Key {
        ostrakel::PlanInput input;
        std::optional<std::vector<ostrakel::TeamMember>> team;
        std::string language;
        bool imperial = false;
        std::optional<std::int64_t> stageCap;

        bool operator==(const Key&) const = default;
    };

    /// Runs off the main thread on copies: stage advice, what-if table and the sheet.
    using Builder =
        std::function<ostrakel::VizuSheet::Sheet(const Key&, const ostrakel::Vizu::VizuResult&)>;

    /// The sheet is built in `pool`; a build that outlasts `timeout` shows its failure.
    VizuSheetContent(QThreadPool& pool, std::chrono::nanoseconds timeout, Edit edit, Copy copy,
                     QWidget* parent = nullptr);
    VizuSheetContent(QThreadPool& pool, std::chrono::nanoseconds timeout, Edit edit, Copy copy,
                     Builder builder, QWidget* parent = nullptr);

    /// The sheet of a plan and its result for the key's team and stage cap.
    static ostrakel::VizuSheet::Sheet build(const Key& key,
                                            const ostrakel::Vizu::VizuResult& result);
    ~VizuSheetContent() override;

    /// `checked`: no calculation or check of the plan is running, so the result is final.
    void setInputs(const ostrakel::PlanInput& input,
                   const std::optional<ostrakel::Vizu::VizuResult>& result, bool checked,
                   const std::optional<std::vector<ostrakel::TeamMember>>& team,
                   std::optional<std::int64_t> stageCap);

    /// Moves the target to a limit in place of the plain edit, which counts no time at the target.
    void setMoveTarget(std::function<void(double)> move) { moveTarget_ = std::move(move); }

    /// The sheet on screen, if one is shown for the current inputs.
    const ostrakel::VizuSheet::Sheet* shownSheet() const;

    /// The sheet's plain text with the inventory and checklist where the plan has them.
    static std::string sheetText(const ostrakel::PlanInput& input,
                                 const ostrakel::VizuSheet::Sheet& sheet);

private:
    std::optional<Key> currentKey() const;
    void startBuild(const Key& key);
    void rebuild();
    void layoutSheet(QVBoxLayout* column, const ostrakel::VizuSheet::Sheet& sheet);

    Edit edit_;
    std::function<void(double)> moveTarget_;
    Copy copy_;
    Builder builder_;
    std::chrono::nanoseconds timeout_;
    OffMainRun* run_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;

    std::optional<ostrakel::PlanInput> input_;
    std::optional<ostrakel::Vizu::VizuResult> result_;
    bool checked_ = false;
    std::optional<std::vector<ostrakel::TeamMember>> team_;
    std::optional<std::int64_t> stageCap_;

    std::optional<ostrakel::VizuSheet::Sheet> sheet_;
    std::optional<Key> sheetKey_;
    std::optional<Key> runningKey_;
    std::optional<std::string> failure_; ///< why the build for `sheetKey_` gave no sheet
    bool copied_ = false;
};

/// The sheet of the state's current plan, its result, team and certification stage cap.
class VizuSheetCard : public QWidget {
    Q_OBJECT
public:
    explicit VizuSheetCard(Store& store, QWidget* parent = nullptr);

    VizuSheetContent* content() const { return content_; }

private:
    void refresh();

    Store& store_;
    VizuSheetContent* content_;
};

} // namespace trevanor
