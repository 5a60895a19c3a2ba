/*
 * Builds the known-certificate grid on the shared rule-table form. The table, look, texts and file
 * descriptors in the anonymous namespace drive the generic loader and writer, and this class
 * handles only the Enable column. Set_Limits resets every row to ticked and editable. Row_Loaded
 * then sets the tick of each row read from its Enable attribute, and File_Value turns the tick
 * back into text when the file is written.
 */
#include "plant/UTLS_Server_Known_Cert.h"
#include "platform/FormBuild.h"

#include "grid/columns/ExColumnGrid.h"
#include "platform/XmlDocument.h"
#include "shell/UComon.h"

TFormVar<TFTLS_Server_Known_Cert> FTLS_Server_Known_Cert;

namespace {

constexpr Integer Rows = 10;

// The Enable column holds check boxes, not text; the reader and the writer
// go through Row_Loaded and File_Value for it.
constexpr TRuleColumn Columns[] = {
    {"Enable", reText, 50, 5115, 5118, rmKeep, "", nullptr, 0xFFD8B0},
    {"Certificate", reText, 500, 5116, 5119, rmDefault, "", nullptr, 0xE0FAFE},
    {"Mnemonic", reText, 160, 5117, 5120, rmDefault, "", nullptr, 0xFFFFFF},
};
// Column numbers start at 1 because column 0 holds the row numbers the constructor writes.
enum { cEnable = 1, cCertificate, cMnemonic };

// The row buttons carry the check boxes and read-only marks.
const TRuleTable Table{nullptr, Columns, 5114, -1, cCertificate, false, teBlank_Key, 1, -1, true};
const TRuleGridLook Look{true, true, true, true, true};
const TRuleTexts Texts{5100, 5101, {5102, 5103, 5104, 5105, 5106, 5107}, {5108, 5109, 5110, 5111, 5112, 5113}, 5121,
                       -1};
const TRuleFile File{&TLS_Known_Cert_File, "TLS_Server_Known_Cert", "1.000"};

} // namespace

TFTLS_Server_Known_Cert::TFTLS_Server_Known_Cert(TComponent* AOwner)
    : TRuleTableForm(AOwner, QStringLiteral("FTLS_Server_Known_Cert"), 800, 337, Texts, File)
{
    Form_Build_Step(this, [this] {
        ESG = Add_Grid(Table, Look, "ESG", Rows, nullptr, &Do_Copy);
        ESG->Columns()->Items(cEnable)->SetAlignment(taCenter);
        ESG->AddCheckBoxColumn(cEnable, false, false);
        ESG->SetRowHeights(0, 22);
        // Row 0 is the 22-pixel header. Each data row gets 60 pixels and its 1-based number in
        // column 0, so row 3 shows "3".
        for (Integer r = 1; r < ESG->GetRowCount(); ++r) {
            ESG->SetRowHeights(r, 60);
            ESG->SetCellEx(0, r, QString::number(r));
        }
    });
}

TFTLS_Server_Known_Cert::~TFTLS_Server_Known_Cert()
{
    // The global form variable is cleared only while it still refers to this form, so destroying
    // any other instance leaves it alone.
    if (FTLS_Server_Known_Cert.Unbuilt() == this)
        FTLS_Server_Known_Cert = nullptr;
}

void TFTLS_Server_Known_Cert::Set_Limits()
{
    // Read-only rows of an earlier showing's deletions do not carry over.
    for (Integer r = 1; r < ESG->GetRowCount(); ++r) {
        ESG->SetCheckBoxState(cEnable, r, true);
        for (Integer c = 1; c <= cMnemonic; ++c)
            ESG->SetReadOnly(c, r, false);
    }
}

void TFTLS_Server_Known_Cert::Row_Loaded(Integer, const TXMLNode& Node, Integer Row)
{
    // The cell text is cleared so that only the check box shows. Any attribute value other than
    // exactly "N" leaves the row ticked.
    ESG->SetCellEx(cEnable, Row, QString());
    ESG->SetCheckBoxState(cEnable, Row, Node.Attribute(QStringLiteral("Enable")) != QLatin1String("N"));
}

QString TFTLS_Server_Known_Cert::File_Value(Integer Index, Integer Col, Integer Row) const
{
    if (Col == cEnable) {
        // A failed read of the state and an unticked box both leave the expression false, so such
        // a row is written as not enabled.
        bool state = false;
        return YN(ESG->GetCheckBoxState(cEnable, Row, state) && state);
    }
    // Every other column goes through the base form's conversion.
    return TRuleTableForm::File_Value(Index, Col, Row);
}
