#pragma once
// The M-Bus network editor: the tree of the configuration's meters (nodes)
// and their values (variables) on the left, a Nodes page and a Variables
// page on the right, through which the user adds, modifies, deletes, copies
// and pastes nodes and variables, imports another network and writes
// M_Bus.xml on OK.

#include <array>
#include <memory>

#include "mbus/MBusNetwork.h"
#include "platform/Form.h"
#include "shell/ConfigFileGuard.h"
#include "platform/FormBuild.h"

class TCheckBox;
class TComboBox;
class TEdit;
class TExPageControl;
class TExTabSheet;
class TFxButton;
class TGroupBox;
class TLabel;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TRadioButton;
class TTreeNode;
class TTreeView;

class TFMeter_Bus : public TForm {
public:
    explicit TFMeter_Bus(TComponent* AOwner);
    ~TFMeter_Bus() override;
    QString ClassName() const override { return QStringLiteral("TFMeter_Bus"); }

    // ---- frame
    TPanel* P_Title = nullptr;
    TLabel* L_SW_Code = nullptr;
    TLabel* L_SW_Desc = nullptr;
    TTreeView* TW = nullptr;
    TExPageControl* ExPageControl1 = nullptr;
    TExTabSheet* ExTabSheet1;  // Nodes
    TExTabSheet* ExTabSheet2;  // Variables
    TPanel* P_Button = nullptr;
    TFxButton* Btn_OK = nullptr;
    TFxButton* Btn_Cancel = nullptr;
    TFxButton* Btn_ImportNet = nullptr;
    TOpenDialog* OD_Import_Net = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* CopyVariable1 = nullptr;
    TMenuItem* PasteVariable1 = nullptr;
    TMenuItem* CopyNode1 = nullptr;
    TMenuItem* PasteNode1 = nullptr;
    TMenuItem* DeleteItem1 = nullptr;

    // ---- Nodes page
    TCheckBox* CB_Node_En = nullptr;
    TLabel* L_Node_Desc = nullptr;
    TEdit* E_New_Node_Desc = nullptr;
    TLabel* L_MBus_Type = nullptr;
    TComboBox* CB_MBus_Type = nullptr;
    TRadioButton* RB_ID_Primary = nullptr;
    TEdit* E_New_Node_ID_Pri = nullptr;
    TRadioButton* RB_ID_Secondary = nullptr;
    TEdit* E_New_Node_ID_Sec = nullptr;
    TCheckBox* CB_Node_State = nullptr;
    TEdit* E_Node_State = nullptr;
    TCheckBox* CB_Ident_Num = nullptr;
    TEdit* E_Iden = nullptr;
    TCheckBox* CB_BCDtoINT_IN = nullptr;
    TLabel* L_Swap_IN = nullptr;
    TComboBox* CB_Swap_IN = nullptr;
    TCheckBox* CB_SND_NKE = nullptr;
    TCheckBox* CB_Reset_App = nullptr;
    TLabel* L_Var_Type = nullptr;
    TComboBox* CB_Var_Type = nullptr;
    TLabel* L_Cut_After = nullptr;
    TComboBox* CB_Cut_After = nullptr;
    TLabel* L_Frames = nullptr;
    TCheckBox* CB_Manu_Spec_Data = nullptr;
    TEdit* E_Manu_Spec_Data = nullptr;
    TLabel* L_MSD_Length = nullptr;
    TEdit* E_MSD_Length = nullptr;
    TLabel* L_MSD_Offset = nullptr;
    TEdit* E_MSD_Offset = nullptr;
    TCheckBox* CB_Access_Number = nullptr;
    TEdit* E_Access_Number = nullptr;
    TFxButton* btn_Add_Node = nullptr;
    TFxButton* FxButton1;  // "SCAN DEVICE", hidden

    // wireless node panel
    TPanel* P_wMBus_Node = nullptr;
    TLabel* L_wMBus_ManID = nullptr;
    TEdit* E_wMBus_ManID = nullptr;
    TLabel* L_wMBus_Add = nullptr;
    TEdit* E_wMBus_Add = nullptr;
    TLabel* L_wMBus_Ver = nullptr;
    TEdit* E_wMBus_Ver = nullptr;
    TLabel* L_wMBus_DevType = nullptr;
    TEdit* E_wMBus_DevType = nullptr;
    TCheckBox* CB_wMBus_EnKey = nullptr;
    std::array<TLabel*, 16> L_wMBus_K{};
    std::array<TEdit*, 16> E_wMBus_K{};  // E_wMBus_K1 .. E_wMBus_K16
    TCheckBox* CB_wMBus_Node_State = nullptr;
    TEdit* E_wMBus_NodeState = nullptr;
    TCheckBox* CB_wMBus_Ident_Num = nullptr;
    TEdit* E_wMBus_Ident = nullptr;
    TCheckBox* CB_wMBus_RSSI = nullptr;
    TEdit* E_wMBus_RSSI = nullptr;
    TCheckBox* CB_wMBus_Access_Number = nullptr;
    TEdit* E_wMBus_Access_Number = nullptr;
    TCheckBox* CB_wMBus_Conv_BCD = nullptr;
    TLabel* L_wMBus_Swap = nullptr;
    TComboBox* CB_wMBus_Swap_Ident = nullptr;
    TLabel* L_wMBus_VarList = nullptr;
    TComboBox* CB_wMBus_VarList = nullptr;

