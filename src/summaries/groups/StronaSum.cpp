/*
 * Adds up query rows by key in memory and then writes the result into two linked tables, the sums
 * and the unit rows beneath them. Zdefiniuj lays out the columns and has to come first;
 * SumujZapytanie may then run once per query, and Zapisz hands everything over at the end. Amounts
 * are added as whole ten-thousandths with a flag for "has a value", and become doubles only when
 * written. A sum is known by its position in m_sumyW: m_indeks and the unit rows both refer to it,
 * so a reordering must renumber them together.
 */
#include "StronaSum.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "summaries/groups/TabelaJednostek.h"
#include "summaries/groups/ZbiorWierszy.h"

#include "platform/text/CompositeKey.h"
#include "platform/text/PolishText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StronaSumPomocnicze {

db::FieldDef Pole(const QString& nazwa, db::FieldType typ, int rozmiar = 0, bool wymagane = false)
{
    db::FieldDef d;
    d.name = nazwa;
    d.type = typ;
    d.size = rozmiar;
    d.required = wymagane;
    return d;
}

QVariant Kwota2Wariant(const std::vector<qint64>& kwoty, const std::vector<char>& jest, size_t i)
{
    // The flag keeps "no value" apart from zero: 125000 with the flag set gives 12.5, while
    // without it the cell stays empty.
    return jest[i] ? QVariant(Kwota::ZDziesieciotysiecznych(kwoty[i]).NaDouble()) : QVariant();
}

} // namespace StronaSumPomocnicze

void TStronaSum::Zdefiniuj(bool opis, const QList<TKolumnaKlucza>& klucze, const QStringList& kwoty)
{
    // A page object can be defined again: the rows, indexes and columns of the previous layout are
    // all dropped before the new ones are made.
    m_opis = opis;
    m_klucze = klucze;
    m_kwoty = kwoty;
    m_sumyW.clear();
    m_jedn = {};
    // The number of amounts per unit row is the stride of the flat amount arrays, so it must be
    // set before the first row is added.
    m_jedn.kwot = int(kwoty.size());
    m_indeks.clear();
    m_indeksJednostek.clear();
    m_indeksJednostekPoUporzadkowaniu = false;

    // The master link, filters and index fields refer to columns of the old layout, so they are
    // taken off along with it.
    m_jednostki->SetMasterSource(nullptr, QString(), QString());
    m_jednostki->SetFiltered(false);
    m_sumy->SetFiltered(false);
    m_jednostki->Close();
    m_sumy->Close();
    m_sumy->ClearFields();
    m_jednostki->ClearFields();
    // The index has the same name in each layout, so the old one must go before AddIndex below.
    m_sumy->DeleteIndex(QStringLiteral("Klucz"));
    m_jednostki->SetIndexFieldNames(QString());

    // The order of these fields is a contract with Zapisz, which fills records by position: IDPOZ,
    // ROZWIN, OPIS if present, the keys, then the amounts.
    m_sumy->AddField(QStringLiteral("IDPOZ"), db::FieldType::AutoInc, 0, true);
    m_sumy->AddField(QStringLiteral("ROZWIN"), db::FieldType::Boolean);
    if (opis)
        m_sumy->AddField(QStringLiteral("OPIS"), db::FieldType::String, 250);
    // IDPOZ is a plain integer here, not a counter, because many unit rows can belong to one sum.
    m_jednostki->AddField(QStringLiteral("IDPOZ"), db::FieldType::Integer, 0, true);
    m_jednostki->AddField(QStringLiteral("ID_QV"), db::FieldType::Integer, 0, true);
    m_jednostki->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 250);
    QStringList nazwyKlucza;
    for (const TKolumnaKlucza& k : klucze) {
        m_sumy->AddField(k.Nazwa, k.Typ, k.Rozmiar);
        m_jednostki->AddField(k.Nazwa, k.Typ, k.Rozmiar);
        nazwyKlucza << k.Nazwa;
    }
    for (const QString& k : kwoty) {
        m_sumy->AddField(k, db::FieldType::Float);
        m_jednostki->AddField(k, db::FieldType::Float);
    }
    // Suma makes one row per key, which the unique index relies on. A page without key columns has
    // a single sum and gets no index.
    if (!nazwyKlucza.isEmpty())
        m_sumy->AddIndex(QStringLiteral("Klucz"), nazwyKlucza.join(u';'), db::UniqueIndex);
    m_sumy->CreateTable();
    m_jednostki->CreateTable();
}

