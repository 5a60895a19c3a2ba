#pragma once
// A further test seam of the message boxes and file dialogs (Dialogs.h):
// for a test that answers them as they come, not knowing beforehand which
// will show (a run of random input).

#include <functional>
#include <vector>

#include "platform/Dialogs.h"

namespace DialogSeam {
// Called for a box or file dialog that has no answer queued, before it is
// taken as unanswered: it may queue the answer (QueueAnswer, QueueKey,
// QueueFileName, QueueCancel). None by default.
void SetAnswerer(std::function<void(const TShownDialog&)> answerer);
// The IDs of the buttons a box of these flags offers, the one Escape
// presses first.
std::vector<Integer> BoxButtons(Cardinal Flags);
} // namespace DialogSeam
