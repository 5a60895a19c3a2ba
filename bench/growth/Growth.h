#pragma once
// How the cost of each road that takes outside input, or draws what it is
// given, grows with the input: each road runs at a size n and at 8n in one
// process, and the runner prints one line per road,
//   growth <road> n=<n> t1=<ms> t8=<ms> ratio=<t8/t1> peak1=<MB> peak8=<MB>
// in CPU time (this process and the programs it started, such as the office
// suite), the least of three runs each. A linear road gives a ratio near 8,
// n log n a little more; a ratio over 10 gets a warning line. The peaks are
// how far the resident memory of this process rose over the step above
// what it held when the step began (freed memory handed back to the system
// first, the peak reset by the system), the least of three runs; -1 where
// the system cannot tell.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "grid/exchange/ExchangeUtil.h"
#include "platform/Types.h"

class TForm;
class TExStringGrid;

namespace growth {

// The largest n of a road that reads 8n rows of Cols columns, or a row of
// 8n columns, into a grid (with its fixed row and column): past it the
// readers refuse what they are given, as a grid holds no more.
constexpr Integer MaxTallRead(Integer Cols)
{
    return Integer(Max_File_Cells / (8 * (Int64(Cols) + 2)));
}
constexpr Integer MaxWideRead = Integer((Max_File_Cols - 8) / 8);

// The measured step of one run; what it works on is made before (untimed)
// and goes with the step (untimed).
using TStep = std::function<void()>;

struct TRoad {
    const char* Name;
    Integer Start;  // n of a full run, doubled until one run takes 20 ms
    Integer Quick;  // n of the short run (the CTest test)
    Integer Max;    // the largest n the doubling may reach
    std::function<TStep(Integer N)> Make;
};

// Adds a road to the program (at static initialisation).
bool Register(TRoad Road);
const std::vector<TRoad>& Roads();

// Ends the program with exit code 1: a road did not do its work.
void Require(bool Ok, const char* Road, const char* What);

// A folder for the files of the run, gone at the end.
QString Folder();
void WriteFile(const QString& Path, const QByteArray& Bytes);

// The program's window: 800 x 600, shown off screen. Roads that draw or
// need a window put their controls on it and free them with their step.
TForm* Window();
// Lets the event loop take what is posted (paints included).
void Settle();
// Paints the window once, at once.
void Render();

// A control of the given size on the window, shown and settled.
template <class TControlKind>
std::shared_ptr<TControlKind> NewShown(Integer Width, Integer Height)
{
    auto c = std::make_shared<TControlKind>(nullptr);
    c->SetParent(Window());
    c->SetBounds(0, 0, Width, Height);
    Settle();
    return c;
}

// A string grid on the window, shown.
std::shared_ptr<TExStringGrid> NewGrid();

// The text of cell (C, R) of the grids the roads write and read: "r<R>c<C>".
QString Field(Integer R, Integer C);
// A grid of Rows x Cols such texts, without a window (the source of the
// files and blocks the roads read).
std::shared_ptr<TExStringGrid> FilledGrid(Integer Rows, Integer Cols);

} // namespace growth
