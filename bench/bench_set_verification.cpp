// "Weryfikacja zestawu" as an office grows: units that each hold a current unit balance sheet, a
// profit and loss account and a fund statement of 2024 (every position of the seed's dictionaries
// valid at the year's end), verified with the shipped rule script and the rules of a fresh
// database. A database of 10 units is made, and one that grows by turns to 100, 1,000 and 3,000
// units (the sizes can be given: "--jednostki 100,1000"); at each size:
// - one unit's three statements verified through SprawdzFormularz (best of 15 runs), shown; at the
//   end the same in the database of 10 units and in the grown one by turns, each turn in a
//   workstation of its own, best of five turns: the grown against the 10 (goal at most 1.2);
// - the set (ProcesWeryfikacji, as the window starts it) beside the same work done bare: the list
//   of statements, each statement's rows read (the rules of each type once), its errors deleted,
//   every rule's SQL text (taken as the run opens it, with its bound values) run and each row it
//   returns inserted as an error, the counters updated, one transaction a statement, each distinct text prepared once (on
//   the server in one transaction run, as the program does). Best of alternating runs ("--proby",
//   3 unless told); goal at most 1.5;
// - the set of 1,000 units in seconds (goal below 15), the cost per unit at the largest size
//   against that at 100 (goal at most 1.3) and the growth of the set from 1,000 to 3,000 units
//   (linear: at most 3.3).
// A check prints whether every statement's error count is the same at each size (the fixture's
// faults repeat every ten units). SQLite, then Firebird when TERAVO_TEST_FIREBIRD names a server;
// "--tryb sqlite|firebird" runs one; "--bez-zestawu" measures only one unit's verification at each
// size (the server's runs of a large set take long).

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "reports/balance/set_verification/WeryfikacjaBilansowZestawDM.h"

#include "core/users/Uprawnienia.h"
#include "framework/verification/DataModule1QV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace bench_set_verification {

constexpr int kIdVek = StanowiskoPomiaru::kIdVek;
constexpr int kPierwszaJednostka = 10000;
constexpr int kPierwszeSprawozdanie = 500000;
const QString kRok = QStringLiteral("24");
const QString kOkres = QStringLiteral("4");
const QDate kKoniecRoku(2024, 12, 31);
const QStringList kTypy{QStringLiteral("BILJ"), QStringLiteral("ZS"), QStringLiteral("FJ")};

using bench_pomiar::Wstaw;

struct Pozycja {
    int id = 0, parent = 0, kolej = 0;
    QString nazwa;
};

