#include "framework/store/PozycjeNowegoSprawozdania.h"

#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/Connection.h"

#include "platform/db/MemTable.h"
#include "platform/db/RowInserter.h"
#include "platform/db/SqlQuery.h"

namespace {

const char* const kPolaPozycji[] = {"ID_S_SPRPO", "NAZWA", "KOLEJ", "PARENT"};

} // namespace

void WczytajPozycjeOkresu(db::SqlQuery& zapytanie, db::Connection* slowniki, const QString& typ, const QDate& od, const QDate& doDnia,
                          db::MemTable& pozycje)
{
    zapytanie.SetConnection(slowniki);
    zapytanie.Close();
    zapytanie.SetSQL(QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT FROM S_SPRPOZ WHERE TYPSPR = :TYPSPR "
                                    "AND DPOCZ <= :DPOCZ AND DKON >= :DKON ORDER BY KOLEJ, ID_S_SPRPO"));
    zapytanie.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    zapytanie.ParamByName(QStringLiteral("DPOCZ")).SetAsDate(od);
    zapytanie.ParamByName(QStringLiteral("DKON")).SetAsDate(doDnia);
    zapytanie.Open();
    pozycje.EmptyTable();
    for (zapytanie.First(); !zapytanie.Eof(); zapytanie.Next()) {
        pozycje.Append();
        for (const char* pole : kPolaPozycji)
            pozycje.FieldByName(QString::fromLatin1(pole)).SetValue(zapytanie.FieldByName(QString::fromLatin1(pole)).Value());
        pozycje.Post();
    }
    zapytanie.Close();
}

QVariantMap WartosciWierszyNowejWersji(db::Connection* baza, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                       int okres2)
{
    db::SqlQuery q(baza);
    sprawqv::Otworz(q, QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
    const QVariant dataSkw = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("DAT_SKW")).Value();
    QVariantMap wartosci = sprawqv::KodyJednostki(baza, idVek, idQv, rok, okres, okres2);
    wartosci.insert({{"IDSPRAW", idSpraw}, {"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", rok}, {"KWARTAL", okres}, {"DAT_SKW", dataSkw},
                     {"UWAGI", baza->isServer() ? QVariant() : QVariant(QString())}});
    return wartosci;
}

void WstawWierszePozycji(db::Connection* baza, const QString& tabela, const QVariantMap& wartosci, db::MemTable& pozycje)
{
    db::RowInserter wstaw(baza, InstrukcjaWstawieniaWiersza(tabela));
    for (const QString& p : wstaw.parameterNames())
        wstaw.setValue(wstaw.indexOf(p), wartosci.value(p.toUpper()));
    int kolumny[4];
    for (int i = 0; i < 4; ++i)
        kolumny[i] = wstaw.indexOf(QString::fromLatin1(kPolaPozycji[i]));
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        for (int i = 0; i < 4; ++i)
            wstaw.setValue(kolumny[i], pozycje.FieldByName(QString::fromLatin1(kPolaPozycji[i])).Value());
        wstaw.exec();
    }
}
