// The scan window's two trees: the wired meters with their records, and
// the records of the wireless meter clicked in the table. A node's text is
// made once, when the tree initialises the node, into its TMyRec.
#include "mbus/UScanDecode.h"

#include "mbus/UMBusScanDecode.h"
#include "platform/ExtCtrls.h"
#include "platform/Lists.h"
#include "platform/StdControls.h"
#include "platform/Text.h"
#include "shell/DialogFrame.h"
#include "shell/UComon.h"
#include "treeview/NodeStringTree.h"

namespace {

// The twelve detail lines under a record, in their order.
QString Detail_Line(const TVariable_MBus& Var, Integer Index)
{
    // Index is the detail node's position under its record. It runs from 0 to 11 because each
    // record gets twelve children, and any other index gives an empty text. VIF is written as two
    // hex digits after "$".
    switch (Index) {
    case 0: return QStringLiteral("Storage Number = ") + QString::number(Var.storage_number);
    case 1: return QStringLiteral("Tariff = ") + QString::number(Var.tarif);
    case 2: return QStringLiteral("Unit = ") + QString::number(Var.device);
    case 3: return QStringLiteral("Data Field = ") + Var.DataFieldStr;
    case 4: return QStringLiteral("Function Field = ") + Var.FunctionFieldStr;
    case 5: return QStringLiteral("Type = ") + Var.Desc_Type_Data;
    case 6: return QStringLiteral("Value = ") + Var.ValueStr;
    case 7: return QStringLiteral("DIF = ") + Var.DIF;
    case 8: return QStringLiteral("VIF = $") + IntToHex(Var.VIF, 2);
    case 9: return QStringLiteral("DIFE = ") + Var.DIFE;
    case 10: return QStringLiteral("VIFE = ") + Var.VIFE;
    case 11: return QStringLiteral("DATA = $") + Var.totdati;
    default: return QString();
    }
}

// A record's line: its value, quantity and unit, storage number and tariff.
QString Record_Line(const TVariable_MBus& Var)
{
    // The unit, storage number and tariff are packed into the bracket. For example, device 0,
    // storage 1 and tariff 2 end the line with "(U0S1T2)".
    return QStringLiteral("Value = ") + Var.ValueStr + QStringLiteral(" - ") + QStringLiteral("Type = ")
           + Var.Desc_Type_Data + QStringLiteral(" (U") + QString::number(Var.device) + QLatin1Char('S')
           + QString::number(Var.storage_number) + QLatin1Char('T') + QString::number(Var.tarif) + QLatin1Char(')');
}

} // namespace

TNodeStringTree* TFScanDecode::Make_Tree(TWinControl* Parent, const char* Name)
{
    // The setup both trees share. Check support with tristate tracking lets a parent's box follow
    // its children. The images come from IL_Tree1, indexed by node level.
    TNodeStringTree* t = Make_Control<TNodeStringTree>(this, Parent, Name);
    t->SetAlign(alClient);
    TCustomNodeTreeOptions* o = t->TreeOptions();
    o->SetAutoOptions(toAutoDropExpand | toAutoTristateTracking);
    o->SetMiscOptions(toCheckSupport | toFullRepaintOnResize | toInitOnSave | toToggleOnDblClick | toWheelPanning);
    o->SetPaintOptions(toShowButtons | toShowRoot | toShowTreeLines | toThemeAware | toUseBlendedImages);
    o->SetSelectionOptions(toMultiSelect);
    t->SetImages(IL_Tree1.get());
    t->OnGetText = [this](TBaseNodeTree* tree, PDataNode n, TColumnIndex, TNSTTextType, QString& text) {
        NSTGetText(tree, n, text);
    };
    t->OnGetImageIndexEx = [this](TBaseNodeTree* tree, PDataNode n, TNtImageKind kind, TColumnIndex, bool&, Integer& index,
                                  TCustomImageList*&) {
        // Only the normal and selected image kinds get an index; other kinds are left as the tree
        // set them.
        if (kind == ikNormal || kind == ikSelected)
            NSTGetImageIndexEx(tree, n, index);
    };
    // Destroys each node's TMyRec, which the init handlers built inside the node data.
    t->OnFreeNode = [this](TBaseNodeTree* tree, PDataNode n) { NSTFreeNode(tree, n); };
    return t;
}

