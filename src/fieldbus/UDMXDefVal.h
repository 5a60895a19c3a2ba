#pragma once
// The DMX default values: one default value (0 .. 255) and one mnemonic per
// DMX channel, as many channels as the general parameters name. Kept in the
// configuration's DMX_Default_Values.xml.

#include "shell/URuleTableFrame.h"
#include "platform/FormBuild.h"

class TFDMXDefVal : public TRuleTableForm {
public:
    explicit TFDMXDefVal(TComponent* AOwner);
    ~TFDMXDefVal() override;
    QString ClassName() const override { return QStringLiteral("TFDMXDefVal"); }

    TExColumnGrid* ACG_DMX_Def_Val = nullptr;

    bool Controllo_dati() override;

protected:
    // One row per channel of the general parameters.
    void Prepare_Show() override;
    // Every channel starts at 0.
    void Set_Limits() override;
};

// The channels of a DMX universe.
constexpr Integer DMX_Max_Channels = 512;
// The channels of the general parameters: 512 when they name none (or no
// number), none when they name zero or fewer, DMX_Max_Channels when they
// name more (Named, where given, then gets the count as the file names it;
// else it is emptied).
Integer DMX_Channel_Count(const QString& ParGen_File, QString* Named = nullptr);

// The one instance, made at start-up.
extern TFormVar<TFDMXDefVal> FDMXDefVal;
