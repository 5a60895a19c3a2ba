// How two readers' cost grows with their input: a date format of 1k, 10k and
// 100k characters (a letter repeated past its longest form, and a letter
// that is no field), and an M-Bus answer of 10, 100 and 1,000 data records.
// The time per character or per record (the "per_item" counter) stays flat
// when the reader is linear.
#include "BenchMain.h"

#include "mbus/MBusRecords.h"
#include "platform/Text.h"

#include <vector>

namespace {

void PerItem(benchmark::State& state, double Items)
{
    state.counters["per_item"] =
        benchmark::Counter(Items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FormatDateTime(benchmark::State& state)
{
    const QChar letter = state.range(0) == 0 ? QLatin1Char('h') : QLatin1Char('x');
    const int length = int(state.range(1));
    const QString format(length, letter);
    const TDateTime when = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 42);
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTime(format, when));
    PerItem(state, length);
}
BENCHMARK(BM_FormatDateTime)
    ->ArgNames({"letter", "chars"})
    ->ArgsProduct({{0, 1}, {1000, 10000, 100000}})
    ->Unit(benchmark::kMillisecond);

void BM_MBusRecords(benchmark::State& state)
{
    const int records = int(state.range(0));
    // Each record: DIF 04 (32-bit integer), VIF 13 (volume, l), 4 data bytes.
    std::vector<Byte> data;
    for (int i = 0; i < records; ++i)
        data.insert(data.end(), {0x04, 0x13, Byte(i), 0x01, 0x00, 0x00});
    TMBusRecordDecoder decoder;
    for (auto _ : state) {
        TVariable_MBus_List list;
        decoder.Parse_Data_Records(list, Integer(data.size()) - 1, 0, data.data());
        benchmark::DoNotOptimize(list.size());
    }
    PerItem(state, records);
}
BENCHMARK(BM_MBusRecords)->ArgName("records")->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchmain::Run(argc, argv, benchmain::TApp::Core);
}
