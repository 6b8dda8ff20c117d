// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QEvent;
class QWidget;

namespace kivet {

// The refresh a calculating window runs each time it becomes active or inactive, run once per
// change of its activation whatever the window system delivers.
//
// Every refresh parses every input back into the record, so one more or one less changes the
// record wherever a field cannot show its value as a number (inf, nan, a number wider than the
// field). The window system's activation events are not a reliable count: with no window
// manager, or on a busy machine, they come late, twice or never. So this object keeps the
// window's own state, active or inactive, and refreshes only when that state changes, whether
// the change comes from an event or from the window itself where it knows better (a nested
// window opening or closing over it, its own showing and closing).
class ActivationRefresh : public QObject {
    Q_OBJECT
public:
    // Starts inactive: the first activation fills the window.
    ActivationRefresh(QWidget* window, std::function<void()> refresh);

    QWidget* window() const { return window_; }
    bool isActive() const { return active_; }

    // Takes the window system's word from the window's event handler, after the base handling:
    // an activation or deactivation that changes the state refreshes. Ignored while a nested
    // window holds the owner, and while the window is hidden or closing.
    void handleEvent(const QEvent& event);

    // The window knows that it became active or inactive, before or without any event.
    void activate();
    void deactivate();

    // The window closes: its closing deactivation, run exactly once even if the window never
    // saw its activation; then no event refreshes until it is shown again.
    void close();

    // The window shows again after a close and may refresh again.
    void reopen();

    // Runs the refresh now, whatever the state (a loaded project).
    void refresh();

    // While held, the window's events are not taken: a nested modal window runs over it, and
    // the nested run says when the owner's activation changes.
    class Hold {
    public:
        explicit Hold(ActivationRefresh& owner);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        ActivationRefresh& owner_;
    };

signals:
    // After each refresh, as the window has rewritten its inputs and recomputed.
    void refreshed();

private:
    void setActive(bool active);

    QWidget* window_;
    std::function<void()> refresh_;
    bool active_ = false;
    bool closed_ = false;
    int holds_ = 0;
};

}  // namespace kivet
