#pragma once
// Whole-file reads and writes for test fixtures; a failure ends the test run, since nothing after
// it could be trusted.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace pliki_testowe {

inline QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(sciezka));
    return f.readAll();
}

inline void Zapisz(const QString& sciezka, const QByteArray& dane)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(dane) != dane.size())
        qFatal("cannot write %s", qPrintable(sciezka));
}

} // namespace pliki_testowe
