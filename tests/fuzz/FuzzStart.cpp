// The libFuzzer entry points every target shares: the offscreen application
// once, then the target's own set-up; each input goes to the target whole
// (Fuzz::TestInput) or, where its first byte chooses the road and the
// reader's settings, as that byte and the rest (Fuzz::TestRoad; an empty
// input has no road and is skipped).
#include "FuzzSupport.h"

// Weak, so that a target defines only what it needs: SetUp when it has one,
// and exactly one of TestInput and TestRoad.
namespace Fuzz {
[[gnu::weak]] void SetUp() {}
[[gnu::weak]] void TestInput(const std::uint8_t* Data, std::size_t Size);
[[gnu::weak]] void TestRoad(std::uint8_t How, const std::uint8_t* Data, std::size_t Size);
} // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    Fuzz::Require((Fuzz::TestInput == nullptr) != (Fuzz::TestRoad == nullptr),
                  "the target takes its inputs either whole or by road");
    Fuzz::StartApplication(argc, argv);
    Fuzz::SetUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (Fuzz::TestInput != nullptr)
        Fuzz::TestInput(data, size);
    else if (size > 0)
        Fuzz::TestRoad(data[0], data + 1, size - 1);
    return 0;
}
