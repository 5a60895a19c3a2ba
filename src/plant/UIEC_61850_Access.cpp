/*
 * Lets the user pick IEC 61850 variables and data sets from device model files and keeps them in
 * the client file. Model files are copied into the project's ICD_Catalog folder, parsed and listed
 * on the left. Clicking a line builds that device's tree, and clicking a tree node selects a leaf
 * attribute or a data set, which Add Var turns into a row. Rows name their device by its position
 * in List_IEC_Dev, data-set row r is List_DataSet entry r - 1, and FTree_Device records whose
 * nodes the tree holds. Each showing clears everything and rereads the file; OK checks the rows
 * and writes them.
 */
#include "plant/UIEC_61850_Access.h"
#include "platform/FormBuild.h"

#include "controls/FxButton.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/ExtCtrls.h"
#include "platform/FileSystem.h"
#include "platform/ImageList.h"
#include "platform/PageControl.h"
#include "platform/Splitter.h"
#include "platform/StdControls.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "platform/TreeView.h"
#include "platform/XmlDocument.h"
#include "shell/ErrorBox.h"
#include "shell/TextChecks.h"
#include "shell/TableEngine.h"
#include "shell/UComon.h"
#include "shell/ULanguage.h"

#include <QFileInfo>

TFormVar<TFIEC_61850_Access> FIEC_61850_Access;

namespace {

// Columns of the data-attribute table.
enum {
    // Column 0 of every table holds the row number, so the named columns start at 1 and the last
    // enumerator equals the column count: DA_Columns is 19, DataSet_Columns 9 and Member_Columns
    // 8.
    cIndex = 1, cbType, cFC, cReference, cStart_Byte, cNum_Byte, cIP_Address, cPort, cOn_Change, cOn_CMD, cOn_Timer,
    cTime, cPosition, cStart_Bit, cRead_Write, cConvertion, cMolt_Fact, cMnemonic, DA_Columns,
};
// Columns of the data-set table.
enum { dIndex = 1, dReference, dGoose_Name, dEn_Goose, dIP_Address, dPort, dTime, dMnemonic, DataSet_Columns };
// Columns of the member table.
enum { mbType = 1, mReference, mPosition, mStart_Bit, mConvertion, mMult_Fact, mMnemonic, Member_Columns };

// The tree's pictures, by kind of node.
enum { imgDevice, imgLDevice, imgLN, imgDO, imgDA, imgDataSet };

// How Make_Grid sets up a column. kText is a plain editable cell, kReadOnly is a grey locked cell
// filled from the model, and kCheck is a Y/N check box. The other three kinds pick from fixed
// lists: bits 0 to 7, Read or Write, and None or ItoF/FtoI.
enum TKind { kText, kReadOnly, kCheck, kBits, kRead_Write, kConvertion };

// Header and Hint are language text numbers that Set_Lang applies to the variables table only. The
// other two tables carry -1 in both and use Fixed_Header as it stands.
struct TColumn {
    Integer Width;
    TKind Kind;
    Integer Header;  // language text (data-attribute table only)
    Integer Hint;
    const char* Fixed_Header = nullptr;
};

// The Index column names the catalogue device a row was added from: it is
// kept by the window (Add Var, Remove IEC Device), never typed.
const TColumn DA_Table[DA_Columns] = {
    {30, kText, 4918, 4935},       {45, kReadOnly, 4919, 4936},   {85, kReadOnly, 4920, 4937},
    {35, kReadOnly, 4921, 4938},   {250, kReadOnly, 4922, 4939},  {70, kText, 4958, 4960},
    {70, kText, 4959, 4961},       {105, kText, 4923, 4940},      {50, kText, 4924, 4941},
    {70, kCheck, 4925, 4942},      {60, kCheck, 4926, 4943},      {65, kCheck, 4927, 4944},
    {70, kText, 4928, 4945},       {60, kText, 4929, 4946},       {60, kBits, 4930, 4947},
    {55, kRead_Write, 4931, 4948}, {80, kConvertion, 4932, 4949}, {65, kText, 4933, 4950},
    {120, kText, 4934, 4951},
};

const TColumn DataSet_Table[DataSet_Columns] = {
    {30, kText, -1, -1, "N"},           {45, kReadOnly, -1, -1, "Index"},    {260, kReadOnly, -1, -1, "Reference"},
    {110, kReadOnly, -1, -1, "Goose Name"}, {70, kCheck, -1, -1, "En. Goose"}, {105, kText, -1, -1, "IP Address"},
    {50, kText, -1, -1, "Port"},         {70, kText, -1, -1, "Time (ms)"},     {120, kText, -1, -1, "Mnemonic"},
};

const TColumn Member_Table[Member_Columns] = {
    {30, kText, -1, -1, "N"},           {75, kReadOnly, -1, -1, "bType"},    {190, kReadOnly, -1, -1, "Reference"},
    {60, kText, -1, -1, "Position"},    {60, kBits, -1, -1, "Start Bit"},    {80, kConvertion, -1, -1, "Convertion"},
    {65, kText, -1, -1, "Mult Fact"},   {90, kText, -1, -1, "Mnemonic"},
};

// Cell colours: what the user types, what the model gives, the check boxes.
constexpr TColor Text_Color = clWhite;
constexpr TColor Model_Color = TColor(0xEFEFEF);
constexpr TColor Check_Color = TColor(0xB0D8FF);  // red 255, green 216, blue 176

// Highest position the variables table accepts; Row_Fault appends it to the position fault's
// message.
constexpr Integer Max_Position = 1399;

// Fills a combo column's list from literal items, read as Latin-1.
void Set_Items(TGridColumnItem* Item, std::initializer_list<const char*> Items)
{
    TStringList list;
    for (const char* s : Items)
        list.Add(QString::fromLatin1(s));
    Item->SetComboItems(&list);
}

} // namespace

