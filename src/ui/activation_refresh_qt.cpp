// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/activation_refresh_qt.h"

#include <QEvent>
#include <QWidget>

namespace kivet {

// Funnels window events and direct calls into setActive, which refreshes only when the state
// changes, while close and refresh run the callback without that test.
ActivationRefresh::ActivationRefresh(QWidget* window, std::function<void()> refresh)
    : QObject(window), window_(window), refresh_(std::move(refresh)) {}

void ActivationRefresh::handleEvent(const QEvent& event) {
    const bool activation = event.type() == QEvent::WindowActivate;
    if (!activation && event.type() != QEvent::WindowDeactivate) {
        return;
    }
    if (holds_ > 0 || closed_ || !window_->isVisible()) {
        return;
    }
    setActive(activation);
}

void ActivationRefresh::activate() {
    setActive(true);
}

void ActivationRefresh::deactivate() {
    setActive(false);
}

void ActivationRefresh::close() {
    if (closed_) {
        return;
    }
    // Both flags are set before the callback runs, so a close or activate made from inside it does
    // nothing.
    closed_ = true;
    active_ = false;
    refresh();
}

void ActivationRefresh::reopen() {
    closed_ = false;
}

void ActivationRefresh::refresh() {
    refresh_();
    emit refreshed();
}

void ActivationRefresh::setActive(bool active) {
    if (closed_ || active_ == active) {
        return;  // a late or repeated event for a change already refreshed
    }
    active_ = active;
    refresh();
}

ActivationRefresh::Hold::Hold(ActivationRefresh& owner) : owner_(owner) {
    // A count rather than a flag, so overlapping holds keep events blocked until the last one is
    // destroyed.
    ++owner_.holds_;
}

ActivationRefresh::Hold::~Hold() {
    --owner_.holds_;
}

}  // namespace kivet
