// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/design_curves_window_qt.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_qt.h"
#include "choke/choke_design.h"
#include "choke/choke_inputs.h"
#include "choke/choke_window_qt.h"
#include "filter/filter_analysis.h"
#include "filter/main_inputs.h"
#include "resources/control_ids.h"
#include "state/field_text.h"
#include "state/input_field.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;
using test::typeInto;

// Waits for the redraw that follows a change.
bool redrawnAfter(const DesignCurvesWindow& curves, int count) {
    return QTest::qWaitFor([&] { return curves.redrawCount() > count; });
}

// The curve of one result among those plotted.
const ChartCurve* curveOf(const DesignCurvesWindow& curves, const SweepQuantity& result) {
    const QString title = QString::fromStdString(sweepQuantityTitle(result));
    for (const ChartCurve& curve : curves.curves()) {
        if (curve.title == title) {
            return &curve;
        }
    }
    return nullptr;
}

// A key press delivered through the window system, as a user's is: unlike an event sent to a
// widget, it is dropped when a modal window blocks the window.
bool typesThroughTheWindowSystem(QWidget* window, QLineEdit* field) {
    field->setFocus();
    const QString before = field->text();
    QTest::keyClick(window->windowHandle(), Qt::Key_9);
    return field->text() != before;
}

// Moves the pointer over a widget. Sent to it rather than by moving the cursor, which the
// headless platform would hand to whichever of the overlapping windows it finds first.
void hover(QWidget* target, QPoint position) {
    QMouseEvent move(QEvent::MouseMove, QPointF(position), QPointF(target->mapToGlobal(position)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// The main window over its own record, shown and active, as the user starts.
class DesignCurvesFromMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.move(40, 40);
        ASSERT_TRUE(test::activate(&window_));
    }

    // Opens the curves with a real click on the button of the main window's top row.
    DesignCurvesWindow* open() {
        QPushButton* button = window_.button(kDesignCurvesButton);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        auto* curves = qobject_cast<DesignCurvesWindow*>(window_.designCurvesWindow());
        if (curves == nullptr || !QTest::qWaitForWindowExposed(curves)) {
            return nullptr;
        }
        return curves;
    }

    DesignState state_;
    CKivetDlg window_{state_};
};

TEST_F(DesignCurvesFromMainWindowTest, OpensBesideTheMainWindowFromItsButtonAndItsMenu) {
    EXPECT_EQ(window_.designCurvesWindow(), nullptr);  // nothing is built before it is asked for
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(window_.button(kDesignCurvesButton)->text(), text("Графики зависимостей"));
    EXPECT_EQ(curves->windowTitle(), text("Графики зависимостей"));
    EXPECT_EQ(curves->subject(), CurvesSubject::Filter);
    EXPECT_FALSE(curves->isModal());
    EXPECT_TRUE(curves->isWindow());
    EXPECT_EQ(curves->parentWidget(), &window_);

    // The default sweep: C from a quarter to four times its value, Uo and the ripple plotted.
    EXPECT_EQ(curves->selectedInput(), kCapacitanceEdit);
    EXPECT_EQ(curves->fromEdit()->text(), text("400"));
    EXPECT_EQ(curves->toEdit()->text(), text("6400"));
    EXPECT_TRUE(curves->logarithmicBox()->isChecked());
    ASSERT_EQ(curves->curves().size(), 2u);
    EXPECT_EQ(curves->curves()[0].title, text("Uo, В"));
    EXPECT_EQ(curves->curves()[1].title, text("Пульсации, мВ"));
    EXPECT_EQ(curves->chart()->curveCount(), 2);

    // The main window stays usable: the curves window does not block it, nor it the curves.
    EXPECT_TRUE(typesThroughTheWindowSystem(curves, curves->pointsEdit()));
    ASSERT_TRUE(test::activate(&window_));
    EXPECT_TRUE(typesThroughTheWindowSystem(&window_, window_.edit(kInductanceEdit)));

#ifndef Q_OS_WIN
    // The window menu offers it before its separator; it raises the same window.
    curves->close();
    const QList<QAction*> actions = window_.windowMenu()->actions();
    const qsizetype item = actions.indexOf(window_.designCurvesAction());
    ASSERT_GE(item, 0);
    EXPECT_EQ(window_.designCurvesAction()->text(), text("&Графики зависимостей"));
    // Among the window commands, before the separator that sets About apart.
    qsizetype separator = actions.size() - 1;
    while (separator >= 0 && !actions.at(separator)->isSeparator()) {
        --separator;
    }
    EXPECT_LT(item, separator);
    window_.designCurvesAction()->trigger();
    EXPECT_EQ(window_.designCurvesWindow(), curves);
    EXPECT_TRUE(curves->isVisible());
#endif
}

// A new user's first question: sweep C from 100 to 5000 uF and read the ripple at the current
// design off the curve; it is what the main window shows.
TEST_F(DesignCurvesFromMainWindowTest, TheRippleAtTheMarkedDesignIsTheMainWindowsRipple) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    curves->resize(900, 640);
    int count = curves->redrawCount();
    typeInto(curves->fromEdit(), QStringLiteral("100"));
    typeInto(curves->toEdit(), QStringLiteral("5000"));
    ASSERT_TRUE(redrawnAfter(*curves, count));
    test::flushEvents();

    // Each step is plotted at the capacitance the record holds for it: the float32 nearest the
    // typed value.
    const ChartCurve* ripple = curveOf(*curves, kFilterSweepResults[kSweepRipplePeakToPeak]);
    ASSERT_NE(ripple, nullptr);
    EXPECT_NEAR(ripple->x.front(), 100.0, 1e-4);
    EXPECT_NEAR(ripple->x.back(), 5000.0, 1e-3);
    EXPECT_NEAR(ripple->markerX, 1600.0, 1e-3);
    const std::string shown = window_.edit(kRippleText)->text().toStdString();
    EXPECT_EQ(shown, "108.520");
    EXPECT_EQ(formatNumber("%5.3f", ripple->markerY), shown);

    // Pointing at the marker reads the same number.
    ChartView* chart = curves->chart();
    const int index = static_cast<int>(ripple - curves->curves().data());
    const QPoint marker = chart->positionOf(ripple->markerX, ripple->markerY, index).toPoint();
    hover(chart->plotWidget(), marker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chart->readout().active; }));
    EXPECT_EQ(chart->readout().x, ripple->markerX);
    EXPECT_EQ(formatNumber("%5.3f", chart->readout().y.at(static_cast<std::size_t>(index))), shown);
    EXPECT_TRUE(chart->readoutText().contains(text("Пульсации, мВ: 108.52")))
        << chart->readoutText().toStdString();
}