// The positions of each type valid at the year's end, as the seed gives them.
QHash<QString, QList<Pozycja>> Pozycje(db::Connection* c)
{
    QHash<QString, QList<Pozycja>> wynik;
    const QVariant dzien = c->toEngineValue(kKoniecRoku);
    const auto czytaj = [&](const QString& typ, const QString& sql) {
        QSqlQuery q = c->exec(sql, {dzien, dzien});
        while (q.next())
            wynik[typ] << Pozycja{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
    };
    czytaj(QStringLiteral("BILJ"), QStringLiteral("SELECT ID_S_BILPOZ, PARENT, KOLEJ, NAZWA FROM S_BILANSPOZ WHERE TYPSPR = 'BILJ' "
                                                  "AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ"));
    czytaj(QStringLiteral("ZS"), QStringLiteral("SELECT ID_S_SPRPO, PARENT, KOLEJ, NAZWA FROM S_SPRPOZ WHERE TYPSPR = 'ZS' "
                                                "AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ"));
    czytaj(QStringLiteral("FJ"), QStringLiteral("SELECT ID_S_SPRPO, PARENT, KOLEJ, NAZWA FROM S_SPRPOZ WHERE TYPSPR LIKE 'FJ%' "
                                                "AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJ"));
    return wynik;
}

int IdSprawozdania(int jednostka, int typ) { return kPierwszeSprawozdanie + 3 * jednostka + typ; }

// Units [od, doN): their register rows, the three current statements and their rows. Every row of
// a unit's statements holds the same amount, a grosz more in the fund statement of every tenth
// unit, so that some cross-statement rules fail there and the in-statement sums fail everywhere.
void DodajJednostki(db::Connection* c, const QHash<QString, QList<Pozycja>>& pozycje, int od, int doN)
{
    c->startTransaction();
    QSqlQuery obs(c->database()), naglowek(c->database()), akt(c->database()), bilans(c->database()), rachunek(c->database()),
        fundusz(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, NAZWA, TYP_QV) VALUES (?, ?, 0, ?, ?, ?, ?, 'J')"));
    naglowek.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                                    "NoData) VALUES (?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 'N')"));
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, ?, ?, 0, ?, 0, 0, ?, 0)"));
    bilans.prepare(QStringLiteral("INSERT INTO QVBILJ (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG, ID_S_BILPOZ) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'G', ?)"));
    const QString pozycjaSpr = QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PREV, CURR, KOLEJ, "
                                              "PARENT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    rachunek.prepare(pozycjaSpr.arg(QStringLiteral("QVZS")));
    fundusz.prepare(pozycjaSpr.arg(QStringLiteral("QVFJ")));
    for (int i = od; i < doN; ++i) {
        const int idQv = kPierwszaJednostka + i;
        Wstaw(obs, {kRok, kOkres, idQv, kIdVek, QStringLiteral("%1").arg(100000000 + i), QStringLiteral("Jednostka %1").arg(i, 5, 10, QLatin1Char('0'))});
        for (int t = 0; t < kTypy.size(); ++t) {
            Wstaw(naglowek, {IdSprawozdania(i, t), idQv, kIdVek, kRok, kOkres, kTypy[t]});
            Wstaw(akt, {idQv, kIdVek, kRok, kOkres, kTypy[t], IdSprawozdania(i, t)});
        }
        const double kwota = 1000.0 + i;
        for (const Pozycja& p : pozycje.value(QStringLiteral("BILJ")))
            Wstaw(bilans, {IdSprawozdania(i, 0), idQv, kIdVek, kRok, kOkres, p.id, kwota, kwota, p.id});
        for (const Pozycja& p : pozycje.value(QStringLiteral("ZS")))
            Wstaw(rachunek, {IdSprawozdania(i, 1), idQv, kIdVek, kRok, kOkres, p.id, p.nazwa.left(255), kwota, kwota, p.kolej, p.parent});
        const double kwotaFunduszu = i % 10 == 3 ? kwota + 0.01 : kwota;
        for (const Pozycja& p : pozycje.value(QStringLiteral("FJ")))
            Wstaw(fundusz, {IdSprawozdania(i, 2), idQv, kIdVek, kRok, kOkres, p.id, p.nazwa.left(255), kwotaFunduszu, kwotaFunduszu,
                            p.kolej, p.parent});
    }
    c->commit();
}

// A rule's SQL text as the run opened it, made positional with its bound values.
struct Tekst {
    QString sql;
    QVariantList wartosci;
};

// What the bare side does for one statement: its rows, its rules, and the texts its rules ran.
struct Sprawozdanie {
    int idSpraw = 0;
    QString typ, tabela;
    QList<Tekst> teksty;
};

QSqlQuery Przygotuj(db::Connection* c, const QString& sql)
{
    QSqlQuery q(c->database());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        std::printf("bare prepare: %s\n", qPrintable(q.lastError().text()));
    return q;
}

bool Uruchom(QSqlQuery& q, const QVariantList& wartosci)
{
    for (int k = 0; k < wartosci.size(); ++k)
        q.bindValue(k, wartosci[k]);
    if (q.exec())
        return true;
    std::printf("bare: %s\n", qPrintable(q.lastError().text()));
    return false;
}

// Every column of every row read; the width is found once for a prepared statement (`kolumn`
// below 0 until then): the server's driver asks the catalogue for the columns each time record()
// is called, work the program's kept statements do not repeat.
void CzytajWszystko(QSqlQuery& q, int& kolumn)
{
    if (kolumn < 0)
        kolumn = q.record().count();
    while (q.next())
        for (int k = 0; k < kolumn; ++k)
            (void)q.value(k);
}

