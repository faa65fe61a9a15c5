// Under a cylinder of a cave plan: whether it is a stage, where it is dropped, its custom share
// and when it is breathed.
#pragma once

#include "ostrakel/util/uuid.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace ostrakel {
struct PlanInput;
struct VizuStage;
} // namespace ostrakel

namespace trevanor {

class Store;

class VizuStageControls : public QWidget {
    Q_OBJECT
public:
    /// Shows nothing while the plan carries no cave plan or `index` names no cylinder.
    VizuStageControls(Store& store, int index, QWidget* parent = nullptr);

private:
    void rebuild();
    /// The plan and the cylinder the controls were built for are still the current ones: a
    /// control left over from another plan or a removed cylinder changes nothing.
    bool current() const;
    void setStage(bool isStage, const std::optional<std::string>& dropPointId);
    void update(const std::function<void(ostrakel::VizuStage&)>& body);

    Store& store_;
    int index_;
    std::optional<ostrakel::Uuid> planId_;
    std::optional<ostrakel::Uuid> cylinderId_;
    std::string idText_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
