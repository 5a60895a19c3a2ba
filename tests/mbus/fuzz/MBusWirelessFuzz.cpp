// Fuzz target of the wireless telegram intake: the input is a series of
// telegrams (each a length byte and its bytes) taken in as the scan engine's
// listener takes a datagram whose length field fits it, from either radio
// module, with the meter's key known from its second telegram on, so that
// the mode 5 and mode 7 decryptions run. Each telegram is filed under one
// meter (no more meters than telegrams, no more records than bytes), and
// what is filed never depends on bytes behind the telegram: the series is
// taken in twice, over two fillers of the rest of the answer buffer.
#include "mbus/UMBusScanDecode.h"

#include "FuzzSupport.h"
#include "platform/Lists.h"
#include "shell/UComon.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct TIntake {
    TMBusScanDecode Engine;
    std::unique_ptr<TList> Meters = std::make_unique<TList>();
};

void Free(TList& Meters)
{
    for (Integer i = 0; i < Meters.Count(); ++i)
        delete static_cast<TSlave_wMBus*>(Meters.Items(i));
    Meters.Clear();
}

QString Outcome(const TList& Meters)
{
    QString s;
    for (Integer i = 0; i < Meters.Count(); ++i) {
        const auto* m = static_cast<const TSlave_wMBus*>(Meters.Items(i));
        s += QStringLiteral("%1 %2 %3 %4 %5 %6 %7|")
                 .arg(m->LLA_Manufacturer)
                 .arg(m->LLA_Address)
                 .arg(m->ALA_Manufacturer)
                 .arg(m->ALA_Address)
                 .arg(m->ALA_DeviceType)
                 .arg(m->RSSI)
                 .arg(m->Cripted);
        for (const auto& v : m->List_Var)
            s += v->DIF + v->DIFE + v->VIFE + v->totdati + v->ValueStr + u'|';
    }
    return s;
}

// Takes the telegrams in through one engine whose answer buffer holds
// Filler behind each of them.
QString TakeIn(TIntake& In, const std::vector<QByteArray>& Telegrams, TRadioModule Module, const std::array<Byte, 16>& Key,
               Byte Filler)
{
    std::swap(Wireless_Slave_List, In.Meters);
    TMBusScanDecode& e = In.Engine;
    e.MBusType = mtWireless;
    Integer longest = 0;
    for (const QByteArray& t : Telegrams) {
        longest = std::max(longest, Integer(t.size()));
        std::memset(e.Ans_Array, Filler, sizeof e.Ans_Array);
        std::memcpy(e.Ans_Array, t.constData(), size_t(t.size()));
        e.Ans_Len = Integer(t.size());
        e.Receive_Wireless_Telegram(Module);
        // From its second telegram on, a meter's key is known.
        for (Integer i = 0; i < Wireless_Slave_List->Count(); ++i) {
            auto* m = static_cast<TSlave_wMBus*>(Wireless_Slave_List->Items(i));
            m->Enable_Key = true;
            m->Key = Key;
            Fuzz::Require(Integer(m->List_Var.size()) <= longest, "no more records than bytes");
        }
    }
    Fuzz::Require(Wireless_Slave_List->Count() <= Integer(Telegrams.size()), "no more meters than telegrams");
    const QString outcome = Outcome(*Wireless_Slave_List);
    Free(*Wireless_Slave_List);
    std::swap(Wireless_Slave_List, In.Meters);
    return outcome;
}

} // namespace

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses the radio module; the meters' key, then the
    // telegrams follow.
    if (size < 17)
        return;
    static TIntake* zeros = new TIntake;
    static TIntake* ones = new TIntake;
    const TRadioModule module = (how & 1) ? rmRadioCrafts : rmTelit;
    std::array<Byte, 16> key {};
    std::memcpy(key.data(), data, 16);
    // A datagram is taken when its length field plus the module's extra
    // bytes (3 for Telit, 1 for RadioCrafts) is its size: the length field
    // is made here so that every telegram gets in.
    const std::size_t extra = module == rmTelit ? 3 : 1;
    std::vector<QByteArray> telegrams;
    for (std::size_t p = 16; p < size;) {
        const std::size_t n = std::min<std::size_t>(data[p], size - p - 1);
        ++p;
        if (n + 1 >= extra && n + 1 - extra <= 255) {
            QByteArray t(1, char(n + 1 - extra));
            t.append(reinterpret_cast<const char*>(data + p), qsizetype(n));
            telegrams.push_back(t);
        }
        p += n;
    }
    const QString a = TakeIn(*zeros, telegrams, module, key, 0x00);
    const QString b = TakeIn(*ones, telegrams, module, key, 0xFF);
    Fuzz::Require(a == b, "what is filed depends on the telegram alone");
}
