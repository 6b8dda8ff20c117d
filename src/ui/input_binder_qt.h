// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>
#include <span>

#include "state/control_text.h"
#include "state/design_state.h"
#include "state/input_field.h"

class QLineEdit;
class QString;

namespace kivet {

class TemplateDialog;

// Runs the edit cycle of a calculating window: every change of an input field's text stores the
// parsed value in the record and recomputes the window. The refresh rewrites the inputs from the
// record in table order through the core's refreshInputs, each write parsed back before the next
// one, also when the text does not change (QLineEdit stays silent then), so that afterwards every
// stored input equals what its field shows.
class InputBinder : public QObject {
    Q_OBJECT
public:
    // Answers a typed change of one input. Without one, the binder stores the field and
    // recomputes.
    using ChangeHandler = std::function<void(const InputField&)>;

    InputBinder(TemplateDialog* dialog, DesignState& state, std::span<const InputField> fields,
                std::function<void()> recompute, ChangeHandler onChange = {});

    // The store step of a change: reads the field's text, at most kFieldReadLimit characters,
    // and stores its value in the record.
    void storeInput(const InputField& field);

    // Rewrites every input from the record, in table order, with parse-back and a recompute after
    // each field.
    void refreshInputs();

    // Writes calculated texts into their output fields, in the given order, as they are: the
    // window has put any words in its language.
    void writeOutputs(std::span<const ControlText> texts) const;

    QLineEdit* editFor(const InputField& field) const;

private:
    void onInputChanged(const InputField& field);
    // Only the first characters of a field count, however long its text.
    static std::string heldText(const QString& text);

    TemplateDialog* dialog_;
    DesignState& state_;
    std::span<const InputField> fields_;
    std::function<void()> recompute_;
    ChangeHandler onChange_;
    bool refreshing_ = false;
};

}  // namespace kivet
