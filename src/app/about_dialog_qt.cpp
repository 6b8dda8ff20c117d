// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_dialog_qt.h"

#include <QPushButton>

#include "resources/control_ids.h"

namespace kivet {

CAboutDlg::CAboutDlg(QWidget* owner) : TemplateDialog(aboutDialogTemplate(), owner) {
    // The base constructor has already run with the template, so the button can be looked up here.
    connect(button(kOkButton), &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kivet
