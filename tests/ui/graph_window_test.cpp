// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/main_window_qt.h"
#include "impedance/graph_window_qt.h"
#include "impedance/plot_geometry.h"
#include "impedance/plot_painter_qt.h"
#include "ui_test_support.h"

namespace kivet {
namespace {

using test::text;

DesignState designWith(float resistance, float inductance, float capacitance) {
    DesignState state;
    state.resistance = resistance;
    state.inductance = inductance;
    state.capacitance = capacitance;
    return state;
}

// Cases print as their names: the record inside them would print as a dump of bytes.
template <typename Case>
void printCase(const Case& c, std::ostream* out) {
    *out << c.name;
}

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param) {
    return param.param.name;
}

std::string spotText(const CGraph& graph) {
    return graph.edit(kGraphImpedanceEdit)->text().toStdString();
}

// --- The window --------------------------------------------------------------------------

TEST(GraphWindow, IsBuiltFromItsTemplate) {
    const DesignState state;
    CGraph graph(state);
    EXPECT_EQ(graph.windowTitle(), text("График модуля выходного сопротивления БП"));
    EXPECT_TRUE(graph.isModal());
    EXPECT_EQ(graph.minimumSize(), graph.maximumSize());

    QLineEdit* frequency = graph.edit(kGraphFrequencyEdit);
    QLineEdit* impedance = graph.edit(kGraphImpedanceEdit);
    ASSERT_NE(frequency, nullptr);
    ASSERT_NE(impedance, nullptr);
    EXPECT_FALSE(frequency->isReadOnly());
    EXPECT_TRUE(impedance->isReadOnly());
    EXPECT_TRUE(frequency->text().isEmpty());
    EXPECT_TRUE(impedance->text().isEmpty());
    // The controls sit below the plot and its tick labels.
    EXPECT_GE(frequency->geometry().top(), 256);
    EXPECT_GE(graph.height(), frequency->geometry().bottom());
    EXPECT_GE(graph.width(), 520);  // room for the " 100 " label right of x = 470

    graph.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&graph));
    EXPECT_EQ(QApplication::focusWidget(), frequency);
}

struct SpotCase {
    const char* name;
    DesignState state;
    const char* typed;
    const char* shown;
};

void PrintTo(const SpotCase& c, std::ostream* out) {
    printCase(c, out);
}

class SpotValue : public ::testing::TestWithParam<SpotCase> {};

TEST_P(SpotValue, FollowsEveryKeystroke) {
    const SpotCase& c = GetParam();
    CGraph graph(c.state);
    QTest::keyClicks(graph.edit(kGraphFrequencyEdit), text(c.typed));
    EXPECT_EQ(spotText(graph), c.shown);
}

// Values from an independent evaluation of |Z| = |(R + jwL) / (1 - w^2 LC + jwRC)| with
// w = 6.2831852 f, the typed frequency rounded to float32.
INSTANTIATE_TEST_SUITE_P(
    GraphWindow, SpotValue,
    ::testing::Values(
        SpotCase{"TenHertz", DesignState{}, "10", " 10.15  "},
        SpotCase{"OneHertz", DesignState{}, "1", " 97.22  "},
        SpotCase{"HundredHertz", DesignState{}, "100", " 0.99  "},
        SpotCase{"NegativeFrequency", DesignState{}, "-10", " 10.15  "},
        SpotCase{"TrailingLettersEndTheNumber", DesignState{}, "12abc", " 8.41  "},
        SpotCase{"CommaEndsTheNumber", DesignState{}, "10,5", " 10.15  "},
        SpotCase{"NoNumberIsZeroHertz", DesignState{}, "abc", " 150.00  "},
        // 123456789 is held as the float32 123456792; the double would show 5429913086.39.
        SpotCase{"FrequencyRoundedToFloat32", designWith(0.0f, 7.0f, 0.0f), "123456789",
                 " 5429913218.34  "},
        // Beyond the float32 range the frequency is infinite and |Z| is NaN.
        SpotCase{"FrequencyBeyondFloat32", DesignState{}, "1e39", "  nan  "}),
    caseName<SpotCase>);

