#include "JednostkiWOkresach.h"

#include "core/services/Okresy.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

struct Okres {
    QString rok, kod;
    QDate koniec;
};

QList<Okres> OkresyOd2003(db::Connection* baza)
{
    QList<Okres> out;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT ROK, OKRES, OKRES2, DKON FROM OKRESD WHERE DPOCZ >= ? ORDER BY ROK, OKRES, OKRES2"),
                             {QDate(2003, 1, 1)});
    while (q.next())
        out << Okres{q.value(0).toString(), PolaczKodOkresu(q.value(1).toString(), q.value(2).toInt()), q.value(3).toDate()};
    return out;
}

} // namespace

void PrzepiszJednostkiDoOkresow(db::Connection* baza)
{
    QSqlQuery p = baza->exec(QStringLiteral("SELECT IDVEK FROM PARAMS"));
    if (!p.next() || p.value(0).isNull())
        return;
    const QVariant idVek = p.value(0);
    // An old database gets the short name only at a later step: until then there is none to carry.
    const bool skrot = baza->columns(QStringLiteral("QVDOP")).contains(QStringLiteral("NAZWA_S"), Qt::CaseInsensitive) &&
                       baza->columns(QStringLiteral("QVOBS")).contains(QStringLiteral("NAZWA_S"), Qt::CaseInsensitive);
    const QString kolumny = QStringLiteral("ID_QV, ID_VEK, URZAD, REGON, REGON_2, WK, PK, GK, GT, PT, TYP_QV") +
                            (skrot ? QStringLiteral(", NAZWA_S") : QString());
    for (const Okres& o : OkresyOd2003(baza)) {
        QSqlQuery wpisy = baza->exec(
            QStringLiteral("SELECT %1 FROM QVDOP WHERE ID_VEK = ? AND DPOCZ <= ? AND DKON >= ? ORDER BY WK, PK, GK, GT").arg(kolumny),
            {idVek, o.koniec, o.koniec});
        QList<QVariantList> jednostki;
        while (wpisy.next()) {
            QVariantList w;
            for (int i = 0; i < wpisy.record().count(); ++i)
                w << wpisy.value(i);
            jednostki << w;
        }
        for (const QVariantList& w : jednostki) {
            const QVariantList klucz{o.rok, o.kod, 0, w.at(0)};
            QSqlQuery jest = baza->exec(
                QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_QV = ?"), klucz);
            if (jest.next() && jest.value(0).toInt() > 0) {
                if (skrot)
                    baza->exec(QStringLiteral("UPDATE QVOBS SET NAZWA_S = ? WHERE ROK = ? AND OKRES = ? AND OKRES2 = ? AND ID_QV = ?"),
                               QVariantList{w.at(11)} + klucz);
                continue;
            }
            baza->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, NAZWA, REGON, REGON_2, WK, PK, GK, GT, "
                                      "PT, TYP_QV%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%2)")
                           .arg(skrot ? QStringLiteral(", NAZWA_S") : QString(), skrot ? QStringLiteral(", ?") : QString()),
                       QVariantList{o.rok, o.kod, 0} + w);
        }
    }
}
