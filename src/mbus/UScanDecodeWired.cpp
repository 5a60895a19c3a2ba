// The scan window's wired scan: starting, stopping and ending a scan, the
// progress list, the tree of meters and records, and saving the ticked ones
// into M_Bus.xml.
#include "mbus/UScanDecode.h"


#include "controls/FxButton.h"
#include "mbus/ScanDecodeControls.h"
#include "mbus/UMeter_BusTexts.h"
#include "mbus/UMBusScanDecode.h"
#include "mbus/UModbusStartAdd_SD.h"
#include "mbus/UScanModbusStart.h"
#include "platform/Canvas.h"
#include "platform/Dialogs.h"
#include "platform/DrawText.h"
#include "platform/FileSystem.h"
#include "platform/Graphics.h"
#include "platform/Lists.h"
#include "platform/StdControls.h"
#include "platform/Text.h"
#include "platform/Timer.h"
#include "shell/ErrorBox.h"
#include "shell/TextChecks.h"
#include "shell/UComon.h"

namespace {

// True for only five XML_Code_Dev values (0, 1, 9, 13 and 14). Select_SaveXML asks for a Modbus
// start position only when the device code is one of them.
bool Start_Position_Codes(Integer Code)
{
    return Code == 0 || Code == 1 || Code == 9 || Code == 13 || Code == 14;
}

// Text 2145 marks an address whose meter answered with a data structure
// that is not read; its lines are drawn apart from the found and the silent
// ones.
constexpr Integer Not_Read_Mark = 2145;
constexpr TColor Not_Read_Color = 0x0060B0; // dark orange

} // namespace



// ------------------------------------------------------------ starting and ending

void TFScanDecode::Select_Scan()
{
    // Form_Type 1 with the second scan method goes to the wireless listener, and every other
    // combination runs the wired scan. T_InScanTimer also comes back through here to restart each
    // scan of a cyclic series.
    if (Form_Type == 1 && CB_ScanMethod->ItemIndex() == 1)
        StarScanWireless();
    else
        StartScan();
}

void TFScanDecode::StartScan()
{
    // A start is refused while the engine still scans. This check comes before Cancel_Device_List,
    // so the meters already found are kept.
    if (TR_ScanDecode->InScan()) {
        Error_Box(mbus_editor::Lang(2126));
        return;
    }
    Cancel_Device_List();

    // Only item index 0 picks primary addressing or Ethernet; any other index gives secondary
    // addressing or serial.
    const TScanType scan = CB_ScanBy->ItemIndex() == 0 ? saPrimaryAddress : saSecondaryAddress;
    const TSelectHard hard = CB_HardwareType->ItemIndex() == 0 ? shEthernet : shSerial;
    const QString address = hard == shEthernet
                                ? E_IP1->Text() + QLatin1Char('.') + E_IP2->Text() + QLatin1Char('.') + E_IP3->Text()
                                      + QLatin1Char('.') + E_IP4->Text()
                                : QStringLiteral("\\\\.\\") + CB_ComPort->Text();
    // 2400 and 3 are passed to Text_To_Int as the values for text it cannot read, the same
    // fallbacks SaveXML uses.
    const Integer baud = Text_To_Int(CB_MBus_Baud->Text(), 2400);
    const Integer parity = CB_MBus_Parity->ItemIndex();
    const Integer cut = Text_To_Int(E_Opt_Cut_After->Text(), 3);
    // The fixed value is 1 only for the second item and 0 for any other index.
    const Byte fix_value = CB_Opt_Use_Fix_C_Field_Value->ItemIndex() == 1 ? 1 : 0;

    {
        // Progress left from an earlier scan is dropped under the same lock that
        // Update_Device_List takes, so no stale line reaches the new list.
        std::lock_guard<std::mutex> g(FUpdateLock);
        FPendingProgress.clear();
    }
    LB_AvailableDevice->Clear();
    LB_AvailableDevice->SetVisible(true);
    TR_ScanDecode->SaveXMLFile.clear();
    FWindow = Handle();
    // The progress callback only queues through Update_Device_List. The list box itself is filled
    // later by Deliver_Scan_Updates.
    const bool started = TR_ScanDecode->Start_Scan(
        scan, hard, address, baud, parity, CB_Opt_App_Reset->Checked(), CB_Opt_SND_NKE->Checked(), cut,
        CB_Opt_Use_Fix_C_Field->Checked(), fix_value, CB_Opt_Enable_Remote_Scan->Checked(),
        [this](Integer e, Integer v, Integer f, Integer m) { Update_Device_List(e, v, f, m); });
    // If the engine refuses, Start_Failed returns the window to set-up and reports why.
    if (!started) {
        Start_Failed();
        return;
    }
    // The scan style and the polling timer are switched on only after a confirmed start.
    // T_InScanTimer then polls until InScan turns false.
    Form_Style(2);
    T_InScan->SetEnabled(true);
}

