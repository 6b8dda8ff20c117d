// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/about_dialog_qt.h"
#include "app/main_window_qt.h"
#include "choke/choke_window_qt.h"
#include "impedance/graph_window_qt.h"
#include "resources/dialog_template.h"
#include "state/design_state.h"
#include "ui/language_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

// A template's text as the windows show it in the current language.
QString shownText(const DialogTemplate& layout, const char* text) {
    return QCoreApplication::translate(layout.translationContext, text);
}

QLabel* labelWithText(const TemplateDialog& dialog, const char* text) {
    const QString shown = shownText(dialog.dialogTemplate(), text);
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() == shown) {
            return label;
        }
    }
    return nullptr;
}

// Every control of the template exists as a widget of its kind, at its place and with its text
// (translated in the current language) and styles, converted from dialog units. A menu bar above
// the template moves the template's area down by its height, and nothing else.
void expectBuiltAsTemplated(const TemplateDialog& dialog, bool ownCaption = false) {
    const DialogTemplate& layout = dialog.dialogTemplate();
    const DialogUnits& units = dialog.units();
    if (!ownCaption) {
        EXPECT_EQ(dialog.windowTitle(), shownText(layout, layout.caption));
    }
    const int top = dialog.templateTop();
    EXPECT_EQ(dialog.size(), QSize(units.x(layout.width), units.y(layout.height) + top));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    for (const ControlTemplate& control : layout.controls) {
        SCOPED_TRACE(testing::Message() << "control " << control.id << " " << control.text);
        const QRect expected =
            units.rect(control.x, control.y, control.width, control.height).translated(0, top);
        switch (control.kind) {
            case ControlKind::Edit: {
                const QLineEdit* edit = dialog.edit(control.id);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->geometry(), expected);
                EXPECT_EQ(edit->isReadOnly(), (control.styles & kReadOnly) != 0);
                EXPECT_EQ(edit->hasFrame(), (control.styles & kBorder) != 0);
                EXPECT_EQ((edit->focusPolicy() & Qt::TabFocus) != 0,
                          (control.styles & kTabStop) != 0);
                break;
            }
            case ControlKind::Button:
            case ControlKind::DefaultButton: {
                const QPushButton* button = dialog.button(control.id);
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(button->geometry(), expected);
                EXPECT_EQ(button->text(), shownText(layout, control.text));
                EXPECT_EQ(button->isDefault(), control.kind == ControlKind::DefaultButton);
                break;
            }
            case ControlKind::Label: {
                const QLabel* label = labelWithText(dialog, control.text);
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->pos(), expected.topLeft());
                EXPECT_EQ(label->width(), expected.width());
                EXPECT_GE(label->height(), expected.height());
                break;
            }
            case ControlKind::GroupBox: {
                bool found = false;
                for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
                    found = found || (box->geometry() == expected &&
                                      box->title() == shownText(layout, control.text));
                }
                EXPECT_TRUE(found);
                break;
            }
            case ControlKind::Picture:
            case ControlKind::Icon: {
                bool found = false;
                for (const QLabel* picture : dialog.findChildren<QLabel*>()) {
                    found = found ||
                            (!picture->pixmap().isNull() && picture->pos() == expected.topLeft());
                }
                EXPECT_TRUE(found);
                break;
            }
        }
    }
}

// The part of a control that shows something. A label paints no background, so only its text
// counts: a box drawn taller than its lines (the caption of a figure, say) may reach under a
// neighbour without hiding anything.
QRect paintedArea(const QWidget* control) {
    const auto* label = qobject_cast<const QLabel*>(control);
    if (label == nullptr || label->text().isEmpty()) {
        return control->geometry();
    }
    const int height =
        label->wordWrap() ? label->heightForWidth(label->width()) : label->fontMetrics().height();
    return {label->pos(), QSize(label->width(), qMin(height, label->height()))};
}

