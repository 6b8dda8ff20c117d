// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_dialog_qt.h"

#include <QPushButton>

namespace kivet {

namespace {
constexpr int kOkButton = 1;
}  // namespace

CAboutDlg::CAboutDlg(QWidget* owner) : TemplateDialog(aboutDialogTemplate(), owner) {
    connect(button(kOkButton), &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kivet
