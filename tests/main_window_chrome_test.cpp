// SPDX-License-Identifier: MIT
#include "ListPainting.h"
#include "MyImgBtn.h"
#include "Unit1.h"
#include "WindowFrame.h"
#include "support/Controls.h"
#include "support/FakeServices.h"
#include "support/Pixels.h"
#include "support/ProgramForms.h"

#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace lectavo::chrome;

namespace {

using lectavo::testing::whitePixels;

struct NoDialogs : lectavo::platform::Dialogs {
    std::optional<lectavo::platform::OpenFileResult> openFiles(QWidget*,
                                                               const lectavo::platform::OpenFileRequest&) override
    {
        return std::nullopt;
    }
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return {}; }
};
struct NoMessages : lectavo::platform::MessageBox {
    void show(QWidget*, const QString&, const QString&, const QString&) override {}
};
struct NoShell : lectavo::platform::Shell {
    void openPath(const QString&) override {}
    void openUrl(const QString&) override {}
};

struct MainWindow : ::testing::Test {
    NoDialogs dialogs;
    NoMessages messages;
    NoShell shell;
    TForm1 form{lectavo::app::Services{dialogs, messages, shell}};
    // The controls these checks look at, by their names.
    TImgBtn* ImgBtnMin = control<TImgBtn>("ImgBtnMin");
    TImgBtn* ImgBtnMax = control<TImgBtn>("ImgBtnMax");
    TImgBtn* ImgBtnClose = control<TImgBtn>("ImgBtnClose");
    QLabel* Image1 = control<QLabel>("Image1");  // title bar
    QLabel* Image2 = control<QLabel>("Image2");  // bottom strip
    QLabel* Image3 = control<QLabel>("Image3");  // toolbar picture
    QLabel* ImageM = control<QLabel>("ImageM");
    QLabel* ImageTop = control<QLabel>("ImageTop");
    QLabel* Label1 = control<QLabel>("Label1");
    QWidget* Panel1 = control<QWidget>("Panel1");
    QTreeView* ListView1 = control<QTreeView>("ListView1");
    QProgressBar* ProgressBar1 = control<QProgressBar>("ProgressBar1");
    QToolButton* SpeedButton11 = control<QToolButton>("SpeedButton11");

    template <class T> T* control(const char* name) { return lectavo::testing::control<T>(form, name); }

    void showExposed()
    {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    void expectFrame(int faceColumn)
    {
        const int w = form.width();
        EXPECT_EQ(ImgBtnMin->geometry(), QRect(w - 87, 3, 25, 31));
        EXPECT_EQ(ImgBtnMax->geometry(), QRect(w - 62, 3, 25, 31));
        EXPECT_EQ(ImgBtnClose->geometry(), QRect(w - 37, 3, 25, 31));
        const QImage sprite = ImageM->pixmap().toImage();
        const QImage face = ImgBtnMax->Pic().toImage().convertToFormat(QImage::Format_ARGB32);
        // The glyph's centre: white in every face, so compare a pixel of the rim instead.
        for (QPoint p : {QPoint(12, 6), QPoint(4, 14), QPoint(12, 12)})
            EXPECT_EQ(face.pixel(p), sprite.pixel(faceColumn + p.x(), p.y())) << p.x() << "," << p.y();
        EXPECT_EQ(Label1->pos(), QPoint(Image2->x() + Panel1->width() / 2 - 10, Image2->y() + 6));
        EXPECT_EQ(Image1->pixmap().width(), w);
        const QRegion mask = form.mask();
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(w - 1, form.height() - 1)));
        EXPECT_TRUE(mask.contains(QPoint(w / 2, 0)));
        EXPECT_EQ(mask, roundedWindowRegion(form.size()));
    }
};

TEST_F(MainWindow, FrameAfterCreationAndAfterMaximiseAndRestore)
{
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(Label1->pos(), QPoint(348, 510));
    expectFrame(kMaximiseFaceX);
    showExposed();
    expectFrame(kMaximiseFaceX);
    const QRect normal = form.geometry();

    emit ImgBtnMax->OnClick();
    QTRY_COMPARE(form.geometry(), maximisedGeometry(form.screen()));
    expectFrame(kRestoreFaceX);

    emit ImgBtnMax->OnClick();
    QTRY_COMPARE(form.geometry(), normal);
    expectFrame(kMaximiseFaceX);
}

