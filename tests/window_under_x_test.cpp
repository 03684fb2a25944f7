// SPDX-License-Identifier: MIT
// The real program on a virtual X server, driven by the pointer and looked at on the screen:
// what the offscreen platform cannot show (window shape, hover, the pressed look).
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "support/Pixels.h"
#include "support/VirtualDisplay.h"

using lectavo::testing::VirtualDisplay;

namespace {

using lectavo::testing::whitePixels;

// Where the window first appears and its size; with no window manager it stays there.
const QRect kWindow(296, 114, 724, 534);
const QSize kScreen(1280, 800);
// The content panel inside the frame, and the list's header top within the window.
const QPoint kPanel(4, 33);
const int kHeaderTop = 33 + 73 + 2;
const QColor kHeaderColor(220, 230, 244);

VirtualDisplay* display = nullptr;

bool waitFor(const std::function<bool()>& done, int ms = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

QColor pixel(QPoint at) { return display->grab(QRect(at, QSize(1, 1))).pixelColor(0, 0); }

class WindowUnderX : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        display->movePointer({2, 2});
        background = display->grab(QRect(QPoint(0, 0), kScreen));
        program = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display->name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program->setProcessEnvironment(env);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(LECTAVO_BINARY_DIR "/bin/lectavo"), {});
        started = program->waitForStarted(10000) &&
                  waitFor(
                      [] {
                          // The header shows its colour once the whole window has painted.
                          return pixel(kWindow.topLeft() + QPoint(kPanel.x() + 250, kHeaderTop + 8)) == kHeaderColor;
                      },
                      15000);
    }
    static void TearDownTestSuite()
    {
        program->kill();
        program->waitForFinished(5000);
        delete program;
    }
    void SetUp() override { ASSERT_TRUE(started) << "the window did not appear on " << display->name().toStdString(); }

    static QColor backgroundAt(QPoint p) { return background.pixelColor(p); }

    static inline QProcess* program = nullptr;
    static inline QImage background;
    static inline bool started = false;
};

TEST_F(WindowUnderX, TheWindowHasRoundedCorners)
{
    const QRect w = kWindow;
    for (QPoint corner : {w.topLeft(), w.topRight(), w.bottomLeft(), w.bottomRight()})
        EXPECT_EQ(pixel(corner), backgroundAt(corner)) << "corner " << corner.x() << "," << corner.y();
    for (QPoint inside : {QPoint(w.center().x(), w.top()), QPoint(w.left(), w.center().y()),
                          QPoint(w.right(), w.center().y()), QPoint(w.center().x(), w.bottom())})
        EXPECT_NE(pixel(inside), backgroundAt(inside)) << "edge " << inside.x() << "," << inside.y();
}

// The "Check" button: hovered and pressed it keeps the toolbar picture behind a white caption.
TEST_F(WindowUnderX, AToolbarButtonKeepsItsPictureAndCaptionUnderThePointer)
{
    const QRect button(kWindow.topLeft() + kPanel + QPoint(208, 8), QSize(49, 57));
    const QRect caption(0, button.height() - 18, button.width(), 16);
    const QPoint faces[] = {{3, 20}, {button.width() - 4, 20}, {3, 40}};
    const QImage normal = display->grab(button);
    auto expectReadable = [&](const QImage& img, const char* state) {
        for (QPoint p : faces)
            EXPECT_EQ(img.pixelColor(p), normal.pixelColor(p)) << state << " face at " << p.x() << "," << p.y();
        const int white = whitePixels(img, caption);
        EXPECT_GT(white, 15) << state << ": the caption shows";
        EXPECT_LT(white, caption.width() * caption.height() / 3) << state << ": the caption stands out";
    };
    expectReadable(normal, "normal");

    display->movePointer(button.center());
    QImage hovered;
    EXPECT_TRUE(waitFor([&] { return (hovered = display->grab(button)) != normal; })) << "no edge on hover";
    expectReadable(hovered, "hovered");

    display->pressButton();
    QImage pressed;
    EXPECT_TRUE(waitFor([&] { return (pressed = display->grab(button)) != hovered; })) << "no pressed look";
    expectReadable(pressed, "pressed");
    display->releaseButton();  // Check on an empty list changes nothing

    display->movePointer({2, 2});
    EXPECT_TRUE(waitFor([&] { return display->grab(button) == normal; })) << "the hover edge stays";
}

// The title bar's maximise button shows its hover and pressed faces, then the window fills the
// screen's width and the header's colour reaches its right end; the same button restores it.
TEST_F(WindowUnderX, MaximiseShowsTheFacesThenTheHeaderSpansTheScreenAndRestoreReturns)
{
    const QRect max(kWindow.topLeft() + QPoint(kWindow.width() - 62, 3), QSize(25, 31));
    const QImage normal = display->grab(max);
    display->movePointer(max.center());
    QImage hovered;
    EXPECT_TRUE(waitFor([&] { return (hovered = display->grab(max)) != normal; })) << "no hover face";
    display->pressButton();
    EXPECT_TRUE(waitFor([&] { return display->grab(max) != hovered; })) << "no pressed face";
    display->releaseButton();

    const int right = kScreen.width() - 1;
    ASSERT_TRUE(waitFor([&] {
        return pixel({right - 300, 16}) != backgroundAt({right - 300, 16});
    })) << "the window did not grow to the screen's width";
    ASSERT_TRUE(waitFor([&] {
        return pixel({right - 20, kHeaderTop + 8}) == kHeaderColor;
    })) << "the header's right end is "
        << pixel({right - 20, kHeaderTop + 8}).name().toStdString();
    display->movePointer({kScreen.width() / 2, kScreen.height() - 5});
    const QImage header = display->grab(QRect(0, kHeaderTop, kScreen.width(), 20));
    for (int x = kPanel.x() + 760; x < right - 6; x += 40)
        EXPECT_EQ(header.pixelColor(x, 8), kHeaderColor) << "header at " << x;
    for (QPoint corner : {QPoint(0, 0), QPoint(right, 0)})
        EXPECT_EQ(pixel(corner), backgroundAt(corner)) << "corner " << corner.x();

    const QPoint restore(kScreen.width() - 62 + 12, 3 + 15);
    display->movePointer(restore);
    display->pressButton();
    display->releaseButton();
    display->movePointer({2, 2});
    EXPECT_TRUE(waitFor([&] {
        return pixel({right - 300, 16}) == backgroundAt({right - 300, 16});
    })) << "the window did not return to its place";
    EXPECT_TRUE(
        waitFor([&] { return pixel(kWindow.topLeft() + QPoint(kPanel.x() + 250, kHeaderTop + 8)) == kHeaderColor; }));
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QString error;
    auto started = VirtualDisplay::start(kScreen, error);
    if (!started) {
        std::printf("SKIPPED: no X server could be started for the window checks: %s\n", qPrintable(error));
        return 77;
    }
    display = started.get();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
