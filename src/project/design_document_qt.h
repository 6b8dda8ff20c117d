// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

#include "project/design_sections_qt.h"
#include "state/design_state.h"

namespace kivet {

// One design as the application holds it: the record, the sections beside it (the curves', the
// simulation's, the ratings'), the file it was last saved to or opened from, and whether it
// differs from that file. The windows observe it through its signals and write into the record
// and the sections; it knows no window.
//
// Whether the design is modified is judged by the file's content, not by keystrokes: a value
// typed and typed back is no change. Until the first snapshot is taken (settleStartDesign, or a
// save or load) nothing counts as modified, so that the start values a window rounds to what
// its fields show are the design the user starts from.
class DesignDocument : public QObject {
    Q_OBJECT
public:
    // A design of its own, at the start values.
    explicit DesignDocument(QObject* parent = nullptr);
    // The design on `record`, which outlives the document: the application's is the process's
    // one record (state/design_state.h), which exists before any window or document.
    explicit DesignDocument(DesignState& record, QObject* parent = nullptr);
    ~DesignDocument() override;

    DesignState& record() { return record_; }
    const DesignState& record() const { return record_; }
    DesignSections& sections() { return *sections_; }
    const DesignSections& sections() const { return *sections_; }
    // The part ratings and the rectifier model, one of the sections.
    RatingsDesign& ratings() { return sections_->ratings; }

    // The file of the design, empty while it has none.
    QString filePath() const { return filePath_; }
    bool modified() const;
    // What the design's file holds when saved now.
    QByteArray snapshot() const;

    // A window wrote into the record (each recompute of the main window says so).
    void recordEdited();
    // A window changed a section's settings.
    void sectionsEdited();
    // The design as it is now is what `path` holds (empty: no file), after a save or a load.
    void markSaved(const QString& path);
    // The first time only: the design as it is now counts as saved, with no file.
    void settleStartDesign();
    // A loaded design has replaced the record and the sections.
    void announceLoaded();
    // The start values of the record and of every section, announced as a loaded design; the
    // caller then marks it saved.
    void resetToStart();

signals:
    void recordChanged();
    void sectionsChanged();
    void modifiedChanged(bool modified);
    void fileChanged(const QString& path);
    // The record and the sections were replaced as a whole (a file opened, a new design).
    void loaded();

private:
    void updateModified();

    std::unique_ptr<DesignState> ownRecord_;
    DesignState& record_;
    std::unique_ptr<DesignSections> sections_;
    QString filePath_;
    QByteArray savedSnapshot_;
    bool snapshotPending_ = true;
    bool modified_ = false;
};

}  // namespace kivet
