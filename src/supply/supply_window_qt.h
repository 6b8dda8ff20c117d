// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ratings/preset_library_qt.h"
#include "ratings/ratings_design.h"
#include "state/design_state.h"
#include "supply/circuit_analysis.h"
#include "supply/supply_design.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QUndoStack;

namespace kivet {

class ElementRatingsView;
class SupplyEstimateView;
class SupplyChecksTabs;

// A red label of the window's messages, hidden while it has none.
QLabel* supplyMessageLabel(QWidget* parent);
class SupplySchematic;

// «Блок питания»: the supply the builder actually builds, as a chain of the one model. The
// editor on the left (transformer, rectifier, the filter's input and its sections, each node's
// name and load), the schematic drawn from the chain and the estimate of every node and element
// on the right, recomputed on every keystroke. Every committed edit is one step of the window's
// undo stack. A design that follows the main window is the record's seed circuit, rebuilt when
// the record changes, until the builder edits it here.
class SupplyWindow : public QWidget {
    Q_OBJECT
public:
    // `ratings` holds the rectifier model and the half-winding the main window's own template
    // is drawn with; the design document owns it.
    SupplyWindow(DesignState& record, const RatingsDesign& ratings, QWidget* owner);
    ~SupplyWindow() override;

    // The design's section the window follows and writes; `changed` runs after each change.
    void useDesign(SupplyDesign& design, std::function<void()> changed);

    const SupplyDesign& design() const { return design_; }
    const SupplyAnalysis& analysis() const { return analysis_; }
    // What the estimate was computed with (the loads' harmonic frequency), for the panels that
    // analyse the design's circuit again.
    const AnalysisOptions& analysisOptions() const { return options_; }
    QUndoStack* undoStack() const { return undo_; }
    // Where the other panels of the supply (its simulation, ratings, charts) are shown, each a tab
    // beside the estimate.
    void addPanel(QWidget* panel, const QString& title);

    // A field of the editor by its key ("mains.voltage", "C1.value", "N1.load"...), as its
    // objectName says; nullptr when the design shows no such field.
    QLineEdit* field(const QString& key) const;
    QListWidget* sectionList() const { return sectionList_; }

    // The tabs of the hum, mains corners, tolerances and switch-on.
    SupplyChecksTabs* checksTabs() const { return checksTabs_; }
    // The rectifier presets the window offers, read once when it opened.
    const PresetLibrary& presets() const { return presets_; }
    // The design's checks as a panel has them: kept at once (the design is modified), and made one
    // step of the undo stack, from the checks before the first keystroke, once `committed`.
    void editChecks(const SupplyChecks& checks, bool committed);
    // The stresses a simulation of `circuit` measured, judged on the «Элементы» tab beside the
    // estimate's while the design's circuit is that one; a run of another circuit is ignored.
    void setSimulatedStresses(const SupplyCircuit& circuit, const CircuitStresses& stresses);
    // «Элементы»: every part's ratings against its stresses, the ratings the design's.
    ElementRatingsView* ratingsView() const { return ratingsView_; }
public slots:
    // The design becomes a synthesised candidate: its circuit, node names and rectifier part,
    // one step of the undo stack.
    void applyCandidate(const kivet::SupplyDesign& candidate);

protected:
    // Ctrl+Z and Ctrl+Shift+Z are the window's in its fields too, not each field's own.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Every change of the design, each keystroke's included.
    void designChanged();

private:
    struct Field {
        QLineEdit* edit = nullptr;
        QString name;
        std::function<std::optional<double>()> get;
        std::function<void(std::optional<double>)> set;
        bool optional = false;
        bool allowZero = false;
        QLabel* messages = nullptr;
        QString problem;
        bool section = false;  // one of the selected section's, rebuilt with it
    };

    void buildLayout();
    QGroupBox* buildTransformer();
    QGroupBox* buildRectifier();
    QGroupBox* buildChain();
    // A field bound to the design: `get` gives the shown value (in the field's unit) or nothing
    // for an empty optional, `set` stores a typed one.
    QLineEdit* addField(QGridLayout* grid, int row, const QString& key, const QString& label,
                        const QString& unit, std::function<std::optional<double>()> get,
                        std::function<void(std::optional<double>)> set, bool optional,
                        bool allowZero, QLabel* messages);
    void fieldEdited(Field& field);
    void fieldCommitted(Field& field);
    void showFieldProblem(Field& field, const QString& problem);
    void updateMessages(QLabel* messages);

