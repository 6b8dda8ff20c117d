// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/dialog_builder_qt.h"

namespace kivet {

// The About box. It closes with OK, Enter or Escape; the main window's keyboard filter does not
// reach it.
class CAboutDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* owner = nullptr);
};

}  // namespace kivet