// The bare statements of the set's verification, each prepared once: on the server in one
// transaction run (commits retaining), as the program keeps its own from one statement to the next.
struct SuroweZapytania {
    explicit SuroweZapytania(db::Connection* c)
        : c(c),
          reguly(Przygotuj(c, QStringLiteral("SELECT * FROM QVS_BLEDY WHERE TYPSPR = ? AND SPRAWOZDAN LIKE '%G%' "
                                             "AND DPOCZ <= ? AND DKON >= ? ORDER BY KOLEJN"))),
          usun(Przygotuj(c, QStringLiteral("DELETE FROM QVBLEDY WHERE IDSPRAW = ?"))),
          wstaw(Przygotuj(c, QStringLiteral("INSERT INTO QVBLEDY (FORM, POLE, KOLEJN, IDSPRAW, TSTAMP, OPIS, ROZNICA, LEWA, PRAWA, "
                                            "OPERATOR, STATUS, DZIAL, ROZDZIAL, PAR, KTO, FUNKCJA, TYP) "
                                            "VALUES (?, 'POLE', 1, ?, ?, 'Opis', ?, ?, ?, ?, ?, ?, ?, ?, 'VEK', 'FUNKCJA', 'B')"))),
          liczniki(Przygotuj(c, QStringLiteral("UPDATE QVSPRAWOZD SET COUNTO = 0, COUNTB = ?, COUNTI = 0 WHERE IDSPRAW = ? AND TYPSPR = ?")))
    {
        for (const QString& typ : kTypy) {
            const QString tabela = TdmWeryfikacjaBilansowZestaw::TabelaTypu(typ);
            wiersze.insert(tabela, Przygotuj(c, QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = ?").arg(tabela)));
        }
    }
    QSqlQuery& Tekstu(const QString& sql)
    {
        auto it = teksty.find(sql);
        if (it == teksty.end())
            it = teksty.insert(sql, Przygotuj(c, sql));
        return *it;
    }
    db::Connection* c;
    QSqlQuery reguly, usun, wstaw, liczniki;
    QHash<QString, QSqlQuery> wiersze, teksty;
    int kolumnRegul = -1;
    QHash<QString, int> kolumnWierszy;
    QSet<QString> typyRegul;
};

// The set's work done bare on the connection; the number of error rows written.
int Surowo(db::Connection* c, const QList<Sprawozdanie>& zestaw)
{
    const QVariant dzien = c->toEngineValue(kKoniecRoku.addDays(1));
    db::TransactionRun seria(c);
    // The first transaction starts the server's kept one: every statement is prepared in it.
    c->startTransaction();
    QSqlQuery lista = Przygotuj(c, QStringLiteral("SELECT O.NAZWA, S.ID_QV, S.IDSPRAW, S.TYPSPR, S.COUNTB, S.COUNTI, S.COUNTO, S.WERSJA "
                                                  "FROM QVSPRAWOZD S INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = S.IDSPRAW "
                                                  "LEFT JOIN QVOBS O ON O.ID_QV = S.ID_QV AND O.ID_VEK = S.ID_VEK AND O.ROK = S.ROK "
                                                  "AND O.OKRES = S.OKRES AND O.OKRES2 = S.OKRES2 "
                                                  "WHERE S.ID_VEK = ? AND S.ROK = ? AND S.OKRES = ? AND S.OKRES2 = 0 "
                                                  "AND S.TYPSPR IN ('BILJ', 'ZS', 'FJ') AND S.WERSJA > -1 ORDER BY O.NAZWA"));
    int kolumnListy = -1;
    if (Uruchom(lista, {kIdVek, kRok, kOkres}))
        CzytajWszystko(lista, kolumnListy);
    lista.finish();
    c->commit();
    SuroweZapytania z(c);
    int bledow = 0;
    for (const Sprawozdanie& s : zestaw) {
        c->startTransaction();
        auto kolumnTabeli = z.kolumnWierszy.find(s.tabela);
        if (kolumnTabeli == z.kolumnWierszy.end())
            kolumnTabeli = z.kolumnWierszy.insert(s.tabela, -1);
        if (Uruchom(z.wiersze[s.tabela], {s.idSpraw}))
            CzytajWszystko(z.wiersze[s.tabela], *kolumnTabeli);
        // The rules of each type read once for the set, as the program's series reads them.
        if (!z.typyRegul.contains(s.typ) && Uruchom(z.reguly, {s.typ, dzien, dzien})) {
            CzytajWszystko(z.reguly, z.kolumnRegul);
            z.typyRegul.insert(s.typ);
        }
        Uruchom(z.usun, {s.idSpraw});
        int tegoSprawozdania = 0;
        for (const Tekst& t : s.teksty) {
            QSqlQuery& q = z.Tekstu(t.sql);
            if (!Uruchom(q, t.wartosci))
                continue;
            while (q.next()) {
                const double lewa = q.value(1).toDouble(), prawa = q.value(2).toDouble();
                Uruchom(z.wstaw, {s.typ, q.value(0), QDateTime::currentDateTime(), lewa - prawa, lewa, prawa, q.value(3), q.value(4),
                                  q.value(5), q.value(6), q.value(7)});
                ++tegoSprawozdania;
            }
            q.finish();
        }
        Uruchom(z.liczniki, {tegoSprawozdania, s.idSpraw, s.typ});
        bledow += tegoSprawozdania;
        c->commit();
    }
    return bledow;
}

struct Rozmiar {
    int jednostek = 0;
    double jednaJednostka = 0;  // seconds, one unit's three statements
    double zestaw = 0, surowo = 0;  // seconds, the whole set
};

// The state of the workstation: the year-end period of 2024.
void UstawOkres(db::MemTable& stan)
{
    stan.Edit();
    stan.FieldByName(QStringLiteral("ROK")).SetAsString(kRok);
    stan.FieldByName(QStringLiteral("OKRES")).SetAsString(kOkres);
    stan.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2024, 1, 1));
    stan.FieldByName(QStringLiteral("DKON")).SetAsDate(kKoniecRoku);
    stan.Post();
}

