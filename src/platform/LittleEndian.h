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