void TFScanDecode::Start_Failed()
{
    // No scan runs: the window stays in its set-up, and a cyclic series ends.
    Cyclic_Scan = false;
    Form_Style(1);
    // While the engine reports a running scan the message is text 2126; otherwise it is LastError,
    // or 2126 when LastError is empty.
    if (TR_ScanDecode->InScan()) {
        Error_Box(mbus_editor::Lang(2126));
        return;
    }
    const QString why = TR_ScanDecode->LastError();
    Error_Box(why.isEmpty() ? mbus_editor::Lang(2126) : why);
}

void TFScanDecode::StopScan()
{
    // Stopping a scan of a cyclic series ends the series.
    Cyclic_Scan = false;
    // The engine is called only while a scan runs, so a stop after the end does nothing beyond
    // clearing Cyclic_Scan.
    if (TR_ScanDecode->InScan())
        TR_ScanDecode->Stop_Scan();
}

void TFScanDecode::AbortScan()
{
    // Clearing Cyclic_Scan first keeps T_InScanTimer from starting another scan once the aborted
    // one ends.
    Cyclic_Scan = false;
    if (TR_ScanDecode->InScan())
        TR_ScanDecode->Abort_Scan();
}

void TFScanDecode::NewScan()
{
    // Frees the found meters, clears the tree and returns the window to its set-up style 1.
    Cancel_Device_List();
    Form_Style(1);
}

void TFScanDecode::Cancel_Device_List()
{
    {
        // The engine's list lock is held while meters are freed. The loop runs from the end so
        // Delete(i) never shifts an item still to be visited, and a null list starts at -1 and
        // frees nothing. The tree is cleared after the lock is released.
        auto lock = TR_ScanDecode->Lock_Lists();
        for (Integer i = Wired_Slave_List ? Wired_Slave_List->Count() - 1 : -1; i >= 0; --i) {
            auto* meter = static_cast<TSlave_MBus*>(Wired_Slave_List->Items(i));
            while (!meter->List_Var.empty())
                meter->List_Var.pop_back();
            delete meter;
            Wired_Slave_List->Delete(i);
        }
    }
    Clear_Tree(false);
}

void TFScanDecode::T_InScanTimer(TObject*)
{
    // The timer is switched off on every tick and switched back on only while the engine still
    // scans. After the scan ends it stays silent until the next start enables it.
    T_InScan->SetEnabled(false);
    if (TR_ScanDecode->InScan()) {
        T_InScan->SetEnabled(true);
        return;
    }
    // Queued progress is delivered before the outcome is shown, so the list holds every line of
    // the finished scan.
    Deliver_Scan_Updates();
    const bool wireless = Form_Type == 1 && CB_ScanMethod->ItemIndex() == 1;
    if (TR_ScanDecode->Result() == 2) {
        // The converter did not confirm; where the link itself failed (an
        // address that is none, say) the reason goes with the message.
        const QString why = TR_ScanDecode->LastError();
        // The message is text 2129 alone, or 2129 with LastError on a second line.
        Error_Box(why.isEmpty() ? mbus_editor::Lang(2129) : mbus_editor::Lang(2129) + QLatin1Char('\n') + why);
        Form_Style(1);
    } else if (wireless) {
        // The wireless table has already been filled row by row during the listen, so only the
        // style changes here.
        Form_Style(5);
    } else {
        Form_Style(3);
        // A finished wired scan shows its meters in the tree.
        Show_Slave_in_Tree();
    }
    // Each finished scan of a cyclic series checks for exactly 30 meters. Any other count adds one
    // to Error_Cyclic and is shown in Label1; for example, 28 meters gives "28". The next scan
    // then starts at once, and a failed start ends the series through Start_Failed.
    if (Cyclic_Scan) {
        TList* list = wireless ? Wireless_Slave_List.get() : Wired_Slave_List.get();
        const Integer count = list ? list->Count() : 0;
        if (count != 30) {
            ++Error_Cyclic;
            Label1->SetCaption(QString::number(count));
        }
        Select_Scan();
    }
}

