// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QObject>
#include <functional>

class QTextBrowser;

namespace kivet {

// A short help page, in the current language: what each quantity of the main window means, its
// unit, and what the verdict line asks of the user.
class HelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit HelpDialog(QWidget* owner = nullptr);

    QTextBrowser* browser() const { return browser_; }

    static QString helpHtml();

private:
    QTextBrowser* browser_;
};

// Shows the help modally over `owner`; does nothing while a help window is already open.
void showHelp(QWidget* owner);

// The words that name the help key: «F1 — справка».
QString helpKeyHint();

// Makes `window`'s tooltip name the help key: it shows where the pointer rests on the window's
// face or on a control without a tip of its own, but not over a plot, a table or a text, whose
// own read-outs it would cover.
void nameHelpKey(QWidget* window);

// Turns F1 in any window of the application into the Help command, for as long as it exists.
class HelpKey : public QObject {
    Q_OBJECT
public:
    explicit HelpKey(std::function<void()> onHelp);
    ~HelpKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onHelp_;
};

}  // namespace kivet