// A label shows all of its text, and no label, field, button or picture lies over another.
void expectReadableAndUnobstructed(const TemplateDialog& dialog) {
    std::vector<QWidget*> solid;
    for (QWidget* child : dialog.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) {
            continue;  // a menu of the window, not a control
        }
        if (qobject_cast<QGroupBox*>(child) == nullptr) {
            solid.push_back(child);
        }
        const auto* label = qobject_cast<QLabel*>(child);
        if (label == nullptr || label->text().isEmpty()) {
            continue;
        }
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << label->text().toStdString();
        } else {
            // Within the margins a label keeps to end where its source text ends.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()),
                      label->contentsRect().width())
                << label->text().toStdString();
            EXPECT_LE(label->fontMetrics().height(), label->height())
                << label->text().toStdString();
        }
    }
    for (std::size_t i = 0; i < solid.size(); ++i) {
        for (std::size_t j = i + 1; j < solid.size(); ++j) {
            EXPECT_FALSE(paintedArea(solid[i]).intersects(paintedArea(solid[j])))
                << solid[i]->metaObject()->className() << " "
                << solid[i]->objectName().toStdString() << " and "
                << solid[j]->metaObject()->className() << " "
                << solid[j]->objectName().toStdString();
        }
    }
}

// The layouts in both languages: the same places and sizes, every text whole and clear of its
// neighbours.
class DialogLayout : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override { useLanguage(GetParam()); }
    void TearDown() override { useLanguage(Language::Russian); }
};

std::string languageName(const ::testing::TestParamInfo<Language>& param) {
    return param.param == Language::Russian ? "Russian" : "English";
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayout,
                         ::testing::Values(Language::Russian, Language::English), languageName);

TEST_P(DialogLayout, MainWindowIsBuiltFromItsTemplate) {
    DesignState state;
    CKivetDlg window(state);
    const DialogTemplate& layout = mainDialogTemplate();
    EXPECT_EQ(layout.id, 102);
    EXPECT_EQ(layout.controls.size(), 53u);
    // The caption joins the translated title and version word around the version.
    const QString title = GetParam() == Language::Russian
                              ? QStringLiteral("Расчет выпрямителя с Г-фильтром")
                              : QStringLiteral("Rectifier with a choke-input filter");
    const QString version = GetParam() == Language::Russian ? QStringLiteral("Версия 2.0.0.2")
                                                            : QStringLiteral("Version 2.0.0.2");
    // The design's name and the modified mark follow the caption.
    const QString untitled =
        GetParam() == Language::Russian ? QStringLiteral("Без имени") : QStringLiteral("Untitled");
    EXPECT_EQ(window.windowTitle(),
              title + QString(13, QLatin1Char(' ')) + version + " — " + untitled + "[*]");
    if (GetParam() == Language::Russian) {
        EXPECT_TRUE(window.windowTitle().startsWith(QString::fromUtf8(layout.caption)));
    }
    // The menu bar spans the window above the template, which starts right below it.
    ASSERT_NE(window.menuBar(), nullptr);
    EXPECT_GT(window.templateTop(), 0);
    EXPECT_EQ(window.menuBar()->geometry(), QRect(0, 0, window.width(), window.templateTop()));
    expectBuiltAsTemplated(window, true);
    expectReadableAndUnobstructed(window);
}

TEST_P(DialogLayout, AboutBoxIsBuiltFromItsTemplate) {
    CAboutDlg about;
    EXPECT_EQ(aboutDialogTemplate().id, 100);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About kivet"));
    expectBuiltAsTemplated(about);
    expectReadableAndUnobstructed(about);
    ASSERT_NE(labelWithText(about, "kivet Version 1.0"), nullptr);
    EXPECT_TRUE(about.button(1)->isDefault());
    EXPECT_EQ(about.button(1)->text(), QStringLiteral("OK"));
}

TEST_P(DialogLayout, ChokeWindowIsBuiltFromItsTemplate) {
    DesignState state;
    Cchoke window(state);
    const DialogTemplate& layout = chokeDialogTemplate();
    EXPECT_EQ(layout.id, 136);
    EXPECT_EQ(layout.controls.size(), 53u);
    EXPECT_EQ(window.windowTitle(), GetParam() == Language::Russian
                                        ? QStringLiteral("Конструктивный расчет")
                                        : QStringLiteral("Choke design"));
    expectBuiltAsTemplated(window);
    expectReadableAndUnobstructed(window);
}

TEST_P(DialogLayout, OutputImpedanceWindowIsBuiltFromItsTemplate) {
    DesignState state;
    CGraph window(state);
    EXPECT_EQ(graphDialogTemplate().id, 140);
    expectBuiltAsTemplated(window);
    expectReadableAndUnobstructed(window);
}

// Where a label that names a field ends, and how wide its text is.
struct LabelEnd {
    int end;
    int width;
};

