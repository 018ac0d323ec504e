/*
 * The table list is built once, on the first call, and handed out by reference for the life of the
 * program, while the messages and the VAL2 text are returned by value.
 */
#include "core/services/StaleSprawozdan.h"

const QStringList& TabelePozycjiJednostki()
{
    static const QStringList tabele{
        "QVD2",   "QVD2SUM", "QVN2",   "QVPRBN", "QVPRBZE", "QVPRBZF", "QVPRBZK", "QVPRBZP",
        "QVRB30", "QVRB31",  "QVRB32", "QVRB33", "QVRB50",  "QVRBZZ",  "QVW2",    "QVW2SUM",
        "QVZ2",   "QVZ2KZ",  "QVZ2PW", "QVBILJ", "QVZ2KP",  "QVZ2ZB"};
    return tabele;
}

QString NiepowodzenieOtwarciaModulu() { return QStringLiteral("Niepowodzenie przy dostępie do modułu!"); }
QString NiepowodzenieZamknieciaModulu() { return QStringLiteral("Niepowodzenie przy dostępie do modułu!"); }

QString WartoscZbiorcze() { return QStringLiteral("Zbiorcze"); }
