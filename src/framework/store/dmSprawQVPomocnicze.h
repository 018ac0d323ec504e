#pragma once
// Small helpers the files of the report data-module base share.

#include "core/data/MemMain.h"
#include "framework/store/PoleceniaSerii.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QVariantMap>

namespace sprawqv {

// Binds every value of the map to the parameter of its name.
inline void Parametry(db::SqlQuery& q, const QVariantMap& wartosci)
{
    for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
}

// A module's query named `nazwa`, owned by `wlasciciel`, on no connection until its use names one.
inline db::SqlQuery* ZapytanieModulu(QObject* wlasciciel, const char* nazwa)
{
    auto* q = new db::SqlQuery(nullptr, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    return q;
}

// The current version of one report: its header's key and its version number.
inline const QString kWskaznikSprawozdania = QStringLiteral(
    "SELECT IDSPRAW, WERSJA FROM QVSPRAWAKT WHERE OKRES = :OKRES AND ROK = :ROK AND CZAST = :CZAST AND TYPSPR = :TYPSPR "
    "AND PODTYP = :PODTYP AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV");

inline void Wykonaj(db::SqlQuery& q, const QString& sql, const QVariantMap& wartosci = {})
{
    q.SetSQL(sql);
    Parametry(q, wartosci);
    q.ExecSQL();
}

inline void Otworz(db::SqlQuery& q, const QString& sql, const QVariantMap& wartosci = {})
{
    q.Close();
    q.SetSQL(sql);
    Parametry(q, wartosci);
    q.Open();
}

// A field of the current state (empty without one).
inline QVariant PoleMemMain(const char* nazwa)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return {};
    db::Field* f = m->FindField(QString::fromLatin1(nazwa));
    return f ? f->Value() : QVariant();
}

// A version is approved when its DATAZAK is a day after 1999-01-01.
inline bool DataZatwierdzenia(const QVariant& dataZak)
{
    const QDate d = dataZak.toDate();
    return d.isValid() && d > QDate(1999, 1, 1);
}

// The kind letter of the unit in the period: its QVOBS row's TYPVEK, PARAMS' when the row has none.
// Empty text: the unit has no row in the period.
inline QString RodzajJednostki(db::Connection* baza, int idVek, int idQv, const QString& rok, const QString& okres,
                               int okres2, bool* jestWiersz, PoleceniaSerii* seria = nullptr)
{
    Polecenie jednostka(seria, baza,
                        QStringLiteral("SELECT TYPVEK FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 "
                                       "AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV"));
    const db::SqlQuery& q = jednostka.Otworz({{"ROK", rok}, {"OKRES", okres}, {"OKRES2", okres2}, {"ID_VEK", idVek}, {"ID_QV", idQv}});
    *jestWiersz = !q.IsEmpty();
    if (q.IsEmpty())
        return {};
    QString rodzaj = q.FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed();
    if (rodzaj.isEmpty()) {
        Polecenie parametry(seria, baza, QStringLiteral("SELECT TYPVEK FROM PARAMS"));
        const db::SqlQuery& p = parametry.Otworz();
        rodzaj = p.IsEmpty() ? QString() : p.FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed();
    }
    return rodzaj;
}

// The unit's codes of the period (REGON, REGON_2, WK, PK, GK, GT, PT) from its QVOBS row, by name;
// each NULL when the unit has no row.
inline QVariantMap KodyJednostki(db::Connection* baza, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    db::SqlQuery q(baza);
    Otworz(q, QStringLiteral("SELECT REGON, REGON_2, WK, PK, GK, GT, PT FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES "
                             "AND OKRES2 = :OKRES2 AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV"),
           {{"ROK", rok}, {"OKRES", okres}, {"OKRES2", okres2}, {"ID_VEK", idVek}, {"ID_QV", idQv}});
    QVariantMap kody;
    for (const char* k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
        kody.insert(QString::fromLatin1(k), q.IsEmpty() ? QVariant() : q.FieldByName(QString::fromLatin1(k)).Value());
    return kody;
}

} // namespace sprawqv
