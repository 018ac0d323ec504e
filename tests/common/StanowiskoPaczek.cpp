/*
 * Builds coded report packages from plain values and runs them through the importer. Raport,
 * Jednostka and Paczka nest one in another, and Wczytaj writes the result to the folder and
 * imports it from there. Ile then counts what reached the buffer.
 */
#include "StanowiskoPaczek.h"

#include "TestDatabases.h"

namespace stanowisko_paczek {

QString NazwaPaczki()
{
    return QStringLiteral("QV__1_11123456789.XML");
}

bool Stanowisko::Wczytaj(const fixtury::PaczkaKodowana& p, const QString& nazwa, bool wymus)
{
    fixtury::ZapiszPaczkeKodowana(p, dir.filePath(nazwa));
    return imp.ImportujPaczke(nazwa, dir.path(), wymus);
}

int Stanowisko::Ile(const QString& tabela, const QString& warunek, const QVariantList& wartosci) const
{
    // The condition is pasted straight after the first placeholder, so it brings its own leading
    // space and AND: " AND X = ?" with {5} binds Moj() first, then 5.
    return testdb::count(Bufor(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?%2").arg(tabela, warunek),
                         QVariantList{Moj()} + wartosci);
}

fixtury::RaportKodowany Raport(const QString& element, const QString& id, const fixtury::Pola& naglowek,
                               const QList<fixtury::SekcjaKodowana>& sekcje, const QList<fixtury::Pola>& pozycje)
{
    fixtury::RaportKodowany r;
    r.element = element;
    r.id = id;
    r.naglowek = naglowek;
    r.sekcje = sekcje;
    r.pozycje = pozycje;
    return r;
}

fixtury::JednostkaKodowana Jednostka(const QString& regon, const QList<fixtury::RaportKodowany>& raporty, const QString& typ)
{
    fixtury::JednostkaKodowana j;
    j.typ = typ;
    j.regon = regon;
    j.raporty = raporty;
    return j;
}

fixtury::PaczkaKodowana Paczka(const QList<fixtury::JednostkaKodowana>& jednostki)
{
    fixtury::PaczkaKodowana p;
    p.jednostki = jednostki;
    return p;
}

fixtury::PaczkaKodowana Paczka(const QList<fixtury::RaportKodowany>& raporty, const QString& typ)
{
    // The braces make a list of one JednostkaKodowana, which selects the overload above rather
    // than this one.
    return Paczka({Jednostka(QStringLiteral("123456789"), raporty, typ)});
}

} // namespace stanowisko_paczek
