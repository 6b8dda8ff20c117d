// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "supply/engine_pool.h"
#include "supply/supply_design.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace kivet {

class SupplySchematic;
struct CandidateParts;
struct NodeTargetEntry;
struct SynthesisDesign;
struct SynthesisEntries;
struct SynthesisFound;
struct SynthesisTargets;
struct SynthesisProblem;
struct SynthesisResult;

// «Синтез блока питания»: what the amplifier needs of its supply and what may be bought, as the
// builder types it, and the design search over it. The search runs on a thread of its own, its
// simulations all at once through a pool of engine processes of the window's own, so that they
// never meet the runs of the design's one engine in this process; the window shows the best so far
// while it runs, then the ranked candidates or what cannot be met. «Применить» asks, through
// applyRequested, for the chosen candidate's circuit to become the supply's design. The targets
// as typed and what the last search found are the design's (useDesign): a saved design opens
// with both, and its report shows them.
class SynthesisWindow : public QWidget {
    Q_OBJECT
public:
    explicit SynthesisWindow(QWidget* owner);
    ~SynthesisWindow() override;

    // The window shows `design` and keeps it up to date with what is typed and found, calling
    // `changed` after each change. A search under way is dropped.
    void useDesign(SynthesisDesign& design, std::function<void()> changed);
    // The engine processes the next search simulates through (the worker program, how many);
    // by default the installed worker, as many as the candidates simulated and the cores allow.
    void setEngineOptions(EnginePoolOptions options);

    // A field by its key ("mains.frequency", "capacitors.lowest"...), as its objectName says.
    QLineEdit* field(const QString& key) const;
    QTableWidget* nodeTable() const { return nodes_; }
    QListWidget* rectifierList() const { return rectifiers_; }
    QPushButton* searchButton() const { return search_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }
    QTableWidget* candidateTable() const { return candidates_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* problemLabel() const { return problems_; }
    QLabel* shortfallLabel() const { return shortfalls_; }
    QTableWidget* checkTable() const { return checks_; }
    bool searching() const { return !done_; }

signals:
    // The candidate as a supply design: its circuit, the nodes named as the targets name them,
    // the rectifier's part.
    void applyRequested(const kivet::SupplyDesign& candidate);

private:
    QWidget* buildTargets();
    QWidget* buildResults();
    QLineEdit* addEdit(const QString& key);
    void addNodeRow(const NodeTargetEntry& entry);
    void checkEntries();
    void startSearch();
    void cancelSearch();
    void showProgress();
    void searchEnded(std::uint64_t search, const SynthesisResult& result);
    // The candidates of a search, run now or kept by the design.
    void showFound();
    void setEntries(const SynthesisEntries& entries);
    SynthesisEntries readEntries() const;
    void showCandidate(int row);
    static QStringList partsCells(const CandidateParts& parts, const QString& rectifier);
    void applyCandidate();
    // What the window holds of the search and its parts, kept out of this header so that the
    // module's other windows do not compile the search's.
    struct State;

    // The targets as typed, read into the search's shape (whatever their problems), and the
    // problems the typed entries have: a text that is no number, or validateTargets' own.
    SynthesisTargets targets() const;
    std::vector<SynthesisProblem> problems() const;

    EnginePoolOptions engineOptions_;
    SynthesisDesign* design_ = nullptr;
    std::function<void()> changed_;
    // While the entries are written into the widgets, their signals say nothing new.
    bool loading_ = false;
    // Which search the window waits for; an older one's end is dropped.
    std::uint64_t searchId_ = 0;
    std::unique_ptr<State> state_;

    QLineEdit* frequency_ = nullptr;
    QComboBox* band_ = nullptr;
    QTableWidget* nodes_ = nullptr;
    QListWidget* rectifiers_ = nullptr;
    QComboBox* input_ = nullptr;
    QComboBox* capacitorSeries_ = nullptr;
    QComboBox* resistorSeries_ = nullptr;
    QListWidget* chokes_ = nullptr;
    QComboBox* freeChokeSeries_ = nullptr;
    QListWidget* transformers_ = nullptr;
    QListWidget* measures_ = nullptr;
    std::vector<QLineEdit*> edits_;
    QLabel* problems_ = nullptr;
    QPushButton* search_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* apply_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* candidates_ = nullptr;
    QTableWidget* numbers_ = nullptr;
    QTableWidget* checks_ = nullptr;
    QLabel* shortfalls_ = nullptr;
    SupplySchematic* schematic_ = nullptr;

    bool done_ = true;
    std::jthread worker_;
};

}  // namespace kivet
