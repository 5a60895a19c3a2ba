// Fuzz target of the SCL reader: any file gives a device model or the
// parser's error, in bounded time and memory, and every data-set member of
// the model is an attribute of the same device.
#include "plant/UIEC_Client_Decode.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <functional>
#include <unordered_set>

namespace {

void Collect(const TIEC_DA& da, std::unordered_set<const TIEC_DA*>& all)
{
    all.insert(&da);
    for (const auto& sub : da.List_DA)
        Collect(*sub, all);
}

void Collect(const TIEC_DO& d, std::unordered_set<const TIEC_DA*>& all)
{
    for (const auto& sub : d.List_DO)
        Collect(*sub, all);
    for (const auto& da : d.List_DA)
        Collect(*da, all);
}

} // namespace

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = Fuzz::WriteFile(QStringLiteral("fuzz.scd"), data, size);
    QString error;
    const std::unique_ptr<TIEC_Device> device = TIEC_Device::Create(path, error);
    if (!device) {
        Fuzz::Require(!error.isEmpty(), "a refused file names its fault");
        return;
    }
    std::unordered_set<const TIEC_DA*> attributes;
    for (const auto& ld : device->List_LDevice)
        for (const auto& ln : ld->List_LN)
            for (const auto& d : ln->List_DO)
                Collect(*d, attributes);
    for (const auto& ld : device->List_LDevice)
        for (const auto& ln : ld->List_LN)
            for (const auto& set : ln->List_DataSet)
                for (const TIEC_DA* member : set->List_DA)
                    Fuzz::Require(member == nullptr || attributes.count(member) == 1, "a member is an attribute of the device");
}
