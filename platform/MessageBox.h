// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace lectavo::platform {

// A modal message with an OK button. Tests replace it with a recording fake.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    // `details`, when not empty, is what the box shows behind its "Show Details..." button.
    virtual void show(QWidget* owner, const QString& text, const QString& caption, const QString& details) = 0;
};

class QtMessageBox : public MessageBox {
public:
    void show(QWidget* owner, const QString& text, const QString& caption, const QString& details) override;
};

// The box QtMessageBox shows, not yet shown: the whole text wrapped within the screen, long
// paths included, and `details` behind "Show Details..." when not empty. Ctrl+C copies the text as
// given, then the details.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                            const QString& details);

}  // namespace lectavo::platform
