/*
 * Lists the connections of the EDS file named by EDS_FileName, one read-only grid row each, and
 * keeps the file's identity and connections in public members for the caller. FormShow reads the
 * file through Load_EDS_Lines and Read_EDS, then ShowDatainGrid fills the rows. When no connection
 * is found, the TClose timer shows an error box and closes the dialog with Cancel. FSize is taken
 * on each show, so that box can tell an oversized file from other failures.
 */
#include "fieldbus/UEtherNetIP_EDS.h"
#include "platform/FormBuild.h"

#include <QFileInfo>

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "shell/ULanguage.h"

TFormVar<TFEtherNEtIP_EDS> FEtherNEtIP_EDS;

namespace {

constexpr Integer Column_Widths[9] = {90, 200, 195, 100, 115, 100, 115, 115, 115};

} // namespace

TFEtherNEtIP_EDS::TFEtherNEtIP_EDS(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FEtherNEtIP_EDS"), 1150, 337)
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);
        Btn_OK->SetModalResult(mrOk);

        ACG = Make_Control<TExColumnGrid>(this, this, "ACG");
        ACG->SetAlign(alClient);
        ACG->SetColCount(9);
        ACG->SetRowCount(2);
        ACG->SetFixedCols(0);
        // The user picks a whole connection; nothing is typed here.
        ACG->SetOptions((ACG->Options() | goRowSelect) & ~goEditing);
        for (Integer c = 0; c < 9; ++c) {
            ACG->Columns()->Items(c)->SetWidth(Column_Widths[c]);
            ACG->Columns()->Items(c)->SetReadOnly(true);
        }

        // The timer starts disabled, and ShowDatainGrid enables it only when the list is empty.
        // The error box and the close therefore come after FormShow has returned, not inside it.
        TClose = new TTimer(this);
        TClose->SetName(QStringLiteral("TClose"));
        TClose->SetEnabled(false);
        TClose->SetInterval(10);
        TClose->OnTimer = [this](TObject* s) { TCloseTimer(s); };
    });
}

TFEtherNEtIP_EDS::~TFEtherNEtIP_EDS()
{
    if (FEtherNEtIP_EDS.Unbuilt() == this)
        FEtherNEtIP_EDS = nullptr;
}

void TFEtherNEtIP_EDS::FormCreate(TObject*)
{
    Frame_Create();
    Set_Lang();
}

void TFEtherNEtIP_EDS::Set_Lang()
{
    SetCaption(Lang_Text(4200));
    L_SW_Desc->SetCaption(Lang_Text(4201));
    Btn_OK->SetCaption(Lang_Text(4202));
    Btn_Cancel->SetCaption(Lang_Text(4203));
    Btn_OK->SetHint(Lang_Text(4204));
    Btn_Cancel->SetHint(Lang_Text(4205));
    for (Integer c = 0; c < 9; ++c)
        ACG->Columns()->Items(c)->SetHeader(Lang_Text(4206 + c));
}

void TFEtherNEtIP_EDS::FormShow(TObject*)
{
    TEDS_Contents contents;
    QStringList lines;
    // A missing, unreadable or oversized file has no connection; an
    // oversized one is said as such when the dialog closes.
    FSize = QFileInfo(EDS_FileName).size();
    // When the file cannot be loaded, contents keeps its defaults: a zero identity and no
    // connection.
    if (Load_EDS_Lines(EDS_FileName, lines))
        Read_EDS(lines, contents);
    List_Conn = std::move(contents.List_Conn);
    VendCode = contents.VendCode;
    ProdType = contents.ProdType;
    ProdCode = contents.ProdCode;
    MajRev = contents.MajRev;
    MinRev = contents.MinRev;
    ShowDatainGrid();
}

void TFEtherNEtIP_EDS::ShowDatainGrid()
{
    // The grid is first reset to one blank row, so no row from a previous show remains when the
    // list is empty.
    ACG->SetRowCount(2);
    for (Integer c = 0; c < ACG->GetColCount() + ACG->NumHiddenColumns(); ++c)
        ACG->SetCellEx(c, 1, QString());
    if (List_Conn.empty()) {
        TClose->SetEnabled(true);
        return;
    }
    ACG->SetRowCount(Integer(List_Conn.size()) + 1);
    for (Integer k = 1; k <= Integer(List_Conn.size()); ++k) {
        const TConnData& conn = List_Conn[size_t(k - 1)];
        // The last two cells read "Default" when a format equals TConnData's default. For example,
        // fields[1] = 0x0400 gives 4 originator to target and 0 target to originator, so both
        // cells show "Default".
        const QString cells[9] = {
            QStringLiteral("Connection") + QString::number(k),
            conn.ConnName,
            conn.HelpStr,
            QString::number(conn.InstanceOT),
            QString::number(conn.ConnPointOT),
            QString::number(conn.InstanceTO),
            QString::number(conn.ConnPointTO),
            conn.DimHeaderOT == 4 ? QStringLiteral("Default") : QString::number(conn.DimHeaderOT),
            conn.DimHeaderTO == 0 ? QStringLiteral("Default") : QString::number(conn.DimHeaderTO),
        };
        for (Integer c = 0; c < 9; ++c)
            ACG->SetCellEx(c, k, cells[c]);
    }
    ACG->SetRowEx(1);
}

void TFEtherNEtIP_EDS::TCloseTimer(TObject*)
{
    // The timer is disabled first, so the box is shown only once.
    TClose->SetEnabled(false);
    QString text = Lang_Text(4215);
    // An oversized file gets text 4216, with the file name, its size and the limit put into %1, %2
    // and %3; any other failure gets text 4215.
    if (FSize > Max_EDS_File_Size) {
        text = Lang_Text(4216);
        text.replace(QStringLiteral("%1"), EDS_FileName)
            .replace(QStringLiteral("%2"), QString::number(FSize))
            .replace(QStringLiteral("%3"), QString::number(Max_EDS_File_Size));
    }
    Application->MessageBox(text, Application->Title(), MB_OK | MB_ICONERROR);
    SetModalResult(mrCancel);
}
