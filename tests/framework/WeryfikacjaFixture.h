#pragma once
// The verification module's fixture: the store's workstation (2011 quarter 1, supervising unit of
// kind "G"), an empty rule dictionary, rule scripts written by the test into a folder of their
// own, report headers and rows inserted directly.

#include "LogCapture.h"
#include "RodzinaTestowa.h"

#include "framework/verification/DataModule1QV.h"

#include <QFile>
#include <QTemporaryDir>

namespace weryfikacja {

// One rule of the dictionary; by default valid for years and for the kinds "GMPWZ".
struct Regula {
    QString Typspr = QStringLiteral("D");
    QString Pole = QStringLiteral("R1");
    int Kolejn = 10;
    QString Funkcja;
    QString Typ = QStringLiteral("B");
    QString Tresc = QStringLiteral("Błąd reguły");
    QString Wyrazenie = QStringLiteral("R1>=R4");
    QString Sprawozdan = QStringLiteral("GMPWZ");
    QDate Dpocz = QDate(2000, 1, 1);
    QDate Dkon = QDate(2099, 12, 31);
    QString Zrodlo = QStringLiteral("RIO");
    QString Tabela = QStringLiteral("QVS_BLEDY");
};

struct Weryfikacja {
    magazyn::Stanowisko s;
    QTemporaryDir skrypty;
    // Where the fixture's rows go (the buffer file while one is set), and where they are read.
    db::Connection* cel = nullptr;

    explicit Weryfikacja(const QString& engine) : s(engine)
    {
        s.Baza()->exec(QStringLiteral("DELETE FROM QVS_BLEDY"));
        s.Baza()->exec(QStringLiteral("DELETE FROM QVS_BLEDYPL"));
        TDataModule1QV::UstawKatalogSkryptow(skrypty.path());
        Skrypty(QString(), QString());
    }
    ~Weryfikacja()
    {
        ZwolnijModulBledow();
        TDataModule1QV::UstawKatalogSkryptow(QString());
    }

    db::Connection* Baza() const { return s.Baza(); }
    db::Connection* Cel() const { return cel ? cel : s.Baza(); }
    int Ile(const QString& sql, const QVariantList& wartosci = {}) const { return s.Ile(sql, wartosci); }

    void Plik(const QString& nazwa, const QString& tekst) const
    {
        QFile f(skrypty.filePath(nazwa));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst.toUtf8());
    }
    // The caller's script and definicjaTeravo.pas; the module is made again so that they load.
    void Skrypty(const QString& qv, const QString& teravo) const
    {
        ZwolnijModulBledow();
        Plik(QStringLiteral("definicjaQV.pas"), qv.isEmpty() ? QStringLiteral("begin end.") : qv);
        Plik(QStringLiteral("definicjaTeravo.pas"), teravo.isEmpty() ? QStringLiteral("begin end.") : teravo);
    }

    void Dodaj(const Regula& r) const
    {
        testdb::insertRow(Baza(), r.Tabela,
                          {"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "WYRAZENIE", "SPRAWOZDAN", "TYP", "ONLINE",
                           "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"},
                          {r.Typspr, r.Pole, r.Kolejn, r.Funkcja, r.Pole, r.Tresc, r.Wyrazenie, r.Sprawozdan, r.Typ, "N", "1",
                           r.Zrodlo, r.Dpocz, r.Dkon});
    }

    // A header of the unit's report in 2011 quarter 1 (in a buffer twin with its slice); its IDSPRAW.
    int Naglowek(const QString& typ, int wersja = 0, const QString& tabela = QStringLiteral("QVSPRAWOZD"), int bufId = 0) const
    {
        static int nastepny = 7000;
        const int id = ++nastepny;
        QStringList kolumny{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "CZAST",
                            "COUNTB", "COUNTI", "COUNTO"};
        QVariantList wartosci{id, magazyn::kIdQv, magazyn::kIdVek, "11", "1", 0, typ, 0, wersja, 0, 9, 8, 7};
        if (bufId) {
            kolumny << "BUF_ID";
            wartosci << bufId;
        }
        testdb::insertRow(Cel(), tabela, kolumny, wartosci);
        return id;
    }
    // A stored row of a report table (lead columns of 2011 quarter 1) with the given columns.
    void Wiersz(const QString& tabela, int idSpraw, const QStringList& kolumny, const QVariantList& wartosci,
                const QString& rok = QStringLiteral("11")) const
    {
        testdb::insertRow(Cel(), tabela, QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + kolumny,
                          QVariantList{idSpraw, magazyn::kIdQv, magazyn::kIdVek, rok, "1"} + wartosci);
    }
    // An error row from before the run.
    void StaryBlad(int idSpraw, const QString& tabela = QStringLiteral("QVBLEDY"), int bufId = 0) const
    {
        QStringList kolumny{"FORM", "POLE", "KOLEJN", "IDSPRAW", "OPIS", "TYP", "FUNKCJA"};
        QVariantList wartosci{"X", "STARY", 1, idSpraw, "stary błąd", "B", "X"};
        if (bufId) {
            kolumny << "BUF_ID";
            wartosci << bufId;
        }
        testdb::insertRow(Cel(), tabela, kolumny, wartosci);
    }
    QList<int> Liczniki(int idSpraw, const QString& tabela = QStringLiteral("QVSPRAWOZD")) const
    {
        QSqlQuery q = Baza()->exec(QStringLiteral("SELECT COUNTB, COUNTI, COUNTO FROM %1 WHERE IDSPRAW = ?").arg(tabela), {idSpraw});
        if (!q.next())
            return {};
        return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
    }

    // One run as the entry forms start it (KTO "VEK", the caller's path of the first script).
    bool Sprawdz(int idSpraw, const QString& typ, const QString& kto = QStringLiteral("VEK")) const
    {
        if (!UtworzModulBledow())
            return false;
        DataModule1QV->ROK = QStringLiteral("11");
        DataModule1QV->OKRES = QStringLiteral("1");
        return DataModule1QV->SprawdzFormularz(idSpraw, typ, QStringLiteral("G"), kto,
                                               QStringLiteral("C:\\Program Files\\Teravo\\DEFINICJAQV.PAS"), 0, 0);
    }
};

} // namespace weryfikacja
