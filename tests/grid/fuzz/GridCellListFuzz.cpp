// Fuzz target of the grid's cell list (the counts, "cw" column widths and
// "column,row,text" lines in UTF-16), read from a stream and from a file:
// any bytes end read or refused; a refused list leaves the grid as it was, a
// read one is no bigger than its size line asks for and a file may hold, and
// what reads is written again and reads back to the same cells.
#include "GridFuzz.h"

#include "FuzzSupport.h"
#include "grid/ExUtil.h"
#include "grid/exchange/ExchangeUtil.h"
#include "platform/Streams.h"

#include <exception>

namespace {

// A cell's text as the list can give it back: the list writes a text's line
// breaks as characters 9 and 8 and its NULs as 1, and reads such a text by
// turning every 9, 8 and 1 back; so where a text has a line break, or a
// character 8, its tabs come back as CRs and its characters 1 as NULs. The
// line breaks are taken first: a tab before an LF comes back as a CR of its
// own, a line break more, not as half of a CR LF.
QString AsReadBack(const QString& Text)
{
    QString t = Text;
    if (HasLineBreak(t) || t.contains(QChar(8))) {
        t = NormalizeLineBreaks(t);
        for (QChar& c : t) {
            if (c == QChar(9))
                c = QChar(13);
            else if (c == QChar(8))
                c = QChar(10);
            else if (c == QChar(1))
                c = QChar(0);
        }
    }
    return NormalizeLineBreaks(t);
}

} // namespace

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the road and the grid's settings.
    auto g = GridFuzz::Sample();
    g->SetMultilineCells(how & 2);
    g->SetSaveFixedCells(how & 4);
    const Integer rows = g->RowCount(), cols = g->ColCount();
    const QString before = GridFuzz::Snapshot(g.get());
    try {
        if (how & 1) {
            g->LoadFromFile(Fuzz::WriteFile(QStringLiteral("fuzz.cls"), data, size));
        } else {
            TMemoryStream in;
            in.Write(data, Int64(size));
            in.SetPosition(0);
            g->LoadFromStream(&in);
        }
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(g.get()) == before, "a refused list leaves the grid as it was");
        return;
    }
    // The size line sets the counts, however few cells follow it (a list of
    // empty cells is only that line), up to what a file may hold; cells
    // outside them are not taken, so without it the counts stay.
    Fuzz::Require(File_Grid_Allowed(g->ColCount(), g->RowCount())
                      || (g->ColCount() == cols && g->RowCount() == rows),
                  "no bigger grid than the size line asks for");

    // Written again (hidden columns shown, so that every stored cell is
    // written), it reads into an empty grid as the same cells.
    g->UnHideColumnsAll();
    TMemoryStream out;
    g->SaveToStream(&out);
    out.SetPosition(0);
    TExStringGrid copy(nullptr);
    copy.SetColCount(g->ColCount());
    copy.SetRowCount(g->RowCount());
    copy.SetFixedRows(g->FixedRows());
    copy.SetFixedCols(g->FixedCols());
    copy.SetMultilineCells(g->MultilineCells());
    copy.SetSaveFixedCells(g->SaveFixedCells());
    copy.LoadFromStream(&out);
    Fuzz::Require(copy.RowCount() == g->RowCount() && copy.ColCount() == g->ColCount(), "a written list keeps the counts");
    // The list carries each cell's text as the grid saves it, not its
    // objects: a check box without text is written as its state's text
    // (the grid's CheckTrue or CheckFalse). The cells a merged area covers
    // are written with its text. The writer takes CR LF, CR and LF alike as
    // a line break, and writes each as one.
    for (Integer r = g->SaveStartRow(); r <= g->SaveEndRow(); ++r)
        for (Integer c = g->SaveStartCol(); c <= g->SaveEndCol(); ++c)
            if (!g->IsMergedNonBaseCell(c, r)) {
                QString saved;
                g->SaveCell(c, r, saved);
                Fuzz::Require(AsReadBack(copy.GetGridCell(c, r)) == AsReadBack(saved),
                              "a written list reads back to the same cells");
            }
}