// The labels that name a field, as drawn: left-aligned at their box, or right-aligned within
// their margins.
std::vector<LabelEnd> fieldLabelEnds(const TemplateDialog& dialog) {
    std::vector<LabelEnd> ends;
    for (const ControlTemplate& control : dialog.dialogTemplate().controls) {
        if ((control.styles & kEndAligned) == 0) {
            continue;
        }
        const QLabel* label = labelWithText(dialog, control.text);
        if (label == nullptr) {
            ADD_FAILURE() << control.text;
            continue;
        }
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        const int end = (label->alignment() & Qt::AlignRight) != 0
                            ? label->x() + label->contentsRect().right() + 1
                            : label->x() + width;
        ends.push_back({end, width});
    }
    return ends;
}

// A translated label that names a field ends where its Russian text ends, so that the labels of a
// column line up at their fields in both languages instead of starting where the Russian texts
// started; a translation longer than the Russian text starts at its box and ends further on.
TEST(DialogLayoutEnglish, LabelsThatNameAFieldEndWhereTheRussianTextEnds) {
    DesignState state;
    const std::function<std::unique_ptr<TemplateDialog>()> windows[] = {
        [&state] { return std::make_unique<CKivetDlg>(state); },
        [&state] { return std::make_unique<Cchoke>(state); },
        [&state] { return std::make_unique<CGraph>(state); },
    };
    for (const auto& make : windows) {
        const std::vector<LabelEnd> russian = fieldLabelEnds(*make());
        useLanguage(Language::English);
        const std::unique_ptr<TemplateDialog> window = make();
        const std::vector<LabelEnd> english = fieldLabelEnds(*window);
        useLanguage(Language::Russian);
        SCOPED_TRACE(window->metaObject()->className());
        ASSERT_EQ(english.size(), russian.size());
        ASSERT_FALSE(english.empty());
        for (std::size_t i = 0; i < english.size(); ++i) {
            SCOPED_TRACE(i);
            // Two pixels for the rounding of fractional advances.
            if (english[i].width <= russian[i].width) {
                EXPECT_NEAR(english[i].end, russian[i].end, 2);
            } else {
                EXPECT_GT(english[i].end, russian[i].end - 2);
            }
        }
    }
}

// A label drawn just before a field on the field's line names that field, so it carries the end
// alignment; without it an English text shorter or longer than the Russian one would end away from
// the field it names.
TEST(DialogLayoutEnglish, EveryLabelThatNamesAFieldIsEndAligned) {
    // How far before the field a label's box may end and still name it, in dialog units.
    constexpr int kNamingGap = 14;
    const DialogTemplate* layouts[] = {&mainDialogTemplate(), &chokeDialogTemplate(),
                                       &graphDialogTemplate()};
    for (const DialogTemplate* layout : layouts) {
        SCOPED_TRACE(layout->id);
        for (const ControlTemplate& label : layout->controls) {
            if (label.kind != ControlKind::Label) {
                continue;
            }
            const int labelEnd = label.x + label.width;
            const bool namesAField = std::any_of(layout->controls.begin(), layout->controls.end(),
                                                 [&](const ControlTemplate& field) {
                                                     return field.kind == ControlKind::Edit &&
                                                            field.x >= labelEnd &&
                                                            field.x - labelEnd <= kNamingGap &&
                                                            field.y < label.y + label.height &&
                                                            label.y < field.y + field.height;
                                                 });
            if (namesAField) {
                EXPECT_NE(label.styles & kEndAligned, 0u) << label.text;
            }
        }
    }
}

TEST(MainWindowLayout, ShowsTheSchematicAtItsNaturalSize) {
    DesignState state;
    CKivetDlg window(state);
    std::vector<QSize> pictures;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            pictures.push_back(label->size());
        }
    }
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front(), QSize(338, 113));
}

TEST(MainWindowLayout, TabVisitsTheTabStopsInTemplateOrder) {
    DesignState state;
    CKivetDlg window(state);
    ASSERT_TRUE(test::activate(&window));
    const std::vector<int> expected = {1000, 1003, 1004, 1005, 1006, 1022, 1023, 1024,
                                       1026, 1070, 1072, 1073, 1074, 1075, 1076, 1000};
    ASSERT_EQ(window.focusWidget(), window.edit(1000));
    std::vector<int> visited = {1000};
    for (std::size_t step = 1; step < expected.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        int id = 0;
        for (const ControlTemplate& control : mainDialogTemplate().controls) {
            if (control.id > 0 && window.control(control.id) == QApplication::focusWidget()) {
                id = control.id;
            }
        }
        visited.push_back(id);
    }
    EXPECT_EQ(visited, expected);
}

}  // namespace
}  // namespace kivet
