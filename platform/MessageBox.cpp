// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace lectavo::platform {
namespace {

// The box wraps its text only where the text allows a line break; a long path has few. A zero-width
// space after every path separator, and within any stretch of 40 characters without a space, lets it
// wrap there without changing what the user reads.
QString wrappable(const QString& text)
{
    constexpr int longestStretch = 40;
    const QChar breakHere(0x200B);  // zero-width space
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

// Shows the text with places to wrap; Ctrl+C copies it as given, followed by the details.
class WrappingMessageBox : public QMessageBox {
public:
    WrappingMessageBox(const QString& text, const QString& caption, const QString& details, QWidget* owner)
        : QMessageBox(QMessageBox::NoIcon, caption, wrappable(text), QMessageBox::Ok, owner), m_copy(text)
    {
        if (!details.isEmpty()) {
            setDetailedText(details);
            m_copy += QStringLiteral("\n\n") + details;
        }
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Copy)) {
            QGuiApplication::clipboard()->setText(m_copy);
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

private:
    QString m_copy;
};

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                            const QString& details)
{
    return std::make_unique<WrappingMessageBox>(text, caption, details, owner);
}

void QtMessageBox::show(QWidget* owner, const QString& text, const QString& caption, const QString& details)
{
    auto box = makeMessageBox(owner, text, caption, details);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
}

}  // namespace lectavo::platform
