// The scan window's grids: the table of the wireless meters heard, and the
// per-meter start positions of the save dialog, with the writer's options
// read from it.
#include "mbus/UScanDecode.h"
#include "platform/FormBuild.h"

#include "grid/ExGrid.h"
#include "grid/columns/ExColumnGrid.h"
#include "mbus/UModbusStartAdd_SD.h"
#include "mbus/UMBusScanDecode.h"
#include "platform/Lists.h"
#include "platform/StdControls.h"
#include "shell/DialogFrame.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"

namespace {

// The wireless table's column count. It matches the thirteen headers made in Make_Wireless_Grid
// and TWirelessRow's Cells. Column 0 holds the "N" cell, and column 12 holds the crypted image.
constexpr Integer Wireless_Cols = 13;
// Brush colours for a row's cells after column 0: one for a crypted meter, one for a plain one,
// and one that a cleared row gets back.
constexpr TColor Cripted_Color = TColor(0xB9BBFF);
constexpr TColor Plain_Color = TColor(0xA8FFA8);
constexpr TColor Blank_Color = TColor(0xFFFFFF);

} // namespace

void TFScanDecode::Make_Wireless_Grid()
{
    // The grid starts with two rows: the fixed header row and one data row. Cancel_Grid_Wireless
    // returns it to this shape. Row selection and column sizing are on and editing is off, so the
    // table can only be read.
    ESG_Wireless = Make_Control<TExStringGrid>(this, P_W_Table, "ESG_Wireless");
    ESG_Wireless->SetAlign(alClient);
    ESG_Wireless->SetColCount(13);
    ESG_Wireless->SetRowCount(2);
    ESG_Wireless->SetFixedRows(1);
    ESG_Wireless->SetFixedCols(1);
    ESG_Wireless->SetOptions((ESG_Wireless->Options() | goRowSelect | goColSizing) & ~goEditing);
    ESG_Wireless->SetRowHeights(0, 22);
    ESG_Wireless->SetGridImages(IL_Wireless_Table.get());
    // The header texts in column order. SetCellEx takes the column first and then the row, so row
    // 0 gets the headers.
    const char* headers[] = {"N", "Date Time", "Message Type", "Manufacturer (LLA)", "Address (LLA)", "Version (LLA)",
                             "Device Type (LLA)", "Manufacturer (ALA)", "Address (ALA)", "Version (ALA)",
                             "Device Type (ALA)", "RSSI", "Cripted"};
    for (Integer c = 0; c < 13; ++c)
        ESG_Wireless->SetCellEx(c, 0, QString::fromLatin1(headers[c]));
    ESG_Wireless->OnClickCell = [this](TObject* s, Integer r, Integer c) { ESG_WirelessClickCell(s, r, c); };
    ESG_Wireless->OnDblClickCell = [this](TObject* s, Integer r, Integer c) { ESG_WirelessDblClickCell(s, r, c); };
}

// Fills the start-address dialog's grid with one row per meter of the list the current scan uses,
// below a header row. Column 1 of each row starts at "1". Save_Options reads that column back in
// the same row order.
void TFScanDecode::Carica_Dati_Modbus_Start_Add()
{
    if (!FModbusStartAdd_SD)
        return;
    Ensure_Form_Built(FModbusStartAdd_SD);
    TExColumnGrid* sga = FModbusStartAdd_SD->sga;
    // Wireless only for Form_Type 1 with the second scan method. Any other case lists the wired
    // meters.
    const bool wireless = Form_Type == 1 && CB_ScanMethod->ItemIndex() == 1;
    // The lock is held for the whole loop, so the count and the items read stay the same list.
    auto lock = TR_ScanDecode->Lock_Lists();
    TList* list = wireless ? Wireless_Slave_List.get() : Wired_Slave_List.get();
    const Integer count = list ? list->Count() : 0;
    sga->SetRowCount(count + 1);
    // With no meter the grid has the header row alone, and no fixed row is set.
    if (count > 0)
        sga->SetFixedRows(1);
    for (Integer i = 0; i < count; ++i) {
        QString id;
        // A wired meter's id is its primary and secondary address. For example, primary 5 and
        // secondary "12345678" give "5 - 12345678". A wireless meter shows only its ALA address in
        // decimal.
        if (wireless) {
            id = QString::number(static_cast<TSlave_wMBus*>(list->Items(i))->ALA_Address);
        } else {
            const auto* meter = static_cast<TSlave_MBus*>(list->Items(i));
            id = QString::number(meter->Primary_Addresss) + QStringLiteral(" - ") + meter->Secondary_Addresss;
        }
        sga->SetCellEx(0, i + 1, id);
        sga->SetCellEx(1, i + 1, QStringLiteral("1"));
    }
}

