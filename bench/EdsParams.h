#pragma once
// The parameter entry the EDS benchmarks fill their files with: a setting in
// milliseconds, every third with named values.

#include <QByteArray>

inline QByteArray Eds_Param_Entry(long long Index)
{
    const QByteArray k = QByteArray::number(Index);
    QByteArray entry = "        Param" + k + " =\n"
                       "                0,                      $ reserved\n"
                       "                ,,                      $ link path\n"
                       "                0x0000,0xC7,2,          $ descriptor, type, size\n"
                       "                \"Setting " + k + "\",\"ms\",\"Help text of setting " + k + "\",\n"
                       "                0,0x7FFF," + QByteArray::number(Index % 1000) + ",\n"
                       "                ,,,,,,,,;\n";
    if (Index % 3 == 0)
        entry += "        Enum" + k + " = 0,\"Off\",1,\"On\",\n                2,\"Auto\";\n";
    return entry;
}
