// A quick click on OK (press and release with no turn of the event loop
// between, as a touchpad tap or a busy machine delivers them) right after
// typing into a cell: every window that saves its tables writes the typed
// value, as the slow click does.
#include "AppFixture.h"
#include "FileBytes.h"

#include "Keys.h"
#include "TableWindows.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/TestHooks.h"
#include "shell/DialogFrame.h"
#include "shell/ULanguage.h"

#include <QDirIterator>
#include <QFileInfo>

namespace {

// The column (1 .. n) of the first table that takes free text and is kept
// in the file, by its header "Mnemonic" or "Description"; 0 for none.
Integer Free_Text_Column(const TTableEngine& e)
{
    const TRuleTable& table = e.Table(0);
    for (const char* header : {"Mnemonic", "Description"})
        for (size_t c = 0; c < table.Columns.size(); ++c) {
            const TRuleColumn& col = table.Columns[c];
            if (col.Attribute != nullptr && col.Editor == reText && Lang_Text(col.Header) == QLatin1String(header))
                return Integer(c) + 1;
        }
    return 0;
}

class QuickClick : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Open_Site1();
        DialogSeam::Clear();
    }
    // Clicks the cell (real column c), or, while it is out of view, the
    // row's cell in column 2 and walks to it with the arrow key; types the
    // text, leaving the edit open.
    static void Type_In(TExColumnGrid* g, Integer c, Integer r, const QString& text)
    {
        TRect rc = g->CellRect(g->DisplColIndex(c), r);
        if (rc.IsEmpty())
            rc = g->CellRect(2, r);
        ASSERT_FALSE(rc.IsEmpty()) << "row not in view";
        keys::Click(g, {(rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2});
        for (Integer guard = 0; g->Col() < g->DisplColIndex(c) && guard < 64; ++guard)
            keys::Press(VK_RIGHT);
        ASSERT_EQ(g->Col(), g->DisplColIndex(c));
        keys::Type(text);
        ASSERT_TRUE(g->InEditMode());
    }
};

TEST_F(QuickClick, OnOKAfterTypingIntoACellTheValueIsWrittenInEveryTableWindow)
{
    Integer windows = 0;
    for (auto [form, e] : Table_Windows()) {
        SCOPED_TRACE(form->ClassName().toStdString());
        // The window sizes its tables when it is shown.
        const QString path = *e->Description().File().Path;
        QFile::remove(path);
        form->Show();
        form->Hide();
        const Integer col = Free_Text_Column(*e);
        ASSERT_GT(col, 0) << "no free-text column";
        // One row, switched off where the table has an Enable column.
        // The values the checks of some tables ask for even then.
        Write(path, Default_Rows_File(*e, [](Integer t) { return t == 0 ? 1 : 0; }, "N",
                                      QStringLiteral("Eng_Unit=62|Position=0|Length=4|Dimension=1|Address_B1=0|"
                                                     "Index=0x2000|SubIndex=0|NByte=1|Poll_Time=100|TimeOut=100|"
                                                     "Send_Time=100|NB_IN=0|NB_OUT=0|DP=0|PGN=0x00100|SA=0|"
                                                     "Priority=3|SendTimer=100|TP_Start=1|TP_NByte=1|DataType=Int")));
        Show_As_Step(form);
        e->Show(0);
        ASSERT_NO_FATAL_FAILURE(Type_In(e->Grid(0), col, 1, QStringLiteral("Quick")));
        keys::QuickClick(form->Btn_OK);
        EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
        EXPECT_EQ(form->ModalResult(), mrOk);
        TTableFile written = e->Description();
        ASSERT_TRUE(written.Load()) << written.Error().toStdString();
        EXPECT_EQ(written.Cell(0, col, 1), QStringLiteral("Quick"));
        form->Hide();
        ++windows;
    }
    EXPECT_GE(windows, 20);
}

} // namespace
