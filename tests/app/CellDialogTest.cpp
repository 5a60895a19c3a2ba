// A dialog opened by a double click on a cell gives the cell its value:
// what the dialog's OK writes stays in the cell and reaches the file,
// however the user goes on (Return, a click on another cell, a quick click
// on OK) and whether the double click came slowly or quickly. The grid's own
// edit, opened by the same double click with the old text, is ended first.
#include "AppFixture.h"
#include "Keys.h"
#include "TableWindows.h"

#include "bacnet/UBACnetSlaveSetAccess.h"
#include "bacnet/UBACnet_Eng_Unit.h"
#include "controls/FxButton.h"
#include "fieldbus/UEtherNetIP_Data_Seg.h"
#include "fieldbus/UEtherNetIP_Master_Access.h"
#include "grid/columns/ExColumnGrid.h"
#include "platform/StdControls.h"
#include "plant/UMQTT_Set_Topic.h"
#include "plant/UTopicTemplate.h"

#include <QFile>

// A named namespace: this suite's files are compiled together in batches.
namespace celldialog {

// A window's cell that opens a dialog, the file that gives it its row, what
// the user does in the dialog before its OK, and the cell's text then.
struct TCellDialogCase {
    const char* Name;
    TStepDialog* (*Window)();
    Integer Table;
    Integer Col;
    const QString* File;
    QByteArray Content;
    TStepDialog* (*Dialog)();
    void (*Answer)(TStepDialog* Dialog);
    const char* Expected;
};

// Replaces what the focused edit holds by Text, as the keys do.
void Retype(TControl* Edit, const QString& Text)
{
    keys::Click(Edit);
    keys::Press('A', TShiftState(ssCtrl));
    keys::Type(Text);
}

QByteArray Mqtt_File(const char* Table)
{
    return QByteArray("<MQTT_Set_Topic><MQTT_Publish>")
           + (QByteArray(Table) == "pub" ? "<row Topic=\"t1\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" "
                                           "Position=\"0\" Template=\"$OLD$\" Mnemonic=\"\"/>"
                                         : "")
           + "</MQTT_Publish><MQTT_Subscribe>"
           + (QByteArray(Table) == "sub" ? "<row Topic=\"s1\" Retained=\"N\" QoS=\"0\" DataType=\"Int\" Dimension=\"2\" "
                                           "Position=\"0\" Template=\"$OLD$\" Mnemonic=\"\"/>"
                                         : "")
           + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

QByteArray Fixture(const char* Name)
{
    QFile f(QStringLiteral(TEST_DATA_DIR "/") + QLatin1String(Name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name;
    return f.readAll();
}

const std::vector<TCellDialogCase>& Cases()
{
    static const std::vector<TCellDialogCase> cases = {
        {"MQTT publish template", [] { return static_cast<TStepDialog*>(FMQTT_Set_Topic); }, 0, 9,
         &MQTT_Set_Topic_File, Mqtt_File("pub"), [] { return static_cast<TStepDialog*>(FTopicTemplate); },
         [](TStepDialog* d) { Retype(static_cast<TFTopicTemplate*>(d)->RE_TopicTemplate, QStringLiteral("$NEW$")); },
         "$NEW$"},
        {"MQTT subscribe template", [] { return static_cast<TStepDialog*>(FMQTT_Set_Topic); }, 1, 11,
         &MQTT_Set_Topic_File, Mqtt_File("sub"), [] { return static_cast<TStepDialog*>(FTopicTemplate); },
         [](TStepDialog* d) { Retype(static_cast<TFTopicTemplate*>(d)->RE_TopicTemplate, QStringLiteral("$NEW$")); },
         "$NEW$"},
        {"BACnet server engineering unit", [] { return static_cast<TStepDialog*>(FBACnetSlaveSetAccess); }, 0, 2,
         &BACnet_Slave_SetAccess_File,
         "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Position=\"0\" Bit=\"0\" "
         "Length=\"4\" Swap=\"N\" Mnemonic=\"m\"/></BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>",
         [] { return static_cast<TStepDialog*>(FBACnet_Eng_Unit); },
         [](TStepDialog* d) { Retype(static_cast<TFBACnet_Eng_Unit*>(d)->E_Selected_EU, QStringLiteral("95")); },
         "95"},
        {"EtherNet/IP data segment", [] { return static_cast<TStepDialog*>(FEtherNetIP_Master_Access); }, 0, 17,
         &EtherNetIP_Master_Rules_File, Fixture("fieldbus/ethernetip/EtherNetIP_Master_Rules.xml"),
         [] { return static_cast<TStepDialog*>(FEtherNetIP_Data_Seg); },
         [](TStepDialog* d) {
             // The Rate parameter (row 2) from 100 to 250.
             TExStringGrid* g = static_cast<TFEtherNetIP_Data_Seg*>(d)->ESG_DataSeg;
             const TRect r = g->CellRect(4, 2);
             keys::Click(g, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
             keys::Type(QStringLiteral("250"));
             keys::Enter();
         },
         "0x01,0xFA,0x00"},
    };
    return cases;
}

// How the user goes on once the dialog is closed.
enum TEnding { eReturn, eOther_Cell, eQuick_OK, eSlow_OK };
const char* const Ending_Names[] = {"Return", "a click on another cell", "a quick click on OK", "a slow click on OK"};

class CellDialog : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Open_Site1();
    }
};

TEST_F(CellDialog, WhatTheDialogWritesStaysInTheCellAndReachesTheFile)
{
    for (const TCellDialogCase& c : Cases())
        for (bool quick : {false, true})
            for (TEnding ending : {eReturn, eOther_Cell, eQuick_OK, eSlow_OK}) {
                // The dialog's own OK, slow and quick by turns.
                const bool quick_ok = (int(ending) + int(quick)) % 2 == 1;
                SCOPED_TRACE(std::string(c.Name) + (quick ? ", quick double click, " : ", slow double click, ")
                             + (quick_ok ? "quick OK in the dialog, " : "slow OK in the dialog, ")
                             + Ending_Names[ending]);
                TStepDialog* form = c.Window();
                TTableEngine& e = *Engine_Of(form);
                Write(*c.File, c.Content);
                Show_As_Step(form);
                e.Show(c.Table);
                keys::Turn();
                TExColumnGrid* g = e.Grid(c.Table);
                const QString old = g->GetCellEx(c.Col, 1);

                // The user comes from another cell of the table.
                keys::Click(g, Cell_Centre(g, c.Col, 2));
                bool answered = false;
                When_Shown(c.Dialog(), [&] {
                    answered = true;
                    c.Answer(c.Dialog());
                    Click_Button(c.Dialog()->Btn_OK, quick_ok);
                });
                keys::DoubleClick(g, Cell_Centre(g, c.Col, 1), quick);
                // The window system gives the window back the keys once the
                // dialog is gone.
                TestInput::ActivateWindow(form);
                ASSERT_TRUE(answered) << "no dialog opened; edit " << g->InEditMode() << " row " << g->Row() << " col "
                                      << g->Col() << " focus " << g->Focused() << " visible " << form->Visible()
                                      << " shown col " << g->DisplColIndex(c.Col) << " left " << g->LeftCol()
                                      << " rect " << g->CellRect(g->DisplColIndex(c.Col), 1).Left << " width " << g->Width();
                EXPECT_EQ(g->GetCellEx(c.Col, 1).left(int(qstrlen(c.Expected))), c.Expected) << "was " << old.toStdString();

                keys::Turn();
                switch (ending) {
                case eReturn:
                    keys::Enter();
                    break;
                case eOther_Cell:
                    keys::Click(g, Cell_Centre(g, 1, 2));
                    break;
                case eQuick_OK:
                case eSlow_OK:
                    break;
                }
                EXPECT_TRUE(g->GetCellEx(c.Col, 1).startsWith(QLatin1String(c.Expected)))
                    << g->GetCellEx(c.Col, 1).toStdString();
                // OK as the last ending says, else quickly.
                Click_Button(form->Btn_OK, ending != eSlow_OK);
                EXPECT_EQ(form->ModalResult(), mrOk) << Boxes().join(" / ").toStdString();
                QFile f(*c.File);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_TRUE(f.readAll().contains(QByteArray("\"") + c.Expected));
                form->Hide();
                DialogSeam::Clear();
            }
}

} // namespace celldialog