void TFScanDecode::Make_Trees()
{
    NST = Make_Tree(P_TreeView, "NST");
    NST->OnInitNode = [this](TBaseNodeTree*, PDataNode p, PDataNode n, TDataNodeInitStates&) { NSTInitNode(p, n); };
    NST->OnChecked = [this](TBaseNodeTree*, PDataNode n) { NSTChecked(n); };
    // Each node's data block is sized for one TMyRec. NSTInitNode builds the record there with
    // placement new, and NSTFreeNode destroys it.
    NST->SetNodeDataSize(sizeof(TMyRec));
    NST_Wireless = Make_Tree(P_W_Tree, "NST_Wireless");
    NST_Wireless->OnInitNode = [this](TBaseNodeTree*, PDataNode p, PDataNode n, TDataNodeInitStates&) {
        NST_WirelessInitNode(p, n);
    };
    NST_Wireless->OnChecked = [this](TBaseNodeTree*, PDataNode n) { NST_WirelessChecked(n); };
    NST_Wireless->OnChecking = [](TBaseNodeTree*, PDataNode, TCheckState&, bool&) {};
    NST_Wireless->SetNodeDataSize(sizeof(TMyRec));
}

void TFScanDecode::Clear_Trees()
{
    NST->Clear();
    NST_Wireless->Clear();
}

void TFScanDecode::Clear_Tree(bool Wireless)
{
    (Wireless ? NST_Wireless : NST)->Clear();
}

void TFScanDecode::Show_Slave_in_Tree()
{
    // Builds only the node skeleton: one root per wired meter, one child per record and twelve
    // detail nodes under each record. Texts are made later, in NSTInitNode, when the tree
    // initialises each node.
    auto lock = TR_ScanDecode->Lock_Lists();
    const Integer count = Wired_Slave_List ? Wired_Slave_List->Count() : 0;
    // Meters whose data structure is not read make no meter: counted apart.
    const Integer not_read = TR_ScanDecode->Not_Read_Count();
    QString caption = QString::number(count);
    // With meters not read, the caption is text 2146 with %1 replaced by the count and %2 by the
    // number not read. For example, 4 meters and 1 not read give "4" and "1".
    if (not_read != 0)
        caption = Start_Text(2146)
                      .replace(QStringLiteral("%1"), caption)
                      .replace(QStringLiteral("%2"), QString::number(not_read));
    L_Num_Slave->SetCaption(caption);
    for (Integer i = 0; i < count; ++i) {
        TSlave_MBus* meter = Wired_Meter(i);
        // Roots are added in list order, so a root's Index is its meter's position in the list.
        // NSTInitNode relies on this to find the meter.
        PDataNode root = NST->AddChild(nullptr);
        meter->Node = root;
        for (const auto& var : meter->List_Var) {
            PDataNode child = NST->AddChild(root);
            var->Node = child;
            for (Integer d = 0; d < 12; ++d)
                NST->AddChild(child);
        }
    }
}

