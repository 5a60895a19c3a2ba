// The random-operation runner of the test support: it must find a fault that
// needs a particular pair of steps, and cut the sequence down to that pair.

#include <gtest/gtest.h>

#include "RandomOps.h"

namespace {

// A counter list whose invariant ("the sum matches the items") breaks when a
// 7 is pushed and then popped: the pop forgets to subtract it.
struct Faulty {
    std::vector<int> Items;
    long Sum = 0;
};

randomops::Suite<Faulty> FaultySuite(bool WithFault)
{
    randomops::Suite<Faulty> s;
    s.OpNames = {"push", "pop", "clear"};
    s.Make = [] { return std::make_unique<Faulty>(); };
    s.Apply = [WithFault](Faulty& f, const randomops::Step& st) {
        switch (st.Op) {
        case 0:
            f.Items.push_back(int(st.Arg % 10));
            f.Sum += st.Arg % 10;
            break;
        case 1:
            if (!f.Items.empty()) {
                if (!(WithFault && f.Items.back() == 7))
                    f.Sum -= f.Items.back();
                f.Items.pop_back();
            }
            break;
        default:
            f.Items.clear();
            f.Sum = 0;
        }
    };
    s.Check = [](Faulty& f) {
        long sum = 0;
        for (int v : f.Items)
            sum += v;
        return sum == f.Sum ? std::string() : "sum " + std::to_string(f.Sum) + ", items add up to " + std::to_string(sum);
    };
    return s;
}

TEST(RandomOps, FindsAFaultAndCutsItDownToTheStepsThatMakeIt)
{
    const auto suite = FaultySuite(true);
    const std::string report = randomops::Run(suite, 1, 20, 200);
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report.find("shortest failing sequence (2 steps"), std::string::npos) << report;
    EXPECT_NE(report.find("1. push("), std::string::npos) << report;
    EXPECT_NE(report.find("2. pop("), std::string::npos) << report;

    // The cut sequence is a push of a 7 and its pop.
    uint32_t seed = 1;
    while (seed <= 20 && randomops::Replay(suite, randomops::Steps(seed, 3, 200)).empty())
        ++seed;
    ASSERT_LE(seed, 20u);
    const auto shortest = randomops::Shortest(suite, randomops::Steps(seed, 3, 200));
    ASSERT_EQ(shortest.size(), 2u);
    EXPECT_EQ(shortest[0].Op, 0);
    EXPECT_EQ(shortest[0].Arg % 10, 7u);
    EXPECT_EQ(shortest[1].Op, 1);
}

TEST(RandomOps, SeedsThatHoldReportNothingAndRunTheSameSteps)
{
    EXPECT_EQ(randomops::Run(FaultySuite(false), 1, 20, 200), "");
    const auto a = randomops::Steps(42, 3, 50), b = randomops::Steps(42, 3, 50);
    ASSERT_EQ(a.size(), 50u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(a[i].Op == b[i].Op && a[i].Arg == b[i].Arg);
}

} // namespace
