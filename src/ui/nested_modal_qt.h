// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QDialog;
class QWidget;

namespace kivet {

class ActivationRefresh;

// Runs a window nested in the owner modally, with the owner's refreshes where the platform runs
// them: the owner's deactivation refresh before the nested window's own activation (Qt delivers
// the new window's activation first), and the owner's activation refresh as soon as the nested
// window is gone. Both run here rather than from activation events, which with no window manager,
// or on a busy machine, come late or never; the owner takes no activation events meanwhile, and
// those that come afterwards find its state already changed, so that each runs once.
int runNestedModal(ActivationRefresh& owner, QDialog& dialog);

// The same around any other modal step of the owner's (a file dialog, a message box).
void runNestedStep(ActivationRefresh& owner, const std::function<void()>& step);

// Shows a non-modal window beside its owner, raised and active; `window` is made by `make` on
// first use and kept in `window`, a plain or guarded pointer. A `make` that cannot make it
// returns nullptr (having told the user why), and nothing is shown.
void showNonModal(QWidget* window);
template <typename Holder, typename Make>
auto openNonModal(Holder& window, Make make) {
    if (window == nullptr) {
        window = make();
    }
    if (window != nullptr) {
        showNonModal(window);
    }
    return window;
}

}  // namespace kivet
