#pragma once
// The balance sheets' fixture: the positions of 2023 and 2024 of one supervising unit (assets and
// liabilities with their closing totals, a hidden and a withdrawn position, users' sub-positions
// "Inne" of two units, an asset and a liability of one name), the units and a group registered in
// the year's last period, and versions and rows written straight into the database.

#include "LogCapture.h"
#include "OknaTestowe.h"
#include "SprawozdanieZTestowe.h"
#include "TestDatabases.h"
#include "../framework/RodzinaTestowa.h"


#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace bilanstest {

using magazyn::kIdQv;
using magazyn::kIdVek;

constexpr int kInnaJednostka = 6;
constexpr int kBezPoprzedniego = 7;
constexpr int kGrupa = 90001;
const QString kRok = QStringLiteral("24");
const QString kPoprzedni = QStringLiteral("23");

struct Pozycja {
    const char* klucz;     // the fixture's name of the row
    int idS;               // dictionary position; 0: a user's sub-position
    const char* typ;
    const char* nazwa;
    int kolej;
    const char* rodzic;    // the fixture's name of the parent, nullptr at the top
    int idQv = 0;
    const char* widoczne = "T";
    const char* status = "B";
    int znak = 0;
    bool tylko2024 = false;
    bool tylko2023 = false;
};

inline const QList<Pozycja>& Pozycje()
{
    static const QList<Pozycja> p{
        {"A", 1, "A", "A. Aktywa trwałe", 100, nullptr},
        {"A.I", 2, "A", "I. Wartości niematerialne i prawne", 110, "A", 0, "T", "B", 1},
        {"A.I.Inne6", 0, "A", "Inne", 111, "A.I", kInnaJednostka, "T", "U"},
        {"A.II", 3, "A", "II. Rzeczowe aktywa trwałe", 120, "A"},
        {"A.II.Inne5", 0, "A", "Inne", 121, "A.II", kIdQv, "T", "U"},
        {"A.II.Inne6", 0, "A", "Inne", 122, "A.II", kInnaJednostka, "T", "U"},
        {"A.Ukryta", 4, "A", "III. Ukryta", 130, "A", 0, "N", "B", 0, true},
        {"A.Wycofana", 5, "A", "IV. Wycofana", 140, "A", 0, "T", "D", 0, true},
        {"A.RMO", 6, "A", "IV. Rozliczenia międzyokresowe", 150, "A"},
        {"A.Stara", 99, "A", "V. Stara", 160, "A", 0, "T", "B", 0, false, true},
        {"SumaA", 50, "A", "Suma aktywów", 10000, nullptr},
        {"P.A", 60, "P", "A. Fundusz", 200, nullptr},
        {"P.A.94", 94, "P", "II. Nadwyżka środków obrotowych (-)", 205, "P.A"},
        {"P.A.263", 263, "P", "III. Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)", 210, "P.A"},
        {"P.B", 61, "P", "B. Zobowiązania", 300, nullptr},
        {"P.B.RMO", 62, "P", "IV. Rozliczenia międzyokresowe", 310, "P.B"},
        {"P.C", 63, "P", "C. Fundusze placówek", 400, nullptr},
        {"P.D", 64, "P", "D. Zobowiązania długoterminowe", 500, nullptr},
        {"SumaP", 70, "P", "Suma pasywów", 10000, nullptr},
    };
    return p;
}

// The fixture's positions of both years: their ID_BILPOZ by year and key.
struct Pozycjonowanie {
    QHash<QString, int> id;   // "24:A.II" -> ID_BILPOZ
    int operator()(const QString& rok, const char* klucz) const { return id.value(rok + u':' + QString::fromLatin1(klucz)); }
};

inline int WstawPozycje(db::Connection* c, const Pozycja& p, const QString& rok, int rodzic)
{
    db::Transaction t(c, db::Transaction::JoinRunning);
    QSqlQuery q = c->exec(QStringLiteral("INSERT INTO QVBILPOZ (ID_VEK, ID_QV, ROK, OKRES, OKRES2, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, "
                                         "PARENT, TYPSPR, DPOCZ, DKON, STATUS, MAP, ID_S_BILPOZ, DOPUSZCZAZNAK) VALUES (?, ?, ?, '4', 0, "
                                         "?, ?, 'T', ?, ?, ?, 'BILJ', ?, ?, ?, 'T', ?, ?) RETURNING ID_BILPOZ"),
                          {kIdVek, p.idQv, rok, QString::fromLatin1(p.typ), QString::fromUtf8(p.nazwa), QString::fromLatin1(p.widoczne),
                           p.kolej, rodzic, QDate(2000, 1, 1), QDate(2080, 12, 31), QString::fromLatin1(p.status), p.idS, p.znak});
    q.next();
    const int id = q.value(0).toInt();
    q.finish();
    if (p.idS == 0)
        c->exec(QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ? WHERE ID_BILPOZ = ?"), {id + 10000, id});
    t.commit();
    return id;
}

inline Pozycjonowanie WstawPozycje(db::Connection* c)
{
    Pozycjonowanie w;
    for (const QString& rok : {kPoprzedni, kRok})
        for (const Pozycja& p : Pozycje()) {
            if ((p.tylko2024 && rok != kRok) || (p.tylko2023 && rok != kPoprzedni))
                continue;
            const int rodzic = p.rodzic ? w(rok, p.rodzic) : 0;
            w.id.insert(rok + u':' + QString::fromLatin1(p.klucz), WstawPozycje(c, p, rok, rodzic));
        }
    return w;
}

// The units, the group and its members in the last period of both years; the current state on
// 2024's last period and the unit.
inline void WstawJednostki(magazyn::Stanowisko& s)
{
    for (const QString& rok : {kPoprzedni, kRok}) {
        for (int id : {kIdQv, kInnaJednostka, kBezPoprzedniego})
            s.DodajJednostke(id, rok, QStringLiteral("4"));
        s.DodajJednostke(kGrupa, rok, QStringLiteral("4"), QStringLiteral("G"));
    }
    rbz::UstawOkres(s, QStringLiteral("4"), kRok);
}

inline void DodajCzlonka(magazyn::Stanowisko& s, int idQv, const QString& rok = kRok)
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVGRUPS"), {"ID_GRUPY", "ID_QV", "ROK", "OKRES", "OKRES2", "ID_VEK"},
                      {kGrupa, idQv, rok, QStringLiteral("4"), 0, kIdVek});
}

