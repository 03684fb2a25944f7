// SPDX-License-Identifier: MIT
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FileNames.h"
#include "support/ProgramForms.h"
#include "support/TempDir.h"

namespace {

struct Window : lectavo::testing::ProgramForms {
    // Sends a drag over the list and, when accepted, the drop; returns whether the drag was accepted.
    bool drop(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        return dropUrls(urls);
    }
    bool dropUrls(const QList<QUrl>& urls)
    {
        QMimeData mime;
        mime.setUrls(urls);
        QWidget* target = list()->viewport();
        QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropEvent(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
        return dropEvent.isAccepted();
    }
};

using lectavo::testing::makeFile;

}  // namespace

TEST(ListInput, DropsAddFilesAsAddAndFoldersAsAddFolderInOrder)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("folder"));
    makeFile(dir.filePath(QStringLiteral("folder/inner.ppt")));
    makeFile(dir.filePath(QStringLiteral("folder/readme.txt")));
    QString loose = makeFile(dir.filePath(QStringLiteral("Loose.txt")));  // Add takes any file
    QString deck = makeFile(dir.filePath(QStringLiteral("deck.pptx")));

    Window w;
    w.form1.setStatus(QStringLiteral("Successed!"));
    EXPECT_TRUE(
        w.drop({deck, dir.filePath(QStringLiteral("folder")), loose, dir.filePath(QStringLiteral("gone.ppt"))}));
    EXPECT_EQ(w.names(), (QStringList{"deck.pptx", "inner.ppt", "Loose.txt"}));
    EXPECT_TRUE(w.form1.status().isEmpty());

    w.form1.setConverting(true);
    EXPECT_FALSE(w.drop({deck}));
    w.form1.setConverting(false);
    EXPECT_TRUE(w.drop({deck}));
    EXPECT_EQ(w.form1.fileList().size(), 4);
}

TEST(ListInput, KeysRemoveToggleSelectAll)
{
    QTemporaryDir dir;
    Window w;
    w.form1.addPaths({makeFile(dir.filePath(QStringLiteral("1.ppt"))), makeFile(dir.filePath(QStringLiteral("2.ppt"))),
                      makeFile(dir.filePath(QStringLiteral("3.ppt")))});
    w.form1.show();
    auto* view = w.list();
    view->setFocus();
    view->selectionModel()->select(w.form1.fileList().index(1, 0), QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_FALSE(w.form1.fileList().entry(1).checked);
    EXPECT_TRUE(w.form1.fileList().entry(0).checked);

    QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_TRUE(w.form1.fileList().entry(1).checked);
    EXPECT_FALSE(w.form1.fileList().entry(0).checked);

    view->selectionModel()->select(w.form1.fileList().index(2, 0), QItemSelectionModel::ClearAndSelect);
    w.form1.setConverting(true);
    QTest::keyClick(view, Qt::Key_Delete);  // Remove is disabled while converting
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(w.names(), (QStringList{"1.ppt", "2.ppt", "3.ppt"}));
    EXPECT_FALSE(w.form1.fileList().entry(2).checked);  // as Ctrl+A and Space left it
    w.form1.setConverting(false);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(w.names(), (QStringList{"1.ppt", "2.ppt"}));
}

TEST(ListInput, ConvertingDisablesListCommandsButNotStopHelpHome)
{
    QTemporaryDir dir;
    Window w;
    w.form1.addPaths(
        {makeFile(dir.filePath(QStringLiteral("b.ppt"))), makeFile(dir.filePath(QStringLiteral("a.ppt")))});
    w.form1.setConverting(true);
    for (QWidget* b :
         {w.button("SpeedButton3"), w.button("SpeedButton4"), w.button("SpeedButton20"), w.button("SpeedButton5"),
          w.button("SpeedButton6"), w.button("SpeedButton10"), w.button("SpeedButton11")})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QWidget* b : {w.button("SpeedButton1"), w.button("SpeedButton13"), w.button("SpeedButton14")})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    w.menuItem("RemoveAll1")->trigger();
    w.menuItem("CheckAll1")->trigger();
    EXPECT_FALSE(w.list()->header()->sectionsClickable());
    EXPECT_FALSE(w.form1.fileList().flags(w.form1.fileList().index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(w.names(), (QStringList{"b.ppt", "a.ppt"}));
    EXPECT_TRUE(w.form1.fileList().entry(0).checked);

    w.form1.setConverting(false);
    EXPECT_TRUE(w.button("SpeedButton11")->isEnabled());
    EXPECT_TRUE(w.list()->header()->sectionsClickable());
    w.menuItem("RemoveAll1")->trigger();
    EXPECT_EQ(w.form1.fileList().size(), 0);
}

// Dropped and command-line names keep their bytes; a name no file can have is refused aloud.
TEST(ListInput, DroppedAndCommandLineNamesKeepTheirBytes)
{
    lectavo::testing::TempDir dir;  // QTemporaryDir cannot remove names that are not UTF-8
    const QByteArray root = QByteArray::fromStdString(dir.path().native());
    for (const char* name : {"/wanted\xFF.pptx", "/wanted\xEF\xBF\xBD.pptx"})
        std::ofstream((root + name).toStdString()) << "deck";
    const QByteArray wanted = root + "/wanted\xFF.pptx";

    Window w;
    const QUrl dropped = QUrl::fromEncoded("file://" + wanted.toPercentEncoding("/"));
    EXPECT_TRUE(w.dropUrls({dropped, QUrl::fromEncoded("file://" + root.toPercentEncoding("/") + "/a%00b.pptx")}));
    QByteArray argument = wanted;
    char* argv[] = {const_cast<char*>("lectavo"), argument.data()};
    w.form1.addPaths(lectavo::platform::argumentNames(2, argv));

    ASSERT_EQ(w.form1.fileList().size(), 2);
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(lectavo::platform::nativeName(w.form1.fileList().entry(row).path), wanted);
        EXPECT_EQ(w.form1.fileList().entry(row).name, QStringLiteral("wanted\\xFF.pptx"));
    }
    EXPECT_EQ(w.fakes.messages.shown, QStringList{"Error: Cannot add \"" + QString::fromUtf8(root) +
                                                  "/a\\x00b.pptx\": a file name cannot hold a NUL character."});
}
