#pragma once
// The start position asked before scanned meters are added to an existing
// M_Bus.xml: one number, 1..65535, for the first variable appended.

#include "shell/DialogFrame.h"

#include "mbus/UMeter_BusTexts.h"
#include "platform/FormBuild.h"

class TEdit;

class TFScanModbusStart : public TStepDialog {
public:
    explicit TFScanModbusStart(TComponent* AOwner);
    ~TFScanModbusStart() override;
    QString ClassName() const override { return QStringLiteral("TFScanModbusStart"); }

    void FormCreate(TObject* Sender);
    void Set_Lang();
    // Accepts 1..65535 into StartModAdd and closes with OK; otherwise an
    // error box and the dialog stays open.
    void Btn_OKClick(TObject* Sender);

    TLabel* L_StartModAdd = nullptr;
    TEdit* E_StartModAdd = nullptr;
    Integer StartModAdd = 1;

private:
    // Its texts as they stood when it was made, also when its controls wait
    // for the first show.
    mbus_editor::TStart_Texts Start_Texts{2200, 2205};
};

// The one instance, made at start-up.
extern TFormVar<TFScanModbusStart> FScanModbusStart;
