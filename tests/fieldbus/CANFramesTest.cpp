// The CAN receive and transmit frame windows: loading their files with the
// defaults, the checks, OK writing the file, Cancel writing nothing, the row
// buttons and the header hints.
#include "RuleTableFixture.h"

#include "fieldbus/UReceiveCAN.h"
#include "fieldbus/UTransmitCAN.h"
#include "platform/XmlDocument.h"

namespace {

// Fixture set handed to Copy_Fixture; the expected outputs for these windows sit in the same can
// directory (see Expected).
const QString CAN = QStringLiteral("can");

using ReceiveWindow = RuleTableTest<TFReceiveCAN>;
using TransmitWindow = RuleTableTest<TFTransmitCAN>;

// Path of the file that a written configuration must equal byte for byte;
// Expected("CAN_Rec_Frames.xml") gives TEST_DATA_DIR followed by
// /fieldbus/can/expected-CAN_Rec_Frames.xml.
QString Expected(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/fieldbus/can/expected-") + QLatin1String(name);
}

TEST_F(ReceiveWindow, OpensTheConfigurationsFramesAndOKWritesThemBack)
{
    Copy_Fixture(CAN, QStringLiteral("CAN_Rec_Frames.xml"));
    Open();
    TExColumnGrid* g = form->ACG_CAN_Receive;
    EXPECT_EQ(form->MAX_Byte, 2000);
    // 513 rows: the header row plus 512 frame rows, the number a full table holds (see
    // AFullTableRefusesInsertRow).
    EXPECT_EQ(g->GetRowCount(), 513);
    EXPECT_EQ(g->GetColCount(), 15);
    TStringList* bytes = g->Columns()->Items(13)->ComboItems();
    // A byte list holds None followed by the byte numbers 0 to MAX_Byte - 1, so MAX_Byte 2000
    // gives 2001 entries with 1999 last.
    ASSERT_EQ(bytes->Count(), 2001);
    EXPECT_EQ(bytes->Strings(0), "None");
    EXPECT_EQ(bytes->Strings(2000), "1999");
    // Column 3 is the frame type; its list has two entries.
    EXPECT_EQ(g->Columns()->Items(3)->ComboItems()->Count(), 2);

    // Row joins the 14 cells after column 0 with '|': Enable, CobID, type, dimension, time-out,
    // bytes 1 to 8 and mnemonic. So column 13 above is byte 8's list and column 14 is the
    // mnemonic.
    EXPECT_EQ(ReceiveWindow::Row(g, 1), "Y|385|2.0A (11 bits)|8|1000|0|1|2|3|4|5|6|7|drive status");
    // The CobID keeps the hexadecimal form it was stored in, and the bytes past the dimension of 2
    // show None.
    EXPECT_EQ(ReceiveWindow::Row(g, 2), "N|0x1FFFFFFF|2.0B (29 bits)|2|0|1999|None|None|None|None|None|None|None|extended");
    // Only the CobID stored: Enable ticked, no time-out, the rest blank.
    EXPECT_EQ(ReceiveWindow::Row(g, 3), "Y|1|||0|||||||||");
    // A row with no stored frame still shows Enable as Y.
    EXPECT_EQ(ReceiveWindow::Row(g, 4), "Y|||||||||||||");
    Screenshot("TFReceiveCAN");

    // The third frame is completed by the user.
    Set_Row(g, 3, QStringLiteral("Y|1|2.0B (29 bits)|1|0|None"));
    OK_Passes();
    EXPECT_EQ(Read_Bytes(CAN_Rec_Frames_File), Read_Bytes(Expected("CAN_Rec_Frames.xml")));
}

TEST_F(TransmitWindow, OpensTheConfigurationsFramesAndOKWritesThemBack)
{
    Copy_Fixture(CAN, QStringLiteral("CAN_Send_Frames.xml"));
    Open();
    TExColumnGrid* g = form->ACG_CAN_Transmit;
    // MAX_Byte 3400 gives 3401 entries per byte list. The transmit row reads Enable, CobID, type,
    // dimension, on change, OnCMD, on timer, period, bytes 1 to 8 and mnemonic, so column 16 is
    // byte 8; 3399 in row 3 is the last byte this MAX_Byte allows.
    EXPECT_EQ(form->MAX_Byte, 3400);
    EXPECT_EQ(g->GetColCount(), 18);
    EXPECT_EQ(g->Columns()->Items(16)->ComboItems()->Count(), 3401);
    EXPECT_EQ(TransmitWindow::Row(g, 1), "Y|513|2.0A (11 bits)|2|N|Y|Y|100|10|11|None|None|None|None|None|None|setpoint");
    // Defaults: 2.0A, sent on a change, not on a command nor a timer.
    EXPECT_EQ(TransmitWindow::Row(g, 2), "Y|514|2.0A (11 bits)|1|Y|N|N||12||||||||");
    // On a timer without a stored period: period 0.
    EXPECT_EQ(TransmitWindow::Row(g, 3), "Y|515|2.0A (11 bits)|1|Y|N|Y|0|3399||||||||");
    Screenshot("TFTransmitCAN");

    // With no edit, OK must write exactly the expected fixture.
    OK_Passes();
    EXPECT_EQ(Read_Bytes(CAN_Send_Frames_File), Read_Bytes(Expected("CAN_Send_Frames.xml")));
}

TEST_F(ReceiveWindow, EveryCheckRefusesItsFaultWithTheRowItIsIn)
{
    // Row 1 gets this passing frame in every case, so a refusal must name row 2, the row the fault
    // is in, and not the first row.
    const QString good = QStringLiteral("Y|100|2.0A (11 bits)|2|0|0|1|||||||m");
    // Byte checks quote MAX_Byte - 1 (1999) between the check's text and Lang(3350). The cases
    // also show that a blank type is checked as 29 bits, that bytes past the dimension and an
    // empty byte within it pass, that a row whose Enable is n is not checked, and that a
    // lower-case y still enables it.
    const struct {
        const char* what;
        QString cells;
        QString message;  // empty: passes
    } cases[] = {
        {"good", good, QString()},
        {"11-bit CobID 2048", "Y|2048|2.0A (11 bits)|2|0|0|1", Lang(3345)},
        {"29-bit CobID 2048", "Y|2048|2.0B (29 bits)|2|0|0|1", QString()},
        {"29-bit CobID above 0x1FFFFFFF", "Y|$20000000|2.0B (29 bits)|2|0|0|1", Lang(3346)},
        {"no type counts as 29 bits", "Y|0x1FFFFFFF||2|0|0|1", QString()},
        {"dimension 0", "Y|1|2.0A (11 bits)|0|0", Lang(3347)},
        {"dimension 9", "Y|1|2.0A (11 bits)|9|0", Lang(3347)},
        {"empty time-out", "Y|1|2.0A (11 bits)|1||0", Lang(3348)},
        {"time-out too long", "Y|1|2.0A (11 bits)|1|100000001|0", Lang(3348)},
        {"byte 1 out of range", "Y|1|2.0A (11 bits)|1|0|2000", Lang(3349) + "1999" + Lang(3350)},
        {"byte 2 out of range", "Y|1|2.0A (11 bits)|3|0|5|2000|None", Lang(3351) + "1999" + Lang(3350)},
        {"byte 8 not a number", "Y|1|2.0A (11 bits)|8|0|None|||||||x", Lang(3357) + "1999" + Lang(3350)},
        {"bytes beyond the dimension", "Y|1|2.0A (11 bits)|2|0|5|None|x", QString()},
        {"empty byte within the dimension", "Y|1|2.0A (11 bits)|3|0|5||7", QString()},
        {"disabled with a bad CobID", "n|99999|2.0A (11 bits)|0", QString()},
        {"enable upper-cased", "y|2048|2.0A (11 bits)|1|0", Lang(3345)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Removing the file first lets a refusal be seen by the file staying absent after OK.
        QFile::remove(CAN_Rec_Frames_File);
        Open();
        Set_Row(form->ACG_CAN_Receive, 1, good);
        Set_Row(form->ACG_CAN_Receive, 2, k.cells);
        if (k.message.isEmpty()) {
            OK_Passes();
            EXPECT_TRUE(QFile::exists(CAN_Rec_Frames_File));
        } else {
            EXPECT_EQ(OK_Fails(), Lang(3344) + "2" + k.message);
            EXPECT_FALSE(QFile::exists(CAN_Rec_Frames_File));
        }
    }
}

TEST_F(TransmitWindow, EveryCheckRefusesItsFaultWithTheRowItIsIn)
{
    // Only row 1 is filled, so every refusal names row 1, and only the message is tested. A
    // lower-case y in the timer column still counts as ticked; 536870911 is 2^29 - 1 (0x1FFFFFFF);
    // byte checks quote 3399, MAX_Byte - 1.
    const struct {
        const char* what;
        QString cells;
        QString message;  // empty: passes
    } cases[] = {
        {"no timer, no time", "Y|1|2.0A (11 bits)|1|N|N|N||0", QString()},
        {"timer without time", "Y|1|2.0A (11 bits)|1|N|N|Y||0", Lang(3451)},
        {"timer too long", "Y|1|2.0A (11 bits)|1|N|N|y|100000001|0", Lang(3451)},
        {"no send condition", "Y|1|2.0A (11 bits)|1|N|N|N", QString()},
        {"largest 29-bit CobID", "Y|536870911|2.0B (29 bits)|1|Y|N|N", QString()},
        {"29-bit CobID too big", "Y|536870912|2.0B (29 bits)|1|Y|N|N", Lang(3449)},
        {"11-bit CobID", "Y|-1|2.0A (11 bits)|1|Y|N|N", Lang(3448)},
        {"dimension", "Y|1|2.0A (11 bits)|x", Lang(3450)},
        {"every byte None", "Y|1|2.0A (11 bits)|8|Y|N|N||None|None|None|None|None|None|None|None", QString()},
        {"byte 1 past the array", "Y|1|2.0A (11 bits)|1|Y|N|N||3400", Lang(3452) + "3399" + Lang(3453)},
        {"byte 3 past the array", "Y|1|2.0A (11 bits)|3|Y|N|N||0|1|3400", Lang(3455) + "3399" + Lang(3453)},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        Open();
        Set_Row(form->ACG_CAN_Transmit, 1, k.cells);
        if (k.message.isEmpty())
            OK_Passes();
        else
            EXPECT_EQ(OK_Fails(), Lang(3447) + "1" + k.message);
    }
}

TEST_F(ReceiveWindow, CancelWritesNothingAndAGapEndsTheTable)
{
    Copy_Fixture(CAN, QStringLiteral("CAN_Rec_Frames.xml"));
    Open();
    // These bytes, taken before any edit, are the reference for both the Cancel and the refused OK
    // below.
    const QByteArray before = Read_Bytes(CAN_Rec_Frames_File);
    // Column 14 is the mnemonic; Cancel must drop this edit.
    form->ACG_CAN_Receive->SetCellEx(14, 1, QStringLiteral("changed"));
    TestInput::Click(form->Btn_Cancel);
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(Read_Bytes(CAN_Rec_Frames_File), before);

    // A blank CobID ends the table: the frame below is not checked, and OK
    // refuses to drop it (or the rest of the blank row), naming the row.
    Open();
    // Column 2 is the CobID, and two spaces count as blank. Row 2 therefore ends the table while
    // the rest of row 2 and the frame in row 3 still hold data.
    form->ACG_CAN_Receive->SetCellEx(2, 2, QStringLiteral("  "));
    EXPECT_EQ(OK_Fails(), Lang(3344) + "2" + Lang(1108));
    EXPECT_EQ(Read_Bytes(CAN_Rec_Frames_File), before);
    // The first delete drops the blanked row and the second drops the frame that moved up into row
    // 2, so only blank rows follow row 1.
    Grid_Delete_Row(2, form->ACG_CAN_Receive);
    Grid_Delete_Row(2, form->ACG_CAN_Receive);
    OK_Passes();
    Open();
    // section(..., -1) takes the last field, the mnemonic, showing that the first frame survived
    // the save.
    EXPECT_EQ(ReceiveWindow::Row(form->ACG_CAN_Receive, 1).section('|', -1), "drive status");
    EXPECT_EQ(ReceiveWindow::Row(form->ACG_CAN_Receive, 2), "Y|||||||||||||");
    EXPECT_EQ(ReceiveWindow::Row(form->ACG_CAN_Receive, 3), "Y|||||||||||||");
}

TEST_F(ReceiveWindow, AFullTableRefusesInsertRow)
{
    // 512 frames: every row holds one.
    QString rows;
    // Frame i gets CobID i and mnemonic fi, so rows 1 and 512 can be told apart after the insert.
    for (int i = 1; i <= 512; ++i)
        rows += QStringLiteral("<row Enable=\"Y\" COBID=\"%1\" CAN_Type=\"2.0A (11 bits)\" Dim=\"1\" TimeOut=\"0\" "
                               "Byte1=\"None\" Mnemonic=\"f%1\"/>")
                    .arg(i);
    Write(QStringLiteral("CAN_Rec_Frames.xml"), QStringLiteral("<Receive_Frames>%1</Receive_Frames>").arg(rows));
    Open();
    TExColumnGrid* g = form->ACG_CAN_Receive;
    Select(g, 1);
    // Answers the notice that the insert brings up; it must be shown once and name row 512.
    DialogSeam::QueueAnswer(IDOK);
    TestInput::Click(form->Btn_InsRow);
    ASSERT_EQ(DialogSeam::Shown().size(), 1u);
    EXPECT_EQ(DialogSeam::Shown()[0].Text, Lang(3344) + "512" + Lang(1111));
    // Both ends are unchanged: the insert neither shifted row 1 down nor pushed frame 512 out.
    EXPECT_EQ(g->GetCellEx(14, 1), "f1");
    EXPECT_EQ(g->GetCellEx(14, 512), "f512");
    OK_Passes();
    TXMLDocument xml;
    ASSERT_TRUE(xml.LoadFromFile(CAN_Rec_Frames_File));
    EXPECT_EQ(xml.Root().ChildCount(), 512);
}

TEST_F(TransmitWindow, RowButtonsHintsAndTexts)
{
    Copy_Fixture(CAN, QStringLiteral("CAN_Send_Frames.xml"));
    Open();
    TExColumnGrid* g = form->ACG_CAN_Transmit;
    Select(g, 1);
    // Delete answers IDYES to the confirmation, whose text is Lang(3461) followed by the row
    // number; the frame with CobID 514 then moves up to row 1.
    EXPECT_EQ(Delete(IDYES), Lang(3461) + "1");
    EXPECT_EQ(g->GetCellEx(2, 1), "514");
    // The row freed at the end is fully empty, 16 separators for 17 cells and no Y, while an
    // inserted row starts with Enable Y.
    EXPECT_EQ(TransmitWindow::Row(g, 512), QString('|').repeated(16));
    TestInput::Click(form->Btn_InsRow);
    EXPECT_EQ(TransmitWindow::Row(g, 1), "Y" + QString('|').repeated(16));
    Select(g, 2);
    TestInput::Click(form->Btn_CopyRow);
    // Copied reports that a row is held for pasting.
    EXPECT_TRUE(form->Copied(g));
    Select(g, 1);
    TestInput::Click(form->Btn_PasteRow);
    EXPECT_EQ(TransmitWindow::Row(g, 1), TransmitWindow::Row(g, 2));

    // Header hints by the displayed column; other cells none.
    EXPECT_EQ(Header_Hint(g, 0, 6), Lang(3463));
    // Column 17 is the mnemonic, the last of the 18 columns.
    EXPECT_EQ(Header_Hint(g, 0, 17), Lang(3446));
    // Header_Hint takes the grid, a row and a column. Row 2 is a data row, and column 0 of the
    // header gives no hint.
    EXPECT_EQ(Header_Hint(g, 2, 6), "");
    EXPECT_EQ(Header_Hint(g, 0, 0), "");
    // No row selection from column 0.
    form->ClickCell(g, 5, 0);
    // ClickCell takes the row, then the column; a click in column 0 leaves the selection off row
    // 5.
    EXPECT_NE(g->Selection().Top, 5);

    EXPECT_EQ(g->Columns()->Items(6)->Header(), "OnCMD");
    EXPECT_EQ(g->Columns()->Items(9)->Header(), "Byte1");
    EXPECT_EQ(form->Caption(), Lang(3400));
    EXPECT_EQ(form->Btn_PasteRow->Hint(), Lang(3430));
}

} // namespace