TEST_F(DesignCurvesFromMainWindowTest, AKeystrokeInTheMainWindowRedrawsTheCurvesOnce) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    ASSERT_TRUE(test::activate(&window_));
    const ChartCurve* ripple = curveOf(*curves, kFilterSweepResults[kSweepRipplePeakToPeak]);
    ASSERT_NE(ripple, nullptr);
    const std::vector<double> before = ripple->y;

    // Typing C moves the marker along the curve; the range stays as the user set it.
    int count = curves->redrawCount();
    typeInto(window_.edit(kCapacitanceEdit), QStringLiteral("2000"));
    ASSERT_TRUE(redrawnAfter(*curves, count));
    test::flushEvents();
    ripple = curveOf(*curves, kFilterSweepResults[kSweepRipplePeakToPeak]);
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(ripple->markerX, inputShownValue(state_, *findMainInput(kCapacitanceEdit)));
    EXPECT_NEAR(ripple->markerX, 2000.0, 1e-3);
    EXPECT_EQ(formatNumber("%5.3f", ripple->markerY),
              window_.edit(kRippleText)->text().toStdString());
    EXPECT_EQ(ripple->y, before);  // C itself is swept: the curve is the same
    EXPECT_EQ(curves->fromEdit()->text(), text("400"));

    // Typing L moves the whole curve, and keeps what the user zoomed to.
    curves->chart()->setXRange(1000.0, 3000.0);
    count = curves->redrawCount();
    typeInto(window_.edit(kInductanceEdit), QStringLiteral("10"));
    ASSERT_TRUE(redrawnAfter(*curves, count));
    ripple = curveOf(*curves, kFilterSweepResults[kSweepRipplePeakToPeak]);
    ASSERT_NE(ripple, nullptr);
    ASSERT_EQ(ripple->y.size(), before.size());
    EXPECT_LT(ripple->y.back(), before.back());  // more inductance, less ripple
    EXPECT_EQ(curves->chart()->xRange(), std::make_pair(1000.0, 3000.0));

    // An activation refresh rewrites the record ten times over and is drawn once.
    test::flushEvents();
    count = curves->redrawCount();
    window_.OnActivate();
    test::flushEvents();
    EXPECT_EQ(curves->redrawCount(), count + 1);

    // A closed window does no work, and shows the latest record when it opens again.
    curves->close();
    count = curves->redrawCount();
    typeInto(window_.edit(kCapacitanceEdit), QStringLiteral("3000"));
    test::flushEvents();
    EXPECT_EQ(curves->redrawCount(), count);
    window_.OnDesignCurves();
    EXPECT_EQ(curves->redrawCount(), count + 1);
    ripple = curveOf(*curves, kFilterSweepResults[kSweepRipplePeakToPeak]);
    ASSERT_NE(ripple, nullptr);
    EXPECT_NEAR(ripple->markerX, 3000.0, 1e-3);
}

