// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace kivet {

// Runs a window nested in `owner` modally, with the owner's refreshes in the order the platform
// would run them: the owner's deactivation refresh before the nested window's own activation
// (Qt delivers the new window's activation first), and the owner's re-activation refresh as soon
// as the nested window is gone. Both run here rather than from activation events, which with no
// window manager, or on a busy machine, may arrive late or never; the events that do arrive
// repeat a refresh, which leaves the record as it is.
int runNestedModal(QWidget* owner, QDialog& dialog, const std::function<void()>& ownerRefresh);

// The same around any other modal step of the owner's (a file dialog, a message box).
void runNestedStep(QWidget* owner, const std::function<void()>& step,
                   const std::function<void()>& ownerRefresh);

}  // namespace kivet
