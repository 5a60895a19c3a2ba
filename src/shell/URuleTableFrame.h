#pragma once
// The frame of the rule-table windows: a title panel, one grid of
// rules or two grids on the tabs of a page control and six row buttons.
// Each window describes its tables (columns, attributes, defaults, texts)
// with the records of the table engine and adds its own check routine; the
// frame lays the grids out, gives them their texts and events, and leaves
// blank rows, loading, the row buttons and writing the file on OK to the
// engine.

#include <initializer_list>
#include <memory>
#include <vector>

#include "shell/DialogFrame.h"
#include "shell/TableEngine.h"

class TFxButton;
class TPageControl;

// How a table's grid answers the user.
struct TRuleGridLook {
    bool Header_Hints;       // header hints shown
    bool Real_Index_Hints;   // hint chosen by the real (not displayed) column
    bool Clear_Other_Hints;  // other cells get an empty hint (else the grid's own)
    bool Click_Selects;      // a click in column 0 selects the row
    bool Enter_Next;         // Enter moves to the next cell (with the option on)
};

// The window's own texts: caption, description, the six buttons' captions
// and hints (-1 keeps the built-in one), the delete question and the
// "Error row " that starts every check's message.
struct TRuleTexts {
    Integer Caption;
    Integer Desc;
    Integer Buttons[6];  // OK, Cancel, Delete Row, Insert Row, Copy Row, Paste Row
    Integer Hints[6];
    Integer Delete_Question;
    Integer Row_Prefix;
};

class TRuleTableForm : public TStepDialog {
public:
    ~TRuleTableForm() override;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    // Checks the rows of every table up to its end; shows the first fault
    // and returns false.
    virtual bool Controllo_dati() = 0;
    // Checks, writes the file and closes with the OK result.
    virtual void Btn_OKClick(TObject* Sender);
    // Row buttons: on the active tab's grid, at its current row.
    virtual void Btn_DelRowClick(TObject* Sender);
    virtual void Btn_InsRowClick(TObject* Sender);
    virtual void Btn_CopyRowClick(TObject* Sender);
    virtual void Btn_PasteRowClick(TObject* Sender);
    // Handlers of the grids.
    void ClickCell(TObject* Sender, Integer ARow, Integer ACol);
    void DblClickCell(TObject* Sender, Integer ARow, Integer ACol);
    void GridHint(TObject* Sender, Integer ARow, Integer ACol, QString& HintStr);
    void KeyPress(TObject* Sender, QChar& Key);

protected:
    using TStepDialog::KeyPress; // the form's own, beside the grids' handler

public:
    virtual void Set_Lang();

    TFxButton* Btn_DelRow = nullptr;
    TFxButton* Btn_InsRow = nullptr;
    TFxButton* Btn_CopyRow = nullptr;
    TFxButton* Btn_PasteRow = nullptr;
    // Made with the first tab; none in one-grid windows.
    TPageControl* PageControl1 = nullptr;

    TXMLDocument* XML1() const { return FTables->Document(); }
    // The engine that loads, checks and writes the tables.
    TTableEngine& Tables() const { return *FTables; }
    // The header hints of a grid, entry k for column k + 1.
    TStringList* Hint_List(const TExColumnGrid* Grid) const;
    // A row of that grid was copied during this show.
    bool Copied(const TExColumnGrid* Grid) const;

protected:
    TRuleTableForm(TComponent* AOwner, const QString& Name, Integer Width, Integer Height, const TRuleTexts& Texts,
                   const TRuleFile& File);

    // A grid of Rows rules for Table; on a new tab when Sheet_Name is given.
    // Its copy flag is kept in *Copied where given.
    TExColumnGrid* Add_Grid(const TRuleTable& Table, const TRuleGridLook& Look, const char* Grid_Name, Integer Rows,
                            const char* Sheet_Name = nullptr, bool* Copied = nullptr);
    TTabSheet* Sheet(Integer Index) const;

    // Steps of the show around the frame's own: before the blank rows, and
    // after them (limits and combo items).
    virtual void Prepare_Show() {}
    virtual void Set_Limits() {}
    // After a row element has filled grid row Row of table Index. Calling
    // Stop_Loading there ends the loading as a missing attribute does (the
    // row itself stays).
    virtual void Row_Loaded(Integer Index, const TXMLNode& Node, Integer Row);
    void Stop_Loading() { FStop_Loading = true; }
    // After loading, whether it went through or not.
    virtual void Show_Done() {}
    // After the writer has made the row element of grid row Row of table
    // Index, with its attributes (for what a row keeps beyond its cells).
    virtual void Row_Written(Integer Index, TXMLNode& Node, Integer Row) {}
    // A row element of Table lacks the required attribute Name: reports it
    // (by default as an error naming the row and the file).
    virtual void Missing_Attribute(const TXMLNode& Table, Integer Row, const QString& Name);
    // The text written for a cell (the cell's own by default).
    virtual QString File_Value(Integer Index, Integer Col, Integer Row) const;
    // The grid takes the focus at the end of the show.
    bool Focus_On_Show = false;
    // Every show starts on the first tab (else the tab last shown stays).
    bool First_Tab_On_Show = true;

    // ---- helpers of the check routines
    // The first row that the writer leaves out (by the table's end rule).
    Integer Table_End(Integer Index) const;
    // The first row whose cell in column Col is empty, untrimmed (a blank is
    // text there).
    Integer Empty_End(Integer Index, Integer Col) const;
    // The row's Enable cell, trimmed (and upper-cased when Upper), is "Y".
    bool Row_Enabled(Integer Index, Integer Row, bool Upper) const;
    // A cell's number by the program's integer reading (untrimmed); -1 when
    // it is none.
    Integer Cell_Int(Integer Index, Integer Col, Integer Row) const;
    QString Cell(Integer Index, Integer Col, Integer Row) const;
    // The cell, trimmed.
    QString Cell_Trim(Integer Index, Integer Col, Integer Row) const;
    // The list items of a column become "0" to Count - 1.
    static void Number_Items(TExColumnGrid* Grid, Integer Col, Integer Count);
    // Shows "Error row " + the row + Text in an error box.
    void Row_Error(Integer Row, const QString& Text);
    // The cell's number in Lo .. Hi, else the error of text Text; false then.
    bool Check_Range(Integer Index, Integer Row, Integer Col, Integer Lo, Integer Hi, Integer Text);
    TExColumnGrid* Grid(Integer Index) const;
    // What the last load of the window's file left behind.
    TConfig_File_Guard& Load_Guard() { return FTables->Guard(); }
    // The fixed items of a combo column.
    static void Set_Combo_Items(TExColumnGrid* Grid, Integer Col, std::initializer_list<QString> Items);

private:
    void Make_Row_Buttons();

    // What the frame keeps of a grid beside the engine's table: its look
    // and header hints, by the table's index.
    struct TRuleGrid {
        TRuleGridLook Look;
        std::unique_ptr<TStringList> Hints;
    };
    // What the frame keeps of that grid; nullptr for none of its grids.
    const TRuleGrid* Find(const TObject* Grid) const;

    bool FStop_Loading = false;
    TRuleTexts FTexts;
    std::vector<TRuleGrid> FGrids;
    std::unique_ptr<TTableEngine> FTables;
};
