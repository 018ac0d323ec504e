#include "Katalog.h"

#include "DefinicjeTabel.h"

#include <QSet>

#include <algorithm>

namespace schema {

const Kolumna* Tabela::kolumna(const QString& n) const
{
    for (const Kolumna& k : kolumny)
        if (k.nazwa.compare(n, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

QStringList Tabela::nazwyKolumn() const
{
    QStringList out;
    for (const Kolumna& k : kolumny)
        out << k.nazwa;
    return out;
}

const Tabela* Katalog::TabelaONazwie(const QString& nazwa) const
{
    for (const Tabela& t : m_tabele)
        if (t.nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void Katalog::Dodaj(const Tabela& tabela)
{
    m_tabele.append(tabela);
}

void Katalog::DodajWidok(const Widok& widok)
{
    m_widoki.append(widok);
}

Kolumna KolumnaBufId()
{
    Kolumna k;
    k.nazwa = QStringLiteral("BUF_ID");
    k.typ = Typ::Integer;
    return k;
}

QString NazwaBufora(const QString& tabela)
{
    return QStringLiteral("BUF_") + tabela;
}

void Katalog::DodajBufory()
{
    const QList<Tabela> zrodla = m_tabele;
    for (const Tabela& t : zrodla) {
        if (!t.maBufor || TabelaONazwie(NazwaBufora(t.nazwa)))
            continue;
        Tabela b;
        b.nazwa = NazwaBufora(t.nazwa);
        b.wlasciciel = t.wlasciciel;
        b.kolumny = t.kolumny;
        b.kolumny << KolumnaBufId();
        // Every workstation has its own slice: keys and unique indexes hold within a slice.
        // A key the engine generates stays unique in the shared buffer; any other key is the
        // slice's own.
        b.klucz = t.klucz;
        const Kolumna* jedyny = t.klucz.size() == 1 ? t.kolumna(t.klucz[0]) : nullptr;
        if (!b.klucz.isEmpty() && !(jedyny && jedyny->generowana))
            b.klucz << QStringLiteral("BUF_ID");
        for (const Indeks& i : t.indeksy) {
            Indeks bi = i;
            bi.nazwa = QStringLiteral("BUF_") + i.nazwa;
            if (bi.unikalny)
                bi.kolumny << QStringLiteral("BUF_ID");
            b.indeksy << bi;
        }
        b.indeksy << Indeks{QStringLiteral("BUF_") + t.nazwa + QStringLiteral("_BUF_ID"), {QStringLiteral("BUF_ID")}, false};
        m_tabele.append(b);
    }
}

QString NazwaIndeksuIdSpraw(const QString& tabela)
{
    return tabela + QStringLiteral("_IDSPRAW");
}

bool ProwadziIdSpraw(const Tabela& t)
{
    const auto prowadzi = [](const QStringList& kolumny) {
        return !kolumny.isEmpty() && kolumny.first().compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) == 0;
    };
    if (prowadzi(t.klucz))
        return true;
    for (const Indeks& i : t.indeksy)
        if (prowadzi(i.kolumny))
            return true;
    return false;
}

QString NazwaIndeksuIdSprawIdd(const QString& tabela)
{
    return tabela + QStringLiteral("_IDSPRAW_IDD");
}

bool JestIndeksemIdSpraw(const Tabela& t, const Indeks& i)
{
    return i.nazwa == NazwaIndeksuIdSpraw(t.nazwa) || i.nazwa == NazwaIndeksuIdSprawIdd(t.nazwa);
}

bool JestIndeksemDodawanymPrzyStarcie(const Tabela& t, const Indeks& i)
{
    for (const char* nazwa : {kIndeksRozdzialu, kIndeksKodowVek, kIndeksIdVek, kIndeksRegonuJednostki, kIndeksNazwyJednostki})
        if (i.nazwa == QLatin1String(nazwa))
            return true;
    return JestIndeksemIdSpraw(t, i);
}

QString PorzadekIdd(const QString& tabela)
{
    // Asked for every report a run reads or copies: the tables are sought once.
    static const QSet<QString> wgIndeksu = [] {
        const auto prowadzi = [](const QStringList& k) {
            return k.size() >= 2 && k[0].compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) == 0 &&
                   k[1].compare(QLatin1String("IDD"), Qt::CaseInsensitive) == 0;
        };
        QSet<QString> out;
        for (const Tabela& t : Katalog::Biezacy().Tabele())
            if (prowadzi(t.klucz) || std::any_of(t.indeksy.cbegin(), t.indeksy.cend(), [&](const Indeks& i) { return prowadzi(i.kolumny); }))
                out.insert(t.nazwa.toUpper());
        return out;
    }();
    // Without that index the server would walk the table's whole key in IDD order to find one
    // version's rows; "+ 0" makes it take the version's rows by their IDSPRAW index and sort them.
    return wgIndeksu.contains(tabela.toUpper()) ? QStringLiteral("IDD") : QStringLiteral("IDD + 0");
}

QString PorzadekPodtypu()
{
    return QStringLiteral("PODTYP + 0");
}

void Katalog::DodajIndeksyIdSpraw()
{
    // A version's rows are read, replaced and deleted by IDSPRAW: without an index each of those
    // reads the whole table, and opening a period or saving a report grows with every report stored.
    // Its rows are read in IDD order: with IDD in the index the server reads them in that order
    // straight from it, where an index on IDSPRAW alone leaves it to walk the whole key. A table
    // whose own index already leads with IDSPRAW (the position tables' classification index) gets
    // none: a second index there would cost every row an intake loads.
    for (Tabela& t : m_tabele)
        if (t.kolumna(QStringLiteral("IDSPRAW")) && !ProwadziIdSpraw(t)) {
            if (t.kolumna(QStringLiteral("IDD")))
                t.indeksy << Indeks{NazwaIndeksuIdSprawIdd(t.nazwa), {QStringLiteral("IDSPRAW"), QStringLiteral("IDD")}, false};
            else
                t.indeksy << Indeks{NazwaIndeksuIdSpraw(t.nazwa), {QStringLiteral("IDSPRAW")}, false};
        }
}

const Katalog& Katalog::Biezacy()
{
    static const Katalog katalog = [] {
        Katalog k;
        DodajDefinicjeTabel(k);
        k.DodajBufory();
        k.DodajIndeksyIdSpraw();
        return k;
    }();
    return katalog;
}

} // namespace schema
