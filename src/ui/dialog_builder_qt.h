// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>

#include "resources/dialog_template.h"

class QLineEdit;
class QMenuBar;
class QPushButton;

namespace kivet {

// Converts dialog units to pixels the way the platform does for a dialog font: horizontally by a
// quarter of the font's average character width, vertically by an eighth of its height, both
// rounded to nearest. The layout therefore keeps its proportions whatever font a machine
// substitutes.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseWidth, int baseHeight) : baseWidth_(baseWidth), baseHeight_(baseHeight) {}

    int x(int dialogUnits) const;
    int y(int dialogUnits) const;
    QRect rect(int left, int top, int width, int height) const;

    int baseWidth() const { return baseWidth_; }
    int baseHeight() const { return baseHeight_; }

private:
    int baseWidth_;
    int baseHeight_;
};

// The font a template asks for, at the pixel size the platform would give its point size, with
// metric-compatible families preferred where the named one is missing.
QFont templateFont(const char* family, int pointSize);

// The picture behind a bitmap or icon number, rendered at its natural size or at `size`.
QPixmap resourcePixmap(int resourceId, qreal devicePixelRatio, QSize size = QSize());
QIcon applicationIcon();

// Puts the application's style behind a proxy that makes the style's standard icons only when
// one is first drawn: a menu bar asks for its overflow button's icon as it is made, and reading
// that picture would map the SVG library before the first paint, though the button never shows
// while the menus fit. Needs the application object; call it before the first window.
void deferStandardIcons();

// A modal dialog built from a template: fixed size, caption, font, and the controls with absolute
// geometry in template order, so that tab order follows the template. The caption and the texts
// are translated into the current language (ui/language_qt.h) as the widgets are made; the layout
// is the same in every language. Windows reach their controls by id.
class TemplateDialog : public QDialog {
    Q_OBJECT
public:
    explicit TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent = nullptr);

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QPushButton* button(int id) const;
    const DialogUnits& units() const { return units_; }
    const DialogTemplate& dialogTemplate() const { return template_; }

    // A text of the template in the current language.
    QString translatedText(const char* text) const;

    // Puts `bar` (made with this dialog as its parent) above the template: the window grows by
    // the bar's height and the template's area moves down by it, every control keeping its
    // place within that area, so that the area paints exactly as it does without a bar.
    void setMenuBar(QMenuBar* bar);
    // Where the template's area starts: the bar's height, or 0 without one.
    int templateTop() const { return templateTop_; }

private:
    QWidget* createControl(const ControlTemplate& control);

    const DialogTemplate& template_;
    DialogUnits units_;
    QHash<int, QWidget*> controls_;
    int templateTop_ = 0;
};

}  // namespace kivet
