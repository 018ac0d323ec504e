/*
 * Reads the rows of many report versions in packs and hands them out one version at a time.
 * Odczytaj finds the pack kept for the statement and its values, and CzytajPaczke refills it when
 * the version lies outside. Only one pack is kept for each such pair, so asking out of the list's
 * order can read the same rows again. A returned pointer holds until that pack is refilled.
 */
#include "framework/store/PozycjeWieluWersji.h"

#include "platform/db/bulk/RowStream.h"

#include <algorithm>

const QString PozycjeWieluWersji::kListaWersji = QStringLiteral("<IDSPRAW>");

PozycjeWieluWersji::PozycjeWieluWersji(db::Connection* baza, const QList<int>& wersje, int paczka)
    : m_baza(baza), m_wersje(wersje), m_paczka(qMax(1, paczka))
{
    for (int i = 0; i < m_wersje.size(); ++i)
        m_miejsca.insert(m_wersje[i], i);
}

const PozycjeWieluWersji::Wiersze* PozycjeWieluWersji::Odczytaj(const QString& sql, const QVariantMap& parametry, int idSpraw)
{
    const auto miejsce = m_miejsca.constFind(idSpraw);
    if (miejsce == m_miejsca.cend())
        return nullptr;
    // A pack serves the statement with the values it was read with (those its text names).
    QVariantMap uzyte;
    // The name is sought as plain text, so OKRES also counts as used when only :OKRES2 stands
    // there; that can cost an extra read, but does not mix two sets of values.
    for (auto w = parametry.cbegin(); w != parametry.cend(); ++w)
        if (sql.contains(u':' + w.key(), Qt::CaseInsensitive))
            uzyte.insert(w.key(), w.value());
    auto odczyt = std::find_if(m_paczki.begin(), m_paczki.end(), [&](const Odczyt& o) {
        return o.sql == sql && o.wartosci.keys() == uzyte.keys() &&
               std::equal(o.wartosci.cbegin(), o.wartosci.cend(), uzyte.cbegin(), [](const QVariant& x, const QVariant& y) {
                   // QVariant can find values of different types equal, such as int 1 and double
                   // 1.0, so the types are compared too.
                   return x.metaType() == y.metaType() && x == y;
               });
    });
    if (odczyt == m_paczki.end())
        odczyt = m_paczki.insert(m_paczki.end(), Odczyt{sql, uzyte, {}});
    Paczka& p = odczyt->paczka;
    // With packs of 50, place 0 reads places 0 to 49, and place 50 then reads 50 to 99; a pack
    // starts at the place asked for, not at a multiple of 50.
    if (p.poczatek < 0 || *miejsce < p.poczatek || *miejsce >= p.poczatek + m_paczka)
        CzytajPaczke(p, sql, parametry, *miejsce);
    return &p.wersje[idSpraw];
}

QString PozycjeWieluWersji::ListaParametrow(const QString& nazwa, const QList<int>& klucze, int poczatek, int ile,
                                           QVariantMap& wartosci)
{
    QStringList znaczniki;
    for (int i = 0; i < ile; ++i) {
        const QString parametr = nazwa + u'_' + QString::number(i);
        znaczniki << u':' + parametr;
        // For keys 7, 8, 9 with poczatek 2 and ile 3 the values are 9, 9, 9. The list must not be
        // empty, or the index would be -1.
        wartosci.insert(parametr, klucze[qMin(poczatek + i, int(klucze.size()) - 1)]);
    }
    return znaczniki.join(QStringLiteral(", "));
}

void PozycjeWieluWersji::CzytajPaczke(Paczka& p, const QString& sql, const QVariantMap& parametry, int poczatek)
{
    // The reset puts poczatek at -1 and it gets its place only at the end, so after a read that
    // throws the pack is read again.
    p = Paczka();
    QVariantMap wartosci = parametry;
    const QString tekst =
        QString(sql).replace(kListaWersji, ListaParametrow(QStringLiteral("IDSPRAW"), m_wersje, poczatek, m_paczka, wartosci));
    db::RowStream wiersze(m_baza, m_odczyty.of(m_baza, tekst), tekst, wartosci);
    p.kolumny = wiersze.columnNames();
    int klucz = -1;
    for (int i = 0; i < p.kolumny.size(); ++i)
        if (p.kolumny[i].compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) == 0)
            klucz = i;
    if (klucz < 0)
        throw db::Error(QStringLiteral("Brak kolumny IDSPRAW w odczycie pozycji."));
    const int kolumn = int(p.kolumny.size());
    while (wiersze.next()) {
        QVariantList wiersz;
        wiersz.reserve(kolumn);
        for (int i = 0; i < kolumn; ++i)
            wiersz << wiersze.value(i);
        Wiersze& w = p.wersje[wiersz[klucz].toInt()];
        if (w.kolumny.isEmpty())
            w.kolumny = p.kolumny;
        w.wiersze.push_back(std::move(wiersz));
    }
    // A version of the pack without rows has none.
    for (int i = poczatek; i < qMin(poczatek + m_paczka, int(m_wersje.size())); ++i)
        if (!p.wersje.contains(m_wersje[i]))
            p.wersje[m_wersje[i]].kolumny = p.kolumny;
    p.poczatek = poczatek;
}