    // One undoable step from the current design to `edit` of it.
    void edit(const QString& text, const std::function<void(SupplyDesign&)>& change);
    // The design as a step of the stack leaves it (undo and redo alike).
    void setDesign(const SupplyDesign& design, std::optional<std::size_t> selected);
    // Everything the design shows, rewritten from it.
    void refreshAll();
    void rebuildSectionFields();
    void refreshSectionList();
    void refreshRectifier();
    void recompute();
    // A capacitor input past the limits the rectifier's preset gives: a message for each, and
    // the field it is about marked with it.
    QStringList rectifierLimitMessages();
    void writeBack();
    void recordChanged();
    // The record's values an edit wrote, put back as `from` had them.
    void restoreRecord(const DesignState& from);
    std::optional<std::size_t> selectedSection() const;
    void selectElement(const QString& name);
    void applyTemplate();
    void choosePreset(int index);
    QWidget* buildRatings();
    // A part from the catalogues, one step each: the transformer's winding, an inductor's choke.
    void pickTransformer();
    void pickChoke(const std::string& element);
    void addChokePicker(QGridLayout* grid, int row, const std::string& element);
    // Where a pick's values came from, in words; empty for none.
    QString catalogueSource(const std::optional<CataloguePick>& pick) const;
    // The ratings tab shows the design's circuit, its ratings and the estimate's stresses.
    void refreshRatings();
    // A rating typed in the table: one step of the stack.
    void ratingsEdited();
    // The rectifier's preset of the design's part, or null for a law typed in.
    const RectifierPreset* rectifierPreset() const;

    DesignState& record_;
    const RatingsDesign& ratings_;
    SupplyDesign design_;
    SupplyDesign* settings_ = nullptr;
    std::function<void()> changed_;
    SupplyAnalysis analysis_;
    AnalysisOptions options_;
    // The design before the edit under way in a field, while a field is being typed in.
    std::optional<SupplyDesign> editStart_;
    // The record as it was then: an edit of a design that follows the main window writes the
    // record's own values (U, f, L, C, Io, I1), and its step puts them back.
    std::optional<DesignState> recordStart_;
    // The design before the checks' entry under way was first typed in.
    std::optional<SupplyDesign> checksStart_;
    SupplyChecksTabs* checksTabs_ = nullptr;
    PresetLibrary presets_;
    CatalogueLibrary catalogue_;

    QUndoStack* undo_ = nullptr;
    QComboBox* templateBox_ = nullptr;
    QLabel* followLabel_ = nullptr;
    QLabel* voltageLabel_ = nullptr;
    QLabel* resistanceLabel_ = nullptr;
    QComboBox* arrangementBox_ = nullptr;
    QComboBox* modelBox_ = nullptr;
    QComboBox* presetBox_ = nullptr;
    QLabel* presetSource_ = nullptr;
    QWidget* valveLawRow_ = nullptr;
    QWidget* siliconRow_ = nullptr;
    QComboBox* inputBox_ = nullptr;
    QListWidget* sectionList_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* removeButton_ = nullptr;
    QToolButton* upButton_ = nullptr;
    QToolButton* downButton_ = nullptr;
    QGroupBox* sectionBox_ = nullptr;
    QWidget* sectionFields_ = nullptr;
    QLabel* transformerMessages_ = nullptr;
    // Where the transformer's values were taken from, when from the catalogue.
    QLabel* transformerSource_ = nullptr;
    QLabel* rectifierMessages_ = nullptr;
    QLabel* sectionMessages_ = nullptr;
    QLabel* chainMessages_ = nullptr;
    SupplySchematic* schematic_ = nullptr;
    SupplyEstimateView* estimate_ = nullptr;
    QTabWidget* panels_ = nullptr;
    ElementRatingsView* ratingsView_ = nullptr;
    QPushButton* takePreset_ = nullptr;
    // The circuit the ratings tab was last given: its simulated stresses stay while it is the
    // design's.
    std::optional<SupplyCircuit> ratedCircuit_;
    double ratedFrequency_ = 0.0;
    bool refreshingRatings_ = false;
    std::vector<std::unique_ptr<Field>> fields_;
    // The fields of the selected section, rebuilt with it.
    std::vector<Field*> sectionFieldList_;
    bool refreshing_ = false;
};

}  // namespace kivet
