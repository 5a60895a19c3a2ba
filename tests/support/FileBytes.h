#pragma once
// A file's bytes as the tests compare them; empty when it cannot be read.

#include <QByteArray>
#include <QFile>
#include <QString>

inline QByteArray Read_Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
