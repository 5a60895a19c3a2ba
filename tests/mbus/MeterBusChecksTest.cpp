// The editor's checks, one fault each, through the add and modify buttons:
// the node panel's ranges and register pairs, wired address uniqueness,
// the variable panel's ranges, and the overlap of positions with the
// registers and variables of the enabled nodes.
#include "MeterBusFixture.h"

namespace {

// Drives the meter bus editor's add and modify buttons through table cases. A helper fills the
// node or variable panel with a valid entry, each case's lambda spoils one field, and Boxes
// collects the message boxes a click raises. A case with an empty text must pass with no box and
// grow its list by one; any other case must show exactly its one text and leave the lists as they
// were. Node cases start from the tree's root, variable cases from Heat in network.xml, so the
// expected overlaps name registers and variables loaded from that file.
struct TCheckCase {
    // Shown through SCOPED_TRACE, so a failure names its case.
    const char* name;
    // Runs after the valid base has been filled and overwrites only the fields the case is about,
    // mostly through Set or Tick.
    std::function<void(TFMeter_Bus*)> fill;
    // The box's text: one text, or a composed overlap message.
    QString text;
};

// Reads one entry of the language table, so expected texts follow whatever language the fixture
// loaded.
QString L(Integer i)
{
    return Language_Texts->Strings(i);
}
// Wraps a node name between two consecutive texts: Node_Msg(1787, "Heat") is L(1787) + "Heat" +
// L(1788).
QString Node_Msg(Integer first, const char* node)
{
    return L(first) + QString::fromLatin1(node) + L(first + 1);
}
// Like Node_Msg, with a variable name and a third text: Var_Msg(1805, "Heat", "Energy") is L(1805)
// + "Heat" + L(1806) + "Energy" + L(1807).
QString Var_Msg(Integer first, const char* node, const char* var)
{
    return L(first) + QString::fromLatin1(node) + L(first + 1) + QString::fromLatin1(var) + L(first + 2);
}

// A valid new wired node in the panel: primary address 7, nothing checked.
void Wired(TFMeter_Bus* f)
{
    // Type index 1 is the wired kind; the change handler is called right after, so the panel
    // switches to wired before its fields are filled.
    f->CB_MBus_Type->SetItemIndex(1);
    f->CB_MBus_TypeChange(f->CB_MBus_Type);
    f->CB_Node_En->SetChecked(true);
    f->E_New_Node_Desc->SetText(QStringLiteral("New"));
    f->RB_ID_Primary->SetChecked(true);
    // Primary 7 must be free in network.xml; the "Primary used" case shows that 5 is taken.
    f->E_New_Node_ID_Pri->SetText(QStringLiteral("7"));
    // The secondary edit gets a value too, so a case that switches to secondary addressing starts
    // from a number in range.
    f->E_New_Node_ID_Sec->SetText(QStringLiteral("7"));
    // With all four optional registers off, no range or pair check fires until a case ticks one.
    for (TCheckBox* c : {f->CB_Node_State, f->CB_Ident_Num, f->CB_Manu_Spec_Data, f->CB_Access_Number})
        c->SetChecked(false);
    // Length 1 and offset 0 only count once a case ticks the manufacturer data; both are in range,
    // so those cases fail only on what they change.
    f->E_MSD_Length->SetText(QStringLiteral("1"));
    f->E_MSD_Offset->SetText(QStringLiteral("0"));
}
// A valid new wireless node: registers 0, no key.
void Wireless(TFMeter_Bus* f)
{
    // Starts from the wired fill so the fields both types share are already valid, then switches
    // to type index 0.
    Wired(f);
    f->CB_MBus_Type->SetItemIndex(0);
    f->CB_MBus_TypeChange(f->CB_MBus_Type);
    // Each value sits at the top of its range; the cases show that one more (65536, 4294967296,
    // 256) is refused.
    f->E_wMBus_ManID->SetText(QStringLiteral("0xFFFF"));
    f->E_wMBus_Add->SetText(QStringLiteral("4294967295"));
    f->E_wMBus_Ver->SetText(QStringLiteral("255"));
    f->E_wMBus_DevType->SetText(QStringLiteral("0"));
    f->CB_wMBus_EnKey->SetChecked(false);
    // All four at 0 pass together, while equal values such as 9 or 7 are refused by the pair
    // cases, so equal zeros are no clash.
    for (TEdit* e : {f->E_wMBus_NodeState, f->E_wMBus_Ident, f->E_wMBus_RSSI, f->E_wMBus_Access_Number})
        e->SetText(QStringLiteral("0"));
}
void Set(TEdit* e, const char* text)
{
    e->SetText(QString::fromLatin1(text));
}
// Enables an optional register and gives it a position, which brings it into the range and pair
// checks.
void Tick(TCheckBox* c, TEdit* e, const char* text)
{
    c->SetChecked(true);
    Set(e, text);
}
// A valid new variable in the panel: position 50, By Type, no time point.
void Var(TFMeter_Bus* f)
{
    f->E_New_Var_Desc->SetText(QStringLiteral("V"));
    // Position 50 lies clear of every register and variable of the enabled nodes, so a case can
    // move it onto exactly one of them.
    f->E_Var_MR->SetText(QStringLiteral("50"));
    f->E_Sto_Num->SetText(QStringLiteral("0"));
    f->E_Tariff->SetText(QStringLiteral("0"));
    f->E_Position->SetText(QStringLiteral("1"));
    f->CB_Var_Dim->SetItemIndex(0);
    // With ToD index 0 the year edit is ignored; Time_Point switches to 20 to bring it in.
    f->CB_Var_ToD->SetItemIndex(0);
    f->CB_TP_MR->SetChecked(false);
}
void Time_Point(TFMeter_Bus* f, const char* year)
{
    // The year is checked only with index 20: the "Year without Time Point type" case passes year
    // 0 while the index stays 0.
    f->CB_Var_ToD->SetItemIndex(20);
    f->CB_TP_MR->SetChecked(true);
    Set(f->E_TP_Year, year);
}

} // namespace