TEST_F(DesignCurvesFromMainWindowTest, ABadRangeShowsItsFaultInWordsAndNoCurve) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    const struct {
        const char* from;
        const char* to;
        const char* points;
        bool logarithmic;
        SweepRangeError error;
    } cases[] = {
        {"5000", "100", "500", true, SweepRangeError::FromNotBelowTo},
        {"100", "100", "500", false, SweepRangeError::FromNotBelowTo},
        {"0", "100", "500", true, SweepRangeError::NonPositiveLogBound},
        {"-10", "100", "500", true, SweepRangeError::NonPositiveLogBound},
        {"inf", "100", "500", false, SweepRangeError::NonFiniteBound},
        {"1e400", "100", "500", false, SweepRangeError::NonFiniteBound},
        {"abc", "100", "500", false, SweepRangeError::NonFiniteBound},
        {"0,5", "100", "500", false, SweepRangeError::NonFiniteBound},  // the decimal point is '.'
        {"", "100", "500", false, SweepRangeError::NonFiniteBound},
        {"1", "100", "1", false, SweepRangeError::PointCount},
        {"1", "100", "10001", false, SweepRangeError::PointCount},
        {"1", "100", "2.5", false, SweepRangeError::PointCount},
        {"1", "100", "", false, SweepRangeError::PointCount},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " x" << c.points);
        const int count = curves->redrawCount();
        typeInto(curves->fromEdit(), text(c.from));
        typeInto(curves->toEdit(), text(c.to));
        typeInto(curves->pointsEdit(), text(c.points));
        curves->logarithmicBox()->setChecked(c.logarithmic);
        ASSERT_TRUE(redrawnAfter(*curves, count));
        test::flushEvents();
        EXPECT_TRUE(curves->messageLabel()->isVisible());
        EXPECT_EQ(curves->messageLabel()->text(), text(sweepRangeErrorText(c.error)));
        EXPECT_TRUE(curves->curves().empty());
        EXPECT_EQ(curves->chart()->curveCount(), 0);
        EXPECT_TRUE(curves->csv().empty());
        EXPECT_FALSE(curves->csvButton()->isEnabled());
        EXPECT_FALSE(curves->pngButton()->isEnabled());
    }

    // The edge counts are admitted, and a good range brings the curves back.
    const int count = curves->redrawCount();
    // A leading "+" is read as in every other field.
    typeInto(curves->fromEdit(), QStringLiteral(" +100 "));
    typeInto(curves->toEdit(), QStringLiteral("5000"));
    typeInto(curves->pointsEdit(), QStringLiteral("2"));
    ASSERT_TRUE(redrawnAfter(*curves, count));
    test::flushEvents();
    EXPECT_FALSE(curves->messageLabel()->isVisible());
    ASSERT_EQ(curves->curves().size(), 2u);
    EXPECT_EQ(curves->curves()[0].x.size(), 2u);
    typeInto(curves->pointsEdit(), QStringLiteral("10000"));
    test::flushEvents();
    ASSERT_EQ(curves->curves().size(), 2u);
    EXPECT_EQ(curves->curves()[0].x.size(), 10000u);
    EXPECT_TRUE(curves->csvButton()->isEnabled());
    EXPECT_NEAR(curves->curves()[0].x.front(), 100.0, 1e-4);  // as the float32 field holds it
}

