// The few text styles the shared controls use: headline, caption, secondary.
#pragma once

class QLabel;

namespace trevanor::TextStyles {

void headline(QLabel* label);
void caption(QLabel* label);
/// Caption size in the secondary colour, wrapping.
void note(QLabel* label);

} // namespace trevanor::TextStyles
