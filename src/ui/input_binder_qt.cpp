// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/input_binder_qt.h"

#include <QLineEdit>

#include "state/edit_cycle.h"
#include "state/field_text.h"
#include "ui/dialog_builder_qt.h"

namespace kivet {

// Carries texts between the dialog's line edits and the design state. A user's edit goes through
// onInputChanged, which either hands the field to onChange or stores its text and recomputes;
// refreshInputs rewrites the fields with refreshing_ raised, so that its own edits are not taken
// for the user's. The connections keep references to the elements of fields, so that array has to
// outlive the binder.
InputBinder::InputBinder(TemplateDialog* dialog, DesignState& state,
                         std::span<const InputField> fields, std::function<void()> recompute,
                         ChangeHandler onChange)
    : QObject(dialog),
      dialog_(dialog),
      state_(state),
      fields_(fields),
      recompute_(std::move(recompute)),
      onChange_(std::move(onChange)) {
    for (const InputField& field : fields_) {
        QLineEdit* edit = editFor(field);
        Q_ASSERT(edit != nullptr);
        connect(edit, &QLineEdit::textChanged, this, [this, &field] { onInputChanged(field); });
    }
}

// The limit counts UTF-16 units before the conversion, so the UTF-8 result can be longer in bytes:
// a Cyrillic letter takes two.
std::string InputBinder::heldText(const QString& text) {
    return text.left(static_cast<qsizetype>(kFieldReadLimit)).toStdString();
}

void InputBinder::storeInput(const InputField& field) {
    storeInputText(state_, field, heldText(editFor(field)->text()));
}

QLineEdit* InputBinder::editFor(const InputField& field) const {
    return dialog_->edit(field.controlId);
}

void InputBinder::onInputChanged(const InputField& field) {
    if (refreshing_) {
        return;  // the refresh stores and recomputes for itself
    }
    // A handler replaces the store and the recompute below; it does not run in addition to them.
    if (onChange_) {
        onChange_(field);
        return;
    }
    storeInput(field);
    recompute_();
}

void InputBinder::refreshInputs() {
    // setText emits textChanged before it returns, so the flag has to stay up for the whole pass.
    refreshing_ = true;
    kivet::refreshInputs(
        state_, fields_,
        [this](const InputField& field, const std::string& text) {
            QLineEdit* edit = editFor(field);
            edit->setText(QString::fromStdString(text));
            edit->setCursorPosition(0);
            // Read back from the edit, which may hold less than it was given, as when a maximum
            // length cuts the text.
            return heldText(edit->text());
        },
        recompute_);
    refreshing_ = false;
}

void InputBinder::writeOutputs(std::span<const ControlText> texts) const {
    for (const ControlText& output : texts) {
        // Ids without a line edit are skipped here, whereas each input field must have one.
        if (QLineEdit* edit = dialog_->edit(output.controlId)) {
            edit->setText(QString::fromStdString(output.text));
            edit->setCursorPosition(0);
        }
    }
}

}  // namespace kivet