// An input that holds 0 has no range around its value; the window opens on one from 0 instead,
// with the design at its left end, rather than on 0..0 and an error the user did not make.
TEST_F(DesignCurvesFromMainWindowTest, AHarmonicAmplitudeOfZeroOpensOnAUsableRange) {
    typeInto(window_.edit(kHarmonicAmplitudeEdit), QStringLiteral("0"));
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    const int count = curves->redrawCount();
    curves->selectInput(kHarmonicAmplitudeEdit);
    ASSERT_TRUE(redrawnAfter(*curves, count));
    test::flushEvents();
    EXPECT_EQ(curves->fromEdit()->text(), text("0"));
    EXPECT_EQ(curves->toEdit()->text(), text("400"));
    EXPECT_FALSE(curves->logarithmicBox()->isChecked());
    EXPECT_FALSE(curves->messageLabel()->isVisible());
    ASSERT_EQ(curves->curves().size(), 2u);
    EXPECT_EQ(curves->curves()[0].x.front(), 0.0);
    EXPECT_EQ(curves->curves()[0].markerX, 0.0);
}

// Where the analysis reports an input error its numbers mean nothing, and the curves break; a
// cut-off is shaded but still drawn. Either way the verdict shows on hover.
TEST_F(DesignCurvesFromMainWindowTest, VerdictsBreakOrShadeTheCurves) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    int count = curves->redrawCount();
    curves->logarithmicBox()->setChecked(false);
    typeInto(curves->fromEdit(), QStringLiteral("-5000"));
    typeInto(curves->toEdit(), QStringLiteral("5000"));
    typeInto(curves->pointsEdit(), QStringLiteral("101"));  // steps of 100 uF, 0 among them
    ASSERT_TRUE(redrawnAfter(*curves, count));
    test::flushEvents();
    // Up to C = 0 an input error; just above it, too little C for the load: a cut-off.
    ASSERT_EQ(curves->bands().size(), 2u);
    const ChartBand& error = curves->bands().front();
    EXPECT_NEAR(error.from, -5000.0, 1e-3);
    EXPECT_NEAR(error.to, 50.0, 1e-4);  // halfway from C = 0 to the first good step
    EXPECT_EQ(curves->chart()->bandToolTipAt(-500.0), text(kVerdictInputError));
    EXPECT_EQ(curves->bands()[1].from, error.to);
    EXPECT_EQ(curves->chart()->bandToolTipAt(100.0), text(kVerdictCutOff));
    EXPECT_TRUE(curves->chart()->bandToolTipAt(1000.0).isEmpty());
    const ChartCurve* ripple = curveOf(*curves, kFilterSweepResults[kSweepRipplePeakToPeak]);
    ASSERT_NE(ripple, nullptr);
    EXPECT_TRUE(std::isnan(ripple->y[0]));
    EXPECT_EQ(ripple->x[50], 0.0);
    EXPECT_TRUE(std::isnan(ripple->y[50]));
    EXPECT_FALSE(std::isnan(ripple->y[51]));
    EXPECT_EQ(curves->chart()->segmentCount(1), 1);

    // The load harmonic swept into the cut-off: a shaded stretch at the top of the range.
    count = curves->redrawCount();
    curves->selectInput(kHarmonicAmplitudeEdit);
    typeInto(curves->fromEdit(), QStringLiteral("10"));
    typeInto(curves->toEdit(), QStringLiteral("1000"));
    ASSERT_TRUE(redrawnAfter(*curves, count));
    test::flushEvents();
    ASSERT_EQ(curves->bands().size(), 1u);
    const ChartBand& cutOff = curves->bands().front();
    EXPECT_GT(cutOff.from, 100.0);
    EXPECT_EQ(cutOff.to, 1000.0);
    EXPECT_EQ(cutOff.toolTip, text(kVerdictCutOff));
    for (int curve = 0; curve < curves->chart()->curveCount(); ++curve) {
        EXPECT_EQ(curves->chart()->segmentCount(curve), 1) << curve;
    }
}