TEST_F(TMeterBusWindow, EveryNodeCheckRefusesItsFault)
{
    using F = TFMeter_Bus;
    // Cases with an empty text are controls: values next to refused ones that must still be
    // accepted.
    const TCheckCase cases[] = {
        {"ManID", [](F* f) { Wireless(f); Set(f->E_wMBus_ManID, "65536"); }, L(1845)},
        {"Address", [](F* f) { Wireless(f); Set(f->E_wMBus_Add, "4294967296"); }, L(1846)},
        {"Address text", [](F* f) { Wireless(f); Set(f->E_wMBus_Add, "abc"); }, L(1846)},
        // The scan stores 0x80000000 and above as signed numbers.
        {"Address as the scan stores 0x80000001", [](F* f) { Wireless(f); Set(f->E_wMBus_Add, "-2147483647"); }, QString()},
        {"Address as the scan stores 0xFFFFFFFF", [](F* f) { Wireless(f); Set(f->E_wMBus_Add, "-1"); }, QString()},
        {"Address below the signed form", [](F* f) { Wireless(f); Set(f->E_wMBus_Add, "-2147483649"); }, L(1846)},
        {"Version", [](F* f) { Wireless(f); Set(f->E_wMBus_Ver, "256"); }, L(1847)},
        {"DevType", [](F* f) { Wireless(f); Set(f->E_wMBus_DevType, "-1"); }, L(1848)},
        {"Key 5", [](F* f) { Wireless(f); f->CB_wMBus_EnKey->SetChecked(true);
                              // The key is checked only once enabled; all 16 edits are set to 0
                              // first, so the one changed edit is the only fault.
                              for (TEdit* e : f->E_wMBus_K) Set(e, "0");
                              // Index 4 is the fifth key edit, as the case name says; index 15
                              // below is the sixteenth.
                              Set(f->E_wMBus_K[4], "300"); }, L(1853)},
        {"Key 16 empty", [](F* f) { Wireless(f); f->CB_wMBus_EnKey->SetChecked(true);
                                     for (TEdit* e : f->E_wMBus_K) Set(e, "0");
                                     // An empty key edit is refused like a wrong number.
                                     Set(f->E_wMBus_K[15], ""); }, L(1864)},
        {"wNS", [](F* f) { Wireless(f); Set(f->E_wMBus_NodeState, "60000"); }, L(1865)},
        {"wIN", [](F* f) { Wireless(f); Set(f->E_wMBus_Ident, ""); }, L(1866)},
        {"wRSSI", [](F* f) { Wireless(f); Set(f->E_wMBus_RSSI, "-2"); }, L(1867)},
        {"wAN", [](F* f) { Wireless(f); Set(f->E_wMBus_Access_Number, "59999x"); }, L(1868)},
        {"IN=NS", [](F* f) { Wireless(f); Set(f->E_wMBus_Ident, "9"); Set(f->E_wMBus_NodeState, "9"); }, L(1869)},
        {"IN=RSSI", [](F* f) { Wireless(f); Set(f->E_wMBus_Ident, "9"); Set(f->E_wMBus_RSSI, "9"); }, L(1870)},
        {"IN=AN", [](F* f) { Wireless(f); Set(f->E_wMBus_Ident, "9"); Set(f->E_wMBus_Access_Number, "9"); }, L(1871)},
        {"NS=RSSI", [](F* f) { Wireless(f); Set(f->E_wMBus_NodeState, "7"); Set(f->E_wMBus_RSSI, "7"); }, L(1872)},
        {"NS=AN", [](F* f) { Wireless(f); Set(f->E_wMBus_NodeState, "7"); Set(f->E_wMBus_Access_Number, "7"); }, L(1873)},
        {"RSSI=AN", [](F* f) { Wireless(f); Set(f->E_wMBus_RSSI, "7"); Set(f->E_wMBus_Access_Number, "7"); }, L(1874)},
        {"wMSD=NS", [](F* f) { Wireless(f); Set(f->E_wMBus_NodeState, "7"); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "7"); }, L(1882)},
        {"Primary", [](F* f) { Wired(f); Set(f->E_New_Node_ID_Pri, "256"); }, L(1875)},
        {"Secondary", [](F* f) { Wired(f); f->RB_ID_Secondary->SetChecked(true); Set(f->E_New_Node_ID_Sec, "100000000"); }, L(1876)},
        {"Primary used", [](F* f) { Wired(f); Set(f->E_New_Node_ID_Pri, "5"); }, L(1892)},
        {"Secondary used", [](F* f) { Wired(f); f->RB_ID_Secondary->SetChecked(true);
                                       // Primary 5 is used, yet with secondary addressing chosen
                                       // the node is accepted, so the used primary does not count
                                       // then.
                                       Set(f->E_New_Node_ID_Pri, "5"); Set(f->E_New_Node_ID_Sec, "6"); }, QString()},
        {"NS", [](F* f) { Wired(f); Tick(f->CB_Node_State, f->E_Node_State, "1537"); }, L(1877)},
        {"IN", [](F* f) { Wired(f); Tick(f->CB_Ident_Num, f->E_Iden, "abc"); }, L(1878)},
        {"NS=IN", [](F* f) { Wired(f); Tick(f->CB_Node_State, f->E_Node_State, "40"); Tick(f->CB_Ident_Num, f->E_Iden, "$28"); }, L(1879)},
        {"MSD", [](F* f) { Wired(f); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "2000"); }, L(1880)},
        {"MSD=IN", [](F* f) { Wired(f); Tick(f->CB_Ident_Num, f->E_Iden, "40"); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "40"); }, L(1881)},
        {"MSD=NS", [](F* f) { Wired(f); Tick(f->CB_Node_State, f->E_Node_State, "40"); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "40"); }, L(1882)},
        {"Length", [](F* f) { Wired(f); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "50"); Set(f->E_MSD_Length, "0"); }, L(1883)},
        {"Offset", [](F* f) { Wired(f); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "50"); Set(f->E_MSD_Offset, "241"); }, L(1884)},
        {"Length+Offset", [](F* f) { Wired(f); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "50");
                                      Set(f->E_MSD_Length, "200"); Set(f->E_MSD_Offset, "42"); }, L(1885)},
        {"MSD at 0 skips length", [](F* f) { Wired(f); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "0"); Set(f->E_MSD_Length, "0"); }, QString()},
        {"AN", [](F* f) { Wired(f); Tick(f->CB_Access_Number, f->E_Access_Number, "1537"); }, L(1886)},
        {"AN=IN", [](F* f) { Wired(f); Tick(f->CB_Ident_Num, f->E_Iden, "40"); Tick(f->CB_Access_Number, f->E_Access_Number, "40"); }, L(1887)},
        {"AN=NS", [](F* f) { Wired(f); Tick(f->CB_Node_State, f->E_Node_State, "40"); Tick(f->CB_Access_Number, f->E_Access_Number, "40"); }, L(1888)},
        {"AN=MSD", [](F* f) { Wired(f); Tick(f->CB_Manu_Spec_Data, f->E_Manu_Spec_Data, "40"); Tick(f->CB_Access_Number, f->E_Access_Number, "40"); }, L(1889)},
        {"wireless AN unchecked by wired rule", [](F* f) { Wireless(f); Tick(f->CB_Access_Number, f->E_Access_Number, "9999"); }, QString()},
    };
    // The network is set once; each case opens the form again before filling the panel.
    Use_Network("network.xml");
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // With the root selected the button adds a new node instead of modifying a selected one.
        Click(form->NODE_ORIG);
        c.fill(form);
        // Counted before the click, so a passing case must add exactly one node.
        const size_t before = form->Nodi_List.size();
        // The second argument is how many boxes Boxes expects: none for a passing case, one for a
        // refused one.
        const QStringList boxes = Boxes([&] { TestInput::Click(form->btn_Add_Node); }, c.text.isEmpty() ? 0 : 1);
        if (c.text.isEmpty()) {
            EXPECT_EQ(boxes, QStringList());
            EXPECT_EQ(form->Nodi_List.size(), before + 1);
        } else {
            EXPECT_EQ(boxes, QStringList({c.text}));
            EXPECT_EQ(form->Nodi_List.size(), before);
            // network.xml shows eight tree items; a refused add must not insert a ninth.
            EXPECT_EQ(form->TW->Items()->Count(), 8);
        }
        // A refused case's box must carry the error flags with an OK button; a passing case shows
        // none and compares as 0.
        EXPECT_EQ(DialogSeam::Shown().empty() ? 0u : DialogSeam::Shown()[0].Flags, c.text.isEmpty() ? 0u : Cardinal(MB_OK | MB_ICONERROR));
    }
}

