// Which width the vector kernels of the decompression maths run at.
#include "ostrakel/physics/wide_kernels.hpp"

namespace ostrakel::WideKernels {

const bool detail::supported = [] {
#if defined(OSTRAKEL_WIDE_KERNELS)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
#else
    return false;
#endif
}();

} // namespace ostrakel::WideKernels