TEST(GraphWindow, EmptyFrequencyShowsTheResistance) {
    const DesignState state;
    CGraph graph(state);
    QLineEdit* frequency = graph.edit(kGraphFrequencyEdit);
    QTest::keyClicks(frequency, QStringLiteral("10"));
    ASSERT_EQ(spotText(graph), " 10.15  ");
    QTest::keyClick(frequency, Qt::Key_Backspace);
    QTest::keyClick(frequency, Qt::Key_Backspace);
    EXPECT_EQ(spotText(graph), " 150.00  ");
}

TEST(GraphWindow, ReadsTheRecordAtEachChange) {
    DesignState state;
    CGraph graph(state);
    QLineEdit* frequency = graph.edit(kGraphFrequencyEdit);
    frequency->setText(QStringLiteral("0"));
    EXPECT_EQ(spotText(graph), " 150.00  ");
    state.resistance = 25.0f;
    frequency->setText(QStringLiteral("0.0"));
    EXPECT_EQ(spotText(graph), " 25.00  ");
}

// Runs the window modally, sends `key` to `target` once the loop runs, and returns how it ended.
// A window that does not close ends after a few seconds with -1 instead of hanging the test.
int runModalWithKey(CGraph& graph, QWidget* target, Qt::Key key, const char* typed = "") {
    QTimer::singleShot(0, &graph, [target, key, typed] {
        target->setFocus();
        QTest::keyClicks(target, QString::fromUtf8(typed));
        QTest::keyClick(target, key);
    });
    QTimer::singleShot(5000, &graph, [&graph] { graph.done(-1); });
    return graph.exec();
}

TEST(GraphWindow, EnterClosesAsAcceptedAndEscapeAsRejected) {
    const DesignState state;
    {
        CGraph graph(state);
        EXPECT_EQ(runModalWithKey(graph, graph.edit(kGraphFrequencyEdit), Qt::Key_Return, "10"),
                  QDialog::Accepted);
        EXPECT_EQ(spotText(graph), " 10.15  ");
    }
    {
        CGraph graph(state);
        EXPECT_EQ(runModalWithKey(graph, graph.edit(kGraphFrequencyEdit), Qt::Key_Enter),
                  QDialog::Accepted);
    }
    {
        CGraph graph(state);
        EXPECT_EQ(runModalWithKey(graph, graph.edit(kGraphImpedanceEdit), Qt::Key_Return),
                  QDialog::Accepted);
    }
    {
        CGraph graph(state);
        EXPECT_EQ(runModalWithKey(graph, graph.edit(kGraphFrequencyEdit), Qt::Key_Escape, "5"),
                  QDialog::Rejected);
    }
}

// --- Opened from the main window ---------------------------------------------------------

// What the test saw of the window that the button opened.
struct Opened {
    bool isGraph = false;
    QPoint centre;
    std::string spot;
    bool painted = false;
    bool stillOpenAfterKey = false;
};

Opened clickOutputImpedance(CKivetDlg& window, Qt::Key closingKey) {
    Opened seen;
    test::onNextModal(
        [&seen, closingKey](QWidget* modal) {
            auto* graph = qobject_cast<CGraph*>(modal);
            if (graph == nullptr) {
                if (modal != nullptr) {
                    modal->close();
                }
                return;
            }
            seen.isGraph = true;
            seen.centre = graph->geometry().center();
            QTest::keyClicks(graph->edit(kGraphFrequencyEdit), QStringLiteral("10"));
            seen.spot = spotText(*graph);
            const QImage image = graph->grab().toImage();
            seen.painted = image.pixel(80, 100) == qRgb(0, 0, 0);
            QTest::keyClick(graph->edit(kGraphFrequencyEdit), closingKey);
            seen.stillOpenAfterKey = graph->isVisible();
            if (seen.stillOpenAfterKey) {
                graph->done(-1);
            }
        },
        &window);
    QTest::mouseClick(window.button(1070), Qt::LeftButton);
    return seen;
}