TEST_F(TMeterBusWindow, AddressChecksCountTheSelectedNodeOnlyWhenAddingBesideIt)
{
    Use_Network("network.xml");
    Open();
    // Heat modified with its own address: no clash with itself.
    Click_Node(0);
    // The button modifies Heat here, and the address check leaves the edited node out of the
    // comparison.
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Node); }, 0), QStringList());
    // With Heat's variable selected the click adds a node: Heat counts.
    Click_Var(0, 0);
    // With a variable selected the caption turns to adding, so the panel's values would make a
    // second node with Heat's address.
    EXPECT_EQ(form->btn_Add_Node->Caption(), "ADD NODE");
    // Heat's address now counts and is refused; the list keeps its three nodes.
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Node); }), QStringList({L(1891)}));
    EXPECT_EQ(form->Nodi_List.size(), 3u);
    // A used address and a later fault: two boxes, nothing added.
    Click(form->NODE_ORIG);
    Wired(form);
    Set(form->E_New_Node_ID_Pri, "6");  // the disabled node Off still holds it
    Tick(form->CB_Node_State, form->E_Node_State, "5000");
    // The checks go on after the first fault: the used address and the node state position each
    // get a box, in that order.
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Node); }, 2), QStringList({L(1892), L(1877)}));
    EXPECT_EQ(form->Nodi_List.size(), 3u);
    // A wireless node never clashes: its primary address 1 stays free.
    Set(form->E_New_Node_ID_Pri, "1");
    form->CB_Node_State->SetChecked(false);
    // Primary 1 belongs to a wireless node, which the wired address check ignores, so this node is
    // added as the fourth.
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Node); }, 0), QStringList());
    EXPECT_EQ(form->Nodi_List.size(), 4u);
}

