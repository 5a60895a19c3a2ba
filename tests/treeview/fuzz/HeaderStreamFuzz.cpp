// Fuzz target of the tree header's stream: any bytes end read or in a read
// error with the header out of its loading state, and what reads is written
// again and reads back to the same bytes.
#include "treeview/NodeStringTree.h"
#include "treeview/header/NodeTreeHeader.h"

#include "FuzzSupport.h"
#include "platform/Streams.h"


#include <cstdint>
#include <exception>

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    TNodeStringTree tree(nullptr);
    TMemoryStream in;
    in.Write(data, Int64(size));
    in.SetPosition(0);
    bool read = true;
    try {
        tree.Header()->LoadFromStream(&in);
    } catch (const std::exception&) {
        read = false;
    }
    Fuzz::Require(!(tree.Header()->States() & hsLoading), "loading state left");
    Fuzz::DrainEvents();
    if (!read)
        return;
    TMemoryStream out;
    tree.Header()->SaveToStream(&out);
    out.SetPosition(0);
    TNodeStringTree copy(nullptr);
    copy.Header()->LoadFromStream(&out);
    Fuzz::Require(copy.Header()->Columns()->Equals(tree.Header()->Columns()), "columns read back");
    TMemoryStream again;
    copy.Header()->SaveToStream(&again);
    Fuzz::Require(again.Bytes() == out.Bytes(), "a written record reads back to the same bytes");
}