// A version of a balance sheet of the unit (its key), current unless told; approved with a date.
inline int Arkusz(magazyn::Stanowisko& s, int idQv, const QString& rok, int wersja, bool biezaca = true,
                  const QString& typ = QStringLiteral("BILJ"), const QDate& zatwierdzony = QDate())
{
    const int id = rbz::Wersja(s, idQv, rok, QStringLiteral("4"), biezaca, wersja, typ);
    if (zatwierdzony.isValid())
        s.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = ? WHERE IDSPRAW = ?"), {zatwierdzony, id});
    return id;
}

// One row of a sheet: the position, its amounts, remark and FLAG.
inline void Wiersz(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, int idBilPoz, const QVariant& spocz,
                   const QVariant& skon, const QString& uwagi = QString(), const QString& flaga = QStringLiteral("G"))
{
    rbz::Wiersz(s, QStringLiteral("QVBILJ"), idSpraw, idQv, rok, QStringLiteral("4"),
                {"ID_BILPOZ", "SPOCZ", "SKON", "UWAGI", "FLAG", "DAT_SPR"},
                {idBilPoz, spocz, skon, uwagi.isEmpty() ? QVariant() : QVariant(uwagi), flaga, QDate(2000 + rok.toInt(), 12, 31)});
}

// The stored rows of a version, "ID_BILPOZ/SPOCZ/SKON" in grosze, by position.
inline QStringList Zapisane(magazyn::Stanowisko& s, int idSpraw)
{
    return testdb::rows(s.Baza(),
                        QStringLiteral("SELECT ID_BILPOZ, CAST(ROUND(SPOCZ * 100, 0) AS INTEGER), CAST(ROUND(SKON * 100, 0) AS INTEGER) "
                                       "FROM QVBILJ WHERE IDSPRAW = ? ORDER BY ID_BILPOZ"),
                        {idSpraw});
}

// A suite's workstation: the fixture on SQLite written once, emptied of sheets before each case
// with the current state on the unit given; a row of another engine gets a fixture of its own.
struct StanowiskoBilansu {
    std::unique_ptr<LogCapture> log = std::make_unique<LogCapture>();
    std::unique_ptr<oknatest::StanowiskoOkna> okno;
    Pozycjonowanie poz;

    explicit StanowiskoBilansu(const QString& typ)
        : okno(std::make_unique<oknatest::StanowiskoOkna>(QStringLiteral("sqlite"), typ))
    {
        poz = WstawPozycje(okno->s.Baza());
        WstawJednostki(okno->s);
    }
    void Wyczysc(int idQv)
    {
        for (const char* sql : {"DELETE FROM QVBILJ", "DELETE FROM QVSPRAWOZD", "DELETE FROM QVSPRAWAKT", "DELETE FROM QVUWAGI",
                                "DELETE FROM QVGRUPS"})
            okno->s.Baza()->exec(QString::fromLatin1(sql));
        rbz::UstawJednostke(okno->s, idQv);
        okno->odp.setDefaultAnswer(mrTak);
        okno->odp.clear();
    }
    // The workstation of the engine: this one for SQLite, else `inny` made with the fixture.
    magazyn::Stanowisko* Silnik(const QString& engine, std::unique_ptr<magazyn::Stanowisko>& inny, Pozycjonowanie& pozycje, int idQv)
    {
        pozycje = poz;
        if (engine == QLatin1String("sqlite"))
            return &okno->s;
        inny = std::make_unique<magazyn::Stanowisko>(engine);
        pozycje = WstawPozycje(inny->Baza());
        WstawJednostki(*inny);
        rbz::UstawJednostke(*inny, idQv);
        return inny.get();
    }
};

} // namespace bilanstest