// The time point cases imply a block of six registers from the year: year 95 reaches Energy at
// 100, 125 reaches Time at 130, 135 starts inside Time's 130..135, and 136 clears it.
TEST_F(TMeterBusWindow, EveryVariableCheckRefusesItsFault)
{
    using F = TFMeter_Bus;
    // Each case spoils one field of the Var fill; the overlaps hit Heat's node state at 10 and
    // ident at 11, Radio's RSSI at 22, Heat's Energy at 100 and Time's block, while the disabled
    // node's 30 stays free.
    const TCheckCase cases[] = {
        {"Position Data 0", [](F* f) { Set(f->E_Var_MR, "0"); }, L(1835)},
        {"Position Data 1537", [](F* f) { Set(f->E_Var_MR, "1537"); }, L(1835)},
        {"Storage max", [](F* f) { Set(f->E_Sto_Num, "4294967295"); }, QString()},
        {"Storage over", [](F* f) { Set(f->E_Sto_Num, "4294967296"); }, L(1838)},
        {"Storage -1", [](F* f) { Set(f->E_Sto_Num, "-1"); }, L(1838)},
        {"Tariff", [](F* f) { Set(f->E_Tariff, "0x100000"); }, L(1839)},
        {"Length", [](F* f) { f->CB_Var_Dim->SetItemIndex(7); Set(f->E_Length, "192"); }, L(1840)},
        {"Length unused", [](F* f) { Set(f->E_Length, "192"); }, QString()},
        {"Year 0", [](F* f) { Time_Point(f, "0"); }, L(1841)},
        {"Year 59996", [](F* f) { Time_Point(f, "59996"); }, L(1841)},
        {"Year without Time Point type", [](F* f) { f->CB_TP_MR->SetChecked(true); Set(f->E_TP_Year, "0"); }, QString()},
        {"Own block", [](F* f) { Set(f->E_Var_MR, "12"); Time_Point(f, "7"); }, L(1842)},
        {"Block after", [](F* f) { Set(f->E_Var_MR, "12"); Time_Point(f, "13"); }, QString()},
        {"Position hidden", [](F* f) { Set(f->E_Position, "513"); }, L(1844)},
        {"Node State", [](F* f) { Set(f->E_Var_MR, "10"); }, Node_Msg(1787, "Heat")},
        {"Ident Num", [](F* f) { Set(f->E_Var_MR, "11"); }, Node_Msg(1789, "Heat")},
        {"RSSI", [](F* f) { Set(f->E_Var_MR, "22"); }, Node_Msg(1791, "Radio")},
        {"Disabled node", [](F* f) { Set(f->E_Var_MR, "30"); }, QString()},
        {"Block over Node State", [](F* f) { Time_Point(f, "8"); }, Node_Msg(1799, "Heat")},
        {"Block over Ident Num", [](F* f) { Time_Point(f, "11"); }, Node_Msg(1801, "Heat")},
        {"Block over RSSI", [](F* f) { Time_Point(f, "22"); }, Node_Msg(1803, "Radio")},
        {"Variable", [](F* f) { Set(f->E_Var_MR, "100"); }, Var_Msg(1805, "Heat", "Energy")},
        {"In a time point", [](F* f) { Set(f->E_Var_MR, "135"); }, Var_Msg(1811, "Heat", "Time")},
        {"Block over a variable", [](F* f) { Time_Point(f, "95"); }, Var_Msg(1823, "Heat", "Energy")},
        {"Block starting in one", [](F* f) { Time_Point(f, "135"); }, Var_Msg(1829, "Heat", "Time")},
        {"Block ending in one", [](F* f) { Time_Point(f, "125"); }, Var_Msg(1832, "Heat", "Time")},
        {"Block next to one", [](F* f) { Time_Point(f, "136"); }, QString()},
    };
    Use_Network("network.xml");
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // The variable goes to Heat, which holds two variables before the click.
        Click_Node(0);
        Var(form);
        c.fill(form);
        const QStringList boxes = Boxes([&] { TestInput::Click(form->btn_Add_Var); }, c.text.isEmpty() ? 0 : 1);
        EXPECT_EQ(boxes, c.text.isEmpty() ? QStringList() : QStringList({c.text}));
        // Heat's two variables become three only when the case passes.
        EXPECT_EQ(form->Nodi_List[0]->Var_List.size(), c.text.isEmpty() ? 3u : 2u);
    }
}

