// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include "lectavo/convert/ConversionHost.h"

class TForm1;

// The main window as the conversion's host: its list, the settings dialog's
// output folder, its status line, progress bar, stop flag and message box.
class FormHost : public lectavo::convert::ConversionHost {
public:
    explicit FormHost(TForm1& form) : m_form(form) {}

    int rowCount() const override;
    bool isChecked(int row) const override;
    std::u16string rowPath(int row) const override;
    std::u16string outputFolder() const override;
    void setStatus(std::u16string_view text) override;
    void showProgress() override;
    void hideProgress() override;
    void setProgress(int maximum, int position) override;
    void updateProgress(int total, int current) override;
    // Shows the details of the failure told just before, if any, behind the box's "Show Details...".
    void showError(std::u16string_view text) override;
    // The failed row is selected and scrolled into view; its path and the reason become the details.
    void openFailed(std::u16string_view sourcePath, std::string_view reason) override;
    void writeFailed(std::u16string_view outputPath, std::string_view reason) override;
    void pumpEvents() override;
    bool stopRequested() const override;
    void clearStopRequest() override;
    // An empty folder text (nothing was converted) opens the current output folder setting.
    void openFolder(std::u16string_view folder) override;
    void runStarted() override;
    void runEnded() override;
    void repaint() override;

private:
    void failed(std::u16string_view path, std::string_view reason);

    TForm1& m_form;
    mutable int m_currentRow = -1;  // the row whose path the run read last: the one it works on
    QString m_details;              // for the next message
};