// The i-th unit's three statements verified; false when a run was not done.
bool SprawdzJednostke(int i)
{
    bool dobrze = true;
    for (int t = 0; t < kTypy.size(); ++t) {
        DataModule1QV->SprawdzFormularz(IdSprawozdania(i, t), kTypy[t], QStringLiteral("G"), QStringLiteral("VEK"),
                                        QStringLiteral("definicjaQV.pas"), kIdVek, kPierwszaJednostka + i);
        dobrze = dobrze && !DataModule1QV->PrzebiegNieWykonany();
    }
    return dobrze;
}

// The first unit's three statements, best of `proby` runs after one that compiles the scripts.
double JednaJednostka(const QString& tryb, int proby)
{
    if (!UtworzModulBledow())
        return 0;
    DataModule1QV->ROK = kRok;
    DataModule1QV->OKRES = kOkres;
    if (!SprawdzJednostke(0))
        std::printf("%s: one unit's verification was not done\n", qPrintable(tryb));
    double najlepszy = 1e9;
    for (int proba = 0; proba < proby; ++proba)
        bench_pomiar::Najlepszy([&] { SprawdzJednostke(0); }, &najlepszy);
    ZwolnijModulBledow();
    return najlepszy;
}

class Pomiar {
public:
    Pomiar(const QString& tryb, StanowiskoPomiaru& st, int proby) : m_tryb(tryb), m_st(st), m_c(st.Baza()), m_proby(proby) {}

    void Przygotuj()
    {
        UstawOkres(*m_st.Modul().MemMain());
        // The run lists only the units the user may work on: the benchmark's user may work on all.
        m_c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('BNCH', 'Uprawnienia', 'Wszystkie QV', 'Tak')"));
        UstawBiezacegoUzytkownika(QStringLiteral("BNCH"), QStringLiteral("bench"));
        m_pozycje = Pozycje(m_c);
        QStringList reguly;
        for (const QString& typ : kTypy)
            reguly << QStringLiteral("%1 %2 positions, %3 rules").arg(typ).arg(m_pozycje.value(typ).size()).arg(Reguly(typ));
        std::printf("%s: %s\n", qPrintable(m_tryb), qPrintable(reguly.join(QStringLiteral("; "))));
    }

