// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "lectavo/convert/BuiltinEngine.h"
#include "support/Corpus.h"
#include "support/ProgramForms.h"
#include "support/TempDir.h"

namespace {

// The windows as the program wires them, converting with the built-in engine.
struct Program : lectavo::testing::ProgramForms {
    Program() { lectavo::automation::registerBuiltinEngine(); }
    void setOutputFolder(const QString& folder)
    {
        lectavo::testing::control<QLineEdit>(form2, "LabeledEdit2")->setText(folder);
    }
};

QString corpusFile(const char* name) { return QString::fromUtf8(LECTAVO_CORPUS_DIR) + "/files/" + name; }

QByteArray expected(const char* name)
{
    return QByteArray::fromStdString(
        lectavo::testing::readBytes(std::string(LECTAVO_CORPUS_DIR) + "/expected/" + name + ".txt"));
}

QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(FormConvert, ConvertsTheCheckedRowsAndOpensTheFolder)
{
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("texts/new"));  // created by the run
    Program p;
    p.form1.show();
    p.add({corpusFile("basic-2007.pptx"), corpusFile("no-slides.pptx"), corpusFile("soft-breaks.pptx")});
    p.form1.fileList().setChecked(1, false);
    p.setOutputFolder(folder);

    bool disabledDuringRun = false;
    QTimer::singleShot(0, &p.form1, [&] {
        disabledDuringRun = !p.button("SpeedButton11")->isEnabled() && p.button("SpeedButton1")->isEnabled();
    });
    p.button("SpeedButton11")->click();

    EXPECT_TRUE(disabledDuringRun);
    EXPECT_TRUE(p.button("SpeedButton11")->isEnabled());
    EXPECT_EQ(p.form1.status(), QStringLiteral("Successed!"));
    EXPECT_FALSE(p.progressBar()->isVisible());
    EXPECT_EQ(read(folder + "/basic-2007.txt"), expected("basic-2007.pptx"));
    EXPECT_EQ(read(folder + "/soft-breaks.txt"), expected("soft-breaks.pptx"));
    EXPECT_FALSE(QFile::exists(folder + "/no-slides.txt"));
    EXPECT_EQ(p.fakes.shell.opened, QStringList{"path:" + folder});
    EXPECT_TRUE(p.fakes.messages.shown.isEmpty());
    EXPECT_EQ(p.progressBar()->maximum(), p.progressBar()->value());  // keeps its last values
}

TEST(FormConvert, StopEndsTheRunAfterTheSlide)
{
    QTemporaryDir out;
    Program p;
    p.form1.show();
    p.add({corpusFile("hidden-48-slides.pptx")});
    p.setOutputFolder(out.path());
    QTimer::singleShot(0, p.button("SpeedButton1"), &QToolButton::click);
    p.button("SpeedButton11")->click();
    EXPECT_EQ(p.form1.status(), QStringLiteral("Stopped!"));
    EXPECT_FALSE(p.form1.stopRequested());
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("hidden-48-slides.txt"))));
    EXPECT_TRUE(p.fakes.shell.opened.isEmpty());
}

TEST(FormConvert, AFileThatCannotOpenEndsTheRunWithTheMessage)
{
    QTemporaryDir out;
    Program p;
    p.add({corpusFile("basic-2007.pptx"), corpusFile("password-agile.pptx"), corpusFile("soft-breaks.pptx")});
    p.setOutputFolder(out.path());
    p.button("SpeedButton11")->click();
    EXPECT_EQ(
        p.fakes.messages.shown,
        QStringList{"Error: Failed to open the ppt file. If the powerpoint version is below 2007, please update it."});
    EXPECT_TRUE(p.form1.status().isEmpty());
    EXPECT_FALSE(p.progressBar()->isVisible());
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("basic-2007.txt"))));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("soft-breaks.txt"))));
    EXPECT_TRUE(p.fakes.shell.opened.isEmpty());
    EXPECT_TRUE(p.button("SpeedButton3")->isEnabled());
}

// Which row failed, and why: the path and the engine's reason behind the box's details, the row
// selected and scrolled to; the text and caption stay as they are.
TEST(FormConvert, AnOpenFailureNamesTheFileAndTheReasonAndSelectsItsRow)
{
    QTemporaryDir out;
    Program p;
    p.form1.show();
    QStringList files;
    for (int i = 0; i < 60; ++i)
        files << corpusFile("basic-2007.pptx");
    files << corpusFile("password-agile.pptx") << corpusFile("soft-breaks.pptx");
    p.add(files);
    p.setOutputFolder(out.path());
    bool visibleWhenShown = false;
    p.fakes.messages.onShow = [&] {
        const QModelIndex failed = p.form1.fileList().index(60, 0);
        const QRect cell = p.list()->visualRect(failed);
        visibleWhenShown = p.list()->viewport()->rect().intersects(cell) &&
                           p.list()->selectionModel()->isSelected(failed);
    };
    p.button("SpeedButton11")->click();

    ASSERT_EQ(
        p.fakes.messages.shown,
        QStringList{"Error: Failed to open the ppt file. If the powerpoint version is below 2007, please update it."});
    const QStringList details = p.fakes.messages.details.first().split(QLatin1Char('\n'));
    ASSERT_EQ(details.size(), 2) << p.fakes.messages.details.first().toStdString();
    EXPECT_EQ(details[0], corpusFile("password-agile.pptx"));
    EXPECT_TRUE(details[1].contains(QStringLiteral("password"))) << details[1].toStdString();
    EXPECT_TRUE(visibleWhenShown) << "the failed row is selected and in view while the message shows";
    QList<int> selected;
    for (const QModelIndex& index : p.list()->selectionModel()->selectedIndexes())
        if (!selected.contains(index.row()))
            selected << index.row();
    EXPECT_EQ(selected, QList<int>{60});
    EXPECT_EQ(p.list()->currentIndex().row(), 60);
}

