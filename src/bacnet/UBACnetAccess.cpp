/*
 * A step dialog that edits the BACnet master's read and write access tables. Each table is a grid
 * on its own tab, and both are bound to a TTableEngine over the "BACnet_Master_Access" rule file.
 * Each time the window is shown, it blanks the tables, reads the master type from ParGen_File,
 * shows or hides the address column to match, refills the position lists, sets the key column and
 * loads the tables. OK validates the data and saves through the engine. The row buttons act on
 * whichever table the engine reports as active, and XML1 hands out the engine's document.
 */
#include "bacnet/UBACnetAccess.h"
#include "platform/FormBuild.h"

#include "bacnet/UBACnetAccessColumns.h"
#include "bacnet/UImportEDEFile.h"

#include "shell/TableEngine.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/PageControl.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/XmlDocument.h"

TFormVar<TFBACnetAccess> FBACnetAccess;

namespace {

// The window is made wide, and FormCreate narrows it on small screens.
constexpr Integer Client_Height = 337;
constexpr Integer Wide_Client_Width = 1305;
constexpr Integer Narrow_Client_Width = 1000;

const TRuleFile File{&BACnet_Master_Access_File, "BACnet_Master_Access", "1.006"};

} // namespace

TFBACnetAccess::TFBACnetAccess(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FBACnetAccess"), Wide_Client_Width, Client_Height),
      FTables(std::make_unique<TTableEngine>(this, File, -1, 1336))
{
    // These handlers are set before the build, and the build wires the buttons and grids.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        // The window shows the tables where the frame's label would stand.
        Label1->SetVisible(false);

        // Each button is 110×30 on P_Button at top 7. The lefts 8, 126 and 244 leave an 8-pixel
        // gap between buttons: 8 + 110 + 8 = 126.
        auto button = [this](const char* name, Integer left) {
            auto* b = Make_Control<TFxButton>(this, P_Button, name);
            b->SetBounds(left, 7, 110, 30);
            b->SetShowHint(true);
            return b;
        };
        Btn_DelRow = button("Btn_DelRow", 8);
        Btn_InsRow = button("Btn_InsRow", 126);
        Btn_Import_CSV = button("Btn_Import_CSV", 244);
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };
        Btn_DelRow->OnClick = [this](TObject* s) { Btn_DelRowClick(s); };
        Btn_InsRow->OnClick = [this](TObject* s) { Btn_InsRowClick(s); };
        Btn_Import_CSV->OnClick = [this](TObject* s) { Btn_Import_CSVClick(s); };

        // The page control fills the client area, with one tab and grid for each direction.
        PageControl1 = Make_Control<TPageControl>(this, this, "PageControl1");
        PageControl1->SetAlign(alClient);
        TS_BACnet_Read = Make_Control<TTabSheet>(this, PageControl1, "TS_BACnet_Read");
        TS_BACnet_Write = Make_Control<TTabSheet>(this, PageControl1, "TS_BACnet_Write");
        ACG1 = Make_Control<TExColumnGrid>(this, TS_BACnet_Read, "ACG1");
        Make_Grid(ACG1, btRead);
        ACG2 = Make_Control<TExColumnGrid>(this, TS_BACnet_Write, "ACG2");
        Make_Grid(ACG2, btWrite);
        // Each grid is registered with the engine together with its tab. The engine's later calls
        // use btRead and btWrite to tell the two tables apart.
        FTables->Add(BACnet_Access_Table(btRead), ACG1, TS_BACnet_Read);
        FTables->Add(BACnet_Access_Table(btWrite), ACG2, TS_BACnet_Write);
        // Only the read table explains its NByte cells.
        ACG1->SetShowHint(true);
        ACG2->SetShowHint(false);

        // Opens EDE exports; FormCreate starts it in the last EDE folder.
        OD_EDE_File = new TOpenDialog(this);
        OD_EDE_File->SetFilter(QStringLiteral("BACnet EDE File (*.csv)|*.csv"));
    });
}

TFBACnetAccess::~TFBACnetAccess()
{
    // The global is cleared only while it still points to this window, so it never loses a newer
    // one.
    if (FBACnetAccess.Unbuilt() == this)
        FBACnetAccess = nullptr;
}

TXMLDocument* TFBACnetAccess::XML1() const
{
    return FTables->Document();
}

void TFBACnetAccess::Make_Grid(TExColumnGrid* Grid, TBACnet_Table Table)
{
    Setup_BACnet_Grid(Grid, BACnet_Access_Table(Table), 32, BACnet_Access_Rows + 1);
    // Both grids send their hints to one handler, which picks the table by Sender.
    Grid->OnGridHint = [this](TObject* s, Integer r, Integer c, QString& h) { ACG1GridHint(s, r, c, h); };
}

// ------------------------------------------------------------ creation and showing

void TFBACnetAccess::FormCreate(TObject*)
{
    Frame_Create();
    // Screens wider than 1270 pixels get 1305. Narrower screens, or no Screen at all, get 1000.
    SetClientWidth(Screen && Screen->Width() > 1270 ? Wide_Client_Width : Narrow_Client_Width);
    Set_Lang();
    // The conversion lists are never used: their columns stay hidden.
    ACG1->HideColumn(Read_Col_Convertion);
    ACG2->HideColumn(Write_Col_Convertion);
    OD_EDE_File->SetInitialDir(Last_EDE_Folder);
}