    // Grows the database to n units and measures there.
    void Zmierz(int n, bool zZestawem)
    {
        QElapsedTimer t;
        t.start();
        DodajJednostki(m_c, m_pozycje, m_jednostek, n);
        m_jednostek = n;
        const double wypelnienie = t.nsecsElapsed() / 1e9;
        Rozmiar r;
        r.jednostek = n;
        r.jednaJednostka = JednaJednostka(m_tryb, 15);
        std::printf("%s: %d units stored (filled in %.1f s): one unit's verification (3 statements) %.2f ms (no "
                    "goal: the goal is on the line of the two databases)\n",
                    qPrintable(m_tryb), n, wypelnienie, r.jednaJednostka * 1e3);
        if (zZestawem)
            ZmierzZestaw(r);
        m_rozmiary << r;
    }

    void Podsumuj() const
    {
        const auto rozmiar = [this](int n) -> const Rozmiar* {
            for (const Rozmiar& r : m_rozmiary)
                if (r.jednostek == n)
                    return &r;
            return nullptr;
        };
        const Rozmiar* najwiekszy = &m_rozmiary.last();
        if (const Rozmiar* tysiac = rozmiar(1000); tysiac && tysiac->zestaw > 0)
            std::printf("%s: set of 1000 units verified, seconds %.2f (goal < 15)\n", qPrintable(m_tryb), tysiac->zestaw);
        const Rozmiar* sto = rozmiar(100);
        if (sto && sto->zestaw > 0 && najwiekszy != sto && najwiekszy->zestaw > 0) {
            const double naJednostke = najwiekszy->zestaw / najwiekszy->jednostek, naJednostkeSto = sto->zestaw / sto->jednostek;
            std::printf("%s: set per unit at %d units against 100: %.2f ms vs %.2f ms; ratio %.2f (goal ≤ 1.3)\n", qPrintable(m_tryb),
                        najwiekszy->jednostek, naJednostke * 1e3, naJednostkeSto * 1e3, naJednostke / naJednostkeSto);
        }
        const Rozmiar* tysiac = rozmiar(1000);
        const Rozmiar* trzy = rozmiar(3000);
        if (tysiac && trzy && tysiac->zestaw > 0 && trzy->zestaw > 0)
            std::printf("%s: set growth from 1000 to 3000 units: %.2f s to %.2f s; %.2fx (goal ≤ 3.3)\n", qPrintable(m_tryb), tysiac->zestaw,
                        trzy->zestaw, trzy->zestaw / tysiac->zestaw);
        if (!m_wzorBledow.isEmpty())
            std::printf("%s: errors per statement the same at every size: %s\n", qPrintable(m_tryb), m_zgodneBledy ? "yes" : "NO");
    }

private:
    int Ile(const QString& sql, const QVariantList& v = {}) const
    {
        QSqlQuery q = m_c->exec(sql, v);
        return q.next() ? q.value(0).toInt() : 0;
    }

    int Reguly(const QString& typ) const
    {
        const QVariant dzien = m_c->toEngineValue(kKoniecRoku.addDays(1));
        return Ile(QStringLiteral("SELECT COUNT(*) FROM QVS_BLEDY WHERE TYPSPR = ? AND SPRAWOZDAN LIKE '%G%' AND DPOCZ <= ? AND DKON >= ?"),
                   {typ, dzien, dzien});
    }

    // One run of the set as the window starts it; false when it did not end well.
    bool Zestaw()
    {
        if (!UtworzDmWeryfikacji() || !UtworzModulBledow())
            return false;
        const bool wynik = dmWeryfikacjaBilansowZestaw->ProcesWeryfikacji();
        ZwolnijModulBledow();
        ZwolnijDmWeryfikacji();
        return wynik;
    }

