#pragma once
// Little-endian integers appended to a byte array, as the records of the
// picture and device files are laid out.

#include <QByteArray>
#include <QtEndian>

inline void Put16(QByteArray& B, quint16 V)
{
    char b[2];
    qToLittleEndian(V, b);
    B.append(b, 2);
}

inline void Put32(QByteArray& B, quint32 V)
{
    char b[4];
    qToLittleEndian(V, b);
    B.append(b, 4);
}

// A placeable WMF of Records (its end record among them): the placeable
// header, a frame of Width x Height units at UnitsPerInch with its check
// sum, and the standard header naming Objects objects and the longest
// record, LongestRecord words.
inline QByteArray PlaceableWmf(const QByteArray& Records, quint16 Width, quint16 Height, quint16 UnitsPerInch,
                               quint16 Objects, quint32 LongestRecord)
{
    QByteArray head;
    Put16(head, 1), Put16(head, 9), Put16(head, 0x0300);
    Put32(head, quint32((18 + Records.size()) / 2));
    Put16(head, Objects), Put32(head, LongestRecord), Put16(head, 0);
    QByteArray place;
    Put32(place, 0x9AC6CDD7);
    for (quint16 v : {quint16(0), quint16(0), quint16(0), Width, Height, UnitsPerInch})
        Put16(place, v);
    Put32(place, 0);
    quint16 sum = 0;
    for (int i = 0; i < 20; i += 2)
        sum ^= qFromLittleEndian<quint16>(place.constData() + i);
    Put16(place, sum);
    return place + head + Records;
}