TEST(GraphWindowFromMainWindow, TheButtonOpensThePlotCentredOverTheMainWindow) {
    DesignState state;
    CKivetDlg window{state};
    window.move(40, 40);
    ASSERT_TRUE(test::activate(&window));

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        const Opened seen = clickOutputImpedance(window, key);
        ASSERT_TRUE(seen.isGraph) << key;
        EXPECT_LE((seen.centre - window.geometry().center()).manhattanLength(), 2) << key;
        // The main window's refresh left the defaults as they were: 10 Hz gives 10.15 ohms.
        EXPECT_EQ(seen.spot, " 10.15  ") << key;
        EXPECT_TRUE(seen.painted) << key;
        EXPECT_FALSE(seen.stillOpenAfterKey) << key;
        EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isActiveWindow(); })) << key;
    }
}

TEST(GraphWindowFromMainWindow, OpensForExtremeDesigns) {
    for (const DesignState& design :
         {designWith(0.0f, 7.0f, 0.0016f), designWith(0.0f, 1.0f, 0.0002533029473852366f)}) {
        DesignState state = design;
        CKivetDlg window{state};
        window.move(40, 40);
        ASSERT_TRUE(test::activate(&window));
        const Opened seen = clickOutputImpedance(window, Qt::Key_Return);
        EXPECT_TRUE(seen.isGraph);
        EXPECT_TRUE(seen.painted);
        EXPECT_FALSE(seen.stillOpenAfterKey);
    }
}

// What the window last put on the screen, against what a paint from the record gives now.
bool plotOnScreenIsCurrent(CGraph& graph) {
    const QRect plotArea(0, 0, graph.width(), 256);
    const QImage onScreen = graph.screen()->grabWindow(graph.winId()).toImage().copy(plotArea);
    const QImage current = graph.grab().toImage().copy(plotArea);
    return onScreen.convertToFormat(QImage::Format_RGB32) ==
           current.convertToFormat(QImage::Format_RGB32);
}

// The screen catches up with the record once the pending paints have reached it; a window that
// never repaints never gets there.
void expectPlotOnScreenIsCurrent(CGraph& graph) {
    EXPECT_TRUE(QTest::qWaitFor([&graph] { return plotOnScreenIsCurrent(graph); }));
}

TEST(GraphWindow, RepaintsWhenItBecomesActive) {
    // The owner's deactivation refresh may change the record after this window has painted,
    // before it takes the activation.
    DesignState state;
    CGraph graph(state);
    graph.move(40, 40);
    ASSERT_TRUE(test::activate(&graph));
    QWidget other;
    other.setGeometry(700, 40, 100, 100);
    ASSERT_TRUE(test::activate(&other));
    ASSERT_TRUE(QTest::qWaitFor([&graph] { return !graph.isActiveWindow(); }));
    state.resistance = 25.0f;
    state.inductance = 0.0f;
    state.capacitance = 0.0f;
    ASSERT_TRUE(test::activate(&graph));
    expectPlotOnScreenIsCurrent(graph);
}