void TFScanDecode::NSTInitNode(TDataNode*, TDataNode* Node)
{
    // The record is built in the node's data block before any early return. An unknown meter or
    // record therefore leaves an empty caption, no tick and no check box.
    auto* rec = new (NST->GetNodeData(Node)) TMyRec();
    const Cardinal level = NST->GetNodeLevel(Node);
    PDataNode meter_node = Node;
    // Climbs to the level-0 ancestor, whose Index picks the meter.
    while (NST->GetNodeLevel(meter_node) > 0)
        meter_node = meter_node->Parent;
    const TSlave_MBus* meter = Wired_Meter(Integer(meter_node->Index));
    if (!meter)
        return;
    if (level == 0) {
        rec->Caption = QStringLiteral("Primary Address = ") + QString::number(meter->Primary_Addresss)
                       + QStringLiteral(" - ") + QStringLiteral("Secondary Address = ") + meter->Secondary_Addresss
                       + QStringLiteral(" - ") + QStringLiteral("Manufacturer = ") + meter->descManufacture + QLatin1Char('(')
                       + QString::number(meter->Manufacture) + QStringLiteral(") - ") + QStringLiteral("Version = ")
                       + QString::number(meter->Version) + QStringLiteral(" - ") + QStringLiteral("Type = ")
                       + QString::number(meter->Medium);
        rec->Check = true;
    } else {
        // A record node is its own record. A detail node's record is its parent, and its own Index
        // chooses the detail line.
        const PDataNode var_node = level == 1 ? Node : Node->Parent;
        if (var_node->Index >= meter->List_Var.size())
            return;
        const TVariable_MBus& var = *meter->List_Var[var_node->Index];
        rec->Caption = level == 1 ? Record_Line(var) : Detail_Line(var, Integer(Node->Index));
        // A record the parser could not read whole starts unticked.
        rec->Check = var.Enable;
    }
    // Only meters and records get check boxes; detail lines have none.
    if (level <= 1) {
        Node->CheckType = ctCheckBox;
        Node->CheckState = rec->Check ? csCheckedNormal : csUncheckedNormal;
    }
}

void TFScanDecode::NSTChecked(TDataNode* Node)
{
    // A record's tick is its Enable, as the wireless tree keeps it.
    const TCheckState state = Node->CheckState;
    // Only settled states of record nodes are written back. Pressed and mixed states, and meter or
    // detail nodes, change nothing.
    if (NST->GetNodeLevel(Node) != 1 || (state != csCheckedNormal && state != csUncheckedNormal))
        return;
    auto lock = TR_ScanDecode->Lock_Lists();
    const TSlave_MBus* meter = Wired_Meter(Integer(Node->Parent->Index));
    if (meter && Node->Index < meter->List_Var.size())
        meter->List_Var[Node->Index]->Enable = state == csCheckedNormal;
}

void TFScanDecode::NSTGetText(TBaseNodeTree* Sender, TDataNode* Node, QString& CellText)
{
    // The text comes from the record made at initialisation, not from the meter lists.
    CellText = Sender->GetNodeData<TMyRec>(Node)->Caption;
}

void TFScanDecode::NSTGetImageIndexEx(TBaseNodeTree* Sender, TDataNode* Node, Integer& ImageIndex)
{
    // The image follows the level: 0 for a meter, 1 for a record and 2 for a detail line.
    ImageIndex = Integer(Sender->GetNodeLevel(Node));
}

void TFScanDecode::NSTFreeNode(TBaseNodeTree* Sender, TDataNode* Node)
{
    // Only an initialised node's record was constructed.
    if (Node->States & vsInitialized)
        Sender->GetNodeData<TMyRec>(Node)->~TMyRec();
}

bool TFScanDecode::Node_Ticked(void* Node) const
{
    auto* n = static_cast<PDataNode>(Node);
    // A node the tree never initialised still has its initial tick.
    if (!(n->States & vsInitialized))
        return true;
    // Any state other than the two unchecked ones counts as ticked, so a partly ticked meter is
    // kept.
    return n->CheckState != csUncheckedNormal && n->CheckState != csUncheckedPressed;
}

