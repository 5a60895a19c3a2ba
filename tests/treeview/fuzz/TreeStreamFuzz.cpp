// Fuzz target of the tree's node stream: any bytes, loaded into a string tree
// that keeps four bytes of its own per node, end loaded or in a tree error
// (or a read error), and either way leave the tree's links and counts whole;
// what loads is written again and reads back to the same bytes.
#include "TreeFuzz.h"

#include <exception>

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    static std::unique_ptr<TNodeStringTree> tree = TreeFuzz::NewTree();
    tree->Clear();
    tree->AddChild(nullptr);
    TMemoryStream in;
    in.Write(data, Int64(size));
    in.SetPosition(0);
    bool loaded = true;
    try {
        tree->LoadFromStream(&in);
    } catch (const std::exception&) {
        loaded = false;
    }
    Fuzz::Require(tree->UpdateCount() == 0, "updates ended");
    TreeFuzz::CheckTree(tree.get());
    if (!loaded) {
        Fuzz::DrainEvents();
        return;
    }
    // What loaded writes a stream that loads into the same tree.
    TMemoryStream out;
    tree->SaveToStream(&out);
    out.SetPosition(0);
    auto copy = TreeFuzz::NewTree();
    copy->LoadFromStream(&out);
    TreeFuzz::CheckTree(copy.get());
    Fuzz::Require(copy->RootNode()->TotalCount == tree->RootNode()->TotalCount, "same node count after a round trip");
    TMemoryStream again;
    copy->SaveToStream(&again);
    Fuzz::Require(again.Bytes() == out.Bytes(), "a written stream reads back to the same bytes");
    copy.reset();
    Fuzz::DrainEvents();
}