TEST(GraphWindowFromMainWindow, ShowsTheRecordAsTheMainWindowLeavesItOnDeactivation) {
    // A typed C keeps all its digits until the main window's next deactivation, which rounds it
    // to the 253.30 uF its field shows: far enough from this exact resonance to change the
    // scale. The plot on screen must be of the rounded record, the one the window reads. (On
    // X11 that refresh comes after the window's first paint; headless, before it.)
    DesignState state = designWith(0.0f, 1.0f, 0.0016f);
    CKivetDlg window{state};
    window.move(40, 40);
    ASSERT_TRUE(test::activate(&window));
    QLineEdit* capacitance = window.edit(1006);
    capacitance->selectAll();
    QTest::keyClicks(capacitance, QStringLiteral("253.3029473852366"));
    ASSERT_EQ(state.capacitance, 0.0002533029473852366f);

    bool opened = false;
    test::onNextModal(
        [&opened](QWidget* modal) {
            auto* graph = qobject_cast<CGraph*>(modal);
            if (graph == nullptr) {
                return;
            }
            opened = true;
            EXPECT_TRUE(QTest::qWaitForWindowActive(graph));
            expectPlotOnScreenIsCurrent(*graph);
            graph->close();
        },
        &window);
    QTest::mouseClick(window.button(1070), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_NE(state.capacitance, 0.0002533029473852366f);
}

// --- The painted plot ----------------------------------------------------------------------

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kCream = qRgb(235, 235, 215);
const QRgb kRed = qRgb(255, 0, 0);

QImage windowImage(const DesignState& state) {
    CGraph graph(state);
    return graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool anyPixelIs(const QImage& image, const QRect& area, QRgb colour) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

TEST(GraphPlot, DefaultDesignAtItsKeyPixels) {
    const QImage image = windowImage(DesignState{});
    ASSERT_GE(image.width(), 500);
    ASSERT_GE(image.height(), 280);
    const QRgb background = image.pixel(5, 5);
    ASSERT_NE(background, kBlack);
    auto at = [&image](int x, int y) { return image.pixel(x, y); };

    // Frame: the axes cover their start pixels, not their end pixels.
    EXPECT_EQ(at(80, 30), kBlack);
    EXPECT_EQ(at(80, 29), background);
    EXPECT_EQ(at(80, 229), kBlack);
    EXPECT_EQ(at(80, 230), kBlack);
    EXPECT_EQ(at(479, 230), kBlack);
    EXPECT_EQ(at(481, 230), background);
    // Marks at the top and the bottom of the scale run from x = 80 leftward to 71.
    for (int y : {30, 230}) {
        EXPECT_EQ(at(71, y), kBlack) << y;
        EXPECT_EQ(at(70, y), background) << y;
    }
    // Scale marks for top = 100, step 50: rows 30 and 130 only.
    EXPECT_EQ(at(71, 130), kBlack);
    EXPECT_EQ(at(70, 130), background);
    EXPECT_EQ(at(71, 80), background);
    EXPECT_EQ(at(71, 180), background);

    // Frequency ticks: ten pixels down from the axis, the foot at 239; row 240 belongs to the
    // labels or the background.
    const std::vector<int> tickX = {80,  140, 175, 200, 219, 235, 249, 260, 270, 280,
                                    340, 375, 400, 419, 435, 449, 460, 470, 480};
    for (int x : tickX) {
        EXPECT_EQ(at(x, 231), kBlack) << x;
        EXPECT_EQ(at(x, 239), kBlack) << x;
        EXPECT_NE(at(x, 240), kBlack) << x;
        EXPECT_EQ(at(x + 1, 235), background) << x;
    }
    // No tick between 279 and 281: the curve's 91st sample lands on 279, the tick on 280.
    EXPECT_EQ(at(281, 235), background);

    // Texts: red characters on cream boxes placed by their top-left corners.
    const struct {
        int x, y, width;
    } labels[] = {{270, 240, 20}, {409, 240, 20}, {470, 240, 25}, {73, 240, 12},
                  {212, 240, 12}, {270, 260, 30}, {10, 23, 45}};
    for (const auto& label : labels) {
        EXPECT_EQ(at(label.x, label.y), kCream) << label.x << "," << label.y;
        EXPECT_NE(at(label.x - 1, label.y), kCream) << label.x << "," << label.y;
        EXPECT_NE(at(label.x, label.y - 1), kCream) << label.x << "," << label.y;
        EXPECT_TRUE(anyPixelIs(image, QRect(label.x, label.y, label.width, 14), kRed))
            << label.x << "," << label.y;
    }

    // The curve: its first points, and the end of the last line left uncovered. The last
    // twelve samples all sit at x = 479, six at y = 228 and six at y = 229; the lines between
    // those at 229 have no length, so (479, 229) is only ever an end pixel.
    for (const QPoint p : {QPoint(80, 36), QPoint(88, 48), QPoint(95, 58), QPoint(102, 68),
                           QPoint(109, 77), QPoint(115, 86), QPoint(479, 228)}) {
        EXPECT_EQ(at(p.x(), p.y()), kBlack) << p.x() << "," << p.y();
    }
    EXPECT_EQ(at(479, 229), background);
    // Without antialiasing no pixel of the plot area is grey.
    for (int y = 20; y < 256; ++y) {
        for (int x = 5; x < 520; ++x) {
            const QRgb c = at(x, y);
            ASSERT_TRUE(c == kBlack || c == kCream || c == kRed || c == background)
                << x << "," << y << " " << std::hex << c;
        }
    }
}

struct ExtremeCase {
    const char* name;
    DesignState state;
    double maximumAtLeast;  // keeps the design in the regime its name claims
    const char* frequency;  // typed into the spot field
    const char* spot;
};

void PrintTo(const ExtremeCase& c, std::ostream* out) {
    printCase(c, out);
}

class ExtremeDesign : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(ExtremeDesign, OpensWithTheFrameAndALabelledScale) {
    const ExtremeCase& c = GetParam();
    EXPECT_GE(
        buildImpedancePlot(c.state.resistance, c.state.inductance, c.state.capacitance).maximum,
        c.maximumAtLeast);
    CGraph graph(c.state);
    QTest::keyClicks(graph.edit(kGraphFrequencyEdit), text(c.frequency));
    EXPECT_EQ(spotText(graph), c.spot);

    const QImage image = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(80, 100), kBlack);
    EXPECT_EQ(image.pixel(300, 230), kBlack);
    EXPECT_EQ(image.pixel(480, 239), kBlack);
    EXPECT_EQ(image.pixel(10, 23), kCream);
    EXPECT_TRUE(anyPixelIs(image, QRect(10, 23, 40, 14), kRed));
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    GraphWindow, ExtremeDesign,
    ::testing::Values(
        // Resonance near 1.5 Hz with nothing to damp it.
        ExtremeCase{"NoResistance", designWith(0.0f, 7.0f, 0.0016f), 1e4, "0", " 0.00  "},
        // Undamped resonance on the 10 Hz sample: a maximum near 7.8e8 ohms and so about
        // 1.6e7 scale marks.
        ExtremeCase{"MaximumNearAGigaohm", designWith(0.0f, 1.0f, 0.0002533029473852366f), 7e8, "0",
                    " 0.00  "},
        // The 23.4 Hz sample falls exactly on the resonance: 1 - C (L w^2) is 0.
        ExtremeCase{"InfiniteMaximum", designWith(0.0f, 1.11008275f, 4.16728508e-05f),
                    std::numeric_limits<double>::infinity(), "0", " 0.00  "},
        // A maximum near 1.9e41 ohms: its top has no 32-bit value.
        ExtremeCase{"TopBeyondInt32", designWith(0.0f, 3.0e38f, 0.0f), 1e41, "0", " 0.00  "},
        // Every sample is NaN.
        ExtremeCase{"NaNResistance", designWith(kNaN, 7.0f, 0.0016f), 0.0, "10", "  nan  "},
        ExtremeCase{"InfiniteInductance", designWith(150.0f, kInfinity, 0.0016f), 0.0, "10",
                    "  nan  "}),
    caseName<ExtremeCase>);

// --- The painter on its own --------------------------------------------------------------

class PlotOpsPainting : public ::testing::Test {
protected:
    static constexpr QRgb kWhite = 0xffffffff;

    PlotOpsPainting() : image_(40, 40, QImage::Format_RGB32) { image_.fill(kWhite); }

    void paint(const std::vector<PlotOp>& ops) {
        QPainter painter(&image_);
        paintPlotOps(painter, ops);
    }

    std::vector<QPoint> blackPixels() const {
        std::vector<QPoint> pixels;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                if (image_.pixel(x, y) == kBlack) {
                    pixels.emplace_back(x, y);
                }
            }
        }
        return pixels;
    }

    static PlotOp move(int x, int y) { return {PlotOp::Kind::MoveTo, x, y, {}}; }
    static PlotOp line(int x, int y) { return {PlotOp::Kind::LineTo, x, y, {}}; }
    static PlotOp label(int x, int y, const char* s) { return {PlotOp::Kind::Text, x, y, s}; }

    QImage image_;
};

