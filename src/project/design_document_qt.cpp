// SPDX-License-Identifier: GPL-3.0-or-later
#include "project/design_document_qt.h"

#include "project/kivet_file_qt.h"

namespace kivet {

// Keeps a design's record and sections beside a snapshot of their encoded bytes, and judges
// whether the design is modified by encoding it again and comparing. Edits, saves and the settling
// of the start values all end in updateModified, which signals only when the answer changes.
// resetToStart replaces the contents but leaves the snapshot alone, so the design is compared with
// the old one until markSaved runs.
DesignDocument::DesignDocument(QObject* parent)
    : QObject(parent),
      ownRecord_(std::make_unique<DesignState>()),
      record_(*ownRecord_),
      sections_(std::make_unique<DesignSections>()) {}

DesignDocument::DesignDocument(DesignState& record, QObject* parent)
    : QObject(parent), record_(record), sections_(std::make_unique<DesignSections>()) {}

DesignDocument::~DesignDocument() = default;

QByteArray DesignDocument::snapshot() const {
    return encodeKivet(record_, sections_->all());
}

bool DesignDocument::modified() const {
    return !snapshotPending_ && snapshot() != savedSnapshot_;
}

void DesignDocument::updateModified() {
    const bool now = modified();
    // modified_ is the answer last announced, so a run of edits to an already modified design
    // emits nothing more.
    if (now != modified_) {
        modified_ = now;
        emit modifiedChanged(now);
    }
}

void DesignDocument::recordEdited() {
    emit recordChanged();
    updateModified();
}

void DesignDocument::sectionsEdited() {
    emit sectionsChanged();
    updateModified();
}

void DesignDocument::markSaved(const QString& path) {
    snapshotPending_ = false;
    savedSnapshot_ = snapshot();
    if (path != filePath_) {
        filePath_ = path;
        emit fileChanged(path);
    }
    updateModified();
}

void DesignDocument::settleStartDesign() {
    if (!snapshotPending_) {
        return;
    }
    snapshotPending_ = false;
    savedSnapshot_ = snapshot();
    updateModified();
}

void DesignDocument::announceLoaded() {
    emit loaded();
}

void DesignDocument::resetToStart() {
    // record_ is a reference, so this overwrites the caller's object in place when the document
    // was built on one.
    record_ = DesignState{};
    for (ProjectSection* section : sections_->all()) {
        section->readAbsent();
        section->apply();
    }
    announceLoaded();
}

}  // namespace kivet