TEST(FormConvert, AnUnwritableOutputIsNeverReportedAsSuccess)
{
    QTemporaryDir out;
    QFile blocker(out.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Program p;
    p.add({corpusFile("basic-2007.pptx")});
    p.setOutputFolder(out.filePath(QStringLiteral("file/below")));  // a folder cannot be made under a file
    p.button("SpeedButton11")->click();
    ASSERT_EQ(p.fakes.messages.shown.size(), 1);
    EXPECT_TRUE(p.fakes.messages.shown[0].startsWith(QStringLiteral("Error: ")));
    EXPECT_TRUE(p.fakes.messages.shown[0].contains(QStringLiteral("basic-2007.txt")));
    EXPECT_NE(p.form1.status(), QStringLiteral("Successed!"));
    EXPECT_TRUE(p.fakes.shell.opened.isEmpty());
    // The output path and the system's reason behind the details; the row selected.
    const QStringList details = p.fakes.messages.details.first().split(QLatin1Char('\n'));
    ASSERT_EQ(details.size(), 2) << p.fakes.messages.details.first().toStdString();
    EXPECT_EQ(details[0], out.filePath(QStringLiteral("file/below/basic-2007.txt")));
    EXPECT_FALSE(details[1].isEmpty());
    EXPECT_TRUE(p.list()->selectionModel()->isSelected(p.form1.fileList().index(0, 0)));
}

TEST(FormConvert, CloseDuringARunIsGrantedAndTheRunFinishes)
{
    QTemporaryDir out;
    Program p;
    p.form1.show();
    p.add({corpusFile("basic-2007.pptx"), corpusFile("soft-breaks.pptx")});
    p.setOutputFolder(out.path());
    bool closed = false;
    QTimer::singleShot(0, &p.form1, [&] { closed = p.form1.close(); });
    p.button("SpeedButton11")->click();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(p.form1.isVisible());
    EXPECT_EQ(p.form1.status(), QStringLiteral("Successed!"));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("soft-breaks.txt"))));
}

// A name that is not UTF-8 (0xFF here) beside the file Qt's own decoding would take it for.
TEST(FormConvert, AddFolderKeepsTheBytesOfANameThatIsNotUtf8)
{
    lectavo::testing::TempDir dir;  // QTemporaryDir cannot remove names that are not UTF-8
    const std::string root = dir.path().native();
    const QString rootText = QString::fromStdString(root);
    std::filesystem::create_directories(root + "/decks");
    std::filesystem::copy_file(std::string(LECTAVO_CORPUS_DIR) + "/files/basic-2007.pptx",
                               root + "/decks/wanted\xFF.pptx");
    std::filesystem::copy_file(std::string(LECTAVO_CORPUS_DIR) + "/files/soft-breaks.pptx",
                               root + "/decks/wanted\xEF\xBF\xBD.pptx");

    Program p;
    p.fakes.dialogs.folderAnswers.push_back(rootText + "/decks");
    p.button("SpeedButton4")->click();

    ASSERT_EQ(p.form1.fileList().size(), 2);
    const int wanted = p.form1.fileList().entry(0).name == QStringLiteral("wanted\\xFF.pptx") ? 0 : 1;
    const auto& model = p.form1.fileList();
    EXPECT_EQ(model.entry(wanted).name, QStringLiteral("wanted\\xFF.pptx"));
    EXPECT_EQ(model.entry(1 - wanted).name, QStringLiteral("wanted\uFFFD.pptx"));
    EXPECT_EQ(model.data(model.index(wanted, 1), Qt::DisplayRole).toString(), rootText + "/decks/wanted\\xFF.pptx");
    p.form1.fileList().setChecked(1 - wanted, false);
    p.setOutputFolder(rootText + "/out");

    p.button("SpeedButton11")->click();

    EXPECT_EQ(p.form1.status(), QStringLiteral("Successed!"));
    EXPECT_TRUE(p.fakes.messages.shown.isEmpty()) << p.fakes.messages.shown.join('\n').toStdString();
    EXPECT_EQ(lectavo::testing::readBytes(root + "/out/wanted\xFF.txt"), expected("basic-2007.pptx").toStdString());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root + "/out"), std::filesystem::directory_iterator()),
              1)
        << "only the listed file was converted";
}