void TFScanDecode::Show_Slave_in_Tree_Wireless(Integer Index)
{
    // The first lock only reads the record count and is released before any node is added.
    size_t records = 0;
    {
        auto lock = TR_ScanDecode->Lock_Lists();
        const TSlave_wMBus* meter = Wireless_Meter(Index);
        if (!meter)
            return;
        records = meter->List_Var.size();
    }
    // The nodes take their texts from this meter when they are initialised,
    // which takes the lock itself.
    FShownWireless = Index;
    PDataNode root = NST_Wireless->AddChild(nullptr);
    std::vector<PDataNode> children;
    for (size_t r = 0; r < records; ++r) {
        PDataNode child = NST_Wireless->AddChild(root);
        children.push_back(child);
        for (Integer d = 0; d < 12; ++d)
            NST_Wireless->AddChild(child);
    }
    // The meter is looked up again under a new lock, because the list may have changed while it
    // was free. Only as many records are linked as both the nodes and the list allow.
    auto lock = TR_ScanDecode->Lock_Lists();
    TSlave_wMBus* meter = Wireless_Meter(Index);
    if (!meter)
        return;
    // These links let NST_WirelessChecked tell which flag a ticked node stands for.
    meter->Node = root;
    for (size_t r = 0; r < children.size() && r < meter->List_Var.size(); ++r)
        meter->List_Var[r]->Node = children[r];
}

void TFScanDecode::NST_WirelessInitNode(TDataNode*, TDataNode* Node)
{
    // Like NSTInitNode, except the meter is always FShownWireless rather than the root's index,
    // since this tree holds a single meter.
    auto* rec = new (NST_Wireless->GetNodeData(Node)) TMyRec();
    const Cardinal level = NST_Wireless->GetNodeLevel(Node);
    auto lock = TR_ScanDecode->Lock_Lists();
    const TSlave_wMBus* meter = Wireless_Meter(FShownWireless);
    if (!meter)
        return;
    if (level == 0) {
        rec->Caption = QStringLiteral("Manufacturer = ") + meter->ALA_Manu_str + QStringLiteral(" - ")
                       + QStringLiteral("Address = ") + IntToHex(meter->ALA_Address, 8) + QStringLiteral(" - ")
                       + QStringLiteral("Version = ") + QString::number(meter->ALA_Version) + QStringLiteral(" - ")
                       + QStringLiteral("Device Type = ") + QString::number(meter->ALA_DeviceType)
                       + QStringLiteral(" - ") + (meter->Cripted ? QStringLiteral("CRIPTED!!") : QString());
        // The root starts ticked only if the meter is enabled.
        rec->Check = meter->Enable;
    } else {
        const PDataNode var_node = level == 1 ? Node : Node->Parent;
        if (var_node->Index >= meter->List_Var.size())
            return;
        const TVariable_MBus& var = *meter->List_Var[var_node->Index];
        if (level == 1) {
            // A record that is not a real wireless variable is shown as "Idle Filler", with its
            // tick still taken from Enable.
            rec->Caption = var.Real_Wireless_Var ? Record_Line(var) : QStringLiteral("Idle Filler");
            rec->Check = var.Enable;
        } else {
            rec->Caption = Detail_Line(var, Integer(Node->Index));
        }
    }
    if (level <= 1) {
        Node->CheckType = ctCheckBox;
        Node->CheckState = rec->Check ? csCheckedNormal : csUncheckedNormal;
    }
}

void TFScanDecode::NST_WirelessChecked(TDataNode* Node)
{
    const TCheckState state = Node->CheckState;
    // Only settled ticked or unticked states are written back.
    if (state != csCheckedNormal && state != csUncheckedNormal)
        return;
    const bool enable = state == csCheckedNormal;
    auto lock = TR_ScanDecode->Lock_Lists();
    TSlave_wMBus* meter = Wireless_Meter(FShownWireless);
    if (!meter)
        return;
    // The node is matched against the links set in Show_Slave_in_Tree_Wireless. The root sets the
    // meter's Enable and a record node sets its record's Enable. Any other node matches nothing
    // and changes nothing.
    if (Node == meter->Node) {
        meter->Enable = enable;
        return;
    }
    for (const auto& var : meter->List_Var) {
        if (var->Node == Node) {
            var->Enable = enable;
            return;
        }
    }
}


void TFScanDecode::Show_Wired_Tree(bool Visible)
{
    NST->SetVisible(Visible);
}