TFIEC_61850_Access::TFIEC_61850_Access(TComponent* AOwner)
    : TStepDialog(AOwner, QStringLiteral("FIEC_61850_Access"), 1200, 550), IL_IEC(std::make_unique<TImageList>()),
      Hint(std::make_unique<TStringList>()), XML1(std::make_unique<TXMLDocument>())
{
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    Form_Build_Step(this, [this] {
        Label1->SetVisible(false);
        Btn_OK->OnClick = [this](TObject* s) { Btn_OKClick(s); };

        // The catalogue on the left.
        P_Devices = Make_Control<TPanel>(this, this, "P_Devices");
        P_Devices->SetBounds(0, 69, 210, 437);
        P_Devices->SetAlign(alLeft);
        P_Devices->SetBevelOuter(bvNone);
        P_Devices->SetShowCaption(false);
        Btn_Add_IEC_Device = Make_Control<TFxButton>(this, P_Devices, "Btn_Add_IEC_Device");
        Btn_Add_IEC_Device->SetBounds(8, 8, 194, 30);
        LB_IEC_Devices = Make_Control<TListBox>(this, P_Devices, "LB_IEC_Devices");
        LB_IEC_Devices->SetBounds(8, 44, 194, 349);
        Btn_Remove_IEC_Device = Make_Control<TFxButton>(this, P_Devices, "Btn_Remove_IEC_Device");
        Btn_Remove_IEC_Device->SetBounds(8, 399, 194, 30);
        Btn_Add_IEC_Device->OnClick = [this](TObject* s) { Btn_Add_IEC_DeviceClick(s); };
        Btn_Remove_IEC_Device->OnClick = [this](TObject* s) { Btn_Remove_IEC_DeviceClick(s); };
        LB_IEC_Devices->OnClick = [this](TObject* s) { LB_IEC_DevicesClick(s); };

        // The chosen device's model beside it.
        Make_Glyphs();
        TV_IEC_Device = Make_Control<TTreeView>(this, this, "TV_IEC_Device");
        TV_IEC_Device->SetBounds(210, 69, 300, 437);
        TV_IEC_Device->SetAlign(alLeft);
        TV_IEC_Device->SetReadOnly(true);
        TV_IEC_Device->SetImages(IL_IEC.get());
        TV_IEC_Device->OnClick = [this](TObject* s) { TV_IEC_DeviceClick(s); };
        TV_IEC_Device->OnCustomDrawItem = [this](TTreeView* s, TTreeNode* n, TCustomDrawState st, bool& d) {
            TV_IEC_DeviceCustomDrawItem(s, n, st, d);
        };

        // The tables on the right.
        PC_DA_DataSet = Make_Control<TPageControl>(this, this, "PC_DA_DataSet");
        PC_DA_DataSet->SetAlign(alClient);
        TS_DA = new TTabSheet(this);
        TS_DA->SetName(QStringLiteral("TS_DA"));
        TS_DA->SetPageControl(PC_DA_DataSet);
        TS_DataSet = new TTabSheet(this);
        TS_DataSet->SetName(QStringLiteral("TS_DataSet"));
        TS_DataSet->SetPageControl(PC_DA_DataSet);
        // These page captions have no text of their own.
        TS_DA->SetCaption(QStringLiteral("Variables"));
        TS_DataSet->SetCaption(QStringLiteral("DataSet"));

        ACG_DA = Make_Grid(TS_DA, "ACG_DA", DA_Columns);
        ACG_DA->SetAlign(alClient);
        ACG_DA->SetShowHint(true);
        ACG_DA->OnGridHint = [this](TObject* s, Integer r, Integer c, QString& h) { ACG_DAGridHint(s, r, c, h); };
        ACG_DataSet = Make_Grid(TS_DataSet, "ACG_DataSet", DataSet_Columns);
        ACG_DataSet->SetBounds(0, 0, 680, 170);
        ACG_DataSet->SetAlign(alTop);
        Splitter1 = Make_Control<TSplitter>(this, TS_DataSet, "Splitter1");
        Splitter1->SetAlign(alTop);
        Splitter1->SetBounds(0, 170, 680, 5);
        ACG_DS_Vars = Make_Grid(TS_DataSet, "ACG_DS_Vars", Member_Columns);
        ACG_DS_Vars->SetAlign(alClient);
        ACG_DS_Vars->OnSelectCell = [this](TObject* s, Integer c, Integer r, bool& can) { ACG_DS_VarsSelectCell(s, c, r, can); };
        ACG_DS_Vars->OnEditCellDone = [this](TObject* s, Integer c, Integer r) { ACG_DS_VarsEditCellDone(s, c, r); };
        // Both of these tables have a Fixed_Header in every entry, so each column gets its heading
        // here, column 0 included ("N"). The variables table gets its headings from Set_Lang
        // instead.
        for (const auto& [grid, table] : {std::pair{ACG_DataSet, DataSet_Table}, std::pair{ACG_DS_Vars, Member_Table}})
            for (Integer c = 0; c < grid->GetColCount(); ++c)
                grid->Columns()->Items(c)->SetHeader(QString::fromLatin1(table[c].Fixed_Header));

        // Row buttons beside OK and Cancel; moving rows has no action.
        const struct {
            TFxButton** Button;
            const char* Name;
            bool Visible;
        } buttons[] = {
            {&Btn_AddVar, "Btn_AddVar", true},
            {&Btn_RemoveVar, "Btn_RemoveVar", true},
            {&Btn_MoveUp, "Btn_MoveUp", false},
            {&Btn_ModeDown, "Btn_ModeDown", false},
        };
        // Each button is 90 wide with an 8 gap, so the left edges fall at 8, 106, 204 and 302. The
        // two move buttons are still made, though hidden, because Set_Lang captions all eight
        // buttons by their position in its array.
        Integer left = 8;
        for (const auto& b : buttons) {
            TFxButton* button = Make_Control<TFxButton>(this, P_Button, b.Name);
            button->SetBounds(left, 7, 90, 30);
            button->SetVisible(b.Visible);
            *b.Button = button;
            left += 98;
        }
        Btn_AddVar->OnClick = [this](TObject* s) { Btn_AddVarClick(s); };
        Btn_RemoveVar->OnClick = [this](TObject* s) { Btn_RemoveVarClick(s); };
        for (TFxButton* b : {Btn_AddVar, Btn_RemoveVar, Btn_Add_IEC_Device, Btn_Remove_IEC_Device})
            b->SetShowHint(true);

        OD_IcdFile = new TOpenDialog(this);
        OD_IcdFile->SetName(QStringLiteral("OD_IcdFile"));
        OD_IcdFile->SetFilter(QStringLiteral("SCL Files (*.scd, *.ssd, *.sed, *.icd, *.iid, *.cid)|*.scd; *.ssd; *.sed; "
                                             "*.icd; *.iid; *.cid;|Any File (*.*)|*.*"));
    });
}

TFIEC_61850_Access::~TFIEC_61850_Access()
{
    // The tree goes with the form's components, after the image list.
    if (TV_IEC_Device)
        TV_IEC_Device->SetImages(nullptr);
    if (FIEC_61850_Access.Unbuilt() == this)
        FIEC_61850_Access = nullptr;
}

