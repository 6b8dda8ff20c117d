/*
 * Keeps a dialog's line edits and a DesignState in step through a table of InputField entries.
 * With ChangeHandling::Binder, an edit's textChanged stores the text in the state and then runs
 * the recompute callback; otherwise nothing is connected here. In the other direction,
 * refreshInputs writes the state's texts into the edits, which raises the same signal.
 */
#include "app/input_binder_qt.h"

#include <QLineEdit>

#include "app/dialog_builder_qt.h"
#include "state/field_text.h"

namespace kivet {

InputBinder::InputBinder(TemplateDialog* dialog, DesignState& state,
                         std::span<const InputField> fields, std::function<void()> recompute,
                         ChangeHandling changeHandling)
    : QObject(dialog),
      dialog_(dialog),
      state_(state),
      fields_(fields),
      recompute_(std::move(recompute)) {
    for (const InputField& field : fields_) {
        QLineEdit* edit = editFor(field);
        Q_ASSERT(edit != nullptr);
        if (changeHandling == ChangeHandling::Binder) {
            // The lambda holds a reference into the field table, so the array behind the span must
            // outlive this binder.
            connect(edit, &QLineEdit::textChanged, this,
                    [this, &field](const QString& text) { onInputChanged(field, text); });
        }
    }
}

void InputBinder::storeInput(const InputField& field) {
    storeText(field, editFor(field)->text());
}

void InputBinder::storeText(const InputField& field, const QString& text) {
    // The limit counts UTF-16 units, before the conversion to UTF-8, so non-ASCII text can take
    // more bytes than that.
    storeInputText(state_, field, text.left(static_cast<qsizetype>(kFieldReadLimit)).toStdString());
}

QLineEdit* InputBinder::editFor(const InputField& field) const {
    return dialog_->edit(field.controlId);
}

void InputBinder::onInputChanged(const InputField& field, const QString& text) {
    storeText(field, text);
    recompute_();
}

void InputBinder::writeInput(const InputField& field, const QString& text) {
    QLineEdit* edit = editFor(field);
    // setText emits nothing when the text stays the same, hence the signal by hand.
    if (edit->text() == text) {
        // The change notification still has to reach whoever handles this field.
        emit edit->textChanged(text);
    } else {
        edit->setText(text);  // textChanged runs the handler before setText returns
    }
    edit->setCursorPosition(0);
}

void InputBinder::refreshInputs() {
    for (const InputField& field : fields_) {
        writeInput(field, QString::fromStdString(inputRefreshText(state_, field)));
    }
}

void InputBinder::writeOutputs(std::span<const ControlText> texts) const {
    for (const ControlText& output : texts) {
        // Texts whose id has no line edit in this dialog are skipped.
        if (QLineEdit* edit = dialog_->edit(output.controlId)) {
            edit->setText(QString::fromStdString(output.text));
            edit->setCursorPosition(0);
        }
    }
}

}  // namespace kivet