    // Every statement of the set with the rule texts a run opens for it.
    QList<Sprawozdanie> Teksty()
    {
        std::map<int, Sprawozdanie> wedlugId;
        for (int i = 0; i < m_jednostek; ++i)
            for (int t = 0; t < kTypy.size(); ++t)
                wedlugId[IdSprawozdania(i, t)] = Sprawozdanie{IdSprawozdania(i, t), kTypy[t], TdmWeryfikacjaBilansowZestaw::TabelaTypu(kTypy[t]), {}};
        if (!UtworzDmWeryfikacji() || !UtworzModulBledow())
            return {};
        db::SqlQuery* wstawBledy = DataModule1QV->WstawBledy;
        const db::DataSetEvent przedOtwarciem = wstawBledy->BeforeOpen;
        wstawBledy->BeforeOpen = [&](db::DataSet& ds) {
            if (przedOtwarciem)
                przedOtwarciem(ds);
            const db::sqltext::Positional p = db::sqltext::toPositional(wstawBledy->ExpandedSQL());
            Tekst tekst{p.sql, {}};
            for (const QString& nazwa : p.order)
                tekst.wartosci << m_c->toEngineValue(wstawBledy->ParamByName(nazwa).Value());
            const int id = wstawBledy->ParamByName(QStringLiteral("IDSPRAW")).Value().toInt();
            if (auto it = wedlugId.find(id); it != wedlugId.end())
                it->second.teksty << tekst;
            else
                std::printf("%s: a rule text of an unknown statement %d\n", qPrintable(m_tryb), id);
        };
        dmWeryfikacjaBilansowZestaw->ProcesWeryfikacji();
        wstawBledy->BeforeOpen = przedOtwarciem;
        ZwolnijModulBledow();
        ZwolnijDmWeryfikacji();
        // In the run's order: by unit name, then type.
        QList<Sprawozdanie> zestaw;
        for (int i = 0; i < m_jednostek; ++i)
            for (const QString& typ : {QStringLiteral("BILJ"), QStringLiteral("FJ"), QStringLiteral("ZS")})
                zestaw << wedlugId[IdSprawozdania(i, int(kTypy.indexOf(typ)))];
        return zestaw;
    }

    void ZmierzZestaw(Rozmiar& r)
    {
        const QList<Sprawozdanie> zestaw = Teksty();
        int tekstow = 0;
        for (const Sprawozdanie& s : zestaw)
            tekstow += int(s.teksty.size());
        r.zestaw = r.surowo = 1e9;
        bool dobrze = true;
        int surowychBledow = 0;
        for (int proba = 0; proba < m_proby; ++proba) {
            bench_pomiar::Najlepszy([&] { dobrze = Zestaw() && dobrze; }, &r.zestaw);
            bench_pomiar::Najlepszy([&] { surowychBledow = Surowo(m_c, zestaw); }, &r.surowo);
        }
        // The program's errors, written last.
        Zestaw();
        const int bledow = Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY B INNER JOIN QVSPRAWOZD S ON S.IDSPRAW = B.IDSPRAW "
                                              "WHERE S.ROK = ? AND S.OKRES = ?"),
                               {kRok, kOkres});
        SprawdzBledy(r.jednostek);
        std::printf("%s: set of %d units (%d statements, %d rule texts, %d errors; bare %d): ProcesWeryfikacji %.2f s, bare %.2f s; "
                    "ratio %.2f %s%s\n",
                    qPrintable(m_tryb), r.jednostek, int(zestaw.size()), tekstow, bledow, surowychBledow, r.zestaw, r.surowo,
                    r.zestaw / r.surowo, bench_pomiar::CelIlorazu(r.zestaw / r.surowo, "≤ 1.5").constData(),
                    dobrze ? "" : " [the run did not end well]");
    }

    // Each statement's error count against the first size's pattern of ten units.
    void SprawdzBledy(int n)
    {
        QHash<int, int> bledy;
        QSqlQuery q = m_c->exec(QStringLiteral("SELECT IDSPRAW, COUNT(*) FROM QVBLEDY GROUP BY IDSPRAW"));
        while (q.next())
            bledy.insert(q.value(0).toInt(), q.value(1).toInt());
        if (m_wzorBledow.isEmpty())
            for (int i = 0; i < 10; ++i)
                for (int t = 0; t < kTypy.size(); ++t)
                    m_wzorBledow << bledy.value(IdSprawozdania(i, t));
        for (int i = 0; i < n; ++i)
            for (int t = 0; t < kTypy.size(); ++t)
                if (bledy.value(IdSprawozdania(i, t)) != m_wzorBledow.value((i % 10) * 3 + t))
                    m_zgodneBledy = false;
    }

    QString m_tryb;
    StanowiskoPomiaru& m_st;
    db::Connection* m_c;
    int m_proby;
    int m_jednostek = 0;
    QHash<QString, QList<Pozycja>> m_pozycje;
    QList<Rozmiar> m_rozmiary;
    QList<int> m_wzorBledow;
    bool m_zgodneBledy = true;
};

