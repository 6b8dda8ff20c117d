// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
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
class QTabWidget;
class QToolButton;
class QUndoStack;

namespace kivet {

class SupplyEstimateView;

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
    QUndoStack* undoStack() const { return undo_; }
    // Where the other panels of the supply (its simulation, ratings, charts) are shown, each a tab
    // beside the estimate.
    void addPanel(QWidget* panel, const QString& title);

    // A field of the editor by its key ("mains.voltage", "C1.value", "N1.load"...), as its
    // objectName says; nullptr when the design shows no such field.
    QLineEdit* field(const QString& key) const;
    QListWidget* sectionList() const { return sectionList_; }

public slots:
    // The design's circuit becomes `circuit` (a synthesised one), one step of the undo stack.
    void applyCircuit(const kivet::SupplyCircuit& circuit);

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
    void writeBack();
    void recordChanged();
    // The record's values an edit wrote, put back as `from` had them.
    void restoreRecord(const DesignState& from);
    std::optional<std::size_t> selectedSection() const;
    void selectElement(const QString& name);
    void applyTemplate();
    void choosePreset(int index);

    DesignState& record_;
    const RatingsDesign& ratings_;
    SupplyDesign design_;
    SupplyDesign* settings_ = nullptr;
    std::function<void()> changed_;
    SupplyAnalysis analysis_;
    // The design before the edit under way in a field, while a field is being typed in.
    std::optional<SupplyDesign> editStart_;
    // The record as it was then: an edit of a design that follows the main window writes the
    // record's own values (U, f, L, C, Io, I1), and its step puts them back.
    std::optional<DesignState> recordStart_;
    PresetLibrary presets_;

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
    QLabel* rectifierMessages_ = nullptr;
    QLabel* sectionMessages_ = nullptr;
    QLabel* chainMessages_ = nullptr;
    SupplySchematic* schematic_ = nullptr;
    SupplyEstimateView* estimate_ = nullptr;
    QTabWidget* panels_ = nullptr;
    std::vector<std::unique_ptr<Field>> fields_;
    // The fields of the selected section, rebuilt with it.
    std::vector<Field*> sectionFieldList_;
    bool refreshing_ = false;
};

}  // namespace kivet
