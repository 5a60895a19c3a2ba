#pragma once
// The BACnet server object tables of the series' BACnet server models: the
// objects the converter shows as a BACnet server, each tied to a byte range
// of its internal data array, kept in the configuration's
// BACnet_Slave_SetAccess.xml (which the EDE writer reads). Made at start-up
// and following language changes; no step of this model opens it.

#include "shell/DialogFrame.h"

#include <memory>
#include "platform/FormBuild.h"

class TExColumnGrid;
class TFxButton;
class TPageControl;
class TTabSheet;
class TTableEngine;
class TXMLDocument;

class TFBACnetSlaveSetAccess : public TStepDialog {
public:
    explicit TFBACnetSlaveSetAccess(TComponent* AOwner);
    ~TFBACnetSlaveSetAccess() override;
    QString ClassName() const override { return QStringLiteral("TFBACnetSlaveSetAccess"); }

    // Long-description mode (ParGen.xml's BACnet_Desc_Chars_Limit "1"):
    // 1000 rows per table and 1000 objects in all, else 2000 and 2000.
    bool Desc_Lenght = false;
    // The last Copy Row of this window came from the read (write) table.
    bool Do_Copy_Read = false;
    bool Do_Copy_Write = false;
    // Bytes of the internal data array the read and write tables address.
    Integer NByte_IN = 1500;
    Integer NByte_OUT = 1500;

    TFxButton* Btn_DelRow = nullptr;
    TFxButton* Btn_InsRow = nullptr;
    TFxButton* Btn_CopyRow = nullptr;
    TFxButton* Btn_PasteRow = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TS_BACnet_in_Read = nullptr;
    TTabSheet* TS_BACnet_in_Write = nullptr;
    TExColumnGrid* ACG_BACnet_in_Read = nullptr;
    TExColumnGrid* ACG_BACnet_in_Write = nullptr;
    TXMLDocument* XML1() const;
    // The engine that loads, checks and writes the tables.
    TTableEngine& Tables() const { return *FTables; }

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // OK: checks, writes the file and closes with the OK result.
    void bitbtn1Click(TObject* Sender);
    bool Controllo_dati();
    void ACG_BACnet_in_ReadDblClickCell(TObject* Sender, Integer ARow, Integer ACol);
    void ACG_BACnet_in_WriteDblClickCell(TObject* Sender, Integer ARow, Integer ACol);
    // A Data Type chosen in the write table presets the row's Length.
    void ACG_BACnet_in_WriteComboChange(TObject* Sender, Integer ACol, Integer ARow, Integer AItemIndex,
                                        const QString& ASelection);
    void ClickCell(TObject* Sender, Integer ARow, Integer ACol);
    void KeyPress(TObject* Sender, QChar& Key);
    void GridHint(TObject* Sender, Integer ARow, Integer ACol, QString& HintStr);
    void Btn_DelRow_Click(TObject* Sender);
    void Btn_InsRowClick(TObject* Sender);
    void Btn_CopyRowClick(TObject* Sender);
    void Btn_PasteRowClick(TObject* Sender);
    void Set_Lang();

    // Data rows of each table in the current mode.
    Integer Table_Rows() const { return Desc_Lenght ? 1000 : 2000; }

private:
    using TStepDialog::KeyPress; // the form's own, beside the grids' handler
    // The unit picker on an Eng. Unit cell.
    void Pick_Eng_Unit(TExColumnGrid* Grid, Integer ARow, Integer ACol);
    bool Check_Table(Integer Index, Integer& Objects);

    // Loads, ends, checks for lost rows and writes both tables (index 0
    // read, 1 write).
    std::unique_ptr<TTableEngine> FTables;
};

extern TFormVar<TFBACnetSlaveSetAccess> FBACnetSlaveSetAccess;