QList<int> g_rozmiary{100, 1000, 3000};
int g_proby = 3;
bool g_zZestawem = true;

// One unit's verification in a database of 10 units against the same in the grown one: by turns,
// each in a workstation of its own, so that a change of the machine's load falls on both.
void PorownajJednostke(const QString& tryb, int jednostek, const QString& plikDziesieciu, const QString& plik, bool serwer,
                       const db::FirebirdSettings& dziesiec, const db::FirebirdSettings& ustawienia)
{
    double wDziesieciu = 1e9, wWszystkich = 1e9;
    for (int tura = 0; tura < 5; ++tura)
        for (const bool duza : {false, true}) {
            StanowiskoPomiaru st(duza ? plik : plikDziesieciu, serwer, duza ? ustawienia : dziesiec, true);
            UstawOkres(*st.Modul().MemMain());
            double& najlepszy = duza ? wWszystkich : wDziesieciu;
            najlepszy = std::min(najlepszy, JednaJednostka(tryb, 5));
        }
    std::printf("%s: one unit's verification with %d units stored against 10 (two databases by turns): %.2f ms vs %.2f ms; "
                "ratio %.2f (goal ≤ 1.2)\n",
                qPrintable(tryb), jednostek, wWszystkich * 1e3, wDziesieciu * 1e3, wWszystkich / wDziesieciu);
}

void ZmierzWTrybie(const QString& tryb, const QString& plik, bool serwer, const db::FirebirdSettings& ustawienia)
{
    // The database of ten units beside the one that grows.
    db::FirebirdSettings dziesiec = ustawienia;
    QString plikDziesieciu = QFileInfo(plik).dir().filePath(QStringLiteral("dziesiec.sqlite"));
    if (serwer) {
        const std::optional<db::FirebirdSettings> baza = PustaBazaFirebird(QStringLiteral("bench_set_verification-dziesiec.fdb"));
        if (!baza)
            return;
        dziesiec = *baza;
        plikDziesieciu = baza->path;
    }
    {
        StanowiskoPomiaru st(plikDziesieciu, serwer, dziesiec);
        Pomiar p(tryb, st, g_proby);
        p.Przygotuj();
        p.Zmierz(10, false);
    }
    {
        StanowiskoPomiaru st(plik, serwer, ustawienia);
        Pomiar p(tryb, st, g_proby);
        p.Przygotuj();
        for (int n : g_rozmiary)
            p.Zmierz(n, g_zZestawem);
        p.Podsumuj();
    }
    PorownajJednostke(tryb, g_rozmiary.last(), plikDziesieciu, plik, serwer, dziesiec, ustawienia);
    UstawBiezacegoUzytkownika(QString(), QString());
}

} // namespace bench_set_verification

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (QByteArray(argv[i]) == "--jednostki") {
            bench_set_verification::g_rozmiary.clear();
            for (const QByteArray& n : QByteArray(argv[i + 1]).split(','))
                if (n.toInt() > 10)
                    bench_set_verification::g_rozmiary << n.toInt();
            std::sort(bench_set_verification::g_rozmiary.begin(), bench_set_verification::g_rozmiary.end());
        } else if (QByteArray(argv[i]) == "--proby") {
            bench_set_verification::g_proby = std::max(1, QByteArray(argv[i + 1]).toInt());
        }
    }
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--bez-zestawu")
            bench_set_verification::g_zZestawem = false;
    bool sqlite = true, firebird = true;
    bench_uruchomienie::TrybyZWiersza(argc, argv, sqlite, firebird);
    bench_uruchomienie::TylkoBledyPlatformy();
    return bench_uruchomienie::UruchomWTrybach(argc, argv, QStringLiteral("bench_set_verification.fdb"), sqlite, firebird,
                                               bench_set_verification::ZmierzWTrybie);
}
