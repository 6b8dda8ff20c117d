// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_dialog_qt.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolTip>
#include <QVBoxLayout>

namespace kivet {

// Builds a modal help window around one HTML page and supplies the two ways the rest of the
// program points to it: a tooltip naming the key and an application-wide catch for F1. A key press
// reaches the event filter before the widget it was meant for, and the filter answers by calling
// the function it was constructed with. The tooltip is the window's own, with a helper object
// deciding at each tooltip event whether it may appear. Opening the window runs a nested event
// loop, so a flag shared by all callers keeps a second one from opening on top.
HelpDialog::HelpDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      browser_(new QTextBrowser(this)) {
    setWindowTitle(tr("Справка"));
    browser_->setHtml(helpHtml());
    // A click on a link will not make the browser load another page in place of the help.
    browser_->setOpenLinks(false);

    auto* closeButton = new QPushButton(tr("Закрыть"), this);
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addLayout(buttons);
    resize(600, 560);
}

// The text is looked up at each call, so it follows the language in force when a dialog is
// constructed; a dialog already open keeps its page.
QString HelpDialog::helpHtml() {
#ifdef Q_OS_WIN
    // This phrase fills %1 in the last sentence of the page, so its translation has to fit there
    // grammatically.
    const QString windowMenu = tr("в меню «Справка» и в системном меню окна");
#else
    const QString windowMenu =
        tr("в меню «Справка» и в меню окна, которое открывается правой "
           "кнопкой мыши или Alt+Пробел");
#endif
    // The page is translated whole, so that a translation reads as one text.
    return tr("<h3>Расчет выпрямителя с Г-фильтром</h3>"
              "<p>Программа рассчитывает блок питания лампового усилителя: сетевой "
              "трансформатор со средней точкой вторичной обмотки, двухполупериодный "
              "выпрямитель (кенотрон) и Г-фильтр из дросселя L и конденсатора C, "
              "нагруженный на УМЗЧ. Все результаты пересчитываются при каждом изменении "
              "любого входного поля.</p>"
              "<h4>Входные данные</h4><ul>"
              "<li><b>N</b> — число витков обмотки дросселя, целое число.</li>"
              "<li><b>S</b> — сечение сердечника дросселя, кв.см.</li>"
              "<li><b>U</b> — эффективное напряжение половины вторичной обмотки "
              "трансформатора, В.</li>"
              "<li><b>L</b> — индуктивность дросселя, Гн.</li>"
              "<li><b>R</b> — сумма всех активных сопротивлений в цепи тока "
              "(трансформатор, дроссель, кенотрон), Ом.</li>"
              "<li><b>C</b> — емкость конденсатора фильтра, мкФ.</li>"
              "<li><b>Частота сети</b>, Гц.</li>"
              "<li><b>Io</b> — полный ток покоя УМЗЧ, мА.</li>"
              "<li><b>I1</b> — амплитуда гармонической составляющей тока УМЗЧ, мА. "
              "Ток нагрузки I = Io + I1·cos(2πft), где f — частота гармоники тока.</li>"
              "</ul>"
              "<p>Десятичный разделитель — точка; запятая и все, что за ней, не читаются. "
              "Поле без числа означает 0. При переходе в другое окно и обратно поля ввода "
              "округляются до того, что в них показано: до двух знаков после точки, "
              "N — до целого.</p>"
              "<h4>Результаты</h4><ul>"
              "<li><b>Uo</b> — постоянная составляющая выходного напряжения, В.</li>"
              "<li><b>Bo</b> — индукция постоянного подмагничивания сердечника, Тл.</li>"
              "<li><b>Bmax</b>, <b>Bmin</b> — наибольшая и наименьшая индукция в "
              "сердечнике, когда гармоника тока приходится на наиболее опасную частоту, "
              "Тл.</li>"
              "<li><b>Наиболее опасная частота f</b> — частота гармоники тока нагрузки, "
              "сильнее всего раскачивающая фильтр, Гц; 0 — резонансного подъема нет.</li>"
              "<li><b>Характер переходных процессов</b>: апериодический (наилучший "
              "случай), нерезонансный (хороший случай) или резонансный (наихудший "
              "случай).</li>"
              "<li><b>Lmin</b> — наименьшая индуктивность, при которой ток дросселя не "
              "прерывается; нагрузка имеет индуктивный характер при L &gt; Lmin, Гн.</li>"
              "<li><b>Амплитуда пульсаций</b> выходного напряжения от пика до пика при "
              "I1 = 0 и ее эффективное значение, мВ.</li>"
              "</ul>"
              "<h4>Проверка исходных данных</h4><ul>"
              "<li><b>«Без ошибок»</b> — исходные данные допустимы.</li>"
              "<li><b>«Ошибка ввода»</b> — одно из значений S, R, N, U, L, C, частота "
              "сети или Io равно нулю или отрицательно: исправьте его. I1 может быть "
              "любым.</li>"
              "<li><b>«Неудачные параметры (отсечка тока)»</b> — ток дросселя "
              "прерывается: уменьшите I1 или увеличьте Io, C, R, L. Эта проверка идёт "
              "второй и заменяет «Ошибку ввода», когда неверное значение прерывает и ток "
              "дросселя: так всегда бывает при Io, равном нулю или отрицательном, при "
              "отрицательном S или N и при R = 0, если I1 не равно нулю.</li>"
              "</ul>"
              "<p>Клавиши Enter и Esc в главном окне ничего не делают; окно закрывается "
              "кнопкой в его заголовке или Alt+F4. Сведения о программе — %1.</p>")
        .arg(windowMenu);
}

void showHelp(QWidget* owner) {
    static bool open = false;
    // exec() below keeps handling events, so a further request can arrive while the first call is
    // still inside it; that request returns here, whichever owner it names.
    if (open) {
        return;
    }
    open = true;
    HelpDialog help(owner);
    help.exec();
    open = false;
}

// A free function has no tr() of its own, so the translation context is given by name.
QString helpKeyHint() {
    return QCoreApplication::translate("HelpDialog", "F1 — справка");
}

namespace {

// Keeps the window's tooltip off the widgets that show read-outs of their own.
class HelpKeyTip final : public QObject {
public:
    // The window is also the parent, so the filter is deleted with it and window_ needs no guard.
    explicit HelpKeyTip(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::ToolTip) {
            const auto* help = static_cast<QHelpEvent*>(event);
            // childAt gives the innermost widget, which for a scroll area is usually its viewport,
            // so the parents are searched too. Over the bare face it gives null, the loop is
            // skipped and the tooltip shows.
            for (const QWidget* under = window_->childAt(help->pos()); under != nullptr;
                 under = under->parentWidget()) {
                if (qobject_cast<const QAbstractScrollArea*>(under) != nullptr) {
                    // A tip already on screen from elsewhere in the window would otherwise linger
                    // over the read-outs.
                    QToolTip::hideText();
                    return true;
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

}  // namespace

void nameHelpKey(QWidget* window) {
    // An empty tooltip marks the first call. A later call, say after a change of language, finds
    // the hint there and only rewrites it, so a second filter is not added.
    if (window->toolTip().isEmpty()) {
        window->installEventFilter(new HelpKeyTip(window));
    }
    window->setToolTip(helpKeyHint());
}

// Needs the application object to exist already, and a non-empty function, since the filter calls
// it without a check.
HelpKey::HelpKey(std::function<void()> onHelp) : onHelp_(std::move(onHelp)) {
    qApp->installEventFilter(this);
}

HelpKey::~HelpKey() {
    // The application object may be gone before this one, and then there is nothing to unregister
    // from.
    if (qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    // Qt also passes key presses through its window objects, which are not widgets; only the
    // delivery to a widget counts here.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must match exactly, so Shift+F1 or Ctrl+F1 goes on to the widget.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
            // Holding the key down calls the function once, for the first press; the repeats are
            // still swallowed, so the focused widget gets none of them.
            if (!key->isAutoRepeat()) {
                onHelp_();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kivet