TEST_F(DesignCurvesFromMainWindowTest, ExportsTheTableAsTheSameBytesInACommaLocale) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "ru_RU.UTF-8"), nullptr);
    const QLocale qtDefault;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    const int count = curves->redrawCount();
    typeInto(curves->fromEdit(), QStringLiteral("100.5"));
    typeInto(curves->toEdit(), QStringLiteral("5000"));
    typeInto(curves->pointsEdit(), QStringLiteral("40"));
    ASSERT_TRUE(redrawnAfter(*curves, count));

    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    // A name typed without an extension gets the format's.
    QString asked;
    curves->setSavePathAsker([&](QWidget* owner, const QString&, const QString& filter) {
        EXPECT_EQ(owner, curves);
        asked = filter;
        return directory.filePath(QStringLiteral("ripple"));
    });
    QTest::mouseClick(curves->csvButton(), Qt::LeftButton);
    EXPECT_EQ(asked, QStringLiteral("CSV (*.csv)"));
    QFile file(directory.filePath(QStringLiteral("ripple.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();

    const std::string expected = sweepCsv(
        sweepFilter(state_, kCapacitanceEdit, {100.5, 5000.0, 40, SweepScale::Logarithmic}));
    EXPECT_EQ(bytes.toStdString(), expected);
    EXPECT_TRUE(
        bytes.startsWith(text("\"C (задано), мкФ\",\"C (принято), мкФ\",\"Uo, В\",").toUtf8()));
    EXPECT_TRUE(bytes.contains("\r\n100.5,"));

    QLocale::setDefault(qtDefault);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(DesignCurvesFromMainWindowTest, ExportsTheCurvesAsPngAndSvg) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QString name;
    curves->setSavePathAsker(
        [&](QWidget*, const QString&, const QString&) { return directory.filePath(name); });

    name = QStringLiteral("curves.png");
    QTest::mouseClick(curves->pngButton(), Qt::LeftButton);
    const QImage image(directory.filePath(name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(),
              curves->chart()->plotWidget()->size() * curves->chart()->devicePixelRatio());

    name = QStringLiteral("curves");
    QTest::mouseClick(curves->svgButton(), Qt::LeftButton);
    QSvgRenderer renderer(directory.filePath(QStringLiteral("curves.svg")));
    EXPECT_TRUE(renderer.isValid());
    QFile file(directory.filePath(QStringLiteral("curves.svg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(content.contains(text(">Пульсации, мВ<"))) << "the axis titles are in the picture";
}

// Each export ends the name in its format's extension, whatever else the name has in it, and
// asks before that extension leads onto a file that is there already.
TEST_F(DesignCurvesFromMainWindowTest, EveryExportEndsTheNameInItsExtension) {
    DesignCurvesWindow* curves = open();
    ASSERT_NE(curves, nullptr);
    QTemporaryDir directory;
    ASSERT_TRUE(directory.isValid());
    QString typed;
    curves->setSavePathAsker(
        [&](QWidget*, const QString&, const QString&) { return directory.filePath(typed); });
    struct Case {
        const char* typed;
        const char* written;
        QPushButton* button;
    };
    const Case cases[] = {
        {"ripple", "ripple.csv", curves->csvButton()},
        {"C 4.7 uF", "C 4.7 uF.csv", curves->csvButton()},
        {"table.CSV", "table.CSV", curves->csvButton()},
        {"curves", "curves.png", curves->pngButton()},
        {"curves.v2", "curves.v2.png", curves->pngButton()},
        {"plot.Png", "plot.Png", curves->pngButton()},
        {"C 4.7", "C 4.7.svg", curves->svgButton()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        typed = QString::fromUtf8(c.typed);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(QFile::exists(directory.filePath(QString::fromUtf8(c.written))));
        if (typed != QString::fromUtf8(c.written)) {
            EXPECT_FALSE(QFile::exists(directory.filePath(typed)));
        }
    }

    // "ripple" again leads onto ripple.csv: No keeps it as it was, Yes replaces it.
    QFile kept(directory.filePath(QStringLiteral("ripple.csv")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
    kept.write("kept");
    kept.close();
    typed = QStringLiteral("ripple");
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        bool asked = false;
        test::onNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            asked = box != nullptr;
            if (box == nullptr) {
                if (modal != nullptr) {
                    modal->close();
                }
                return;
            }
            QAbstractButton* button = box->button(answer);
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        });
        QTest::mouseClick(curves->csvButton(), Qt::LeftButton);
        EXPECT_TRUE(asked);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll() == "kept", answer == QMessageBox::No);
        kept.close();
    }
}

// The choke window is modal; it asks for its curves, and the application opens them as its child,
// so that they stay usable.
TEST(DesignCurvesFromChokeWindow, TheChokeWindowOnlyAsksForItsCurves) {
    DesignState state;
    Cchoke choke(state);
    choke.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&choke));
    QSignalSpy asked(&choke, &Cchoke::curvesRequested);
    QPushButton* button = choke.button(kChokeCurvesButton);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(choke.findChild<DesignCurvesWindow*>(), nullptr);
}

class DesignCurvesFromChokeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_.move(100, 100);
        ASSERT_TRUE(test::activate(&main_));
    }

    // Opens the choke window from the main window and runs `inChoke` in its modal run; the
    // window closes afterwards.
    void inChokeWindow(const std::function<void(Cchoke&)>& inChoke) {
        bool ran = false;
        test::onNextModal(
            [&](QWidget* modal) {
                auto* choke = qobject_cast<Cchoke*>(modal);
                ran = choke != nullptr;
                if (choke == nullptr) {
                    if (modal != nullptr) {
                        modal->close();
                    }
                    return;
                }
                inChoke(*choke);
                if (choke->isVisible()) {
                    choke->reject();
                }
            },
            &main_);
        main_.button(kChokeDesignButton)->click();
        ASSERT_TRUE(ran) << "the choke window did not open";
    }

    DesignState state_;
    CKivetDlg main_{state_};
};

TEST_F(DesignCurvesFromChokeWindowTest, OpensFromItsButtonAndShowsTheInductanceFallAsTheGapGrows) {
    QPointer<DesignCurvesWindow> watched;
    inChokeWindow([&](Cchoke& choke) {
        ASSERT_TRUE(choke.isModal());
        QPushButton* button = choke.button(kChokeCurvesButton);
        EXPECT_EQ(button->text(), text("Графики"));
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        auto* curves = choke.findChild<DesignCurvesWindow*>();
        ASSERT_NE(curves, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(curves));
        EXPECT_EQ(curves->subject(), CurvesSubject::Choke);
        EXPECT_EQ(curves->parentWidget(), &choke);
        EXPECT_EQ(curves->inputBox()->count(), 15);

        // The air gap is swept by default, 0.25 to 4 mm around its 1 mm, and L falls all the way.
        EXPECT_EQ(curves->selectedInput(), kAirGapEdit);
        const ChartCurve* inductance = curveOf(*curves, kChokeSweepResults[kSweepChokeInductance]);
        ASSERT_NE(inductance, nullptr);
        ASSERT_EQ(curves->curves().size(), 1u);
        EXPECT_NEAR(inductance->x.front(), 0.25, 1e-6);
        EXPECT_NEAR(inductance->x.back(), 4.0, 1e-6);
        for (std::size_t i = 1; i < inductance->y.size(); ++i) {
            ASSERT_LE(inductance->y[i], inductance->y[i - 1]) << i;
        }
        EXPECT_GT(inductance->y.front(), 3.0 * inductance->y.back());
        EXPECT_EQ(formatNumber(" %4.2f  ", inductance->markerY),
                  choke.edit(kChokeInductanceText)->text().toStdString());

        // The modal choke window does not block it.
        EXPECT_TRUE(typesThroughTheWindowSystem(curves, curves->pointsEdit()));

        // Typing a wider gap in the choke window moves the marker down the curve.
        ASSERT_TRUE(test::activate(&choke));
        const double markerBefore = inductance->markerY;
        const int count = curves->redrawCount();
        typeInto(choke.edit(kAirGapEdit), QStringLiteral("2"));
        ASSERT_TRUE(redrawnAfter(*curves, count));
        inductance = curveOf(*curves, kChokeSweepResults[kSweepChokeInductance]);
        ASSERT_NE(inductance, nullptr);
        EXPECT_NEAR(inductance->markerX, 2.0, 1e-6);
        EXPECT_LT(inductance->markerY, markerBefore);
        EXPECT_EQ(formatNumber(" %4.2f  ", inductance->markerY),
                  choke.edit(kChokeInductanceText)->text().toStdString());

        // A gapless choke, and the other inputs real designs hold at 0, open on a range from 0.
        const struct {
            int id;
            const char* to;
        } zeros[] = {
            {kAirGapEdit, "4"},
            {kInterlayerInsulationEdit, "0.4"},
            {kRectifierResistanceEdit, "500"},
        };
        for (const auto& zero : zeros) {
            SCOPED_TRACE(zero.id);
            ASSERT_TRUE(test::activate(&choke));
            typeInto(choke.edit(zero.id), QStringLiteral("0"));
            const int before = curves->redrawCount();
            curves->selectInput(zero.id);
            ASSERT_TRUE(redrawnAfter(*curves, before));
            test::flushEvents();
            EXPECT_EQ(curves->fromEdit()->text(), text("0"));
            EXPECT_EQ(curves->toEdit()->text(), text(zero.to));
            EXPECT_FALSE(curves->logarithmicBox()->isChecked());
            EXPECT_FALSE(curves->messageLabel()->isVisible())
                << curves->messageLabel()->text().toStdString();
            ASSERT_EQ(curves->curves().size(), 1u);
            EXPECT_EQ(curves->curves()[0].x.front(), 0.0);
            EXPECT_EQ(curves->curves()[0].markerX, 0.0);
        }

        // Asked again, the same window comes back to the front.
        curves->close();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(choke.findChildren<DesignCurvesWindow*>().size(), 1);
        EXPECT_TRUE(curves->isVisible());
        watched = curves;
    });
    // It goes with the choke window.
    EXPECT_TRUE(watched.isNull());
}

}  // namespace
}  // namespace kivet
