/*
 * Builds the DeviceNet network window, a rule-driven grid of slave ID, input byte count, output
 * byte count and mnemonic, saved to the DNET_Net file. The rows end at the first empty ID cell.
 * Controllo_dati range-checks only the rows above that end.
 */
#include "fieldbus/UDNet.h"
#include "platform/FormBuild.h"

#include "shell/UComon.h"

TFormVar<TFDNet> FDNet;

namespace {

enum { Col_ID = 1, Col_In, Col_Out };

constexpr TRuleColumn Columns[] = {
    {"ID", reText, 90, 3815, 3819},
    {"NB_IN", reText, 130, 3816, 3820},
    {"NB_OUT", reText, 130, 3817, 3821},
    {"Mnemonic", reText, 300, 3818, 3822},
};

// The table ends at the first empty ID cell, a blank being text.
const TRuleTable Table{nullptr, Columns, 3814, -1, Col_ID, false, teEmpty_Key};
const TRuleGridLook Look{true, false, true, true, true};
const TRuleTexts Texts{3800, 3801, {3802, 3803, 3804, 3805, 3806, 3807}, {3808, 3809, 3810, 3811, 3812, 3813}, 3827, 3823};
const TRuleFile File{&DNETM_Net_File, "DNET_Net", "1.000"};

} // namespace

TFDNet::TFDNet(TComponent* AOwner) : TRuleTableForm(AOwner, QStringLiteral("FDNet"), 745, 337, Texts, File)
{
    Form_Build_Step(this, [this] {
        ESG = Add_Grid(Table, Look, "ESG", 64);
    });
}

TFDNet::~TFDNet()
{
    if (FDNet.Unbuilt() == this)
        FDNet = nullptr;
}

bool TFDNet::Controllo_dati()
{
    // Node IDs may repeat: the converter's own tools sort that out.
    const Integer end = Empty_End(0, Col_ID);
    // Checks the ID against 0..63 and both byte counts against 0..65535. The first failure stops
    // the loop and cancels the save.
    for (Integer r = 1; r < end; ++r)
        if (!Check_Range(0, r, Col_ID, 0, 63, 3824) || !Check_Range(0, r, Col_In, 0, 65535, 3825) ||
            !Check_Range(0, r, Col_Out, 0, 65535, 3826))
            return false;
    return true;
}
