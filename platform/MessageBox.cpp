// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QMessageBox>

namespace lectavo::platform {
namespace {

// The box wraps its text only where the text allows a line break; a long path has few. A zero-width
// space after every path separator, and within any stretch of 40 characters without a space, lets it
// wrap there without changing what the user reads.
QString wrappable(const QString& text)
{
    constexpr int longestStretch = 40;
    const QChar breakHere(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int stretch = 0;
    for (QChar c : text) {
        out += c;
        if (c.isSpace()) {
            stretch = 0;
            continue;
        }
        ++stretch;
        if (c.isHighSurrogate())
            continue;  // never between the two halves of one character
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || stretch >= longestStretch) {
            out += breakHere;
            stretch = 0;
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                            const QString& details)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, caption, wrappable(text), QMessageBox::Ok, owner);
    if (!details.isEmpty())
        box->setDetailedText(details);
    return box;
}

void QtMessageBox::show(QWidget* owner, const QString& text, const QString& caption, const QString& details)
{
    auto box = makeMessageBox(owner, text, caption, details);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
}

}  // namespace lectavo::platform
