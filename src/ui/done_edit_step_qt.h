// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUndoCommand>
#include <functional>
#include <utility>

namespace kivet {

// One step of a window's undo stack for an edit that has already happened when it is pushed:
// its first redo (the push's) does nothing, every later one makes the edit again.
class DoneEditStep final : public QUndoCommand {
public:
    DoneEditStep(const QString& text, std::function<void()> undo, std::function<void()> redo)
        : QUndoCommand(text), undo_(std::move(undo)), redo_(std::move(redo)) {}
    void undo() override { undo_(); }
    void redo() override {
        if (first_) {
            first_ = false;
            return;
        }
        redo_();
    }

private:
    std::function<void()> undo_;
    std::function<void()> redo_;
    bool first_ = true;
};

}  // namespace kivet