TEST_F(TMeterBusWindow, ModifyingAVariableSkipsOnlyItself)
{
    Use_Network("network.xml");
    Open();
    // With Energy selected the button modifies it; left unchanged, its position 100 must not clash
    // with itself.
    Click_Var(0, 0);
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Var); }, 0), QStringList());
    // Modified onto its neighbour's time point: refused.
    Set(form->E_Var_MR, "131");
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Var); }), QStringList({Var_Msg(1811, "Heat", "Time")}));
    // A refused modify leaves the stored position at 100.
    EXPECT_EQ(form->Nodi_List[0]->Var_List[0]->PositionData, 100);
    // The same variable added again clashes with itself.
    Click_Node(0);
    Var(form);
    Set(form->E_Var_MR, "100");
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Var); }), QStringList({Var_Msg(1805, "Heat", "Energy")}));
    // A disabled node's registers are free: Off's Node State 30.
    Set(form->E_Var_MR, "30");
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Var); }, 0), QStringList());
    // A node added with the initial edits holds position 1 while enabled.
    Open();
    Click(form->NODE_ORIG);
    Wired(form);
    // The node state check box stays unchecked from Wired, yet the variable check below still
    // finds New's node state at 1.
    Set(form->E_Node_State, "1");
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Node); }, 0), QStringList());
    // The new node is the fourth, index 3, after the three from network.xml.
    Click_Node(3);
    Var(form);
    Set(form->E_Var_MR, "1");
    EXPECT_EQ(Boxes([&] { TestInput::Click(form->btn_Add_Var); }), QStringList({Node_Msg(1787, "New")}));
}