TEST_F(PlotOpsPainting, LinesCoverTheirStartAndNotTheirEnd) {
    struct Case {
        const char* name;
        std::vector<PlotOp> ops;
        std::vector<QPoint> pixels;  // in row-major order
    };
    const std::vector<Case> cases = {
        {"RightwardRow", {move(2, 1), line(6, 1)}, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}},
        {"LeftwardRow", {move(6, 1), line(2, 1)}, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}},
        {"DownwardColumn", {move(3, 2), line(3, 5)}, {{3, 2}, {3, 3}, {3, 4}}},
        {"UpwardColumn", {move(3, 5), line(3, 2)}, {{3, 3}, {3, 4}, {3, 5}}},
        {"NoLength", {move(3, 3), line(3, 3)}, {}},
        // A diagonal has one pixel per step of its longer side.
        {"Diagonal", {move(1, 1), line(4, 4)}, {{1, 1}, {2, 2}, {3, 3}}},
        // Gentle slope y = x / 2 from (0, 0): the halves at x = 1 and 3 round away from the
        // start.
        {"GentleSlope", {move(0, 0), line(4, 2)}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
        {"SteepSlopeUpward",
         {move(5, 9), line(3, 3)},
         {{3, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 8}, {5, 9}}},
        // A polyline: each line starts where the last one ended; the joint is drawn once.
        {"Polyline",
         {move(1, 1), line(4, 1), line(4, 3)},
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}}},
    };
    for (const Case& c : cases) {
        image_.fill(kWhite);
        paint(c.ops);
        EXPECT_EQ(blackPixels(), c.pixels) << c.name;
    }
}