void TFBACnetAccess::Read_BACnet_Type()
{
    // Reset first, so that a missing file, a broken file or a missing node each leaves 0, and
    // FormShow then treats the master as BACnet/IP.
    App_BACnet_Type = 0;
    if (!FileExists(ParGen_File)) {
        Application->MessageBox(Lang_Text(1357), Application->Title(), MB_OK | MB_ICONERROR);
        return;
    }
    TXMLDocument doc;
    if (!doc.LoadFromFile(ParGen_File)) {
        // A broken file: its reason, then the tables work as for BACnet/IP.
        Application->MessageBox(doc.ErrorMessage(), Application->Title(), MB_OK | MB_ICONERROR);
        return;
    }
    const TXMLNode type = doc.Root().FindChild(QStringLiteral("BACnet_Master_Type"));
    if (type.IsNull()) {
        Application->MessageBox(Lang_Text(1357), Application->Title(), MB_OK | MB_ICONERROR);
        return;
    }
    // Text that is not a number also gives 0.
    App_BACnet_Type = Text_To_Int(type.Text(), 0);
}

void TFBACnetAccess::FormShow(TObject*)
{
    FTables->Blank_Rows();
    PageControl1->SetActivePage(TS_BACnet_Read);
    Read_BACnet_Type();

    // Types 0 and 1 show column 2 under a type-specific header, and any other type hides it. For
    // example, type 1 gives header 1310 on the read grid and 1322 on the write grid.
    for (TExColumnGrid* g : {ACG1, ACG2}) {
        if (App_BACnet_Type == 0 || App_BACnet_Type == 1) {
            const bool ip = App_BACnet_Type == 0;
            const Integer header = g == ACG1 ? (ip ? 1309 : 1310) : (ip ? 1321 : 1322);
            g->Columns()->Items(2)->SetHeader(Lang_Text(header));
            g->UnHideColumn(2);
        } else {
            g->HideColumn(2);
        }
    }

    // The position lists are rebuilt on every show with the entries "0" to "1439", which makes
    // 1440 entries.
    for (auto [g, col] : {std::pair<TExColumnGrid*, Integer>{ACG1, Read_Col_Position}, std::pair<TExColumnGrid*, Integer>{ACG2, Write_Col_Position}}) {
        TStringList* items = g->Columns()->Items(col)->ComboItems();
        items->Clear();
        for (Integer i = 0; i < 1440; ++i)
            items->Add(Number_Text(i));
    }

    // The address ends the tables while there is an address column, else
    // the Object Type.
    FTables->Set_Key(btRead, Key_Col());
    FTables->Set_Key(btWrite, Key_Col());
    // Loads only after the key columns are set, so the tables are read with the key that matches
    // the type.
    FTables->Load();
}

// ------------------------------------------------------------ OK

Integer TFBACnetAccess::Key_Col() const
{
    // Column 2 is the address column, which exists only for types 0 and 1. Any other type keys on
    // column 3.
    return App_BACnet_Type == 0 || App_BACnet_Type == 1 ? 2 : 3;
}

void TFBACnetAccess::Btn_OKClick(TObject*)
{
    // Save runs only if the checks pass, and the window stays open if either step fails.
    if (Controllo_dati() && FTables->Save())
        SetModalResult(mrOk);
}

// ------------------------------------------------------------ rows

void TFBACnetAccess::Btn_DelRowClick(TObject*)
{
    FTables->Delete_Row(FTables->Active());
}

void TFBACnetAccess::Btn_InsRowClick(TObject*)
{
    FTables->Insert_Row(FTables->Active());
}

// ------------------------------------------------------------ hints

void TFBACnetAccess::ACG1GridHint(TObject* Sender, Integer ARow, Integer ACol, QString& HintStr)
{
    // The visible column index is turned into the real index first, because hidden columns shift
    // the visible ones.
    if (Sender == ACG1)
        HintStr = Str_Hint_Read(ARow, ACG1->RealColIndex(ACol));
    else if (Sender == ACG2)
        HintStr = Str_Hint_Write(ARow, ACG2->RealColIndex(ACol));
    else
        HintStr.clear();
}

QString TFBACnetAccess::Str_Hint_Write(Integer, Integer)
{
    return QString();
}

// ------------------------------------------------------------ texts

void TFBACnetAccess::Set_Lang()
{
    // The header captions come from the rule tables, and all the other texts from the language
    // file.
    SetCaption(Lang_Text(1300));
    L_SW_Desc->SetCaption(Lang_Text(1301));
    Btn_OK->SetCaption(Lang_Text(1302));
    Btn_Cancel->SetCaption(Lang_Text(1303));
    Btn_DelRow->SetCaption(Lang_Text(1304));
    Btn_InsRow->SetCaption(Lang_Text(1305));
    Btn_Import_CSV->SetCaption(Lang_Text(1359));
    TS_BACnet_Read->SetCaption(Lang_Text(1306));
    TS_BACnet_Write->SetCaption(Lang_Text(1307));
    Set_Rule_Headers(ACG1, BACnet_Access_Table(btRead));
    Set_Rule_Headers(ACG2, BACnet_Access_Table(btWrite));
}
