// SPDX-License-Identifier: GPL-3.0-or-later
#include "choke/choke_window_qt.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "resources/dialog_template.h"
#include "ui/activation_refresh_qt.h"
#include "ui/dialog_builder_qt.h"
#include "ui/input_binder_qt.h"
#include "ui/keyboard_filter_qt.h"
#include "ui/record_watch_qt.h"

namespace kivet {

namespace {

// The figures were drawn to fill their boxes under the platform's dialog font, and the caption of
// figure 1 starts right below its box. A substitute font with a shorter line shrinks the boxes
// but not the pictures, which would then cover that caption; so a figure taller or wider than
// its box is rendered smaller, keeping its proportions, from the same vector drawing.
void fitFiguresIntoTheirBoxes(TemplateDialog& dialog) {
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (const ControlTemplate& control : dialog.dialogTemplate().controls) {
        if (control.kind != ControlKind::Picture) {
            continue;
        }
        const QRect box = dialog.units().rect(control.x, control.y, control.width, control.height);
        for (QLabel* picture : labels) {
            const QPixmap natural = picture->pixmap();
            if (natural.isNull() || picture->pos() != box.topLeft()) {
                continue;
            }
            const QSizeF size = natural.deviceIndependentSize();
            const qreal scale =
                qMin(1.0, qMin(box.width() / size.width(), box.height() / size.height()));
            if (scale < 1.0) {
                const QPixmap fitted = resourcePixmap(
                    control.resourceId, picture->devicePixelRatioF(), (size * scale).toSize());
                picture->setPixmap(fitted);
                picture->resize(fitted.deviceIndependentSize().toSize());
            }
        }
    }
}

}  // namespace

Cchoke::Cchoke(DesignState& state, QWidget* parent)
    : TemplateDialog(chokeDialogTemplate(), parent), state_(state) {
    fitFiguresIntoTheirBoxes(*this);
    binder_ = new InputBinder(this, state_, kChokeInputs, [this] { recompute(); });
    activation_ = new ActivationRefresh(this, [this] { OnActivate(); });
    new KeyboardFilter(this);

    // With no default button, the dialog would promote the first auto-default one when shown,
    // and the transfer would look like the answer to Enter.
    for (const int id : {kTransferButton, kCloseButton, kChokeCurvesButton}) {
        button(id)->setAutoDefault(false);
        button(id)->setDefault(false);
    }
    connect(button(kTransferButton), &QPushButton::clicked, this, [this] { OnTransfer(); });
    connect(button(kCloseButton), &QPushButton::clicked, this, &QDialog::reject);
    connect(button(kChokeCurvesButton), &QPushButton::clicked, this, &Cchoke::curvesRequested);
#ifndef Q_OS_WIN
    // Where no window manager takes Alt+F4 for itself, the window still closes on it.
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
#endif

    // The fields stay empty until the first activation fills them; the focus starts in the
    // first tab stop.
    edit(kChokeCoreAreaEdit)->setFocus(Qt::OtherFocusReason);
}

void Cchoke::recompute() {
    computeChokeDesign(state_);
    binder_->writeOutputs(chokeDisplayTexts(state_));
    RecordWatch::announce(state_);
}

void Cchoke::OnActivate() {
    copyMainValuesIntoChoke(state_);
    binder_->refreshInputs();
    recompute();
}

void Cchoke::OnTransfer() {
    // The main window shows the transferred values when it is activated again.
    transferChokeResult(state_);
    RecordWatch::announce(state_);
}

bool Cchoke::event(QEvent* event) {
    // The base handling first: it moves the focus back into the window or remembers it.
    const bool handled = TemplateDialog::event(event);
    if (activation_ != nullptr) {  // null while the constructor adds the children
        activation_->handleEvent(*event);
    }
    return handled;
}

void Cchoke::setVisible(bool visible) {
    TemplateDialog::setVisible(visible);
    // The activation that showing brings may come late, or with no window manager on a busy
    // machine not at all; the window must not wait for it to take the main window's values.
    if (visible && isVisible()) {
        activation_->reopen();
        activation_->activate();
    }
}

void Cchoke::done(int result) {
    // The window loses activation as it closes, and that refresh must come before it is gone:
    // it resets untransferred edits of S and Uef and leaves the results matching the record.
    // It runs here, once, whether or not the window system ever delivered the activation or
    // delivers the deactivation while hiding.
    if (isVisible()) {
        activation_->close();
    }
    TemplateDialog::done(result);
}

}  // namespace kivet
