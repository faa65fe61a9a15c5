// Which width the vector kernels of the decompression maths run at.
#pragma once

#include <atomic>

// x86-64 builds for the baseline processor carry AVX forms of the hot kernels beside their SSE2
// forms and choose once per process. Each AVX form is the same operations in the same order as
// its narrow form, so the answers never depend on the width.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__AVX__)
#define OSTRAKEL_WIDE_KERNELS 1
#endif

namespace ostrakel::WideKernels {

namespace detail {
/// The processor has AVX and the system saves its registers: asked once at start (false until
/// then, so a kernel run before that takes the narrow form).
extern const bool supported;
inline std::atomic<bool> narrow{false};

/// Runs the narrow forms even where the wide ones could run, so that tests read both.
inline void narrowOnly(bool on) {
    narrow.store(on, std::memory_order_relaxed);
}
} // namespace detail

/// The AVX forms run. Always false in builds without them.
inline bool on() {
    return detail::supported && !detail::narrow.load(std::memory_order_relaxed);
}

} // namespace ostrakel::WideKernels