// Reads the pixels of the grabbed window, as the user sees it.
TEST_F(MainWindow, ScreenshotShowsTheSkinColours)
{
    showExposed();
    form.showProgress();
    form.UpdateProgress(10, 5);
    form.setStatus(QStringLiteral("Converting..."));
    QApplication::processEvents();
    const QImage shot = form.grab().toImage();
    const QImage tpl = ImageTop->pixmap().toImage();

    // Title bar: the template's caps and stretched column, where no caption, icon or button lies.
    EXPECT_EQ(shot.pixel(5, 30), tpl.pixel(5, 30));
    EXPECT_EQ(shot.pixel(form.width() / 2, 20), tpl.pixel(200, 20));
    EXPECT_EQ(shot.pixel(form.width() - 5, 20), tpl.pixel(tpl.width() - 5, 20));

    QHeaderView* header = ListView1->header();
    const QPoint headerAt = header->mapTo(
        &form, QPoint(header->sectionPosition(1) + header->sectionSize(1) - 10, header->height() / 2));
    EXPECT_EQ(shot.pixelColor(headerAt), HeaderColor);

    QWidget* viewport = ListView1->viewport();
    const QPoint listAt = viewport->mapTo(&form, QPoint(viewport->width() / 2, viewport->height() - 10));
    EXPECT_EQ(shot.pixelColor(listAt), QColor(172, 212, 234));

    int yellow = 0;
    const QRect status = Label1->geometry();
    for (int y = status.top(); y <= status.bottom(); ++y)
        for (int x = status.left(); x < status.left() + 120; ++x) {
            const QColor c = shot.pixelColor(x, y);
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 100;
        }
    EXPECT_GT(yellow, 20) << "the status text shows in yellow on the bottom strip";
    EXPECT_GE(status.top(), Image2->y());
    EXPECT_LE(status.bottom(), Image2->geometry().bottom());

    const QPoint barAt = ProgressBar1->mapTo(&form, QPoint(ProgressBar1->width() / 4, 8));
    const QColor bar = shot.pixelColor(barAt);
    EXPECT_GT(bar.green(), 90) << bar.name().toStdString();
    EXPECT_LT(bar.red(), 60) << bar.name().toStdString();
    EXPECT_LT(bar.blue(), 60) << bar.name().toStdString();
}

TEST_F(MainWindow, ToolbarButtonsKeepThePictureAndTheWhiteCaptionInEveryState)
{
    showExposed();
    QToolButton* button = SpeedButton11;  // Convert
    const QImage picture = Image3->grab().toImage();
    const QRect caption(0, button->height() - 18, button->width(), 16);
    // Beside the picture, inside the edge: nothing but the toolbar picture in every state.
    const QPoint faces[] = {{4, 20}, {button->width() - 5, 20}, {4, button->height() / 2 + 4}};

    struct State {
        const char* name;
        std::function<void()> enter, leave;
    };
    const State states[] = {
        {"normal", [] {}, [] {}},
        {"hovered", [&] { button->setAttribute(Qt::WA_UnderMouse, true); },
         [&] { button->setAttribute(Qt::WA_UnderMouse, false); }},
        {"pressed",
         [&] {
             button->setAttribute(Qt::WA_UnderMouse, true);
             button->setDown(true);
         },
         [&] {
             button->setDown(false);
             button->setAttribute(Qt::WA_UnderMouse, false);
         }},
        {"disabled", [&] { button->setEnabled(false); }, [&] { button->setEnabled(true); }},
    };
    for (const State& state : states) {
        state.enter();
        const QImage face = Panel1->grab(button->geometry()).toImage();
        state.leave();
        for (QPoint p : faces)
            EXPECT_EQ(face.pixelColor(p), picture.pixelColor(Image3->mapFrom(Panel1, button->mapTo(Panel1, p))))
                << state.name << " face at " << p.x() << "," << p.y();
        const int white = whitePixels(face, caption);
        EXPECT_GT(white, 15) << state.name << ": the caption shows";
        EXPECT_LT(white, caption.width() * caption.height() / 3) << state.name << ": the caption stands out";
    }
}

