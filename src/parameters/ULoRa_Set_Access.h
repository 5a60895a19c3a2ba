#pragma once
// The LoRaWAN rule tables window (step 3 of the main window): which bytes of
// the converter's internal data array go out as uplinks and on which events,
// and where the bytes of a received downlink go. Kept in the configuration's
// LoRaWAN_SetAccess.xml; the payload size and FPort mode come from its
// ParGen.xml. Both tables are rebuilt at every showing, checked and written
// on OK; Cancel writes nothing.

#include "shell/URuleTableFrame.h"
#include "platform/FormBuild.h"

class TFLoRa_Set_Access : public TRuleTableForm {
public:
    explicit TFLoRa_Set_Access(TComponent* AOwner);
    ~TFLoRa_Set_Access() override;
    QString ClassName() const override { return QStringLiteral("TFLoRa_Set_Access"); }

    // Checks the enabled rules of both tables up to their ends; shows the
    // first fault and returns false.
    bool Controllo_dati() override;

    TPageControl* PC_LoRa = nullptr;
    TTabSheet* TS_LoRa_Uplink = nullptr;
    TTabSheet* TS_LoRa_Downlink = nullptr;
    TExColumnGrid* ACG_LoRa_Uplink = nullptr;
    TExColumnGrid* ACG_LoRa_Downlink = nullptr;

    // Header hints: entry k for real column k + 1.
    TStringList* Hint_UpLink = nullptr;
    TStringList* Hint_DownLink = nullptr;
    // Payload size of ParGen.xml, 0 when it has none.
    Integer MaxPayloadSize = 0;
    // The last Copy Row of this opening came from that table.
    bool Do_Copy_Uplink = false;
    bool Do_Copy_Downlink = false;
    // FPort mode not "Variable": FPort columns hidden, 256 rules a table.
    bool FPortFixed = true;

protected:
    // ParGen.xml's payload size and FPort mode: the FPort columns and the
    // number of rules.
    void Prepare_Show() override;

private:
    void Read_ParGen();
    bool Check_Table(Integer Index);
};

// The one instance, made at start-up.
extern TFormVar<TFLoRa_Set_Access> FLoRa_Set_Access;
