// SPDX-License-Identifier: MIT
#include "FormHost.h"

#include <QCoreApplication>
#include <utility>

#include "FileNames.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

QString qt(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// Status and message texts name files by their own bytes; people read them shown as "\xFF".
QString shown(std::u16string_view text) { return lectavo::platform::readableName(qt(text)); }

}  // namespace

int FormHost::rowCount() const { return m_form.fileList().size(); }

bool FormHost::isChecked(int row) const
{
    return row < m_form.fileList().size() && m_form.fileList().entry(row).checked;
}

std::u16string FormHost::rowPath(int row) const
{
    m_currentRow = row;
    return row < m_form.fileList().size() ? m_form.fileList().entry(row).path.toStdU16String() : std::u16string();
}

std::u16string FormHost::outputFolder() const
{
    return m_form.form2() ? m_form.form2()->outputFolder().toStdU16String() : std::u16string();
}

void FormHost::setStatus(std::u16string_view text) { m_form.setStatus(shown(text)); }

void FormHost::showProgress() { m_form.showProgress(); }

void FormHost::hideProgress() { m_form.hideProgress(); }

void FormHost::setProgress(int maximum, int position) { m_form.setProgress(maximum, position); }

void FormHost::updateProgress(int total, int current) { m_form.UpdateProgress(total, current); }

void FormHost::showError(std::u16string_view text)
{
    m_form.showMessage(shown(text), QStringLiteral("Error"), std::exchange(m_details, QString()));
}

void FormHost::failed(std::u16string_view path, std::string_view reason)
{
    m_details = shown(path) + QLatin1Char('\n') +
                QString::fromUtf8(reason.data(), static_cast<qsizetype>(reason.size()));
    m_form.selectRow(m_currentRow);
}

void FormHost::openFailed(std::u16string_view sourcePath, std::string_view reason) { failed(sourcePath, reason); }

void FormHost::writeFailed(std::u16string_view outputPath, std::string_view reason) { failed(outputPath, reason); }

void FormHost::pumpEvents() { QCoreApplication::processEvents(); }

bool FormHost::stopRequested() const { return m_form.stopRequested(); }

void FormHost::clearStopRequest() { m_form.clearStopRequest(); }

void FormHost::openFolder(std::u16string_view folder)
{
    QString path = folder.empty() && m_form.form2() ? m_form.form2()->outputFolder() : qt(folder);
    m_form.openInFileManager(path);
}

void FormHost::runStarted() { m_form.setConverting(true); }

void FormHost::runEnded() { m_form.setConverting(false); }

void FormHost::repaint() { m_form.repaint(); }
