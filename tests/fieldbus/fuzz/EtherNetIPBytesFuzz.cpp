// Fuzz target of the EtherNet/IP byte lists: the electronic key and the data
// segment texts a rule holds (checked on OK), and the data segment a target
// configuration makes. Any text is judged the same way by both checks (an
// item that is no byte, else the count: exactly 8 for a key, at most 510 for
// a segment), and a segment made from any parameters is a list of bytes the
// segment check takes whenever it is not too long.
#include "fieldbus/UEtherNetIP_Master_Access.h"

#include "FuzzSupport.h"
#include "fieldbus/UEtherNetIP_Master_AccessConfig.h"

#include <cstring>

namespace {

void CheckText(const QString& Text)
{
    const Integer key = TFEtherNetIP_Master_Access::CheckBytesElectronicKey(Text);
    const Integer segment = TFEtherNetIP_Master_Access::CheckBytesDataSegment(Text);
    const Integer items = Integer(Text.split(u',').size());
    Fuzz::Require((key == 1) == (segment == 1), "both checks judge the items alike");
    if (key == 1)
        return;
    Fuzz::Require(key == (items == 8 ? 0 : 2), "a key has exactly 8 bytes");
    Fuzz::Require(segment == (items > 510 ? 2 : 0), "a segment has at most 510 bytes");
}

// Parameters from the input: each a size (0 to 15 bytes) and a value.
void CheckSegment(const std::uint8_t* data, std::size_t size)
{
    TTargetConfig tc;
    Integer total = 0;
    for (std::size_t p = 0; p + 9 <= size && tc.ListParamObject.size() < 64; p += 9) {
        TTC_ParamObj param;
        param.DataSizeByte = data[p] & 0x0F;
        std::memcpy(&param.Value, data + p + 1, 8);
        total += param.DataSizeByte;
        tc.ListParamObject.push_back(param);
    }
    tc.Size = QString::number(size > 0 ? Integer(data[0]) * 3 : 0);
    const QString text = tc.GetConfigStrData();
    if (text.isEmpty())
        return;
    const Integer items = Integer(text.split(u',').size());
    Fuzz::Require(items == std::max(total, Integer(size > 0 ? data[0] * 3 : 0)), "the parameters' bytes padded to the size");
    Fuzz::Require(TFEtherNetIP_Master_Access::CheckBytesDataSegment(text) == (items > 510 ? 2 : 0),
                  "a made segment is a list of bytes");
    CheckText(text);
}

} // namespace

void Fuzz::TestInput(const std::uint8_t* data, std::size_t size)
{
    CheckText(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    CheckText(QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size)));
    CheckSegment(data, size);
}
