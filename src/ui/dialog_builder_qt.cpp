// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dialog_builder_qt.h"

#include <cmath>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>

#include "ui/language_qt.h"
#include "ui/rendered_pictures_qt.h"

// The pictures are compiled into the static UI library, where nothing else would keep their
// registration code from being dropped at link time.
static void registerPictureResources() {
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(choke);
}

namespace kivet {

namespace {

int mulDiv(int value, int numerator, int denominator) {
    // Rounds half away from zero, as the platform's MulDiv does.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    const long long rounded =
        product >= 0 ? (product + half) / denominator : (product - half) / denominator;
    return static_cast<int>(rounded);
}

QString resourcePath(int resourceId) {
    static const bool registered = (registerPictureResources(), true);
    Q_UNUSED(registered);
    // The schematic and the first choke figure carry words and symbols of their own.
    const bool english = currentLanguage() == Language::English;
    switch (resourceId) {
        case kApplicationIcon:
            return QStringLiteral(":/kivet/icon128.svg");
        case kSchematicBitmap:
            return english ? QStringLiteral(":/kivet/schematic135_en.svg")
                           : QStringLiteral(":/kivet/schematic135.svg");
        case kChokeFigure1Bitmap:
            return english ? QStringLiteral(":/kivet/choke_figure138_en.svg")
                           : QStringLiteral(":/kivet/choke_figure138.svg");
        case kChokeFigure2Bitmap:
            return QStringLiteral(":/kivet/choke_figure139.svg");
        default:
            return {};
    }
}

// The layouts were drawn with a hinted font whose texts run up to a tenth narrower than the
// metric-compatible one substituted here. A label that misses its box by no more than that is set
// a little tighter; a label meant to wrap gets the lines it needs, downwards, rather than losing
// the last one.
void fitLabel(QLabel* label, QRect& geometry) {
    QFont font = label->font();
    const QString text = label->text();
    // Text layout places glyphs at fractional positions; a pixel of slack keeps a line that
    // only just fits from wrapping.
    const auto lineWidth = [&text](const QFont& f) {
        return QFontMetricsF(f).horizontalAdvance(text) + 1.0;
    };
    const qreal oneLine = lineWidth(font);
    const int width = geometry.width();
    if (oneLine > width && oneLine * 10.0 <= width * 11.0) {
        qreal spacing = 100.0 * width / oneLine;
        do {
            font.setLetterSpacing(QFont::PercentageSpacing, spacing);
            spacing -= 0.25;
        } while (lineWidth(font) > width && spacing > 85.0);
        label->setFont(font);
        label->setWordWrap(false);
        return;
    }
    geometry.setHeight(qMax(geometry.height(), label->heightForWidth(width)));
}

// A translated label that names the field after it ends where its source text ended, so that
// the translations of a column of such labels line up at the fields as the source texts do. A
// translation longer than the source text keeps the start of the box and runs on towards the
// field; one too long for the box has been fitted like any label and fills it.
void alignToSourceEnd(QLabel* label, const QString& source, const QFont& sourceFont, int width) {
    const auto lineWidth = [](const QFont& font, const QString& text) {
        return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
    };
    const int shown = lineWidth(label->font(), label->text());
    if (shown > width) {
        return;
    }
    // A source text a little too long for its box is set tighter and ends at the box's end.
    const int sourceEnd = qMin(width, lineWidth(sourceFont, source));
    label->setWordWrap(false);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setContentsMargins(0, 0, width - qMax(sourceEnd, shown), 0);
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseWidth_ = (alphabetWidth / 26 + 1) / 2;
    // The platform's cell height rounds ascent and descent up separately; Qt's height() rounds
    // them to nearest, which makes the dialog unit a pixel short and the windows 8% too low.
    const QFontMetricsF exact(font);
    baseHeight_ = static_cast<int>(std::ceil(exact.ascent()) + std::ceil(exact.descent()));
}

int DialogUnits::x(int dialogUnits) const {
    return mulDiv(dialogUnits, baseWidth_, 4);
}

int DialogUnits::y(int dialogUnits) const {
    return mulDiv(dialogUnits, baseHeight_, 8);
}

QRect DialogUnits::rect(int left, int top, int width, int height) const {
    // The platform maps the corners, not the sizes, so controls that touch in dialog units
    // still touch in pixels instead of overlapping by a rounding.
    const QPoint topLeft(x(left), y(top));
    const QPoint bottomRight(x(left + width), y(top + height));
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

QFont templateFont(const char* family, int pointSize) {
    QFont font;
    // Liberation Sans has Arial's metrics, so labels laid out for Arial keep their length.
    font.setFamilies({QString::fromUtf8(family), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
#ifndef Q_OS_WIN
    // Bitmap-era names exist only on the original platform.
    const QString name = QString::fromUtf8(family);
    if (name == QLatin1String("MS Sans Serif") || name == QLatin1String("MS Shell Dlg") ||
        name == QLatin1String("Arial")) {
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                          QStringLiteral("DejaVu Sans")});
    }
#endif
    // The platform sizes a dialog font in whole pixels at the screen's logical resolution.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96.0;
    font.setPixelSize(qMax(1, qRound(pointSize * dpi / 72.0)));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QPixmap resourcePixmap(int resourceId, qreal devicePixelRatio, QSize size) {
    // The build rendered each picture at its own size at ratios 1 and 2, and the icon at the
    // sizes a window icon is asked for; anything else is drawn from the SVG on demand.
    const QString path = resourcePath(resourceId);
    const bool icon = resourceId == kApplicationIcon;
    const QSize natural = icon && !size.isValid() ? QSize(32, 32) : size;
    if (path.isEmpty()) {
        return {};
    }
    QString name;
    if (icon && natural.width() == natural.height() && devicePixelRatio == 1.0) {
        name = QStringLiteral("icon-%1").arg(natural.width());
    } else if (!icon && !natural.isValid() &&
               (devicePixelRatio == 1.0 || devicePixelRatio == 2.0)) {
        name = QFileInfo(path).completeBaseName() +
               (devicePixelRatio == 1.0 ? QString() : QStringLiteral("@2x"));
    }
    if (const QImage image = name.isEmpty() ? QImage() : renderedPicture(name); !image.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        return pixmap;
    }
    const SvgRenderer render = svgRenderer();
    return render != nullptr ? render(path, natural, devicePixelRatio) : QPixmap();
}

QIcon applicationIcon() {
    static const QIcon icon = [] {
        QIcon rendered;
        for (const int size : {16, 24, 32, 48, 64, 128}) {
            rendered.addPixmap(resourcePixmap(kApplicationIcon, 1.0, QSize(size, size)));
        }
        return rendered;
    }();
    return icon;
}

TemplateDialog::TemplateDialog(const DialogTemplate& dialogTemplate, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      template_(dialogTemplate),
      units_(templateFont(dialogTemplate.fontFamily, dialogTemplate.fontPointSize)) {
    setFont(templateFont(dialogTemplate.fontFamily, dialogTemplate.fontPointSize));
    setWindowTitle(translatedText(dialogTemplate.caption));
    setWindowIcon(applicationIcon());
    setFixedSize(units_.x(dialogTemplate.width), units_.y(dialogTemplate.height));
    setSizeGripEnabled(false);
    setModal(true);

    QList<QWidget*> groupBoxes;
    for (const ControlTemplate& control : dialogTemplate.controls) {
        QWidget* widget = createControl(control);
        if (control.kind == ControlKind::GroupBox) {
            groupBoxes.append(widget);
        }
        if (control.id != kNoControlId) {
            controls_.insert(control.id, widget);
        }
    }
    // Frames are drawn by their own windows on the platform and never cover the fields they
    // enclose; here a later sibling would sit on top and take their clicks.
    for (QWidget* box : groupBoxes) {
        box->lower();
    }
}

void TemplateDialog::setMenuBar(QMenuBar* bar) {
    const int height = bar->sizeHint().height();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != bar && !child->isWindow()) {
            child->move(child->x(), child->y() + height - templateTop_);
        }
    }
    templateTop_ = height;
    bar->setGeometry(0, 0, units_.x(template_.width), height);
    setFixedSize(units_.x(template_.width), units_.y(template_.height) + height);
}

namespace {

// A standard icon of `style`, made on first use.
class DeferredStandardIcon final : public QIconEngine {
public:
    DeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which)
        : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QIconEngine* clone() const override { return new DeferredStandardIcon(style_, which_); }
    bool isNull() override { return false; }

private:
    const QIcon& icon() {
        if (!made_) {
            // The style the icon came from, or the application's if that one has been replaced.
            const QStyle* style = style_ != nullptr ? style_.data() : QApplication::style();
            icon_ = style->standardIcon(which_);
            made_ = true;
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool made_ = false;
};

class DeferredIconStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (option == nullptr && (which == SP_ToolBarHorizontalExtensionButton ||
                                  which == SP_ToolBarVerticalExtensionButton)) {
            return QIcon(new DeferredStandardIcon(baseStyle(), which));
        }
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

}  // namespace

void deferStandardIcons() {
    if (dynamic_cast<DeferredIconStyle*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
    }
}

QString TemplateDialog::translatedText(const char* text) const {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    return QCoreApplication::translate(template_.translationContext, text);
}

QWidget* TemplateDialog::createControl(const ControlTemplate& control) {
    const QString text = translatedText(control.text);
    QWidget* widget = nullptr;
    switch (control.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(text, this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(true);
            label->setTextFormat(Qt::PlainText);
            widget = label;
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(this);
            edit->setFrame((control.styles & kBorder) != 0);
            edit->setReadOnly((control.styles & kReadOnly) != 0);
            edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            edit->setTextMargins(0, 0, 0, 0);
            // A right-click opens the field's own menu (undo, cut, copy, paste, select all), as
            // in any other program: its edits go through the same change cycle as typing.
            if (edit->isReadOnly()) {
                // Read-only fields show the dialog's face, as the platform draws them.
                QPalette palette = edit->palette();
                palette.setColor(QPalette::Base, palette.color(QPalette::Window));
                edit->setPalette(palette);
            }
            if ((control.styles & kTransparent) != 0) {
                edit->setAttribute(Qt::WA_TranslucentBackground);
            }
            widget = edit;
            break;
        }
        case ControlKind::GroupBox: {
            static const bool framePrimed = (primeGroupBoxFrame(), true);
            Q_UNUSED(framePrimed);
            auto* box = new QGroupBox(text, this);
            box->setAttribute(Qt::WA_TransparentForMouseEvents);
            box->setFocusPolicy(Qt::NoFocus);
            widget = box;
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto* button = new QPushButton(text, this);
            button->setAutoDefault(true);
            button->setDefault(control.kind == ControlKind::DefaultButton);
            widget = button;
            break;
        }
        case ControlKind::Picture:
        case ControlKind::Icon: {
            auto* picture = new QLabel(this);
            picture->setPixmap(resourcePixmap(control.resourceId, devicePixelRatioF()));
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = picture;
            break;
        }
    }

    QRect geometry = units_.rect(control.x, control.y, control.width, control.height);
    if (control.kind == ControlKind::Picture || control.kind == ControlKind::Icon) {
        // Bitmap statics size themselves to their picture.
        const QPixmap pixmap = static_cast<QLabel*>(widget)->pixmap();
        if (!pixmap.isNull()) {
            geometry.setSize(pixmap.deviceIndependentSize().toSize());
        }
    } else if (control.kind == ControlKind::Label) {
        auto* label = static_cast<QLabel*>(widget);
        fitLabel(label, geometry);
        if ((control.styles & kEndAligned) != 0 && text != QString::fromUtf8(control.text)) {
            alignToSourceEnd(label, QString::fromUtf8(control.text), font(), geometry.width());
        }
    }
    widget->setGeometry(geometry);
    if (control.id > 0) {
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
    }

    const bool focusable = control.kind == ControlKind::Edit ||
                           control.kind == ControlKind::Button ||
                           control.kind == ControlKind::DefaultButton;
    if (focusable) {
        widget->setFocusPolicy((control.styles & kTabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
    } else if (control.kind != ControlKind::GroupBox) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    return widget;
}

QWidget* TemplateDialog::control(int id) const {
    return controls_.value(id, nullptr);
}

QLineEdit* TemplateDialog::edit(int id) const {
    return qobject_cast<QLineEdit*>(control(id));
}

QPushButton* TemplateDialog::button(int id) const {
    return qobject_cast<QPushButton*>(control(id));
}

}  // namespace kivet