// Builds one of the three tables and picks its column table by count, which works only because the
// three counts (19, 9, 8) differ. It makes two rows: the header and one blank row, which Take_Row
// and Row_Holds_Item treat as empty. Column 0 gets only its width; every other column starts
// white, and its kind may then grey it, lock it or give it an editor. All three tables get the
// same click, double-click and key handlers, which tell the tables apart by Sender.
TExColumnGrid* TFIEC_61850_Access::Make_Grid(TWinControl* Parent, const char* Name, Integer Columns)
{
    const TColumn* table = Columns == DA_Columns ? DA_Table : Columns == DataSet_Columns ? DataSet_Table : Member_Table;
    TExColumnGrid* g = Make_Control<TExColumnGrid>(this, Parent, Name);
    g->SetColCount(Columns);
    g->SetRowCount(2);
    g->SetOptions(g->Options() | goEditing | goColSizing);
    for (Integer c = 0; c < Columns; ++c) {
        TGridColumnItem* item = g->Columns()->Items(c);
        item->SetWidth(table[c].Width);
        if (c == 0)
            continue;
        item->SetColor(Text_Color);
        switch (table[c].Kind) {
        case kText:
            break;
        case kReadOnly:
            item->SetReadOnly(true);
            item->SetColor(Model_Color);
            break;
        case kCheck:
            item->SetEditor(edDataCheckBox);
            item->SetCheckTrue(QStringLiteral("Y"));
            item->SetCheckFalse(QStringLiteral("N"));
            item->SetAlignment(taCenter);
            item->SetColor(Check_Color);
            break;
        case kBits:
            item->SetEditor(edComboList);
            Set_Items(item, {"0", "1", "2", "3", "4", "5", "6", "7"});
            break;
        case kRead_Write:
            item->SetEditor(edComboList);
            Set_Items(item, {"Read", "Write"});
            break;
        case kConvertion:
            item->SetEditor(edComboList);
            Set_Items(item, {"None", "ItoF/FtoI"});
            break;
        }
    }
    g->OnClickCell = [this](TObject* s, Integer r, Integer c) { ClickCell(s, r, c); };
    g->OnDblClickCell = [this](TObject* s, Integer r, Integer c) { ACG_DADblClickCell(s, r, c); };
    g->OnKeyPress = [this](TObject* s, QChar& k) { ACG_DAKeyPress(s, k); };
    // What is typed into a row that stands for no variable would be in no
    // file: the blank row takes no edits.
    g->OnCanEditCell = [this, g](TObject*, Integer Row, Integer, bool& CanEdit) {
        if (!Row_Holds_Item(g, Row))
            CanEdit = false;
    };
    return g;
}

// Tells whether a row stands for a stored item. For the member table the row number does not
// matter: any row holds a member while the shown data set is still inside List_DataSet. A data-set
// row must lie within List_DataSet. A variables row holds an item unless the table has only one
// body row and that row's Index cell is empty.
bool TFIEC_61850_Access::Row_Holds_Item(const TExColumnGrid* Grid, Integer Row) const
{
    if (Grid == ACG_DS_Vars)
        return FShown_DataSet_Row >= 1 && FShown_DataSet_Row <= Integer(List_DataSet.size());
    if (Grid == ACG_DataSet)
        return Row >= 1 && Row <= Integer(List_DataSet.size());
    return !(Grid->GetRowCount() == 2 && Grid->GetCellEx(1, 1).isEmpty());
}

// Draws the six 16 by 16 tree pictures into IL_IEC in the order of the img enum, which the tree
// uses as the image index: device, logical device, logical node, data object, attribute, then data
// set.
void TFIEC_61850_Access::Make_Glyphs()
{
    // Drawn here so that the program needs no image files; the fuchsia
    // background is left out.
    const auto add = [this](const std::function<void(TCanvas*)>& draw) {
        TBitmap bitmap(16, 16);
        TCanvas* c = bitmap.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect{0, 0, 16, 16});
        draw(c);
        IL_IEC->AddMasked(&bitmap, clFuchsia);
    };
    const auto box = [](TCanvas* c, TColor pen, TColor fill, TRect r) {
        c->Pen()->SetColor(pen);
        c->Brush()->SetColor(fill);
        c->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    };
    // Device: a grey box with a green lamp.
    add([&](TCanvas* c) {
        box(c, RGB(70, 70, 70), RGB(200, 200, 200), {1, 3, 15, 13});
        box(c, RGB(0, 110, 0), RGB(0, 190, 0), {3, 6, 6, 9});
    });
    // Logical device: a yellow folder.
    add([&](TCanvas* c) {
        box(c, RGB(150, 110, 0), RGB(250, 210, 80), {1, 4, 15, 14});
        box(c, RGB(150, 110, 0), RGB(250, 210, 80), {1, 2, 7, 5});
    });
    // Logical node: a violet block.
    add([&](TCanvas* c) { box(c, RGB(90, 40, 130), RGB(170, 120, 220), {2, 2, 14, 14}); });
    // Data object: a blue disc.
    add([&](TCanvas* c) {
        c->Pen()->SetColor(RGB(0, 0, 160));
        c->Brush()->SetColor(RGB(70, 120, 240));
        c->Ellipse(2, 2, 14, 14);
    });
    // Data attribute: a small grey square.
    add([&](TCanvas* c) { box(c, RGB(80, 80, 80), RGB(235, 235, 235), {4, 4, 12, 12}); });
    // Data set: a green list.
    add([&](TCanvas* c) {
        box(c, RGB(0, 100, 0), RGB(220, 245, 220), {2, 1, 14, 15});
        c->Pen()->SetColor(RGB(0, 150, 0));
        for (Integer y : {4, 7, 10}) {
            c->MoveTo(4, y);
            c->LineTo(12, y);
        }
    });
}

// ------------------------------------------------------------ creation, texts

void TFIEC_61850_Access::FormCreate(TObject*)
{
    Frame_Create();
    PC_DA_DataSet->SetActivePage(TS_DA);
    Set_Lang();
}

// Captions and hints come from two runs of eight numbers, 4902 to 4909 and 4910 to 4917, in the
// order of the array. For example, Btn_Add_IEC_Device is seventh, so it gets 4908 and 4916. Hint
// is cleared first so that a second call does not add a second set. Entry c of Hint is the hint
// for real column c, which is how ACG_DAGridHint reads it.
void TFIEC_61850_Access::Set_Lang()
{
    SetCaption(Lang_Text(4900));
    L_SW_Desc->SetCaption(Lang_Text(4901));
    TFxButton* const buttons[] = {Btn_OK,    Btn_Cancel,   Btn_AddVar,         Btn_RemoveVar,
                                  Btn_MoveUp, Btn_ModeDown, Btn_Add_IEC_Device, Btn_Remove_IEC_Device};
    for (Integer i = 0; i < 8; ++i) {
        buttons[i]->SetCaption(Lang_Text(4902 + i));
        buttons[i]->SetHint(Lang_Text(4910 + i));
    }
    Hint->Clear();
    for (Integer c = 0; c < DA_Columns; ++c) {
        ACG_DA->Columns()->Items(c)->SetHeader(Lang_Text(DA_Table[c].Header));
        Hint->Add(Lang_Text(DA_Table[c].Hint));
    }
}