// Collects the writer's options from the window and, if it exists, from the start-address dialog.
// Without the dialog, SMN_Array stays empty and the two dialog flags keep their defaults.
TSaveConfXML TFScanDecode::Save_Options(bool Append, Integer Start_Modbus, Integer Start_Modbus_node) const
{
    TSaveConfXML o;
    o.Append = Append ? 1 : 0;
    o.XML_Code_Dev = XML_Code_Dev;
    o.Mod_Start = Start_Modbus;
    o.Node_ID_Type = CB_ScanBy->ItemIndex();
    o.StartModnode = Start_Modbus_node;
    if (FModbusStartAdd_SD) {
        Ensure_Form_Built(FModbusStartAdd_SD);
        const TExColumnGrid* sga = FModbusStartAdd_SD->sga;
        // One entry per grid row from row 1, so SMN_Array[i] belongs to the i-th meter listed by
        // Carica_Dati_Modbus_Start_Add. Each cell text goes through Text_To_Int with 1 as its
        // second argument.
        for (Integer r = 1; r < sga->GetRowCount(); ++r)
            o.SMN_Array.push_back(Text_To_Int(sga->GetCellEx(1, r), 1));
        o.En_NodeState = FModbusStartAdd_SD->CB_En_NodeState->Checked();
        o.En_IdeNum = FModbusStartAdd_SD->CB_En_IndNum->Checked();
    }
    o.File_Name = FileName_MBus;
    return o;
}

// Index is the meter's 0-based position. Its row is Index + 1 because row 0 holds the headers. The
// grid grows when needed and never shrinks here: Index 3 needs 5 rows.
void TFScanDecode::Show_Wireless_Row(Integer Index, const TWirelessRow& Row)
{
    if (ESG_Wireless->GetRowCount() < Index + 2)
        ESG_Wireless->SetRowCount(Index + 2);
    const Integer r = Index + 1;
    for (Integer c = 0; c < Wireless_Cols; ++c) {
        ESG_Wireless->SetCellEx(c, r, Row.Cells[c]);
        // Column 0 keeps its colour. Only the data cells show the crypted or plain colour.
        if (c > 0)
            ESG_Wireless->GetCellProperties(c, r)->SetBrushColor(Row.Cripted ? Cripted_Color : Plain_Color);
    }
    // The last cell's image is removed before one is added, so it shows image 0 for a crypted
    // meter or 1 for a plain one, following the latest row.
    ESG_Wireless->RemoveImageIdx(Wireless_Cols - 1, r);
    ESG_Wireless->AddImageIdx(Wireless_Cols - 1, r, Row.Cripted ? 0 : 1, haCenter, vaCenter);
}

void TFScanDecode::Colomns_Width_Init()
{
    // One width per column, in the header order.
    const Integer widths[Wireless_Cols] = {40, 65, 90, 120, 90, 85, 110, 120, 90, 85, 110, 50, 70};
    for (Integer c = 0; c < Wireless_Cols; ++c)
        ESG_Wireless->SetColWidths(c, widths[c]);
}

void TFScanDecode::Cancel_Grid_Wireless()
{
    // Back to the header row and one empty data row. That row's colours and last-column image are
    // reset the way Show_Wireless_Row set them.
    ESG_Wireless->SetRowCount(2);
    ESG_Wireless->SetCellEx(0, 1, QString());
    for (Integer c = 1; c < ESG_Wireless->GetColCount(); ++c) {
        ESG_Wireless->SetCellEx(c, 1, QString());
        ESG_Wireless->GetCellProperties(c, 1)->SetBrushColor(Blank_Color);
    }
    ESG_Wireless->RemoveImageIdx(Wireless_Cols - 1, 1);
}
