// Fuzz target of the grid's two settings texts: the column states text
// (count, widths, order and shown columns) and the visual-properties file.
// Any text ends read or refused; a refused one leaves the grid as it was,
// and what reads is written again and reads back to the same text.
#include "GridFuzz.h"

#include "FuzzSupport.h"

#include <exception>
#include <memory>

namespace {

void ColumnStates(const QString& text)
{
    static auto* kept = new GridFuzz::TKeptGrid([] { return GridFuzz::Sample(); });
    TExStringGrid* sample = kept->Get();
    static const QString states_before = sample->ColumnStatesToString();
    try {
        sample->StringToColumnStates(text);
    } catch (const std::exception&) {
        Fuzz::Require(GridFuzz::Snapshot(sample) == kept->Before() && sample->ColumnStatesToString() == states_before,
                      "refused column states leave the grid as they were");
        return;
    }
    const std::unique_ptr<TExStringGrid> g = kept->Take();
    // Bounded by the text: a count beyond the grid's columns must be listed.
    Fuzz::Require(g->TotalColCount() <= std::max<Integer>(6, Integer(text.size())), "no more columns than listed");
    const QString states = g->ColumnStatesToString();
    auto copy = GridFuzz::Sample();
    copy->StringToColumnStates(states);
    Fuzz::Require(copy->ColumnStatesToString() == states, "written column states read back the same");
}

void VisualProps(const std::uint8_t* data, std::size_t size)
{
    static auto* kept = new GridFuzz::TKeptGrid([] { return GridFuzz::Sample(); });
    TExStringGrid* sample = kept->Get();
    const QString saved = Fuzz::Folder().filePath(QStringLiteral("before.txt"));
    static const QByteArray before = [&] {
        sample->SaveVisualProps(saved);
        return Fuzz::ReadFile(saved);
    }();
    const QString path = Fuzz::WriteFile(QStringLiteral("fuzz.txt"), data, size);
    try {
        sample->LoadVisualProps(path);
    } catch (const std::exception&) {
        sample->SaveVisualProps(saved);
        Fuzz::Require(Fuzz::ReadFile(saved) == before, "a refused file leaves the grid's look as it was");
        return;
    }
    const std::unique_ptr<TExStringGrid> g = kept->Take();
    const QString again = Fuzz::Folder().filePath(QStringLiteral("again.txt"));
    g->SaveVisualProps(again);
    auto copy = GridFuzz::Sample();
    copy->LoadVisualProps(again);
    copy->SaveVisualProps(saved);
    Fuzz::Require(Fuzz::ReadFile(saved) == Fuzz::ReadFile(again), "a written file reads back to the same look");
}

} // namespace

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the text.
    if (how & 1)
        VisualProps(data, size);
    else
        ColumnStates(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
}