TEST_F(MainWindow, HeaderTakesItsColourAcrossTheWholeWidthWhenMaximised)
{
    showExposed();
    emit ImgBtnMax->OnClick();
    QTRY_COMPARE(form.geometry(), maximisedGeometry(form.screen()));
    QApplication::processEvents();
    QHeaderView* header = ListView1->header();
    const int last = header->sectionViewportPosition(4) + header->sectionSize(4);
    ASSERT_LT(last + 40, header->width()) << "the columns leave room on the right";
    const QImage img = header->viewport()->grab().toImage();
    const int mid = img.height() / 2;
    for (int x : {last + 10, (last + img.width()) / 2, img.width() - 5})
        EXPECT_EQ(img.pixelColor(x, mid), HeaderColor) << "at " << x;
    EXPECT_EQ(img.pixelColor(img.width() - 1, mid), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor((last + img.width()) / 2, 0), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor((last + img.width()) / 2, img.height() - 1), QColor(Qt::black));
}

bool nearlyEqual(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

// A selected row shows its selection in the Name column only; the other cells keep the list picture.
TEST_F(MainWindow, ASelectedRowHighlightsItsNameWhicheverColumnWasClicked)
{
    QTemporaryDir dir;
    QStringList paths;
    for (const char* name : {"a.pptx", "b.pptx", "c.pptx"})
        paths << lectavo::testing::makeFile(dir.filePath(QString::fromLatin1(name)));
    form.addPaths(paths);
    showExposed();
    QTreeView* list = ListView1;
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor background(172, 212, 234);
    for (int column : {1, 2, 0}) {
        const QRect clicked = list->visualRect(form.fileList().index(1, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, clicked.center());
        QApplication::processEvents();
        const QImage img = list->viewport()->grab().toImage();
        for (int c = 0; c < 5; ++c) {
            const QRect cell = list->visualRect(form.fileList().index(1, c));
            const int x = std::min(cell.right(), img.width() - 1) - 3;
            const QColor seen = img.pixelColor(x, cell.center().y());
            EXPECT_TRUE(nearlyEqual(seen, c == 0 ? highlight : background))
                << "clicked column " << column << ", looked at column " << c << ": " << seen.name().toStdString();
            const QColor above = img.pixelColor(x, list->visualRect(form.fileList().index(0, c)).center().y());
            EXPECT_EQ(above, background) << "row 0, column " << c << ": " << above.name().toStdString();
        }
        QList<int> rows;
        for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
            if (!rows.contains(index.row()))
                rows << index.row();
        EXPECT_EQ(rows, QList<int>{1}) << "clicked column " << column;
    }
}

// The check boxes are white with a dark outline on the light-blue list, checked or not.
TEST_F(MainWindow, CheckBoxesAreWhiteWithADarkOutline)
{
    QTemporaryDir dir;
    form.addPaths({lectavo::testing::makeFile(dir.filePath(QStringLiteral("a.pptx"))),
                   lectavo::testing::makeFile(dir.filePath(QStringLiteral("b.pptx")))});
    form.fileList().setChecked(1, false);
    showExposed();
    const QImage img = ListView1->viewport()->grab().toImage();
    for (int row : {0, 1}) {
        const QRect cell = ListView1->visualRect(form.fileList().index(row, 0));
        const QRect box(cell.left(), cell.top(), 22, cell.height());
        int white = 0, dark = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                const QColor c = img.pixelColor(x, y);
                white += c == QColor(Qt::white);
                dark += c.lightness() < 90;
            }
        EXPECT_GT(white, 30) << "row " << row << ": a white box";
        EXPECT_GT(dark, 24) << "row " << row << ": a dark outline";
    }
}

}  // namespace
