#pragma once
// What every table window's tests share: a configuration folder with the
// program's state set as at start-up, the window made as at start-up and
// opened as its step opens it, rows read and typed by their cells, and the
// window's screenshot.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "FileBytes.h"
#include "OkButton.h"
#include "Screenshot.h"
#include "grid/ExGridEditors.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/StringList.h"
#include "platform/TestHooks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"
#include "platform/FormBuild.h"


// The centre of a column grid's cell, where a user clicks it.
inline TPoint Cell_Centre(TExColumnGrid* g, Integer c, Integer r)
{
    const TRect rc = g->CellRect(c, r);
    return {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2};
}
inline void Click_Cell(TExColumnGrid* g, Integer c, Integer r)
{
    ASSERT_FALSE(g->CellRect(c, r).IsEmpty()) << "cell not in view";
    TestInput::Click(g, Cell_Centre(g, c, r));
}
// Types a text into a cell as the user does: a click on it, the keys, Enter.
inline void Type_Into(TExColumnGrid* g, Integer c, Integer r, const QString& text)
{
    Click_Cell(g, c, r);
    TestInput::TypeText(g, text);
    ASSERT_NE(g->GetNormalEdit(), nullptr);
    TestInput::PressKey(g->GetNormalEdit(), VK_RETURN);
    Application->ProcessMessages();
}

template <class TWindow>
struct TableWindowFixture : ::testing::Test {
    QTemporaryDir dir;
    // Reached as the program reaches its windows: the controls are made at
    // the first show or the first use.
    TFormVar<TWindow> form;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Load_Default_Texts();
        SW_Code = Const_SW_Code;
        Enable_Jump_Field_Tables = false;
        Double_Click_Auto_Size = false;
        Row_Clipboard = std::make_unique<TStringList>();
        Project_Folder = dir.path();
        Set_Files();
        DialogSeam::Clear();
        form = Create_Deferred_Form<TWindow>(nullptr);
    }
    void TearDown() override
    {
        delete form.Unbuilt();
        Project_Folder.clear();
        EXPECT_EQ(DialogSeam::PendingAnswers(), 0);
    }

    // Opens the window as a step does (without the modal loop), expecting
    // no box.
    void Open()
    {
        DialogSeam::Clear();
        form->Hide();
        form->SetModalResult(mrNone);
        form->Show();
        EXPECT_TRUE(DialogSeam::Shown().empty());
        DialogSeam::Clear();
    }
    // Opens the window expecting one warning box (rows left out of the
    // file); returns its text.
    QString Open_Warned() { return Open_With_Box(MB_ICONWARNING); }
    // Opens the window expecting one error box (a file that could not be
    // read); returns its text.
    QString Open_Refused() { return Open_With_Box(MB_ICONERROR); }
    // Opens the window expecting one box with that icon and an OK button.
    QString Open_With_Box(Cardinal Icon)
    {
        DialogSeam::Clear();
        DialogSeam::QueueAnswer(IDOK);
        form->Hide();
        form->SetModalResult(mrNone);
        form->Show();
        const auto shown = DialogSeam::Shown();
        DialogSeam::Clear();
        if (shown.size() != 1)
            return QStringLiteral("<%1 boxes>").arg(shown.size());
        EXPECT_EQ(shown[0].Flags, MB_OK | Icon);
        return shown[0].Text;
    }
    // Cells 1 .. last (hidden ones included) of a row joined by "|".
    static QString Row(const TExColumnGrid* g, Integer r)
    {
        QStringList cells;
        for (Integer c = 1; c < g->GetColCount() + g->NumHiddenColumns(); ++c)
            cells << g->GetCellEx(c, r);
        return cells.join(QLatin1Char('|'));
    }
    // Cells from column 1 on, "|" between them.
    static void Set_Row(TExColumnGrid* g, Integer r, const QString& cells)
    {
        const QStringList list = cells.split(QLatin1Char('|'));
        for (Integer c = 0; c < list.size(); ++c)
            g->SetCellEx(c + 1, r, list[c]);
    }
    static void Select(TExColumnGrid* g, Integer row)
    {
        g->SetRowEx(row);
        g->SetCol(2);
    }
    QString OK_Fails() { return ::OK_Fails(form, form->Btn_OK); }
    void OK_Passes() { ::OK_Passes(form, form->Btn_OK); }
    void Screenshot(const char* name)
    {
        EXPECT_FALSE(testsupport::SaveScreenshot(GrabControl(form), QString::fromLatin1(name)).isEmpty());
    }
};
