// SPDX-License-Identifier: MIT
#include "MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using lectavo::platform::makeMessageBox;

struct BoxCase {
    std::string description;
    QString text;
    QString details;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.description; }

QString repeated(const QString& part, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

std::vector<BoxCase> boxCases()
{
    return {
        {"OpenFailure",
         QStringLiteral("Failed to open the ppt file. If the powerpoint version is below 2007, please update it."),
         QStringLiteral("/home/user/decks/locked.pptx\nthe presentation is password-protected")},
        {"LongOutputPath",
         QStringLiteral("Failed to write the output file /home/user/") +
             repeated(QStringLiteral("a-rather-long-folder-name/"), 14) + QStringLiteral("deck.txt: Permission denied"),
         {}},
        {"LongWindowsPath",
         QStringLiteral("Failed to write the output file C:\\Users\\user\\") +
             repeated(QStringLiteral("Quarterly Reviews\\"), 12) + QStringLiteral("deck.txt: Access is denied."),
         {}},
        {"LongWindowsPathWithoutSpaces",
         QStringLiteral("Failed to write the output file D:\\Archive\\") +
             repeated(QStringLiteral("Presentations_2024_Quarterly_Review_Final\\"), 6) +
             QStringLiteral("deck.txt: Access is denied."),
         {}},
        {"LongNameWithoutSeparators",
         QStringLiteral("Failed to write the output file /tmp/") + repeated(QStringLiteral("x"), 240) +
             QStringLiteral(".txt: File name too long"),
         {}},
    };
}

class MessageBoxText : public ::testing::TestWithParam<BoxCase> {};

// The whole text shows, wrapped inside the box, and the box stays on the screen; Ctrl+C copies
// the text as written, without the places to wrap.
TEST_P(MessageBoxText, ShowsTheWholeTextWithinTheScreen)
{
    const BoxCase& c = GetParam();
    auto box = makeMessageBox(nullptr, c.text, QStringLiteral("Error"), c.details);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    QApplication::processEvents();

    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(box->detailedText(), c.details);
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(box->frameGeometry())) << "box " << box->frameGeometry().width() << " wide";

    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    QString shown = label->text();
    shown.remove(QChar(0x200B));
    EXPECT_EQ(shown, c.text);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_LE(label->minimumSizeHint().width(), label->width()) << "no line is wider than the label";
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "every line fits in the label";
    EXPECT_TRUE(box->rect().contains(label->geometry()));

    QGuiApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(box.get(), &copy);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, c.details.isEmpty() ? c.text : c.text + QStringLiteral("\n\n") + c.details)
        << "copied as written, with the details";
}

INSTANTIATE_TEST_SUITE_P(Texts, MessageBoxText, ::testing::ValuesIn(boxCases()),
                         [](const auto& info) { return info.param.description; });

}  // namespace
