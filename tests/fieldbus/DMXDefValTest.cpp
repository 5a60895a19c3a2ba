// The DMX default values window: the channel count taken from the general
// parameters, loading, the value check, OK writing one row per channel,
// Cancel writing nothing, and the row buttons it does not have.
#include "RuleTableFixture.h"

#include "fieldbus/UDMXDefVal.h"
#include "controls/FxButton.h"

namespace {

using DMXWindow = RuleTableTest<TFDMXDefVal>;

// Builds a values file of the given number of rows, row i holding value i and mnemonic chi;
// Values(2) gives values 1 and 2 with ch1 and ch2.
QString Values(Integer rows)
{
    QString text = QStringLiteral("<DMX_Default_Values>");
    for (Integer i = 1; i <= rows; ++i)
        text += QStringLiteral("<Row Default_Value=\"%1\" Mnemonic=\"ch%1\"/>").arg(i);
    return text + QStringLiteral("</DMX_Default_Values>");
}

TEST_F(DMXWindow, TheChannelCountComesFromTheGeneralParameters)
{
    // A missing file, a missing element or text that is no number fall back to one universe of 512
    // channels. A zero or negative count gives no channel rows.
    const struct {
        const char* what;
        const char* pargen;  // nullptr: no file
        Integer channels;
    } cases[] = {
        {"no file", nullptr, 512},
        {"no element", "<ParGen><Other>3</Other></ParGen>", 512},
        {"not a number", "<ParGen><DMX_Num_Channels>many</DMX_Num_Channels></ParGen>", 512},
        {"sixteen", "<ParGen><Model>1</Model><DMX_Num_Channels>16</DMX_Num_Channels></ParGen>", 16},
        {"zero", "<ParGen><DMX_Num_Channels>0</DMX_Num_Channels></ParGen>", 0},
        {"negative", "<ParGen><DMX_Num_Channels>-5</DMX_Num_Channels></ParGen>", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Removing ParGen.xml on each pass keeps the no-file case true and stops a previous case's
        // count from carrying over.
        QFile::remove(ParGen_File);
        if (k.pargen)
            Write(QStringLiteral("ParGen.xml"), QString::fromUtf8(k.pargen));
        Open();
        // One header row sits on top of the channel rows.
        EXPECT_EQ(form->ACG_DMX_Def_Val->GetRowCount(), k.channels + 1);
        if (k.channels > 0) {
            // The last channel row shows value 0 and an empty mnemonic.
            EXPECT_EQ(DMXWindow::Row(form->ACG_DMX_Def_Val, k.channels), "0|");
        }
    }
    // No channel: OK writes the root alone.
    OK_Passes();
    EXPECT_FALSE(Read_Bytes(DMX_Default_Values_File).contains("<Row"));
}

TEST_F(DMXWindow, AChannelCountAboveOneUniverseIsSaidAndBounded)
{
    // Counts that would make rows by the hundred million, or overflow the
    // row count, or not fit 32 bits: the window says so and keeps a
    // universe of 512 channels, with the user's values.
    QString universe = QStringLiteral("<DMX_Default_Values>");
    // Values cycle through i % 256, so every stored value is in range. Row 255 holds 255 and row
    // 512 holds 0, which is why row 512 reads 0|ch512.
    for (Integer i = 1; i <= 512; ++i)
        universe += QStringLiteral("<Row Default_Value=\"%1\" Mnemonic=\"ch%2\"/>").arg(i % 256).arg(i);
    universe += QStringLiteral("</DMX_Default_Values>");
    Write(QStringLiteral("DMX_Default_Values.xml"), universe);
    // Each count is above 512; 99999999999 does not fit in 32 bits.
    for (const char* count : {"513", "100000000", "2147483647", "99999999999"}) {
        SCOPED_TRACE(count);
        Write(QStringLiteral("ParGen.xml"),
              QStringLiteral("<ParGen><DMX_Num_Channels>%1</DMX_Num_Channels></ParGen>").arg(QLatin1String(count)));
        // Open_Warned opens the window and returns the warning text shown on opening.
        EXPECT_EQ(Open_Warned(), QStringLiteral("DMX_Num_Channels '%1' of ParGen.xml is out of range: it must be "
                                                "between 0 and 512. The table shows 512 channels")
                                     .arg(QLatin1String(count)));
        ASSERT_EQ(form->ACG_DMX_Def_Val->GetRowCount(), 513);
        EXPECT_EQ(DMXWindow::Row(form->ACG_DMX_Def_Val, 512), "0|ch512");
        // An edit on the last channel shows that the bounded table is saved, not only shown.
        form->ACG_DMX_Def_Val->SetCellEx(1, 512, QStringLiteral("7"));
        OK_Passes();
        const QByteArray written = Read_Bytes(DMX_Default_Values_File);
        EXPECT_EQ(written.count("<Row "), 512);
        EXPECT_TRUE(written.contains("<Row Default_Value=\"255\" Mnemonic=\"ch255\" />"));
        EXPECT_TRUE(written.contains("<Row Default_Value=\"7\" Mnemonic=\"ch512\" />"));
        // OK wrote 7 into row 512, so the file is restored before the next count expects 0|ch512
        // again.
        Write(QStringLiteral("DMX_Default_Values.xml"), universe);
    }
    // 512 itself is one universe: no word.
    Write(QStringLiteral("ParGen.xml"), QStringLiteral("<ParGen><DMX_Num_Channels>512</DMX_Num_Channels></ParGen>"));
    // Plain Open: a count of exactly 512 brings no warning and gives 513 rows.
    Open();
    EXPECT_EQ(form->ACG_DMX_Def_Val->GetRowCount(), 513);
}

TEST_F(DMXWindow, LoadsAsManyRowsAsThereAreChannelsAndOKWritesEveryChannel)
{
    Write(QStringLiteral("ParGen.xml"), QStringLiteral("<ParGen><DMX_Num_Channels>3</DMX_Num_Channels></ParGen>"));
    // Four stored rows for three channels: the second has no Default_Value and an empty mnemonic,
    // and the fourth lies past the channels.
    Write(QStringLiteral("DMX_Default_Values.xml"),
          QStringLiteral("<DMX_Default_Values><Row Default_Value=\"255\" Mnemonic=\"dimmer\"/><Row Mnemonic=\"\"/>"
                         "<Row Default_Value=\"7\" Mnemonic=\"pan\"/><Row Default_Value=\"9\" Mnemonic=\"extra\"/>"
                         "</DMX_Default_Values>"));
    // The row past the channels is named when the window opens.
    EXPECT_EQ(Open_Warned(), "Warning!! The table DMX Default Value holds 3 rows: rows of DMX_Default_Values.xml "
                             "not loaded: 1. OK will not keep them");
    TExColumnGrid* g = form->ACG_DMX_Def_Val;
    EXPECT_EQ(form->ClientWidth(), 475);
    ASSERT_EQ(g->GetRowCount(), 4);
    EXPECT_EQ(DMXWindow::Row(g, 1), "255|dimmer");
    // A row without Default_Value loads as 0.
    EXPECT_EQ(DMXWindow::Row(g, 2), "0|");
    EXPECT_EQ(DMXWindow::Row(g, 3), "7|pan");
    // Column 0 shows the channel number, here 3 on row 3.
    EXPECT_EQ(g->GetCellEx(0, 3), "3");
    // OK passing with 0x10 shows a hexadecimal value is accepted. The written file is then
    // compared with the expected fixture, after the warning said the fourth row would not be kept.
    g->SetCellEx(1, 3, QStringLiteral("0x10"));
    OK_Passes();
    EXPECT_EQ(Read_Bytes(DMX_Default_Values_File),
              Read_Bytes(QStringLiteral(TEST_DATA_DIR "/fieldbus/dmx/expected-DMX_Default_Values.xml")));

    // Fewer rows than channels: the rest start at 0.
    QFile::remove(ParGen_File);
    Write(QStringLiteral("DMX_Default_Values.xml"), Values(16));
    Open();
    EXPECT_EQ(DMXWindow::Row(g, 16), "16|ch16");
    EXPECT_EQ(DMXWindow::Row(g, 17), "0|");
    EXPECT_EQ(DMXWindow::Row(g, 512), "0|");
    Screenshot("TFDMXDefVal");
}

TEST_F(DMXWindow, EveryChannelIsChecked)
{
    // Only 255 passes among these. A refusal names the channel's row between Lang(4011) and
    // Lang(4012).
    const struct {
        const char* what;
        Integer row;
        const char* value;
        bool passes;
    } cases[] = {
        {"255", 1, "255", true},
        {"256", 1, "256", false},
        {"empty", 7, "", false},
        {"negative", 2, "-1", false},
        {"last channel", 512, "x", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // With the values file removed, a refusal must leave it absent, showing that nothing was
        // written.
        QFile::remove(DMX_Default_Values_File);
        Open();
        form->ACG_DMX_Def_Val->SetCellEx(1, k.row, QString::fromLatin1(k.value));
        if (k.passes) {
            OK_Passes();
        } else {
            EXPECT_EQ(OK_Fails(), Lang(4011) + QString::number(k.row) + Lang(4012));
            EXPECT_FALSE(QFile::exists(DMX_Default_Values_File));
        }
    }
}

TEST_F(DMXWindow, CancelWritesNothingAndThereAreNoRowButtons)
{
    Write(QStringLiteral("DMX_Default_Values.xml"), Values(2));
    const QByteArray before = Read_Bytes(DMX_Default_Values_File);
    Open();
    form->ACG_DMX_Def_Val->SetCellEx(1, 1, QStringLiteral("99"));
    // Cancel must leave the file as it was before the edit to 99.
    TestInput::Click(form->Btn_Cancel);
    EXPECT_EQ(form->ModalResult(), mrCancel);
    EXPECT_EQ(Read_Bytes(DMX_Default_Values_File), before);

    // None of the four row buttons is visible, while OK is.
    for (TFxButton* b : {form->Btn_DelRow, form->Btn_InsRow, form->Btn_CopyRow, form->Btn_PasteRow})
        EXPECT_FALSE(b->Visible());
    EXPECT_TRUE(form->Btn_OK->Visible());
    // Header row 0 at column 2 has the hint Lang(4010); the data cell below it has none.
    EXPECT_EQ(Header_Hint(form->ACG_DMX_Def_Val, 0, 2), Lang(4010));
    EXPECT_EQ(Header_Hint(form->ACG_DMX_Def_Val, 1, 2), "");
    EXPECT_EQ(form->ACG_DMX_Def_Val->Columns()->Items(0)->Header(), "Channel");
    EXPECT_EQ(form->Btn_Cancel->Hint(), Lang(4005));
}

} // namespace