TEST_F(PlotOpsPainting, LinesReachingFarOffTheDeviceKeepTheirSlope) {
    // y = x / 2 over the whole 32-bit plane: pixel x is at floor((x + 1) / 2) on a 40 x 40
    // device, one pixel per column, and drawing it costs the 40 columns, not four billion.
    paint({move(-2000000000, -1000000000), line(2000000000, 1000000000)});
    std::vector<QPoint> expected;
    expected.reserve(40);
    for (int x = 0; x < 40; ++x) {
        expected.emplace_back(x, (x + 1) / 2);
    }
    std::vector<QPoint> pixels = blackPixels();
    std::sort(pixels.begin(), pixels.end(), [](const QPoint& a, const QPoint& b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    EXPECT_EQ(pixels, expected);

    // Steep and entirely off to one side: nothing.
    image_.fill(kWhite);
    paint({move(-5, -2147483647), line(-7, 2147483647), move(100, 0), line(2147483647, 0)});
    EXPECT_TRUE(blackPixels().empty());
}

TEST_F(PlotOpsPainting, TextBoxesCoverEarlierLinesAndLaterLinesCrossThem) {
    const int boxHeight = QFontMetrics(plotFont()).height();
    ASSERT_GE(boxHeight, 14);
    ASSERT_LE(boxHeight, 18);
    paint({move(0, 5), line(40, 5), label(2, 2, " 1 "), move(0, 10), line(40, 10)});
    EXPECT_EQ(image_.pixel(2, 2), kCream);
    EXPECT_EQ(image_.pixel(2, 5), kCream);   // the earlier line, under the box
    EXPECT_EQ(image_.pixel(30, 5), kBlack);  // the same line beyond the box
    EXPECT_EQ(image_.pixel(2, 10), kBlack);  // the later line, across the box
    EXPECT_EQ(image_.pixel(2, 2 + boxHeight - 1), kCream);
    EXPECT_EQ(image_.pixel(2, 2 + boxHeight), kWhite);
    EXPECT_EQ(image_.pixel(1, 2), kWhite);
    EXPECT_TRUE(anyPixelIs(image_, QRect(2, 2, 15, boxHeight), kRed));
}

}  // namespace
}  // namespace kivet