    // ---- Variables page
    TCheckBox* CB_Var_En = nullptr;
    TLabel* L_Var_Desc = nullptr;
    TEdit* E_New_Var_Desc = nullptr;
    TLabel* L_Var_ToD = nullptr;
    TComboBox* CB_Var_ToD = nullptr;
    TLabel* L_VIF_ASCII = nullptr;
    TEdit* E_VIF_ASCII = nullptr;
    TLabel* L_Var_FF = nullptr;
    TComboBox* CB_Var_FF = nullptr;
    TLabel* L_Var_Dim = nullptr;
    TComboBox* CB_Var_Dim = nullptr;
    TLabel* L_Length = nullptr;
    TEdit* E_Length = nullptr;
    TLabel* L_Var_Unit = nullptr;
    TComboBox* CB_Var_Unit = nullptr;
    TLabel* L_Sto_Num = nullptr;
    TEdit* E_Sto_Num = nullptr;
    TLabel* L_Tariff = nullptr;
    TEdit* E_Tariff = nullptr;
    TLabel* L_VIFE = nullptr;
    TComboBox* CB_VIFE = nullptr;
    TLabel* L_Var_MR = nullptr;
    TEdit* E_Var_MR = nullptr;
    TGroupBox* GB_Time_Point = nullptr;
    TCheckBox* CB_TP_MR = nullptr;
    std::array<TLabel*, 6> L_TP{};  // YY, MM, DD, HH, MM, SS
    TEdit* E_TP_Year = nullptr;
    TLabel* ST_TP_Month = nullptr;
    TLabel* ST_TP_Day = nullptr;
    TLabel* ST_TP_Hour = nullptr;
    TLabel* ST_TP_Min = nullptr;
    TLabel* ST_TP_Sec = nullptr;
    TCheckBox* CB_BCDtoINT = nullptr;
    TCheckBox* CB_Float = nullptr;
    TCheckBox* CB_Force_Int32 = nullptr;
    TLabel* L_PostOpe = nullptr;
    TComboBox* CB_PostOpe = nullptr;
    TLabel* L_Position = nullptr;
    TEdit* E_Position = nullptr;
    TFxButton* btn_Add_Var = nullptr;
    TFxButton* FxButton3;  // "SCAN VARIABLES", hidden

    // ---- the network being edited and the selection in the tree
    TNodo_List Nodi_List;
    TTreeNode* NODE_ORIG = nullptr;
    TTreeNode* NODE_ID = nullptr;
    TTreeNode* SELECT_NODE = nullptr;
    Integer IND_NODO = -1;
    Integer IND_VAR = -1;
    // Copy buffers; they live for the program's run.
    std::unique_ptr<TVariabile> Copy_Var;
    std::unique_ptr<TNodo> Copy_Node;
    bool Is_Change = false;

    // ---- events and operations
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Set_Lang();
    void TWClick(TObject* Sender);
    void TWChange(TObject* Sender, TTreeNode* Node);
    void Aggiorna_Label();
    // Places the Nodes page's rows for the M-Bus type shown.
    void Nodes_Move_Elements();
    // Lays out the Variables page for a list "By Type" (0) or "By Position" (1).
    void Sposta_Oggetti_Var(Integer List_Type);
    void CB_MBus_TypeChange(TObject* Sender);
    void CB_Var_ToDChange(TObject* Sender);
    void CB_Var_DimChange(TObject* Sender);
    void E_TP_YearChange(TObject* Sender);
    void CB_FloatClick(TObject* Sender);
    void btn_Add_NodeClick(TObject* Sender);
    void btn_Add_VarClick(TObject* Sender);
    void btn_Delete_ItemClick(TObject* Sender);
    void DeleteItem1Click(TObject* Sender);
    void FxButton2Click(TObject* Sender);  // OK
    void FxButton4Click(TObject* Sender);  // Cancel
    void Btn_ImportNetClick(TObject* Sender);
    void CopyVariable1Click(TObject* Sender);
    void PasteVariable1Click(TObject* Sender);
    void CopyNode1Click(TObject* Sender);
    void PasteNode1Click(TObject* Sender);

    // ---- checks (one error box per failure)
    bool Controllo_Dati_New_Nodo();
    bool Controllo_Dati_New_Var(bool NewVar);
    // True when no other node uses the address (IDType 0 primary, 1 secondary).
    bool Check_Node_ID(Integer ID, Integer IDType);
    // The same for a pasted node: every node counts.
    bool Check_Node_ID2(Integer ID, Integer IDType);
    // True when a position is already taken (the conflict was reported).
    bool Check_Registers(Integer Reg, Integer RegScale, Integer TPYear, bool NewVar);

    // Tree texts of a node and of a variable.
    static QString Node_Text(const TNodo& Node);
    static QString Var_Text(const TVariabile& Var);

private:
    // An M_Bus.xml read only in part is replaced by OK only after a question.
    TConfig_File_Guard FLoad;

    void Make_Node_Page();
    void Make_Wireless_Panel();
    void Make_Var_Page();
    // Widens a choice list's drop-down to its widest item (plus Extra) and
    // opens it leftwards from the box's right edge.
    void Fit_Drop_Down(TComboBox* Combo, Integer Extra);
    static void Fit_Now(TComboBox* Combo, Integer Extra);
    void Show_Node(const TNodo& Node);
    void Show_Var(const TVariabile& Var);
    void Reset_Var_Panel();
    void Node_From_Panel(TNodo& Node);
    void Var_From_Panel(TVariabile& Var);
    QString Panel_Node_Text();
    // Empties the tree to its root item and the list.
    void Clear_Network();
    void Enable_Paste_Items();
};

extern TFormVar<TFMeter_Bus> FMeter_Bus;