// ------------------------------------------------------------ showing

void TFIEC_61850_Access::Reset_Table(TExColumnGrid* Grid)
{
    const Integer columns = Grid->GetColCount() + Grid->NumHiddenColumns();
    for (Integer r = 1; r < Grid->GetRowCount(); ++r)
        for (Integer c = 0; c < columns; ++c) {
            Grid->SetCellEx(c, r, QString());
            Grid->SetReadOnly(c, r, false);
        }
    Grid->SetRowCount(2);
}

// Each showing starts from nothing: the choices, the tree, the device list and all three tables
// are cleared before the client file is read back. FGuard is told which file this showing reads. A
// file that exists but fails to read is marked failed, for Confirm_Replace in Btn_OKClick; a
// missing file is no failure. The tables are sent home only on the first showing or when the
// project folder has changed.
void TFIEC_61850_Access::FormShow(TObject*)
{
    DataSet_Row_Select = 0;
    FShown_DataSet_Row = 0;
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    // The tree shows nothing of the devices about to go.
    TV_IEC_Device->Items()->Clear();
    NODE_ORIG = nullptr;
    FTree_Device = nullptr;
    LB_IEC_Devices->Clear();
    while (!List_IEC_Dev.empty())
        List_IEC_Dev.pop_back();
    while (!List_DataSet.empty())
        List_DataSet.pop_back();
    Reset_Table(ACG_DA);
    Reset_Table(ACG_DataSet);
    Reset_Table(ACG_DS_Vars);
    FGuard.Begin(IEC_61850_Client_File);
    if (FileExists(IEC_61850_Client_File) && !Read_Client_File())
        FGuard.Set_Failed();
    if (FNever_Shown || FShown_Configuration != Project_Folder)
        for (TExColumnGrid* g : {ACG_DA, ACG_DataSet, ACG_DS_Vars})
            Table_Home(g);
    FNever_Shown = false;
    FShown_Configuration = Project_Folder;
}

// ------------------------------------------------------------ catalogue

QString TFIEC_61850_Access::Catalogue_Folder()
{
    // Ends in a path delimiter, so a file name can be appended as it is.
    return Project_Folder + PathDelim + QStringLiteral("ICD_Catalog") + PathDelim;
}

// Null when no line is chosen (ItemIndex -1) or when the index lies beyond the list.
TIEC_Device* TFIEC_61850_Access::Chosen_Device() const
{
    const Integer i = LB_IEC_Devices->ItemIndex();
    return i >= 0 && i < Integer(List_IEC_Dev.size()) ? List_IEC_Dev[size_t(i)].get() : nullptr;
}

void TFIEC_61850_Access::Show_IEC_Devices()
{
    // The chosen line stays chosen: Add Var takes its position.
    const Integer chosen = LB_IEC_Devices->ItemIndex();
    LB_IEC_Devices->Items()->Clear();
    for (const auto& d : List_IEC_Dev)
        LB_IEC_Devices->Items()->Add(d->fName);
    LB_IEC_Devices->SetItemIndex(chosen < Integer(List_IEC_Dev.size()) ? chosen : -1);
}

