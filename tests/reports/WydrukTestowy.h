#pragma once
// For the suites of the shipped print templates: the report header, the remarks and the print
// variables of a small report, and the checks every family's templates share (each print name
// mapped for every period names a file that loads; the lines of a CSV export).

#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/store/TabelePamieci.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Export.h"
#include "platform/report/Report.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <functional>

namespace wydruktest {

// Appends a row with the given fields (and what `reszta` sets) and posts it.
inline void Dodaj(db::MemTable& t, const QList<std::pair<const char*, QVariant>>& pola,
                  const std::function<void(db::MemTable&)>& reszta = {})
{
    t.Append();
    for (const auto& [pole, wartosc] : pola)
        t.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
    if (reszta)
        reszta(t);
    t.Post();
}

// The report header with the columns of QVSPRAWOZD, one row: report 7 of the period, correction 1
// (the footer's "Korekta Nr 1"), dated 2019-07-15.
inline void UtworzNaglowek(db::MemTable& naglowek, const QString& rok, const QString& okres)
{
    UtworzTabelePamieci(naglowek, QStringLiteral("QVSPRAWOZD"));
    naglowek.CreateTable();
    Dodaj(naglowek, {{"IDSPRAW", 7}, {"ROK", rok}, {"OKRES", okres}, {"CZAST", 0}, {"WERSJA", 1}, {"DAT_SKW", QDate(2019, 7, 15)}});
}

// The remarks of the rows as the print module's remarks query gives them.
inline void UtworzUwagi(db::MemTable& uwagi)
{
    for (const char* p : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"})
        uwagi.AddField(QString::fromLatin1(p), db::FieldType::String, 7);
    uwagi.AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    uwagi.CreateTable();
}

// The answers to the print variables: the unit, the addressee, the period's end, the control code,
// the signatories; a report without rows is marked negative.
inline QHash<QString, QVariant> ZmienneWydruku(bool zWierszami)
{
    return {{"nazwa_qv", "Szkoła Podstawowa nr 1 w Zielonej"},
            {"regon", "12345678500017"},
            {"adresatQV", "Wydział Finansowy Urzędu Gminy"},
            {"data1", "30 czerwca"},
            {"rok1", "2019"},
            {"stopka", "A1B2C3D4 Korekta Nr 1"},
            {"spraw_puste", zWierszami ? " " : "Sprawozdanie negatywne"},
            {"CzastToStr", ""},
            {"SKARBNIK_PODPIS", "Anna Nowak"},
            {"PRZEWZARZ_PODPIS", "Jan Kowalski"},
            {"SKARBNIK_EPODPIS", "z upoważnienia skarbnika\r\nEwa Lis"},
            {"PRZEWZARZ_EPODPIS", "Piotr Wrona"},
            {"SKRESLAJ_NIEPOTRZEBNE", true}};
}

// The program's functions for the templates and the shipped templates folder (initTestCase).
inline void UzyjSzablonowProgramu()
{
    RejestrujFunkcjeFR();
    UstawKatalogSzablonow(KatalogDanychProgramu() + QStringLiteral("/FRM"));
}

// A window's print run through to the preview while it lives: the shipped templates and the first
// addressee chosen; both given back at its end.
struct DrukOkna {
    DrukOkna()
    {
        UzyjSzablonowProgramu();
        UstawWyborAdresata([] { return 1; });
    }
    ~DrukOkna()
    {
        UstawWyborAdresata(nullptr);
        UstawKatalogSzablonow(QString());
    }
    DrukOkna(const DrukOkna&) = delete;
    DrukOkna& operator=(const DrukOkna&) = delete;
};

inline bool Wczytaj(report::Report& raport, const QString& nazwa)
{
    return raport.loadTemplate(PlikSzablonu(KatalogSzablonow(), nazwa));
}

// Every name, mapped for every quarter and month from `odRoku` to 2025 as the database maps it,
// names a template that exists and loads; the dated files given are among them (the look-up did not
// just answer every name itself).
inline void SprawdzSzablonyOkresow(db::Connection* baza, const QStringList& nazwy, const QStringList& datowane, int odRoku = 2006)
{
    const QStringList okresy{"1", "2", "3", "4", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    QSet<QString> pliki;
    for (int rok = odRoku; rok <= 2025; ++rok)
        for (const QString& okres : okresy)
            for (const QString& nazwa : nazwy) {
                const QString wersja = WersjaObiektuNaDzien(baza, nazwa, QString::number(rok % 100).rightJustified(2, u'0'), okres);
                QVERIFY2(!PlikSzablonu(KatalogSzablonow(), wersja).isEmpty(),
                         qPrintable(QStringLiteral("%1 %2/%3 -> %4").arg(nazwa).arg(rok).arg(okres, wersja)));
                pliki.insert(wersja);
            }
    for (const QString& plik : datowane)
        QVERIFY2(pliki.contains(plik), qPrintable(plik));
    for (const QString& plik : pliki) {
        report::Report r;
        QVERIFY2(r.loadTemplate(PlikSzablonu(KatalogSzablonow(), plik)), qPrintable(plik + QStringLiteral(": ") + r.templateError().message));
    }
}

// The same in a fresh database of the engine.
inline void SprawdzSzablonyOkresow(const QString& engine, const QStringList& nazwy, const QStringList& datowane, int odRoku = 2006)
{
    auto polaczenie = KopiaBazyWzorcowej(engine);
    SprawdzSzablonyOkresow(polaczenie.get(), nazwy, datowane, odRoku);
}

// The text holds each of `jest` and none of `brak`.
inline void SprawdzTekst(const QString& t, const QStringList& jest, const QStringList& brak)
{
    for (const QString& s : jest)
        QVERIFY2(t.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + t));
    for (const QString& s : brak)
        QVERIFY2(!t.contains(s), qPrintable(s + QStringLiteral(" printed in:\n") + t));
}

// The lines the CSV export writes for the report, prepared anew; the preparation's error instead.
inline QStringList LinieCsv(report::Report& raport)
{
    if (!raport.prepare())
        return {QStringLiteral("prepare: ") + raport.error()};
    return report::toCsv(raport.prepared()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
}

} // namespace wydruktest
