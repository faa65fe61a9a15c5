// Process-wide allocator settings for a program that plans on every edit.
#pragma once

namespace ostrakel {

/// Serves blocks of up to 4 MiB from the heap rather than from fresh pages of their own, and
/// keeps up to 8 MiB free at its top. A plan hands out its profile in one block of some hundred
/// kilobytes; left to the allocator's defaults, every plan would map new pages for it and take
/// a page fault for each one it fills. Call once, early, before other threads start.
void holdPlanBlocksInHeap() noexcept;

} // namespace ostrakel
