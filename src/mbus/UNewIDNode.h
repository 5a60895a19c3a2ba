#pragma once
// The dialog that asks for the new addresses and positions of a pasted
// node or variable: the node's address (wired primary or secondary, or the
// wireless address), its register positions, and a grid with the positions
// of every pasted variable. OK checks them against the network being edited.

#include "shell/DialogFrame.h"
#include "platform/FormBuild.h"

class TEdit;
class TExColumnGrid;
class TFMeter_Bus;
class TRadioButton;

class TFNewIDNode : public TStepDialog {
public:
    explicit TFNewIDNode(TComponent* AOwner);
    ~TFNewIDNode() override;
    QString ClassName() const override { return QStringLiteral("TFNewIDNode"); }

    // Set by the caller before the show: 1 a wired node, 2 a variable,
    // 3 a wireless node.
    Integer Form_Type = 1;
    // The editor whose network the entries are checked against.
    TFMeter_Bus* Editor = nullptr;

    TPanel* Panel1;  // the node's entries
    TRadioButton* RB_ID_Primary = nullptr;
    TEdit* E_New_Node_ID_Pri = nullptr;
    TRadioButton* RB_ID_Secondary = nullptr;
    TEdit* E_New_Node_ID_Sec = nullptr;
    TLabel* L_wMBus_Add = nullptr;
    TEdit* E_wMBus_Add = nullptr;
    TLabel* Label2 = nullptr;
    TEdit* E_MR_NodeState = nullptr;
    TLabel* Label3 = nullptr;
    TEdit* E_MR_IdentNum = nullptr;
    TLabel* L_wMBus_RSSI = nullptr;
    TEdit* E_wMBus_RSSI = nullptr;
    TPanel* P_Var;  // the variables' positions
    TLabel* Label4 = nullptr;
    // Three rows per variable from row 1: its position ("Index" column),
    // a scale position, its time-point year position.
    TExColumnGrid* ESG_MR_Var = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void Set_Lang();
    // OK: checks the entries; the dialog closes with OK only when all pass.
    void FxButton2Click(TObject* Sender);
};

extern TFormVar<TFNewIDNode> FNewIDNode;
