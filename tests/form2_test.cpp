// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "support/ProgramForms.h"

namespace {

using lectavo::testing::control;

// The settings dialog's controls are what these tests look at.
struct Forms : lectavo::testing::ProgramForms {
    QLineEdit* LabeledEdit2 = control<QLineEdit>(form2, "LabeledEdit2");
    QLabel* LabeledEdit2Label = control<QLabel>(form2, "LabeledEdit2Label");
    QToolButton* SpeedButton1 = control<QToolButton>(form2, "SpeedButton1");
    QPushButton* Button1 = control<QPushButton>(form2, "Button1");
    QPushButton* Button2 = control<QPushButton>(form2, "Button2");
};

// Runs `step` once the modal dialog is up.
void whileShown(TForm2& dialog, std::function<void()> step)
{
    QTimer::singleShot(0, &dialog, [&dialog, step] {
        EXPECT_TRUE(dialog.isVisible());
        step();
        if (dialog.isVisible())
            dialog.close();
    });
}

const QString home = QDir::homePath() + QStringLiteral("/Output");

}  // namespace

TEST(Form2, LaidOutAsDesigned)
{
    Forms f;
    EXPECT_EQ(f.form2.windowTitle(), QStringLiteral("Setting"));
    EXPECT_EQ(f.form2.size(), QSize(425, 163));
    EXPECT_EQ(f.LabeledEdit2->geometry(), QRect(48, 44, 249, 21));
    EXPECT_EQ(f.LabeledEdit2Label->text(), QStringLiteral("Output Path"));
    EXPECT_EQ(f.SpeedButton1->geometry(), QRect(328, 32, 33, 33));
    EXPECT_EQ(f.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.Button2->text(), QStringLiteral("Cancel"));
    for (QWidget* control : {static_cast<QWidget*>(f.LabeledEdit2), static_cast<QWidget*>(f.SpeedButton1),
                             static_cast<QWidget*>(f.Button1), static_cast<QWidget*>(f.Button2)})
        EXPECT_EQ(f.form2.childAt(control->geometry().center()), control) << "hidden behind the background";
    EXPECT_FALSE(f.Button1->isDefault() || f.Button1->autoDefault());
    EXPECT_FALSE(f.Button2->isDefault() || f.Button2->autoDefault());
    QWidgetList tabOrder;
    for (QWidget* w = f.Button1; tabOrder.size() < 3; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            tabOrder << w;
    }
    EXPECT_EQ(tabOrder, (QWidgetList{f.Button1, f.Button2, f.LabeledEdit2}));
    EXPECT_EQ(f.form2.outputFolder(), home);
    EXPECT_TRUE(QDir::isAbsolutePath(f.form2.outputFolder()));
}

TEST(Form2, OpensWithOkFocusedEveryTime)
{
    Forms f;
    for (int showing = 1; showing <= 2; ++showing) {
        QWidget* focused = nullptr;
        whileShown(f.form2, [&] {
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f.form2));
            focused = QApplication::focusWidget();
            f.LabeledEdit2->setFocus();  // left in the field when the dialog closes
        });
        f.button("SpeedButton10")->click();
        EXPECT_EQ(focused, f.Button1) << "showing " << showing << ": "
                                      << (focused ? focused->objectName().toStdString() : "nothing");
    }
}

TEST(Form2, OkAndCloseBoxKeepTheTextCancelRestoresTheStartValue)
{
    Forms f;
    whileShown(f.form2, [&] {
        f.LabeledEdit2->setText(QStringLiteral("/srv/texts"));
        f.Button1->click();
    });
    f.button("SpeedButton10")->click();
    EXPECT_EQ(f.form2.outputFolder(), QStringLiteral("/srv/texts"));

    whileShown(f.form2, [&] { f.LabeledEdit2->setText(QString()); });  // closed by the close box
    f.button("SpeedButton10")->click();
    EXPECT_EQ(f.form2.outputFolder(), QString());

    f.fakes.dialogs.folderAnswers.push_back(QStringLiteral("/picked"));
    whileShown(f.form2, [&] {
        f.SpeedButton1->click();
        EXPECT_EQ(f.LabeledEdit2->text(), QStringLiteral("/picked"));
        f.Button2->click();
    });
    f.button("SpeedButton10")->click();
    EXPECT_EQ(f.form2.outputFolder(), home);
    EXPECT_EQ(f.fakes.dialogs.folderTitles, QStringList{QStringLiteral("Please Choose a Folder")});
    EXPECT_EQ(f.fakes.dialogs.folderInitials, QStringList{QString()});
}

TEST(Form2, CancelledPickerLeavesTheField)
{
    Forms f;
    f.LabeledEdit2->setText(QStringLiteral("/kept"));
    f.fakes.dialogs.folderAnswers.push_back(QString());
    f.SpeedButton1->click();
    EXPECT_EQ(f.form2.outputFolder(), QStringLiteral("/kept"));
}

TEST(Form2, EscapeDoesNothingAndEnterPressesOnlyAFocusedButton)
{
    Forms f;
    bool stillOpen = false;
    whileShown(f.form2, [&] {
        f.LabeledEdit2->setFocus();
        f.LabeledEdit2->setText(QStringLiteral("/typed"));
        QTest::keyClick(&f.form2, Qt::Key_Escape);
        QTest::keyClick(f.LabeledEdit2, Qt::Key_Return);
        stillOpen = f.form2.isVisible();
        f.Button2->setFocus();
        QTest::keyClick(f.Button2, Qt::Key_Return);  // Cancel
    });
    f.form2.exec();
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(f.form2.outputFolder(), home);
}
