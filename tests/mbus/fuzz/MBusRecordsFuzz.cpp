// Fuzz target of the M-Bus record reader of wired answers: the input is the
// user data of an RSP_UD (C field, address, CI and what follows), framed as
// a long frame with its checksum as the scan engine takes it in. An answer
// with the variable (CI 72) or fixed (CI 73) structure makes one meter and
// any other none; a second telegram adds to the same meter. The records
// never depend on bytes behind the answer (read twice, over two fillers of
// the rest of the buffer), and the same data records read from a buffer of
// their exact size are not read past its end (AddressSanitizer).
#include "mbus/MBusRecords.h"

#include "FuzzSupport.h"
#include "platform/Lists.h"
#include "shell/UComon.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// What a read made, as text: the meters' headers and every record.
QString Outcome(const TList& Slaves)
{
    QString s;
    for (Integer i = 0; i < Slaves.Count(); ++i) {
        const auto* m = static_cast<const TSlave_MBus*>(Slaves.Items(i));
        s += QStringLiteral("%1 %2 %3 %4|").arg(m->Primary_Addresss).arg(m->Secondary_Addresss).arg(m->Medium).arg(m->Status);
        for (const auto& v : m->List_Var)
            s += v->DIF + v->DIFE + v->VIFE + v->totdati + v->ValueStr + v->Desc_Type_Data + u'|';
    }
    return s;
}

void Free(TList& Slaves)
{
    for (Integer i = 0; i < Slaves.Count(); ++i)
        delete static_cast<TSlave_MBus*>(Slaves.Items(i));
    Slaves.Clear();
}

// The answer as a long frame in the decoder's buffer, the rest filled with
// Filler; then read as the first and, when announced, the second telegram.
QString Read(const QByteArray& Frame, Byte Filler, bool Twice)
{
    static TMBusRecordDecoder decoder;
    std::memset(decoder.Ans_Array, Filler, sizeof decoder.Ans_Array);
    std::memcpy(decoder.Ans_Array, Frame.constData(), size_t(Frame.size()));
    decoder.Ans_Len = Integer(Frame.size());
    decoder.MBusType = mtWired;
    bool noMore = true;
    const Integer index = decoder.Add_Wired_Slave(-1, noMore);
    const Byte ci = Byte(Frame[6]);
    Fuzz::Require((index >= 0) == (Wired_Slave_List->Count() == 1), "the index names the meter made");
    Fuzz::Require(index < 0 || ci == 0x72 || ci == 0x73, "only the variable and fixed structures make a meter");
    if (index >= 0 && Twice) {
        Fuzz::Require(decoder.Add_Wired_Slave(index, noMore) == index, "a further telegram goes to the same meter");
        Fuzz::Require(Wired_Slave_List->Count() == 1, "a further telegram makes no meter");
    }
    const QString outcome = Outcome(*Wired_Slave_List);
    for (Integer i = 0; i < Wired_Slave_List->Count(); ++i)
        Fuzz::Require(Integer(static_cast<TSlave_MBus*>(Wired_Slave_List->Items(i))->List_Var.size())
                          <= (Twice ? 2 : 1) * (Integer(Frame.size()) + 2),
                      "no more records than bytes");
    Free(*Wired_Slave_List);
    return outcome;
}

} // namespace

void Fuzz::TestRoad(std::uint8_t how, const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return;
    if (!Wired_Slave_List)
        Wired_Slave_List = std::make_unique<TList>();
    // The first byte chooses a second telegram and the buffer-exact read.
    const QByteArray user(reinterpret_cast<const char*>(data),
                          qsizetype(std::min<std::size_t>(size, TMBusRecordDecoder::Ans_Size - 6)));

    // The long frame the engine accepts: 68 L L 68, user data, checksum, 16.
    QByteArray frame;
    frame.append(char(0x68)).append(char(user.size() & 0xFF)).append(char(user.size() & 0xFF)).append(char(0x68));
    frame.append(user);
    Byte cs = 0;
    for (char c : user)
        cs = Byte(cs + Byte(c));
    frame.append(char(cs)).append(char(0x16));
    if (frame.size() > 21) {
        const QString zeros = Read(frame, 0x00, how & 1);
        const QString ones = Read(frame, 0xFF, how & 1);
        Fuzz::Require(zeros == ones, "the records depend on the answer alone");
    }

    // The data records alone, from a buffer of exactly their size.
    std::vector<Byte> exact(data, data + size);
    TMBusRecordDecoder decoder;
    decoder.MBusType = (how & 2) ? mtWireless : mtWired;
    TVariable_MBus_List records;
    decoder.Parse_Data_Records(records, Integer(exact.size()) - 1, 0, exact.data());
    Fuzz::Require(records.size() <= exact.size() + 1, "no more records than bytes");
}
