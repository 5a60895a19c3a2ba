#pragma once
// The start position of each scanned meter's variables, asked before a
// "Save Node Add. Conf.": one grid row per meter (filled by the scan window
// before each opening), and whether the node-state and identification-number
// entries are added.

#include "shell/DialogFrame.h"

#include "mbus/UMeter_BusTexts.h"
#include "platform/FormBuild.h"

class TCheckBox;
class TExColumnGrid;
class TPanel;

class TFModbusStartAdd_SD : public TStepDialog {
public:
    explicit TFModbusStartAdd_SD(TComponent* AOwner);
    ~TFModbusStartAdd_SD() override;
    QString ClassName() const override { return QStringLiteral("TFModbusStartAdd_SD"); }

    void FormCreate(TObject* Sender);
    void Set_Lang();
    // True when every meter's start position is 1..59999; else shows the
    // first faulty row's error and returns false.
    bool Check_Data();
    // Closes with OK when Check_Data passes.
    void Btn_OKClick(TObject* Sender);

    TPanel* P_Options = nullptr;
    TCheckBox* CB_En_NodeState = nullptr;
    TCheckBox* CB_En_IndNum = nullptr;
    TExColumnGrid* sga = nullptr;

private:
    // Its texts as they stood when it was made, also when its controls wait
    // for the first show.
    mbus_editor::TStart_Texts Start_Texts{2400, 2407};
};

// The one instance, made at start-up.
extern TFormVar<TFModbusStartAdd_SD> FModbusStartAdd_SD;
