/*
 * Turns package texts into typed column values and writes them as rows of the buffer tables. A
 * Wiersz finds its table's shared description through OpisTabeli, then keeps one value and one
 * "set" flag for each catalogue column; Wstaw hands on only flagged columns. Texts go through
 * WartoscTekstu, which converts them, throws NiepoprawnaWartosc to stop the package, or returns
 * nullopt to leave the column alone. ZmienWiersze applies the same conversion to rows already
 * stored.
 */
#include "dtmImportWiersz.h"
#include "intake/import/WierszBuforaXml.h"
#include "intake/import/WstawZKluczem.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>

#include <algorithm>

#include <stdexcept>

namespace paczka_kodowana {

// Replaces unit by unit, so the length stays the same: "Łódź → 5" becomes "Łódź ? 5". A character
// stored as a surrogate pair turns into two question marks.
QString Na1250(const QString& tekst)
{
    // The permitted characters come from decoding each byte from 1 to 255 once; bytes the code
    // page leaves undefined are filtered out as replacement characters.
    static const QSet<QChar> znaki = [] {
        QSet<QChar> z;
        QStringDecoder dekoder("windows-1250");
        if (!dekoder.isValid())
            return z;
        QByteArray bajty;
        for (int b = 1; b < 256; ++b)
            bajty.append(char(b));
        const QString wszystkie = dekoder.decode(bajty);
        for (QChar c : wszystkie)
            if (c != QChar::ReplacementCharacter)
                z.insert(c);
        return z;
    }();
    // An empty set means the decoder was not available; the text is then passed on unchanged
    // instead of losing all its Polish letters.
    if (znaki.isEmpty())
        return tekst;
    // Most texts hold nothing to change: they are passed on without a copy.
    qsizetype i = 0;
    while (i < tekst.size() && (tekst.at(i).unicode() < 0x80 || znaki.contains(tekst.at(i))))
        ++i;
    if (i == tekst.size())
        return tekst;
    QString wynik = tekst;
    for (; i < wynik.size(); ++i)
        if (wynik.at(i).unicode() >= 0x80 && !znaki.contains(wynik.at(i)))
            wynik[i] = u'?';
    return wynik;
}

// The catalogue lives as long as the program: what its tables' rows share is made once per table.
struct Wiersz::Opis {
    // Holds a plain pointer into the catalogue, so a description must not outlive it.
    explicit Opis(const schema::Tabela& t) : tabela(&t), indeks(t) {}
    const schema::Tabela* tabela;
    paczka_xml::KolumnyTabeli indeks;
    std::vector<int> kwoty;  // the columns ZerujKwoty sets
};

namespace wiersz_importu {

// The tables' descriptions by name as callers wrote them, up to this many.
constexpr qsizetype kNazwyZapamietane = paczka_xml::KolumnyTabeli::kNazwyZapamietane;

// Looks up the spelling first, then the table, so two spellings of one name share a single
// description. The statics have no lock, so rows have to be created on one thread at a time.
const Wiersz::Opis* OpisTabeli(const QString& nazwa)
{
    static QHash<QString, const Wiersz::Opis*> poNazwie;
    static std::vector<std::unique_ptr<Wiersz::Opis>> opisy;
    if (const Wiersz::Opis* o = poNazwie.value(nazwa))
        return o;
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(nazwa);
    if (!t)
        throw std::logic_error("no buffer table " + nazwa.toStdString());
    const Wiersz::Opis* opis = nullptr;
    for (const auto& o : opisy)
        if (o->tabela == t)
            opis = o.get();
    if (!opis) {
        using schema::Typ;
        auto o = std::make_unique<Wiersz::Opis>(*t);
        // Starts at index 10, the eleventh column, so the result depends on the catalogue's column
        // order: a numeric column moved among the first ten would no longer be zeroed. Generated
        // columns are left out because a statement cannot assign them.
        for (int i = 10; i < t->kolumny.size(); ++i) {
            const schema::Kolumna& k = t->kolumny.at(i);
            const QString n = k.nazwa.toUpper();
            if (n == QLatin1String("KOD_GRPAR") || n == QLatin1String("PAR4") || n == QLatin1String("PAR") || k.generowana)
                continue;
            if (k.typ == Typ::Integer || k.typ == Typ::SmallInt || k.typ == Typ::BigInt || k.typ == Typ::Numeric || k.typ == Typ::Double)
                o->kwoty.push_back(i);
        }
        // The plain pointer stays valid after the move and when the vector grows, since only the
        // unique_ptr changes place.
        opis = o.get();
        opisy.push_back(std::move(o));
    }
    // Past the limit a new spelling is not remembered, but the scan above still finds its
    // description.
    if (poNazwie.size() < kNazwyZapamietane)
        poNazwie.insert(nazwa, opis);
    return opis;
}

} // namespace wiersz_importu

// Columns start null and not set, which is different from being set to null: only the latter is
// considered for the INSERT.
Wiersz::Wiersz(db::Connection* baza, const QString& tabela) : m_baza(baza), m_opis(wiersz_importu::OpisTabeli(tabela))
{
    const size_t n = size_t(m_opis->tabela->kolumny.size());
    m_wartosci.resize(n);
    m_ustawione.assign(n, false);
}

int Wiersz::Indeks(const QString& kolumna) const
{
    return m_opis->indeks.Indeks(kolumna);
}

bool Wiersz::Generowana(const QString& kolumna) const
{
    const int i = Indeks(kolumna);
    return i >= 0 && m_opis->tabela->kolumny.at(i).generowana;
}

// Null can mean an unknown column, one not set, or one set to null; Ma tells the first case apart.
QVariant Wiersz::Wartosc(const QString& kolumna) const
{
    const int i = Indeks(kolumna);
    return i >= 0 ? m_wartosci[size_t(i)] : QVariant();
}

QString Wiersz::Tabela() const
{
    return m_opis->tabela->nazwa;
}

void Wiersz::Ustaw(const QString& kolumna, const QVariant& wartosc)
{
    if (const int i = Indeks(kolumna); i >= 0)
        UstawKolumne(i, wartosc);
}

// Neither checks the index nor converts the value: a -1 from Kolumna must be caught by the caller.
void Wiersz::UstawKolumne(int indeks, const QVariant& wartosc)
{
    m_wartosci[size_t(indeks)] = wartosc;
    m_ustawione[size_t(indeks)] = true;
}

const schema::Tabela& Wiersz::Definicja() const
{
    return *m_opis->tabela;
}

namespace {

// "3 znaki", "5 znaków".
QString Znaki(int n)
{
    // Polish plural: 22 ends in 2 and gives "znaki", while 12 falls in the range 12 to 14 and
    // gives "znaków".
    const int jednosci = n % 10, dziesiatki = n % 100;
    const char* slowo = n == 1 ? "znak" : jednosci >= 2 && jednosci <= 4 && (dziesiatki < 12 || dziesiatki > 14) ? "znaki" : "znaków";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(slowo));
}

// The classification's section and chapter codes, which the loading and the sums compare as digits.
const char* KodKlasyfikacji(const schema::Kolumna& k)
{
    if (k.nazwa.size() == 5 && k.nazwa.compare(QLatin1String("DZIAL"), Qt::CaseInsensitive) == 0)
        return "działu";
    if (k.nazwa.size() == 8 && k.nazwa.compare(QLatin1String("ROZDZIAL"), Qt::CaseInsensitive) == 0)
        return "rozdziału";
    return nullptr;
}

// Blanks around the code are ignored and an empty text passes. The explicit range admits only 0 to
// 9, where QChar::isDigit would also accept digits of other scripts.
bool SameCyfry(const QString& tekst)
{
    const QString t = tekst.trimmed();
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The value of a text in a column; nullopt when a conversion leaves the column as it was. A date
// or amount that cannot be read, a text longer than its column and a section or chapter code that
// is not digits stop the package: a clerk would otherwise load a report with an empty or wrong
// classification.
std::optional<QVariant> WartoscTekstu(const schema::Kolumna& k, const QString& tekst, const QString& element)
{
    using schema::Typ;
    if (k.typ == Typ::Blob)
        return std::nullopt;
    // A refusal names the package's element when the caller gave one, otherwise the column.
    const QString nazwa = element.isEmpty() ? k.nazwa : element;
    const bool tekstowa = k.typ == Typ::VarChar || k.typ == Typ::Memo || k.typ == Typ::TakNie;
    // Checked before the conversion, and only for text columns; a DZIAL of a numeric type is left
    // to the conversion itself.
    if (const char* kod = tekstowa ? KodKlasyfikacji(k) : nullptr; kod && !SameCyfry(tekst))
        throw NiepoprawnaWartosc{nazwa, tekst, QStringLiteral("Kod %1 musi składać się z samych cyfr.").arg(QString::fromUtf8(kod))};
    std::optional<QVariant> w = paczka_xml::WartoscKolumny(k, tekstowa ? Na1250(tekst) : tekst);
    // For VarChar a failed conversion is reported as a text that is too long, with the column's
    // limit in the message.
    if (!w && k.typ == Typ::VarChar)
        throw NiepoprawnaWartosc{nazwa, tekst, QStringLiteral("Wartość może mieć najwyżej %1.").arg(Znaki(k.rozmiar))};
    // Other types fall through with nullopt: an unreadable integer, for example, leaves its column
    // untouched and the package goes on.
    if (!w && (k.typ == Typ::Numeric || k.typ == Typ::Double || k.typ == Typ::Date || k.typ == Typ::Timestamp))
        throw NiepoprawnaWartosc{nazwa, tekst};
    return w;
}

} // namespace

void Wiersz::UstawTekst(const QString& kolumna, const QString& tekst, const QString& element)
{
    UstawTekst(Indeks(kolumna), tekst, element);
}

void Wiersz::UstawTekst(int i, const QString& tekst, const QString& element)
{
    if (i < 0)
        return;
    // The flag is set only after a successful conversion, so an earlier value or a zero from
    // ZerujKwoty survives a text the column cannot take.
    if (std::optional<QVariant> w = WartoscTekstu(m_opis->tabela->kolumny.at(i), tekst, element)) {
        m_wartosci[size_t(i)] = std::move(*w);
        m_ustawione[size_t(i)] = true;
    }
}

// Overwrites whatever these columns hold, so it must come before the amounts are filled in.
void Wiersz::ZerujKwoty()
{
    for (const int i : m_opis->kwoty) {
        m_wartosci[size_t(i)] = 0;
        m_ustawione[size_t(i)] = true;
    }
}

QVariant Wiersz::Wstaw(const QString& klucz)
{
    // Prepared statements serve only inserts that need no key back, and only on this row's own
    // connection; otherwise the SQL is built below.
    if (klucz.isEmpty() && m_wstawienia && m_wstawienia->Baza() == m_baza) {
        // The callback gives a null pointer for a column that was not set, as distinct from a
        // pointer to a null value.
        m_wstawienia->Wstaw(*m_opis->tabela, qsizetype(m_wartosci.size()),
                            [this](int i) { return m_ustawione[size_t(i)] ? &m_wartosci[size_t(i)] : nullptr; });
        return QVariant();
    }
    QStringList kolumny, znaki;
    QVariantList dane;
    for (size_t i = 0; i < m_wartosci.size(); ++i) {
        if (!m_ustawione[i])
            continue;
        const schema::Kolumna& k = m_opis->tabela->kolumny.at(qsizetype(i));
        // A null in a required column with a default is left out of the statement, so that the
        // database fills in the default instead of refusing the row.
        if (m_wartosci[i].isNull() && k.wymagana && !k.domyslna.isEmpty())
            continue;
        kolumny << k.nazwa;
        znaki << QStringLiteral("?");
        dane << m_wartosci[i];
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_opis->tabela->nazwa, kolumny.join(u','), znaki.join(u','));
    if (!klucz.isEmpty())
        return WstawZKluczem(m_baza, sql, dane, klucz);
    m_baza->exec(sql, dane);
    return QVariant();
}

// Returns 0 both when no row matches and when the table lacks the column or the text leaves it as
// it was. The key needs at least one pair, because WHERE is written regardless. Key names go into
// the SQL as they are, so they must be column names fixed in code; a null key value matches no
// row, as "= NULL" is not true.
int ZmienWiersze(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& tekst,
                 const QVector<QPair<QString, QVariant>>& klucz)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    if (!t)
        throw std::logic_error("no buffer table " + tabela.toStdString());
    for (const schema::Kolumna& k : t->kolumny) {
        if (k.nazwa.compare(kolumna, Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<QVariant> w = WartoscTekstu(k, tekst, kolumna);
        if (!w)
            return 0;
        QStringList warunki;
        // The new value comes first and the key values after it, in the order of the question
        // marks.
        QVariantList dane{*w};
        for (const auto& [nazwa, wartosc] : klucz) {
            warunki << nazwa + QStringLiteral(" = ?");
            dane << wartosc;
        }
        return baza->exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3").arg(t->nazwa, k.nazwa, warunki.join(QStringLiteral(" AND "))), dane)
            .numRowsAffected();
    }
    return 0;
}

} // namespace paczka_kodowana