// Copies the chosen model file into the catalogue folder, then parses the catalogue copy rather
// than the chosen file, and appends the device to the list. If a file of that name is already
// there, Cancel stops, No keeps the catalogue's file and parses it as it is, and Yes overwrites
// it. A failure to create the folder, copy or parse shows an error and adds nothing. The new
// device is not chosen, and the tree is left as it was.
void TFIEC_61850_Access::Btn_Add_IEC_DeviceClick(TObject*)
{
    if (!OD_IcdFile->Execute())
        return;
    const QString chosen = OD_IcdFile->FileName();
    const QString folder = Catalogue_Folder();
    if (!ForceDirectories(folder)) {
        Error_Box(QStringLiteral("The folder %1 cannot be created.").arg(folder));
        return;
    }
    const QString target = folder + ExtractFileName(chosen);
    bool copy = true;
    if (FileExists(target)) {
        const Integer answer =
            Application->MessageBox(QStringLiteral("File already exists in catalog directory. Do you want to overwrite file?"),
                                    Application->Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        copy = answer == IDYES;
    }
    // A catalogue file chosen again is its own copy.
    const QString source = QFileInfo(chosen).canonicalFilePath();
    // An empty canonical path, as for a file that cannot be found, does not stop the copy attempt;
    // CopyFile is then tried and any error it gives is shown.
    if (copy && (source.isEmpty() || source != QFileInfo(target).canonicalFilePath())) {
        QString error;
        if (!CopyFile(chosen, target, false, &error)) {
            Error_Box(error);
            return;
        }
    }
    QString error;
    std::unique_ptr<TIEC_Device> device = TIEC_Device::Create(target, error);
    if (!device) {
        Error_Box(error);
        return;
    }
    List_IEC_Dev.push_back(std::move(device));
    Show_IEC_Devices();
}

// Compares by address, so only a data set of this very device model counts, not one with the same
// name in another device.
bool TFIEC_61850_Access::Holds_DataSet(const TIEC_Device& Device, const TIEC_DataSet* DataSet)
{
    for (const auto& ld : Device.List_LDevice)
        for (const auto& ln : ld->List_LN)
            for (const auto& ds : ln->List_DataSet)
                if (ds.get() == DataSet)
                    return true;
    return false;
}

// Removes the chosen device unless a variables row, a data-set row or a chosen data set still
// refers to it. A refusal returns without any message.
void TFIEC_61850_Access::Btn_Remove_IEC_DeviceClick(TObject*)
{
    const Integer i = LB_IEC_Devices->ItemIndex();
    if (i < 0 || i >= Integer(List_IEC_Dev.size()))
        return;
    // A device that a row still reads from stays: the rows name it by
    // position, and the chosen data sets (with their members) point into
    // its model, whatever their rows' Index cells say.
    for (TExColumnGrid* g : {ACG_DA, ACG_DataSet})
        for (Integer r = 1; r < g->GetRowCount(); ++r)
            if (Text_To_Int(g->GetCellEx(1, r), -1) == i)
                return;
    const TIEC_Device& device = *List_IEC_Dev[size_t(i)];
    for (const auto& choice : List_DataSet)
        if (choice->Select_DataSet != nullptr && Holds_DataSet(device, choice->Select_DataSet))
            return;
    // The tree's nodes belong to the device being removed, so the tree is emptied along with it.
    if (FTree_Device == List_IEC_Dev[size_t(i)].get()) {
        TV_IEC_Device->Items()->Clear();
        NODE_ORIG = nullptr;
        FTree_Device = nullptr;
    }
    LB_IEC_Devices->Items()->Delete(i);
    List_IEC_Dev.erase(List_IEC_Dev.begin() + i);
    // Rows naming a higher position move down one so they keep naming the same device. Example:
    // removing device 1 of three turns Index 2 into 1. No row can hold 1 itself, since such a row
    // would have stopped the removal.
    for (TExColumnGrid* g : {ACG_DA, ACG_DataSet})
        for (Integer r = 1; r < g->GetRowCount(); ++r) {
            const Integer index = Text_To_Int(g->GetCellEx(1, r), -1);
            if (index > i)
                g->SetCellEx(1, r, QString::number(index - 1));
        }
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
}

// ------------------------------------------------------------ tree

void TFIEC_61850_Access::LB_IEC_DevicesClick(TObject*)
{
    // Rebuilds the tree for the chosen line between BeginUpdate and EndUpdate. It records that
    // device in FTree_Device, which TV_IEC_DeviceClick and Btn_AddVarClick compare against the
    // chosen line. The old choices are dropped because they came from the tree that was just
    // cleared.
    TIEC_Device* device = Chosen_Device();
    if (device == nullptr)
        return;
    TTreeNodes* items = TV_IEC_Device->Items();
    items->BeginUpdate();
    items->Clear();
    Show_Tree_IEC_Device(device);
    items->EndUpdate();
    FTree_Device = device;
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
}

namespace {

// The selected image is the same picture, so a node keeps its icon when it is selected.
TTreeNode* Add_Node(TTreeView* Tree, TTreeNode* Parent, const QString& Text, Integer Image, bool Expanded)
{
    TTreeNode* node = Tree->Items()->AddChild(Parent, Text);
    node->SetImageIndex(Image);
    node->SetSelectedIndex(Image);
    node->SetExpanded(Expanded);
    return node;
}

} // namespace

// Each model object stores the node made for it in TreeNode, and the searches find a choice by
// comparing these pointers. They are overwritten on every rebuild, which is why TV_IEC_DeviceClick
// searches only the device in FTree_Device. Device, logical device and logical node nodes open
// expanded; data objects, attributes and data sets start closed.
void TFIEC_61850_Access::Show_Tree_IEC_Device(TIEC_Device* Device)
{
    NODE_ORIG = Add_Node(TV_IEC_Device, nullptr, Device->fName, imgDevice, true);
    Device->TreeNode = NODE_ORIG;
    for (const auto& ld : Device->List_LDevice)
        Show_Tree_IEC_LDevice(NODE_ORIG, ld.get());
}

void TFIEC_61850_Access::Show_Tree_IEC_LDevice(TTreeNode* Parent, TIEC_LDevice* LDevice)
{
    LDevice->TreeNode = Add_Node(TV_IEC_Device, Parent, LDevice->fName, imgLDevice, true);
    for (const auto& ln : LDevice->List_LN)
        Show_Tree_IEC_LN(LDevice->TreeNode, ln.get());
}

void TFIEC_61850_Access::Show_Tree_IEC_LN(TTreeNode* Parent, TIEC_LN* LN)
{
    // The node text joins prefix, class and instance with nothing between them: "Q0" + "XCBR" +
    // "1" gives "Q0XCBR1".
    LN->TreeNode = Add_Node(TV_IEC_Device, Parent, LN->fPrefix + LN->flnClass + LN->fInst, imgLN, true);
    for (const auto& d : LN->List_DO)
        Show_Tree_IEC_DO(LN->TreeNode, d.get());
    // Data sets come after all data objects under the logical node.
    for (const auto& ds : LN->List_DataSet)
        Show_Tree_IEC_DataSet(LN->TreeNode, ds.get());
}

void TFIEC_61850_Access::Show_Tree_IEC_DO(TTreeNode* Parent, TIEC_DO* DO)
{
    DO->TreeNode = Add_Node(TV_IEC_Device, Parent, DO->fName, imgDO, false);
    // Sub-objects come before the attributes of the same object.
    for (const auto& sub : DO->List_DO)
        Show_Tree_IEC_DO(DO->TreeNode, sub.get());
    for (const auto& da : DO->List_DA)
        Show_Tree_IEC_DA(DO->TreeNode, da.get());
}

void TFIEC_61850_Access::Show_Tree_IEC_DA(TTreeNode* Parent, TIEC_DA* DA)
{
    DA->TreeNode = Add_Node(TV_IEC_Device, Parent, DA->fName, imgDA, false);
    for (const auto& sub : DA->List_DA)
        Show_Tree_IEC_DA(DA->TreeNode, sub.get());
}

void TFIEC_61850_Access::Show_Tree_IEC_DataSet(TTreeNode* Parent, TIEC_DataSet* DataSet)
{
    DataSet->TreeNode = Add_Node(TV_IEC_Device, Parent, DataSet->fName, imgDataSet, false);
}

// Data objects are drawn in blue, data sets in green and every other node in black.
void TFIEC_61850_Access::TV_IEC_DeviceCustomDrawItem(TTreeView* Sender, TTreeNode* Node, Cardinal State, bool&)
{
    // The highlight of the selected row keeps its own text colour.
    if (State & cdsSelected)
        return;
    TColor color = clBlack;
    if (Node->ImageIndex() == imgDO)
        color = clBlue;
    else if (Node->ImageIndex() == imgDataSet)
        color = RGB(0, 128, 0);
    Sender->Canvas()->Font()->SetColor(color);
}

void TFIEC_61850_Access::TV_IEC_DeviceClick(TObject*)
{
    // Both choices are cleared first. A click on a node that is neither a leaf attribute nor a
    // data set, or on the tree of a device no longer chosen, therefore leaves nothing for Add Var.
    // An attribute is looked for first; the node is tried as a data set only if no attribute
    // matches.
    Selected_IEC_DA = nullptr;
    Selected_IEC_DS = nullptr;
    // Only the device the tree shows has its nodes.
    TIEC_Device* device = Chosen_Device();
    TTreeNode* node = TV_IEC_Device->Selected();
    if (device == nullptr || device != FTree_Device || node == nullptr)
        return;
    Selected_IEC_DA = Search_Node_Selected(device, node);
    if (Selected_IEC_DA == nullptr)
        Selected_IEC_DS = Search_Node_Selected_DataSet(device, node);
}

// Walks logical devices, logical nodes, data objects and their sub-objects, and returns the first
// leaf attribute whose node matches.
TIEC_DA* TFIEC_61850_Access::Search_Node_Selected(TIEC_Device* Device, TTreeNode* Node) const
{
    for (const auto& ld : Device->List_LDevice)
        if (TIEC_DA* da = Search_Node_LDevice(ld.get(), Node))
            return da;
    return nullptr;
}

TIEC_DA* TFIEC_61850_Access::Search_Node_LDevice(TIEC_LDevice* LDevice, TTreeNode* Node) const
{
    for (const auto& ln : LDevice->List_LN)
        if (TIEC_DA* da = Search_Node_LN(ln.get(), Node))
            return da;
    return nullptr;
}

TIEC_DA* TFIEC_61850_Access::Search_Node_LN(TIEC_LN* LN, TTreeNode* Node) const
{
    for (const auto& d : LN->List_DO)
        if (TIEC_DA* da = Search_Node_DO(d.get(), Node))
            return da;
    return nullptr;
}

TIEC_DA* TFIEC_61850_Access::Search_Node_DO(TIEC_DO* DO, TTreeNode* Node) const
{
    for (const auto& sub : DO->List_DO)
        if (TIEC_DA* da = Search_Node_DO(sub.get(), Node))
            return da;
    for (const auto& a : DO->List_DA)
        if (TIEC_DA* da = Search_Node_DA(a.get(), Node))
            return da;
    return nullptr;
}

TIEC_DA* TFIEC_61850_Access::Search_Node_DA(TIEC_DA* DA, TTreeNode* Node) const
{
    // Only a leaf is a variable; a structure's node chooses nothing.
    if (DA->TreeNode == Node)
        return DA->List_DA.empty() ? DA : nullptr;
    for (const auto& sub : DA->List_DA)
        if (TIEC_DA* da = Search_Node_DA(sub.get(), Node))
            return da;
    return nullptr;
}

TIEC_DataSet* TFIEC_61850_Access::Search_Node_Selected_DataSet(TIEC_Device* Device, TTreeNode* Node) const
{
    for (const auto& ld : Device->List_LDevice)
        if (TIEC_DataSet* ds = Search_Node_LDevice_DataSet(ld.get(), Node))
            return ds;
    return nullptr;
}

TIEC_DataSet* TFIEC_61850_Access::Search_Node_LDevice_DataSet(TIEC_LDevice* LDevice, TTreeNode* Node) const
{
    for (const auto& ln : LDevice->List_LN)
        if (TIEC_DataSet* ds = Search_Node_LN_DataSet(ln.get(), Node))
            return ds;
    return nullptr;
}

// Data sets hang only under logical nodes, so this search goes no deeper.
TIEC_DataSet* TFIEC_61850_Access::Search_Node_LN_DataSet(TIEC_LN* LN, TTreeNode* Node) const
{
    for (const auto& ds : LN->List_DataSet)
        if (ds->TreeNode == Node)
            return ds.get();
    return nullptr;
}

// ------------------------------------------------------------ variables

Integer TFIEC_61850_Access::Take_Row(TExColumnGrid* Grid)
{
    if (Grid->GetRowCount() == 2 && Grid->GetCellEx(1, 1).isEmpty())
        return 1;
    Grid->SetRowCount(Grid->GetRowCount() + 1);
    return Grid->GetRowCount() - 1;
}

void TFIEC_61850_Access::Btn_AddVarClick(TObject*)
{
    // A choice belongs to the device of the tree, which must still be the
    // chosen line: its position goes into the row.
    if (Chosen_Device() == nullptr || Chosen_Device() != FTree_Device)
        return;
    const QString index = QString::number(LB_IEC_Devices->ItemIndex());
    // A leaf attribute sets every column of its row. The first five get the number, the device
    // position, and the type, functional constraint and reference from the model. The three check
    // columns get YN(false), and all other columns are set empty.
    if (Selected_IEC_DA != nullptr) {
        PC_DA_DataSet->SetActivePage(TS_DA);
        const Integer r = Take_Row(ACG_DA);
        const TIEC_DA& da = *Selected_IEC_DA;
        const QString cells[DA_Columns] = {QString::number(r), index, da.fbType, da.fFC, da.fReference, QString(),
                                           QString(), QString(), QString(), YN(false), YN(false), YN(false)};
        for (Integer c = 0; c < DA_Columns; ++c)
            ACG_DA->SetCellEx(c, r, cells[c]);
        // Run over the whole table so that the new row's start and count cells are filled and
        // locked when its type has a fixed size.
        Set_Start_Num_Byte();
    } else if (Selected_IEC_DS != nullptr) {
        PC_DA_DataSet->SetActivePage(TS_DataSet);
        // The blank row is taken only while no data set is chosen: row r is
        // always choice r - 1.
        Integer r = 1;
        if (!List_DataSet.empty()) {
            ACG_DataSet->SetRowCount(ACG_DataSet->GetRowCount() + 1);
            r = ACG_DataSet->GetRowCount() - 1;
        }
        const TIEC_DataSet& ds = *Selected_IEC_DS;
        // En. Goose is YN of whether the model gives the data set a GOOSE name; the IP address,
        // port, time and mnemonic cells are set empty.
        const QString cells[DataSet_Columns] = {QString::number(r), index, ds.fReference, ds.fGooseName,
                                                YN(!ds.fGooseName.isEmpty())};
        for (Integer c = 0; c < DataSet_Columns; ++c)
            ACG_DataSet->SetCellEx(c, r, cells[c]);
        // The choice keeps pointers into the device model, one member for each attribute of the
        // data set, with its type and reference copied. These pointers are why
        // Btn_Remove_IEC_DeviceClick refuses to drop the device.
        auto choice = std::make_unique<TDataSet>();
        choice->Select_DataSet = Selected_IEC_DS;
        for (TIEC_DA* member : ds.List_DA) {
            auto m = std::make_unique<TDataSet_DA>();
            m->Select_DA = member;
            m->bType = member->fbType;
            m->Reference = member->fReference;
            choice->List_DAs.push_back(std::move(m));
        }
        List_DataSet.push_back(std::move(choice));
    }
}

// Shifts the text of every row below Row up by one, in all columns but the number column, then
// drops the last row and renumbers column 0. Example: removing row 2 of rows 1 to 3 moves row 3's
// cells into row 2 and leaves rows numbered 1 and 2. Only text moves; per-cell read-only flags
// stay with their cells. Callers blank the single remaining row themselves instead of calling
// this.
void TFIEC_61850_Access::Remove_Row(TExColumnGrid* Grid, Integer Row)
{
    const Integer columns = Grid->GetColCount() + Grid->NumHiddenColumns();
    for (Integer r = Row; r + 1 < Grid->GetRowCount(); ++r)
        for (Integer c = 1; c < columns; ++c)
            Grid->SetCellEx(c, r, Grid->GetCellEx(c, r + 1));
    Grid->SetRowCount(Grid->GetRowCount() - 1);
    for (Integer r = 1; r < Grid->GetRowCount(); ++r)
        Grid->SetCellEx(0, r, QString::number(r));
}

void TFIEC_61850_Access::Btn_RemoveVarClick(TObject*)
{
    // The tables' one guard: a row that stands for nothing takes no change.
    if (PC_DA_DataSet->ActivePage() == TS_DA) {
        const Integer r = ACG_DA->GetRowEx();
        if (r < 1 || r >= ACG_DA->GetRowCount() || !Row_Holds_Item(ACG_DA, r))
            return;
        // The last body row is blanked rather than removed, so the table keeps the blank row that
        // Take_Row reuses.
        if (r == 1 && ACG_DA->GetRowCount() == 2) {
            for (Integer c = 1; c < ACG_DA->GetColCount() + ACG_DA->NumHiddenColumns(); ++c)
                ACG_DA->SetCellEx(c, 1, QString());
        } else {
            Remove_Row(ACG_DA, r);
        }
        // Run again because Remove_Row moves text but not the read-only flags, which must follow
        // the type now in each row.
        Set_Start_Num_Byte();
        return;
    }
    const Integer r = ACG_DataSet->GetRowEx();
    if (!Row_Holds_Item(ACG_DataSet, r))
        return;
    // What the member table shows is kept while the rows still number the
    // data sets as it knows them.
    Store_Shown_Members();
    // With the shown row reset, the Store_Shown_Members call inside Show_DataSet_DAs does nothing.
    // Otherwise it would copy the removed set's member cells into the data set that now holds its
    // position.
    FShown_DataSet_Row = 0;
    List_DataSet.erase(List_DataSet.begin() + (r - 1));
    if (!List_DataSet.empty()) {
        Remove_Row(ACG_DataSet, r);
    } else {
        for (Integer c = 1; c < ACG_DataSet->GetColCount() + ACG_DataSet->NumHiddenColumns(); ++c)
            ACG_DataSet->SetCellEx(c, 1, QString());
    }
    // The member table must not go on showing (and taking edits for) the
    // removed data set.
    Show_DataSet_DAs();
}

// Fills and locks the start and count cells of each row whose type has a fixed size. For any other
// type it unlocks them and keeps what was typed there. The type is matched in upper case, so
// "int16u" gives start 0 and count 2. VISSTRING255 and OCTET64 are not in the list, so their cells
// stay open and Row_Fault checks them.
void TFIEC_61850_Access::Set_Start_Num_Byte()
{
    static const struct {
        const char* bType;
        const char* Num_Byte;
    } fixed[] = {
        {"FLOAT32", "4"}, {"INT32U", "4"}, {"INT32", "4"},     {"QUALITY", "4"}, {"FLOAT64", "8"},
        {"INT64", "8"},   {"INT8U", "1"},  {"INT8", "1"},      {"BOOLEAN", "1"}, {"TIMESTAMP", "1"},
        {"ENUM", "1"},    {"INT16U", "2"}, {"INT16", "2"},
    };
    for (Integer r = 1; r < ACG_DA->GetRowCount(); ++r) {
        const QString type = UpperCase(ACG_DA->GetCellEx(cbType, r));
        const char* num = nullptr;
        for (const auto& f : fixed)
            if (type == QLatin1String(f.bType))
                num = f.Num_Byte;
        if (num != nullptr) {
            ACG_DA->SetCellEx(cStart_Byte, r, QStringLiteral("0"));
            ACG_DA->SetCellEx(cNum_Byte, r, QString::fromLatin1(num));
        }
        ACG_DA->SetReadOnly(cStart_Byte, r, num != nullptr);
        ACG_DA->SetReadOnly(cNum_Byte, r, num != nullptr);
    }
}

// ------------------------------------------------------------ member table

void TFIEC_61850_Access::Store_Shown_Members()
{
    // Copies the member table's editable cells, Position to Mnemonic, back into the data set the
    // table shows, row i + 1 into member i. Nothing is kept when no valid data set is shown. The
    // field array follows the column order, so column c goes to fields[c - mPosition]: Start Bit
    // goes into bitAddress and Mult Fact into multFactor.
    ACG_DS_Vars->HideInplaceEdit();
    if (FShown_DataSet_Row < 1 || FShown_DataSet_Row > Integer(List_DataSet.size()))
        return;
    TDataSet& shown = *List_DataSet[size_t(FShown_DataSet_Row - 1)];
    for (Integer i = 0; i < Integer(shown.List_DAs.size()) && i + 1 < ACG_DS_Vars->GetRowCount(); ++i) {
        TDataSet_DA& m = *shown.List_DAs[size_t(i)];
        QString* const fields[] = {&m.Position, &m.bitAddress, &m.conversion, &m.multFactor, &m.Mnemonic};
        for (Integer c = mPosition; c <= mMnemonic; ++c)
            *fields[c - mPosition] = ACG_DS_Vars->GetCellEx(c, i + 1);
    }
}

// Stores the members of the data set shown so far, then shows the members of the data-set table's
// current row. A row beyond List_DataSet, or a data set with no members, empties the table and
// sets both row markers to 0, so the member table takes no edits. Otherwise the table gets one row
// per member after the header.
void TFIEC_61850_Access::Show_DataSet_DAs()
{
    Store_Shown_Members();
    const Integer r = ACG_DataSet->GetRowEx();
    const TDataSet* choice = r >= 1 && r <= Integer(List_DataSet.size()) ? List_DataSet[size_t(r - 1)].get() : nullptr;
    if (choice == nullptr || choice->List_DAs.empty()) {
        Reset_Table(ACG_DS_Vars);
        FShown_DataSet_Row = 0;
        DataSet_Row_Select = 0;
        return;
    }
    FShown_DataSet_Row = r;
    // The member rows now belong to this data set, whichever cell is selected.
    DataSet_Row_Select = r;
    ACG_DS_Vars->SetRowCount(Integer(choice->List_DAs.size()) + 1);
    for (Integer i = 0; i < Integer(choice->List_DAs.size()); ++i) {
        const TDataSet_DA& m = *choice->List_DAs[size_t(i)];
        const QString cells[Member_Columns] = {QString::number(i + 1), m.bType, m.Reference,
                                               m.Position,             m.bitAddress,        m.conversion,
                                               m.multFactor,           m.Mnemonic};
        for (Integer c = 0; c < Member_Columns; ++c)
            ACG_DS_Vars->SetCellEx(c, i + 1, cells[c]);
    }
}

void TFIEC_61850_Access::ACG_DS_VarsSelectCell(TObject*, Integer, Integer, bool&)
{
    // The data set whose members the table shows, which need not be the
    // data-set table's current row any more.
    DataSet_Row_Select = FShown_DataSet_Row;
}

void TFIEC_61850_Access::ACG_DS_VarsEditCellDone(TObject*, Integer ACol, Integer ARow)
{
    // The column is a real one already. An edit whose end is told after the
    // table went on to another data set was kept then (Store_Shown_Members):
    // the cells now are the other data set's.
    const Integer col = ACol;
    if (col < mPosition || col > mMnemonic || DataSet_Row_Select < 1
        || DataSet_Row_Select > Integer(List_DataSet.size()) || DataSet_Row_Select != FShown_DataSet_Row)
        return;
    // Example: an edit in column 5, Convertion, of row 2 goes into the conversion field of member
    // 1.
    TDataSet& choice = *List_DataSet[size_t(DataSet_Row_Select - 1)];
    if (ARow < 1 || ARow > Integer(choice.List_DAs.size()))
        return;
    TDataSet_DA& m = *choice.List_DAs[size_t(ARow - 1)];
    QString* const fields[] = {&m.Position, &m.bitAddress, &m.conversion, &m.multFactor, &m.Mnemonic};
    *fields[col - mPosition] = ACG_DS_Vars->GetCellEx(col, ARow);
}

// ------------------------------------------------------------ table events

void TFIEC_61850_Access::ClickCell(TObject* Sender, Integer ARow, Integer ACol)
{
    // Clicking a row number in the variables table selects that whole row. Any click in the
    // data-set table refreshes the member table for the row that is now current.
    if (Sender == ACG_DA && ACol == 0 && ARow >= 1)
        ACG_DA->SelectRows(ARow, 1);
    else if (Sender == ACG_DataSet)
        Show_DataSet_DAs();
}

void TFIEC_61850_Access::ACG_DADblClickCell(TObject* Sender, Integer ARow, Integer ACol)
{
    Grid_Auto_Size_Column(static_cast<TExColumnGrid*>(Sender), ARow, ACol);
}

void TFIEC_61850_Access::ACG_DAKeyPress(TObject* Sender, QChar& Key)
{
    Grid_Enter_Next_Cell(static_cast<TExColumnGrid*>(Sender), Key);
}

void TFIEC_61850_Access::ACG_DAGridHint(TObject*, Integer ARow, Integer ACol, QString& HintStr)
{
    // The displayed column is mapped to its real index first, since Hint is filled by real column.
    // Only header cells get a hint; column 0 and any column beyond the list get none.
    const Integer c = ACG_DA->RealColIndex(ACol);
    if (ARow == 0 && c > 0)
        HintStr = c < Hint->Count() ? Hint->Strings(c) : QString();
}

// ------------------------------------------------------------ checks, OK

Integer TFIEC_61850_Access::Row_Fault(Integer Row, QChar Separator, QString& Suffix) const
{
    // Returns the language text number of the first fault found in a variables row, or 0 when
    // there is none. Suffix is set only for the position fault. Cells that are empty or not
    // numbers read as -1, so they fail every range that starts at 0 or 1.
    const auto number = [this, Row](Integer c) { return Text_To_Int(ACG_DA->GetCellEx(c, Row), -1); };
    const QString type = UpperCase(ACG_DA->GetCellEx(cbType, Row));
    const Integer start = number(cStart_Byte);
    const Integer count = number(cNum_Byte);
    // Start and count are checked only for these two types, against bounds of 255 and 64. Example:
    // VISSTRING255 with start 250 and count 10 passes the first two tests, but 260 exceeds 255,
    // giving 4964.
    if (type == QLatin1String("VISSTRING255")) {
        if (start < 0 || start > 254)
            return 4962;
        if (count < 1 || count > 255)
            return 4963;
        if (start + count > 255)
            return 4964;
    } else if (type == QLatin1String("OCTET64")) {
        if (start < 0 || start > 63)
            return 4965;
        if (count < 1 || count > 64)
            return 4966;
        if (start + count > 64)
            return 4967;
    }
    QString p1, p2, p3, p4;
    if (!Split_IP_Address(ACG_DA->GetCellEx(cIP_Address, Row), p1, p2, p3, p4))
        return 4953;
    const Integer port = number(cPort);
    if (port < 0 || port > 65535)
        return 4954;
    const Integer time = number(cTime);
    // The time is checked only when On Timer is Y, and it must then lie between 1 and 100000000.
    if (Trim(ACG_DA->GetCellEx(cOn_Timer, Row)) == QLatin1String("Y") && (time < 1 || time > 100000000))
        return 4955;
    const Integer position = number(cPosition);
    if (position < 0 || position > Max_Position) {
        Suffix = QString::number(Max_Position);
        return 4956;
    }
    const QString factor = ACG_DA->GetCellEx(cMolt_Fact, Row);
    float value = 0;
    // As in the variables form, None in any letter case is accepted, and anything else must read
    // as a float with the given separator.
    if (UpperCase(Trim(factor)) != QLatin1String("NONE") && !Text_To_Float(factor, Separator, value))
        return 4957;
    return 0;
}

// Stops at the first faulty row and shows text 4952, the row number, the fault's text and its
// suffix in one message. Rows with an empty type, such as the blank row, are skipped. Only the
// variables table is checked; the data-set and member tables are not checked here.
bool TFIEC_61850_Access::Controllo_dati()
{
    const QChar separator = Get_Decimal_Separator();
    for (Integer r = 1; r < ACG_DA->GetRowCount(); ++r) {
        // A row without a type is no variable.
        if (ACG_DA->GetCellEx(cbType, r).isEmpty())
            continue;
        QString suffix;
        if (const Integer fault = Row_Fault(r, separator, suffix)) {
            Error_Box(Lang_Text(4952) + QString::number(r) + Lang_Text(fault) + suffix);
            return false;
        }
    }
    return true;
}

// Any failure in the checks, the guard or the write returns without setting a modal result, so the
// dialog stays open with the user's rows.
void TFIEC_61850_Access::Btn_OKClick(TObject*)
{
    if (!Controllo_dati())
        return;
    // A file that could not be read whole is replaced only when the user
    // says so, and kept beside the new one.
    if (!FGuard.Confirm_Replace())
        return;
    QString error;
    if (!Write_Client_File(error)) {
        Error_Box(error);
        return;
    }
    SetModalResult(mrOk);
}
