// A stand-in executor for the guided planner model that never runs the work handed to it.
#pragma once

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <chrono>
#include <functional>

namespace ostrakel::tests {

/// Nothing is computed: what a test reads comes from the tree and the context alone.
class IdleExecutor : public DuzeduridExecutor {
public:
    void main(std::function<void()>) override {}
    void background(std::function<void()>) override {}
    void mainAfter(std::chrono::milliseconds, std::function<void()>) override {}
};

} // namespace ostrakel::tests