void TFScanDecode::Ciclic1Click(TObject*)
{
    // The series runs until StopScan, AbortScan or Start_Failed clears Cyclic_Scan, with its error
    // count starting from zero.
    Cyclic_Scan = true;
    Error_Cyclic = 0;
    Select_Scan();
}

// ------------------------------------------------------------ progress

void TFScanDecode::Update_Device_List(Integer Event, Integer Value, Integer Found, Integer Mode)
{
    // Nothing touches the list box here. The entry is only queued under FUpdateLock and an update
    // is posted, and Deliver_Scan_Updates shows it later.
    std::lock_guard<std::mutex> g(FUpdateLock);
    FPendingProgress.push_back({Event, Value, Found, Mode});
    Post_Update();
}

void TFScanDecode::Deliver_Scan_Updates()
{
    std::vector<TProgress> progress;
    std::map<Integer, TWirelessRow> rows;
    {
        std::lock_guard<std::mutex> g(FUpdateLock);
        // Swapping takes the whole queue in one locked step and leaves empty containers behind.
        // FPosted is reset in the same step.
        progress.swap(FPendingProgress);
        rows.swap(FPendingRows);
        FPosted = false;
    }
    for (const TProgress& p : progress) {
        QString line;
        // In mode 1 only event 2 gives a line: the decimal ID, a tab, then "[NOT FOUND]" for Found
        // 0, text 2145 for Found_Not_Read, or nothing. For example, value 5 with Found 0 gives "ID
        // = 5\t[NOT FOUND]".
        if (p.Mode == 1) {
            if (p.Event == 2)
                line = QStringLiteral("ID = ") + QString::number(p.Value) + QLatin1Char('\t')
                       + (p.Found == 0               ? QStringLiteral("[NOT FOUND]")
                          : p.Found == Found_Not_Read ? Start_Text(Not_Read_Mark)
                                                      : QString());
        } else if (p.Event == 1) {
            line = mbus_editor::Lang(2127);
        } else if (p.Event == 2) {
            // The value is shown as 8 hex digits of its unsigned 32-bit pattern. For example,
            // 305419896 becomes "ID = 12345678".
            line = QStringLiteral("ID = ") + IntToHex(Int64(LongWord(p.Value)), 8); // the 32-bit pattern
            if (p.Found == Found_Not_Read)
                line += QLatin1Char('\t') + Start_Text(Not_Read_Mark);
        } else if (p.Event == 3) {
            line = mbus_editor::Lang(2128);
        }
        // Skips the events that built no line: in mode 1 anything but event 2, and in other modes
        // any event outside 1 to 3.
        if ((p.Mode == 1 && p.Event != 2) || (p.Mode != 1 && (p.Event < 1 || p.Event > 3)))
            continue;
        LB_AvailableDevice->Add(line);
        // Scrolls so the newest line stays visible.
        LB_AvailableDevice->SetTopIndex(LB_AvailableDevice->Count() - 1);
    }
    // The map is ordered by index, so rows are shown in index order. Each index holds only the
    // latest row queued for it.
    for (const auto& [index, row] : rows)
        Show_Wireless_Row(index, row);
}