int TStronaSum::IndeksKlucza(const QString& nazwa) const
{
    // Letter case is ignored because engines may report column names in different case; -1 means
    // the page has no such key.
    for (int i = 0; i < m_klucze.size(); ++i)
        if (m_klucze[i].Nazwa.compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TStronaSum::IndeksKwoty(const QString& nazwa) const
{
    // The -1 for an unknown amount may be passed on to the adding methods, which skip it.
    for (int i = 0; i < m_kwoty.size(); ++i)
        if (m_kwoty[i].compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Key texts without trailing blanks, an empty text as no value, whole numbers as such: the forms
// in which the two engines hand the same key compare equal.
QVariant TStronaSum::Normalny(int kolumna, const QVariant& wartosc) const
{
    if (wartosc.isNull())
        return {};
    // The number 5 and the text "5" become the same key; a text that is no number would become 0.
    if (m_klucze[kolumna].Typ == db::FieldType::Integer)
        return QVariant(wartosc.toLongLong());
    QString t = wartosc.toString();
    // A code padded to a fixed width, "750 ", equals "750"; leading blanks stay significant.
    while (t.endsWith(u' '))
        t.chop(1);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The key's text: each value as one part after its length, tagged '0' for no value and 's' for a
// value, so no character a code holds can make two keys one.
QString TStronaSum::Tekst(const QVariantList& klucz) const
{
    // The lengths keep "1","23" apart from "12","3". Suma builds the same text by a shorter route
    // and checks it against this one in an assertion, so the two must change together.
    QString t;
    for (const QVariant& v : klucz) {
        if (v.isNull())
            text::appendKeyPart(t, u'0', {});
        else
            text::appendKeyPart(t, u's', v.toString());
    }
    return t;
}

int TStronaSum::Suma(const QVariantList& klucz, bool* nowa)
{
    // The key's text straight from the values (as Tekst gives it for their normal forms), in the
    // page's own buffer, which keeps its room from row to row: a row of a known key makes nothing.
    QString& tekst = m_tekstKlucza;
    // Resizing to zero keeps the allocated room, whereas clear() would give it up.
    tekst.resize(0);
    // Stands in for key columns beyond the end of a shorter list, which count as having no value.
    const QVariant brak;
    for (int i = 0; i < m_klucze.size(); ++i) {
        const QVariant& v = i < klucz.size() ? klucz[i] : brak;
        if (v.isNull()) {
            text::appendKeyPart(tekst, u'0', {});
        } else if (m_klucze[i].Typ == db::FieldType::Integer) {
            // Through a whole number first, so that any form of the same integer gives the same
            // text, as Normalny does.
            text::appendKeyPart(tekst, u's', QString::number(v.toLongLong()));
        } else {
            const QString t = v.toString();
            // Trailing blanks are counted off instead of cut, which saves a second string; "60016
            // " leaves n = 5.
            qsizetype n = t.size();
            while (n > 0 && t[n - 1] == u' ')
                --n;
            // A text of blanks alone is a key without value, in line with Normalny.
            if (n == 0)
                text::appendKeyPart(tekst, u'0', {});
            else
                text::appendKeyPart(tekst, u's', QStringView(t).left(n));
        }
    }
    // The usual case for a grouped query: the key is known and its position goes back without the
    // list of values being built.
    const auto it = m_indeks.constFind(tekst);
    if (it != m_indeks.constEnd()) {
        if (nowa)
            *nowa = false;
        return it.value();
    }
    // Reached just for a new key, where the normal values are needed for sorting and for the
    // table.
    QVariantList k;
    k.reserve(m_klucze.size());
    for (int i = 0; i < m_klucze.size(); ++i)
        k << Normalny(i, klucz.value(i));
    Q_ASSERT(Tekst(k) == tekst);
    WierszSumy w;
    w.klucz = k;
    // Zeros with unset flags: a sum that receives nothing but empty values is written as empty,
    // not as 0.
    w.k.kwoty.assign(size_t(m_kwoty.size()), 0);
    w.k.jest.assign(size_t(m_kwoty.size()), 0);
    m_sumyW.push_back(std::move(w));
    // The position is taken after the push and stays valid until Przestaw moves the sums.
    const int indeks = int(m_sumyW.size()) - 1;
    m_indeks.insert(tekst, indeks);
    if (nowa)
        *nowa = true;
    return indeks;
}

void TStronaSum::UstawOpis(int suma, const QString& opis)
{
    // Replaces the earlier text; an empty one is written as no value by Zapisz.
    m_sumyW[size_t(suma)].opis = opis;
}

void TStronaSum::Dodaj(WierszKwot& w, int kwota, const QVariant& wartosc)
{
    if (kwota < 0)
        return;
    DodajKwote(w.kwoty[size_t(kwota)], w.jest[size_t(kwota)], wartosc);
}

void TStronaSum::DodajDoSumy(int suma, int kwota, const QVariant& wartosc)
{
    Dodaj(m_sumyW[size_t(suma)].k, kwota, wartosc);
}

int TStronaSum::NowaJednostka(int suma, int idQv)
{
    // Appends without looking for an existing row, so a unit with two rows under one key keeps
    // both. The row is not entered in m_indeksJednostek; Jednostka is the method that finds and
    // reuses rows.
    return m_jedn.Dodaj(suma, idQv);
}

int TStronaSum::Jednostka(int suma, int idQv)
{
    if (m_indeksJednostekPoUporzadkowaniu) {
        // After the sums were reordered every unit row is found by its sum and unit, the last of
        // equal ones: made when first asked for, since most pages never ask.
        m_indeksJednostekPoUporzadkowaniu = false;
        m_indeksJednostek.clear();
        for (size_t j = 0; j < m_jedn.wiersze.size(); ++j) {
            const TWierszeJednostek::Wiersz& w = m_jedn.wiersze[j];
            // Sum in the upper 32 bits, unit in the lower: sum 2 and unit 7 give 8589934599. The
            // cast to quint32 keeps a negative unit number from spreading into the upper half.
            // Inserting over an equal key is what makes the last row win.
            m_indeksJednostek.insert((qint64(w.suma) << 32) ^ quint32(w.idQv), int(j));
        }
    }
    // Must be built exactly as in the rebuild above, or rows entered there would not be found.
    const qint64 klucz = (qint64(suma) << 32) ^ quint32(idQv);
    const auto it = m_indeksJednostek.constFind(klucz);
    if (it != m_indeksJednostek.constEnd())
        return it.value();
    const int j = NowaJednostka(suma, idQv);
    m_indeksJednostek.insert(klucz, j);
    return j;
}

bool WartoscKwoty(const QVariant& wartosc, qint64& dziesieciotysieczne)
{
    // The output is left untouched on false, so callers set it to 0 beforehand.
    if (wartosc.isNull())
        return false;
    dziesieciotysieczne = DziesieciotysieczneLiczby(wartosc.toDouble());
    return true;
}

qint64 DziesieciotysieczneLiczby(double wartosc)
{
    // Below 2^40 ten-thousandths the product in double precision lies within 2^-13 of the exact
    // one: when its fraction is further than 2^-12 from a half, the nearest whole number is the
    // one Kwota rounds to, found without the library's floor and remainder (which save and
    // restore the whole floating-point state on every call). A near half goes the exact way.
    constexpr double granica = 1099511627776.0; // 2^40
    constexpr double margines = 0.000244140625; // 2^-12
    // For example 0.00007 gives 0.7, which is cut to 0 with a fraction of 0.7; that is 0.2 past
    // the half, so the result is 1, and -0.00007 gives -1. The product of 1.00005 lies at about
    // 10000.5, too near a half to trust, and takes the exact way.
    const double iloczyn = wartosc * 10000.0;
    // The limit is about 109.95 million in currency units. Larger values and NaN fail this test
    // and go to Kwota; within it the cast to qint64 cannot overflow.
    if (iloczyn > -granica && iloczyn < granica) {
        const qint64 calosc = static_cast<qint64>(iloczyn); // towards zero
        const double ulamek = iloczyn - static_cast<double>(calosc); // exact
        const double odPolowy = std::fabs(ulamek) - 0.5;
        // Away from zero, by the sign of the fraction, since the cast cut towards zero.
        if (odPolowy > margines)
            return ulamek > 0 ? calosc + 1 : calosc - 1;
        if (odPolowy < -margines)
            return calosc;
    }
    return Kwota::ZLiczby(static_cast<long double>(wartosc)).Dziesieciotysieczne();
}

bool WartoscKwoty(const QVariant& wartosc, bool wGroszach, qint64& dziesieciotysieczne)
{
    if (!wGroszach)
        return WartoscKwoty(wartosc, dziesieciotysieczne);
    if (wartosc.isNull())
        return false;
    // A grosz is a hundred ten-thousandths: 12.34 arrives as 1234 and becomes 123400, with no
    // floating point on the way.
    dziesieciotysieczne = wartosc.toLongLong() * 100;
    return true;
}

bool KwotaKolumny(const db::RowStream& zapytanie, int kolumna, bool wGroszach, qint64& dziesieciotysieczne)
{
    // Whole grosze must not take the direct path below, which would read 1234 as 1234.00 instead
    // of 12.34.
    if (wGroszach)
        return WartoscKwoty(zapytanie.value(kolumna), true, dziesieciotysieczne);
    // An embedded number is read without making its value first.
    double liczba = 0;
    const db::RowStream::Number n = zapytanie.sqliteNumber(kolumna, &liczba);
    if (n == db::RowStream::Number::Number) {
        dziesieciotysieczne = DziesieciotysieczneLiczby(liczba);
        return true;
    }
    // Three outcomes: a number was handled above, a null ends here as false, and anything else is
    // read as an ordinary value.
    return n != db::RowStream::Number::Null && WartoscKwoty(zapytanie.value(kolumna), dziesieciotysieczne);
}

void TStronaSum::DodajDoSumy(int suma, int kwota, bool jest, qint64 wartosc)
{
    if (kwota < 0)
        return;
    WierszKwot& w = m_sumyW[size_t(suma)].k;
    if (jest)
        w.kwoty[size_t(kwota)] += wartosc;
    // The flag can be switched on but not off: 5 and then an empty value stay 5, while two empty
    // values stay empty.
    if (jest || w.jest[size_t(kwota)])
        w.jest[size_t(kwota)] = 1;
}

void TStronaSum::DodajDoJednostki(int jednostka, int kwota, bool jest, qint64 wartosc)
{
    if (kwota < 0)
        return;
    // One flat array holds the amounts of all unit rows: with three amounts per row, row 2 and
    // amount 1 lie at position 7.
    const size_t i = size_t(jednostka) * size_t(m_kwoty.size()) + size_t(kwota);
    if (jest)
        m_jedn.kwoty[i] += wartosc;
    if (jest || m_jedn.jest[i])
        m_jedn.jest[i] = 1;
}

void TStronaSum::DodajKwote(qint64& suma, char& jest, const QVariant& wartosc)
{
    qint64 d = 0;
    // The same rule as in the variants with a ready number: an empty value adds nothing and sets
    // no flag.
    if (WartoscKwoty(wartosc, d))
        suma += d;
    else if (!jest)
        return;
    jest = 1;
}

void TStronaSum::DodajDoJednostki(int jednostka, int kwota, const QVariant& wartosc)
{
    if (kwota < 0)
        return;
    // The same position in the flat array as above; it depends on m_jedn.kwot being equal to the
    // size of m_kwoty.
    const size_t i = size_t(jednostka) * size_t(m_kwoty.size()) + size_t(kwota);
    DodajKwote(m_jedn.kwoty[i], m_jedn.jest[i], wartosc);
}

void TStronaSum::Uporzadkuj(int poczatek, const QStringList& kolumny)
{
    const int ile = int(m_sumyW.size());
    // Fewer than two sums from `poczatek` on leave nothing to sort.
    if (poczatek >= ile - 1)
        return;
    std::vector<int> pola;
    // Names that are not key columns of the page are passed over without an error.
    for (const QString& k : kolumny)
        if (const int i = IndeksKlucza(k); i >= 0)
            pola.push_back(i);
    std::vector<int> porzadek;
    for (int i = poczatek; i < ile; ++i)
        porzadek.push_back(i);
    // Stable, so sums equal in all the given columns keep the order in which they arose. Missing
    // values come first; texts compare by collation, not by character code.
    std::stable_sort(porzadek.begin(), porzadek.end(), [&](int a, int b) {
        for (int p : pola) {
            const QVariant& x = m_sumyW[size_t(a)].klucz[p];
            const QVariant& y = m_sumyW[size_t(b)].klucz[p];
            if (x.isNull() != y.isNull())
                return x.isNull();
            if (x.isNull())
                continue;
            // Compared instead of subtracted, so that large values cannot overflow.
            const int c = m_klucze[p].Typ == db::FieldType::Integer
                              ? (x.toLongLong() < y.toLongLong() ? -1 : x.toLongLong() > y.toLongLong() ? 1 : 0)
                              : text::compareCollated(x.toString(), y.toString());
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    Przestaw(poczatek, porzadek);
}

void TStronaSum::Przestaw(int poczatek, const std::vector<int>& porzadek)
{
    // `porzadek` must hold each position from `poczatek` to the end exactly once: a missing one
    // would lose its sum, and a repeated one would take a row already moved out.
    const int ile = int(m_sumyW.size());
    // Maps old positions to new ones. With four sums, `poczatek` 1 and the order 3, 1, 2 it
    // becomes 0, 2, 3, 1.
    std::vector<int> nowe(static_cast<size_t>(ile));
    for (int i = 0; i < poczatek; ++i)
        nowe[size_t(i)] = i;
    std::vector<WierszSumy> sumy;
    sumy.reserve(size_t(ile));
    for (int i = 0; i < poczatek; ++i)
        sumy.push_back(std::move(m_sumyW[size_t(i)]));
    for (int stara : porzadek) {
        nowe[size_t(stara)] = int(sumy.size());
        sumy.push_back(std::move(m_sumyW[size_t(stara)]));
    }
    m_sumyW = std::move(sumy);
    // Just the values change, not the keys, so the hash can be altered while it is walked.
    for (auto it = m_indeks.begin(); it != m_indeks.end(); ++it)
        it.value() = nowe[size_t(it.value())];
    // Its keys contain the old sum positions; Jednostka rebuilds it on demand, told by the flag
    // set below.
    m_indeksJednostek.clear();
    for (TWierszeJednostek::Wiersz& w : m_jedn.wiersze)
        w.suma = nowe[size_t(w.suma)];
    m_indeksJednostekPoUporzadkowaniu = true;
}

void TStronaSum::UporzadkujWedlugWierszy(int odSumy, int odJednostki, const std::vector<qint64>& kolejnosc)
{
    // Rows that came in order stay as they are, and so do their sums.
    if (std::is_sorted(kolejnosc.begin(), kolejnosc.end()))
        return;
    const size_t ile = kolejnosc.size();
    std::vector<int> porzadek(ile);
    // Positions are relative to `odJednostki` here, unlike the absolute ones in Uporzadkuj.
    for (size_t i = 0; i < ile; ++i)
        porzadek[i] = int(i);
    std::stable_sort(porzadek.begin(), porzadek.end(), [&](int a, int b) { return kolejnosc[size_t(a)] < kolejnosc[size_t(b)]; });
    const size_t od = size_t(odJednostki);
    const size_t kwot = size_t(m_jedn.kwot);
    // Built aside because source and target are the same stretch of the arrays; copying in place
    // would overwrite rows not yet read.
    std::vector<TWierszeJednostek::Wiersz> wiersze(ile);
    std::vector<qint64> kwoty(ile * kwot);
    std::vector<char> jest(ile * kwot);
    for (size_t i = 0; i < ile; ++i) {
        const size_t z = od + size_t(porzadek[i]);
        wiersze[i] = m_jedn.wiersze[z];
        std::copy_n(m_jedn.kwoty.begin() + std::ptrdiff_t(z * kwot), kwot, kwoty.begin() + std::ptrdiff_t(i * kwot));
        std::copy_n(m_jedn.jest.begin() + std::ptrdiff_t(z * kwot), kwot, jest.begin() + std::ptrdiff_t(i * kwot));
    }
    // Must precede Przestaw: it renumbers the sums in m_jedn, and copying these rows back
    // afterwards would restore the old numbers.
    std::copy(wiersze.begin(), wiersze.end(), m_jedn.wiersze.begin() + std::ptrdiff_t(od));
    std::copy(kwoty.begin(), kwoty.end(), m_jedn.kwoty.begin() + std::ptrdiff_t(od * kwot));
    std::copy(jest.begin(), jest.end(), m_jedn.jest.begin() + std::ptrdiff_t(od * kwot));
    // The step's sums in the order of their first rows; one without a row of the step keeps its
    // place after them.
    const int sum = int(m_sumyW.size());
    std::vector<char> jestWPorzadku(size_t(std::max(0, sum - odSumy)), 0);
    std::vector<int> sumy;
    sumy.reserve(jestWPorzadku.size());
    // Rows may also belong to sums of earlier steps, which keep their place. With rows of sums 0,
    // 1, 0 at places 30, 10, 20 the sorted rows name sums 1, 0, 0, so sum 1 moves ahead of sum 0.
    for (const TWierszeJednostek::Wiersz& w : wiersze)
        if (w.suma >= odSumy && !jestWPorzadku[size_t(w.suma - odSumy)]) {
            jestWPorzadku[size_t(w.suma - odSumy)] = 1;
            sumy.push_back(w.suma);
        }
    for (int s = odSumy; s < sum; ++s)
        if (!jestWPorzadku[size_t(s - odSumy)])
            sumy.push_back(s);
    Przestaw(odSumy, sumy);
}

void TStronaSum::Zapisz()
{
    using namespace StronaSumPomocnicze;
    // Skips IDPOZ, ROZWIN and, when present, OPIS; it has to agree with the field order in
    // Zdefiniuj.
    const int pierwszyKluczS = m_opis ? 3 : 2;
    const int kluczy = int(m_klucze.size());
    std::vector<db::RecordPtr> sumy;
    sumy.reserve(m_sumyW.size());
    for (size_t s = 0; s < m_sumyW.size(); ++s) {
        const WierszSumy& w = m_sumyW[s];
        auto r = std::make_shared<db::Record>();
        r->values.resize(m_sumy->FieldCount());
        // IDPOZ is the sum's position plus one, so numbering starts at 1 in the final order; any
        // sorting has to be done before.
        r->values[0] = int(s) + 1;
        r->values[1] = false;
        if (m_opis)
            r->values[2] = w.opis.isEmpty() ? QVariant() : QVariant(w.opis);
        for (int k = 0; k < kluczy; ++k)
            r->values[pierwszyKluczS + k] = w.klucz[k];
        for (size_t a = 0; a < w.k.kwoty.size(); ++a)
            r->values[pierwszyKluczS + kluczy + int(a)] = Kwota2Wariant(w.k.kwoty, w.k.jest, a);
        sumy.push_back(std::move(r));
    }
    ZastapWiersze(*m_sumy, std::move(sumy));
    // The unit rows carry no key values, just the number of their sum, so the keys go along as one
    // list in the order of the sums.
    m_jedn.klucze.clear();
    m_jedn.klucze.reserve(m_sumyW.size());
    for (const WierszSumy& w : m_sumyW)
        m_jedn.klucze.push_back(w.klucz);
    m_jednostki->UstawWiersze(std::move(m_jedn));
    // The rows were moved out, so the member is put back into a known empty state and given its
    // stride again. The sums themselves stay in m_sumyW.
    m_jedn = {};
    m_jedn.kwot = int(m_kwoty.size());
    m_indeksJednostek.clear();
    m_indeksJednostekPoUporzadkowaniu = false;
}

int SumujZapytanie(TStronaSum& strona, db::RowStream& zapytanie, const QStringList& klucze, int pierwszaKwota, bool opisZNazwy,
                   bool wGroszach, const QString& kolumnaKolejnosci)
{
    const QStringList kolumny = zapytanie.columnNames();
    // Where each key column of the page comes from (-1: not in this step's key).
    std::vector<int> zKlucza(size_t(strona.Klucze().size()), -1);
    for (const QString& k : klucze) {
        const int i = strona.IndeksKlucza(k);
        int z = -1;
        // No break, so the last of several columns with the same name is taken.
        for (int c = 0; c < kolumny.size(); ++c)
            if (kolumny[c].compare(k, Qt::CaseInsensitive) == 0)
                z = c;
        // Raised before any row is read, so the page is still unchanged.
        if (i < 0 || z < 0)
            throw db::Error(QStringLiteral("SumujZapytanie: brak kolumny klucza %1").arg(k));
        zKlucza[size_t(i)] = z;
    }
    // Pairs of select position and amount position, worked out once so that the row loop compares
    // no names. Columns the page does not know, such as the ordering column, drop out here.
    std::vector<std::pair<int, int>> kwoty;
    for (int c = pierwszaKwota; c < kolumny.size(); ++c) {
        const int a = strona.IndeksKwoty(kolumny[c]);
        if (a >= 0)
            kwoty.emplace_back(c, a);
    }
    int nazwa = -1;
    if (opisZNazwy)
        for (int c = 0; c < kolumny.size(); ++c)
            if (kolumny[c].compare(QLatin1String("NAZWA"), Qt::CaseInsensitive) == 0)
                nazwa = c;
    int kolejnosc = -1;
    if (!kolumnaKolejnosci.isEmpty()) {
        for (int c = 0; c < kolumny.size(); ++c)
            if (kolumny[c].compare(kolumnaKolejnosci, Qt::CaseInsensitive) == 0)
                kolejnosc = c;
        if (kolejnosc < 0)
            throw db::Error(QStringLiteral("SumujZapytanie: brak kolumny kolejności %1").arg(kolumnaKolejnosci));
    }
    // Marks where this call's sums and unit rows begin, so the ordering at the end leaves those of
    // earlier calls alone.
    const int odSumy = strona.IleSum();
    const int odJednostki = strona.IleJednostek();
    // Each unit row's place in the order, and that of the row each new sum's OPIS came from; no
    // value stands first.
    std::vector<qint64> miejscaWierszy, miejscaOpisow;
    int wierszy = 0;
    // The key's values, replaced in place from row to row.
    QVariantList klucz(qsizetype(zKlucza.size()));
    while (zapytanie.next()) {
        ++wierszy;
        // Page keys outside this step's key keep their initial null, so such rows form sums apart
        // from those that have a value there.
        for (size_t i = 0; i < zKlucza.size(); ++i)
            if (zKlucza[i] >= 0)
                klucz[qsizetype(i)] = zapytanie.value(zKlucza[i]);
        qint64 miejsce = 0;
        if (kolejnosc >= 0) {
            const QVariant v = zapytanie.value(kolejnosc);
            miejsce = v.isNull() ? std::numeric_limits<qint64>::min() : v.toLongLong();
            // One entry per row read, matching the one unit row added per row below;
            // UporzadkujWedlugWierszy depends on that match.
            miejscaWierszy.push_back(miejsce);
        }
        bool nowa = false;
        const int s = strona.Suma(klucz, &nowa);
        if (nazwa >= 0) {
            // A key's OPIS is its first row's in the order, the earliest read of equal places.
            const bool wczesniejszy = !nowa && kolejnosc >= 0 && s >= odSumy && miejsce < miejscaOpisow[size_t(s - odSumy)];
            if (nowa || wczesniejszy)
                strona.UstawOpis(s, zapytanie.value(nazwa).toString().trimmed());
            // New sums are numbered one after another, so entry s - odSumy belongs to sum s. With
            // places 30, 10, 10 for one key the second row replaces the name and the third does
            // not, as the test is strict. Sums of earlier steps have no entry and keep their name.
            if (nowa && kolejnosc >= 0)
                miejscaOpisow.push_back(miejsce);
            else if (wczesniejszy)
                miejscaOpisow[size_t(s - odSumy)] = miejsce;
        }
        // Column 0 is the unit's ID_QV by the convention of the select lists.
        const int j = strona.NowaJednostka(s, zapytanie.value(0).toInt());
        for (const auto& [c, a] : kwoty) {
            qint64 d = 0;
            // Read once and added to both the sum and the unit row, so the two cannot differ by
            // rounding.
            const bool jest = KwotaKolumny(zapytanie, c, wGroszach, d);
            strona.DodajDoSumy(s, a, jest, d);
            strona.DodajDoJednostki(j, a, jest, d);
        }
    }
    // Waits for the end of the loop, because miejscaOpisow relies on sum numbers that stay put
    // while rows are read.
    if (kolejnosc >= 0)
        strona.UporzadkujWedlugWierszy(odSumy, odJednostki, miejscaWierszy);
    // Counts rows read, not sums made; a query without rows gives 0.
    return wierszy;
}
