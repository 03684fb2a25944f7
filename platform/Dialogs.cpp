// SPDX-License-Identifier: MIT
#include "Dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "FileNames.h"

namespace lectavo::platform {

namespace {

// The dialog shows names that are not UTF-8 alike; when several fit its answer, none is taken.
void refuseAmbiguous(QWidget* owner, const QString& answer)
{
    QMessageBox::warning(owner, QStringLiteral("Error"),
                         QStringLiteral("Cannot tell which file \"%1\" is: several names in its folder are not "
                                        "valid UTF-8 and read alike. Add its folder with Adds, or drop the file on "
                                        "the list.")
                             .arg(answer));
}

}  // namespace

std::optional<OpenFileResult> QtDialogs::openFiles(QWidget* owner, const OpenFileRequest& request)
{
    QFileDialog dialog(owner);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The filter texts are shown as written; the patterns travel in the hidden details.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilters(request.filters);
    if (!request.selectedFilter.isEmpty())
        dialog.selectNameFilter(request.selectedFilter);
    if (!request.initialFile.isEmpty())
        dialog.selectFile(request.initialFile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    OpenFileResult result;
    for (const QString& file : dialog.selectedFiles()) {
        if (const auto name = nameFromDecoded(file))
            result.files << QDir::toNativeSeparators(*name);
        else
            refuseAmbiguous(owner, file);
    }
    result.selectedFilter = dialog.selectedNameFilter();
    return result;
}

QString QtDialogs::chooseFolder(QWidget* owner, const QString& title, const QString& initial)
{
    QString folder = QFileDialog::getExistingDirectory(owner, title, initial, QFileDialog::ShowDirsOnly);
    const auto name = nameFromDecoded(folder);
    if (!name) {
        refuseAmbiguous(owner, folder);
        return {};
    }
    return QDir::toNativeSeparators(*name);
}

}  // namespace lectavo::platform