void TFScanDecode::LB_AvailableDeviceDrawItem(const TOwnerDrawItem& Item)
{
    TCanvas* c = Item.Canvas;
    const QString text = Item.Text;
    const bool not_found = text.contains(QStringLiteral("[NOT FOUND]"));
    const bool not_read = text.contains(Start_Text(Not_Read_Mark));
    // A line with neither mark is drawn in blue as a single cell.
    if (!not_found && !not_read) {
        c->Font()->SetColor(clBlue);
        TRect r = Item.Rect;
        DrawText(c, text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    // The address in a cell of its own, then the mark.
    c->Font()->SetColor(not_found ? clRed : Not_Read_Color);
    // The mark stands after the tab (a language's mark may have no bracket).
    qsizetype bracket = text.indexOf(QLatin1Char('\t'));
    // The tab is looked for first; '[' is used only when the line has no tab.
    if (bracket < 0)
        bracket = text.indexOf(QLatin1Char('['));
    const QString address = Trim(text.left(bracket));
    // A not-found address gets a fixed 70-pixel cell. A not-read address gets at least 70 pixels,
    // widened to its text width plus 12; for example, a width of 80 gives a 92-pixel cell.
    const Integer cell = not_found ? 70 : std::max<Integer>(70, c->TextWidth(address) + 12);
    TRect left(Item.Rect.Left, Item.Rect.Top, Item.Rect.Left + cell, Item.Rect.Bottom);
    DrawText(c, address, left, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The mark's cell runs from the end of the address cell to one pixel short of the item's right
    // edge.
    TRect right(Item.Rect.Left + cell, Item.Rect.Top, Item.Rect.Right - 1, Item.Rect.Bottom);
    DrawText(c, Trim(text.mid(bracket)), right, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ------------------------------------------------------------ the tree







// ------------------------------------------------------------ saving

void TFScanDecode::Select_SaveXML(Integer Type_SaveXML)
{
    // Without an existing file the save starts at position 1 and does not append.
    Integer start = 1;
    bool append = false;
    if (FileExists(FileName_MBus)) {
        const Integer answer = Application->MessageBox(mbus_editor::Lang(2137), Application->Title(),
                                                       MB_YESNOCANCEL | MB_ICONQUESTION);
        // Yes appends and No saves with append false. Cancel, or any other answer, saves nothing.
        if (answer != IDYES && answer != IDNO)
            return;
        append = answer == IDYES;
    }
    // For save type 1 with one of the start codes, the Modbus start-address dialog is filled and
    // must close with OK; it does not change start here. For type 0 appending to a file,
    // FScanModbusStart supplies start. Otherwise start stays 1.
    if (Type_SaveXML == 1 && Start_Position_Codes(XML_Code_Dev)) {
        Carica_Dati_Modbus_Start_Add();
        if (!FModbusStartAdd_SD || FModbusStartAdd_SD->ShowModal() != mrOk)
            return;
    } else if (Type_SaveXML == 0 && append && Start_Position_Codes(XML_Code_Dev)) {
        if (!FScanModbusStart || FScanModbusStart->ShowModal() != mrOk)
            return;
        start = FScanModbusStart->StartModAdd;
    }
    // Uses the same wireless test as Select_Scan, so a save follows the kind of scan the window is
    // set for.
    if (Form_Type == 1 && CB_ScanMethod->ItemIndex() == 1)
        SaveXMLWireless(append, start, Type_SaveXML);
    else
        SaveXML(append, start, Type_SaveXML);
}



// Select_SaveXML passes its Type_SaveXML in as Start_Modbus_node.
void TFScanDecode::SaveXML(bool Append, Integer Start_Modbus, Integer Start_Modbus_node)
{
    TSaveConfXML o = Save_Options(Append, Start_Modbus, Start_Modbus_node);
    // Baud and parity are saved as combo indexes, not as values, and the two options as 0 or 1.
    // Cut_After uses the same fallback of 3 as StartScan.
    o.Index_Baud = CB_MBus_Baud->ItemIndex();
    o.Index_Par = CB_MBus_Parity->ItemIndex();
    o.SND_NKE = CB_Opt_SND_NKE->Checked() ? 1 : 0;
    o.Reset_App = CB_Opt_App_Reset->Checked() ? 1 : 0;
    o.Cut_After = Text_To_Int(E_Opt_Cut_After->Text(), 3);
    Save_Network(o, false);
}

void TFScanDecode::Save_Network(const TSaveConfXML& Options, bool Wireless)
{
    bool written = false;
    try {
        // The engine's list lock covers the write, so the scan thread cannot change the meters
        // mid-save. The lock ends with the try block, before any box opens, including when an
        // exception is thrown.
        auto lock = TR_ScanDecode->Lock_Lists();
        const bool bcd = CB_Opt_Check_BCD_to_Int->Checked();
        written = Wireless ? TR_ScanDecode->Save_XML_Conf_Wireless(Options, bcd)
                           : TR_ScanDecode->Save_XML_Conf_Wired(Options, bcd);
    } catch (const EScanFileError& e) {
        // The file stays as it was; the user learns why.
        Error_Box(QString::fromStdString(e.what()));
        return;
    }
    // The success box appears only when the engine reports the file as written; an EScanFileError
    // shows its own text instead.
    if (written)
        Application->MessageBox(mbus_editor::Lang(2130), Application->Title(), MB_OK | MB_ICONINFORMATION);
}
