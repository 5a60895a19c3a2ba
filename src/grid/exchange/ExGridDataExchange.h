#pragma once
// The string grid's data exchange, a part the grid derives from: cell
// block streams, text, HTML, XML and CSV files, the office suite's
// spreadsheets and documents, the clipboard, column and row statistics,
// swapping and drag and drop. Every file is written whole or not at all;
// readers raise DOzeDidoRivar (or the stream errors) and keep what they
// read so far (the clearing they rely on is declared with the grid's other
// range operations).

#include <QString>
#include <functional>
#include <memory>

#include "grid/ExGridDefs.h"
#include "grid/exchange/ExGridExchange.h"

class TExStringGrid;

class TExGridDataExchange {
public:
    // The cell block stream of a rectangle (inclusive) and of the save range.
    void SaveRectToBinStream(TRect Rect, TStream* Stream);
    void SaveToBinStream(TStream* Stream);
    void SaveToBinFile(const QString& FileName);
    void LoadAtPointFromBinStream(TPoint Point, TStream* Stream);
    void LoadFromBinStream(TStream* Stream);
    void LoadFromBinFile(const QString& FileName);
    // The cell list, column-aligned and fixed-width texts.
    void SaveToFile(const QString& FileName, bool Unicode = false);
    void LoadFromFile(const QString& FileName);
    void SaveToStream(TStream* Stream);
    void LoadFromStream(TStream* Stream);
    void SaveToASCII(const QString& FileName, bool Unicode = false);
    void AppendToASCII(const QString& FileName, bool Unicode = false);
    void SaveToFixed(const QString& FileName, TIntList* Positions);
    void LoadFromFixed(const QString& FileName, TIntList* Positions, bool DoTrim = true, Integer MaxRows = -1);
    // HTML.
    QString SaveToHTMLString(const QString& Dir);
    void SaveToHTML(const QString& FileName, bool Show = false, bool Unicode = false);
    void AppendToHTML(const QString& FileName, bool Show = false, bool Unicode = false);
    // XML.
    void SaveToXML(const QString& FileName, const QString& ListDescr, const QString& RecordDescr,
                   TStrings* FieldDescr, bool ExportEmptyCells);
    void LoadFromXML(const QString& FileName, bool LevelToRow = false, bool LoadFieldDescr = false);
    // CSV.
    void SaveToCSV(const QString& FileName, bool Unicode = false);
    void AppendToCSV(const QString& FileName, bool Unicode = false);
    void LoadFromCSV(const QString& FileName, Integer MaxRows = -1);
    void InsertFromCSV(const QString& FileName, Integer MaxRows = -1);
    void LoadFromCSVStream(TStream* AStream, Integer MaxRows = -1);
    // Spreadsheets, documents and databases through the office suite and
    // the Access database tools.
    std::unique_ptr<TStringList> GetXLSSheets(const QString& FileName);
    void LoadFromXLS(const QString& FileName);
    void LoadFromXLSSheet(const QString& FileName, const QString& SheetName);
    void SaveToXLS(const QString& FileName, bool CreateNewSheet = true);
    void SaveToXLSSheet(const QString& FileName, const QString& SheetName);
    void SaveToDOC(const QString& FileName, bool CreateNewDocument = true);
    void AppendToDoc(const QString& FileName, const QString& Bookmark);
    void LoadFromMDBSQL(const QString& FileName, const QString& SQL);
    void LoadFromMDBTable(const QString& FileName, const QString& Table);
    // Clipboard copy, cut and paste.
    void CopySelectionToClipboard();
    void CopyToClipBoard();
    void CutToClipboard();
    void CutSelectionToClipboard();
    void CopyToClipBoardAsHTML();
    QString GetSelectionAsText();
    QString GetRangeAsText(const TGridRect& ARect, bool Disjunct);
    void CopyRangeToClipboard(const TGridRect& ARect, bool Disjunct);
    void CopyRangeAsCells(const TGridRect& ARect);
    void CopyCellAsRTF(Integer ACol, Integer ARow);
    void ExtendSelectionToMergedCells();
    virtual bool AllowFmtClipboard();
    void PasteFromClipboard();
    void PasteSelectionFromClipboard();
    Integer PasteFromClipboardAt(Integer ACol, Integer ARow, Integer& RowsPasted, Integer& ColsPasted);
    Integer PasteTextAt(Integer ACol, Integer ARow, Integer& RowsPasted, Integer& ColsPasted, const QString& Text);
    void SetSelectionAsText(const QString& Value);
    static void GetClipTextExtent(const QString& Text, TPoint& Extent);
    virtual void PasteCellValue(Integer ACol, Integer ARow, const QString& Value);
    virtual void MarkRowsModified(TPoint FromCell, const TGridRect& Range, TClipOperation Op);
    virtual void BeginPaste();
    virtual void EndPaste();
    // Column statistics over display rows FromRow .. ToRow (-1: all normal
    // rows; a ToRow past the displayed rows means real rows).
    double ColumnSum(Integer ACol, Integer FromRow, Integer ToRow);
    double ColumnAvg(Integer ACol, Integer FromRow, Integer ToRow);
    double ColumnMin(Integer ACol, Integer FromRow, Integer ToRow);
    double ColumnMax(Integer ACol, Integer FromRow, Integer ToRow);
    double ColumnStdDev(Integer ACol, Integer FromRow, Integer ToRow);
    double ColumnDistinct(Integer ACol, Integer FromRow, Integer ToRow);
    // Statistics of a column (display rows, -1 for all normal rows) and of a row.
    double ColumnCustomCalc(Integer ACol, Integer FromRow, Integer ToRow);
    double CalcGroupRange(Integer ACol, Integer FromRow, Integer ToRow);
    double RowSum(Integer ARow, Integer FromCol, Integer ToCol);
    double RowAvg(Integer ARow, Integer FromCol, Integer ToCol);
    double RowMin(Integer ARow, Integer FromCol, Integer ToCol);
    double RowMax(Integer ARow, Integer FromCol, Integer ToCol);
    // Selection queries, the selected text and swapping.
    void SelectCells(Integer FromCol, Integer FromRow, Integer ToCol, Integer ToRow);
    bool IsSelected(Integer ACol, Integer ARow);
    QString SelectedText();
    void SwapColumns(Integer ACol1, Integer ACol2);
    void SwapRows(Integer ARow1, Integer ARow2);
    // Drag and drop.
    void OleColumnDragStart(Integer ACol, Integer AIndex, TListBox* AList);
    // The OLE drag of the selection or a column that a press on it prepared
    // (the mouse moved with the left button down); true when one ran.
    bool StartOleDragFromMouse(TShiftState Shift, Integer X, Integer Y);

protected:
    ~TExGridDataExchange() = default;

private:
    void FileProgress(Integer Progress);
    // Reads a cell block; without Apply it only checks that it reads.
    void ReadBlock(TPoint Point, TStream* Stream, bool Apply);
    // Reads the cell block from the stream's position without changing
    // anything, raising where it is broken; the position stays.
    void CheckBinBlock(TPoint Point, TStream* Stream);
    void WriteASCIIFile(const QString& FileName, bool Append, bool Unicode);
    void WriteCSVFile(const QString& FileName, bool Append, bool Unicode);
    void ReadCSVFile(const QString& FileName, bool Insert, Integer MaxRows);
    void ReadCSVStream(TStream* Stream, bool Insert, Integer MaxRows);
    void WriteHTMLFile(const QString& FileName, bool Append, bool Unicode, bool Show);
    // Gives the HTML table's lines one by one and returns what comes before
    // them (the prolog and the style classes the cells use).
    QString WriteHTMLTable(const QString& Dir, const std::function<void(const QString&)>& TableLine);
    void ReadXLSFile(const QString& FileName, const QString& SheetName);
    void WriteXLSFile(const QString& FileName, const QString& SheetName, bool CreateNewSheet);
    void WriteDOCFile(const QString& FileName, const QString& Bookmark, bool Append, bool CreateNewDocument);
    // The text a cell gives the clipboard.
    QString ClipCellText(Integer C, Integer R);
    TExStringGrid& Grid();
    const TExStringGrid& Grid() const;
};
