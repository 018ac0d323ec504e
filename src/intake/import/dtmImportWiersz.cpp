/*
 * Turns texts and ready values into one row of a buffer table and writes it, with the schema
 * catalogue as the guide to column names and types. A Wiersz finds its table once, collects values
 * by column index and builds its INSERT from the columns that were given a value. Texts pass
 * through one shared conversion, which ZmienWiersze also uses for its direct UPDATE. A column name
 * the table lacks is passed over in silence, whereas an unknown table is a logic error.
 */
#include "dtmImportWiersz.h"
#include "WierszBuforaXml.h"
#include "WstawZKluczem.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/Connection.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringDecoder>

#include <stdexcept>

namespace paczka_kodowana {

QString Na1250(const QString& tekst)
{
    // Built on the first call only, by decoding the single bytes 1 to 255. Zero can be left out
    // because characters below 0x80 are never looked up.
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
    // An empty set means Qt offers no such decoder; without this exit every character from 0x80 up
    // would become "?".
    if (znaki.isEmpty())
        return tekst;
    QString wynik = tekst;
    for (QChar& c : wynik)
        if (c.unicode() >= 0x80 && !znaki.contains(c))
            c = u'?';
    return wynik;
}

Wiersz::Wiersz(db::Connection* baza, const QString& tabela) : m_baza(baza), m_tabela(schema::Katalog::Biezacy().TabelaONazwie(tabela))
{
    if (!m_tabela)
        throw std::logic_error("no buffer table " + tabela.toStdString());
    // The catalogue's tables live as long as the program: their column indexes are made once.
    static QHash<const schema::Tabela*, QHash<QString, int>> indeksy;
    auto it = indeksy.find(m_tabela);
    if (it == indeksy.end()) {
        QHash<QString, int> indeks;
        for (int i = 0; i < m_tabela->kolumny.size(); ++i)
            indeks.insert(m_tabela->kolumny.at(i).nazwa.toUpper(), i);
        // Names are stored in upper case and every look-up raises its argument too, which makes
        // column names case-insensitive.
        it = indeksy.insert(m_tabela, indeks);
    }
    m_indeks = *it;
}

bool Wiersz::Generowana(const QString& kolumna) const
{
    const int i = m_indeks.value(kolumna.toUpper(), -1);
    return i >= 0 && m_tabela->kolumny.at(i).generowana;
}

QVariant Wiersz::Wartosc(const QString& kolumna) const
{
    // An unknown column gives index -1, which is never a key here, so it reads as an empty
    // QVariant just like a column not yet set.
    return m_wartosci.value(m_indeks.value(kolumna.toUpper(), -1));
}

QString Wiersz::Tabela() const
{
    return m_tabela->nazwa;
}

// Stores the value as given, without the type conversion or character replacement of UstawTekst; a
// second call for the column replaces the first value.
void Wiersz::Ustaw(const QString& kolumna, const QVariant& wartosc)
{
    const int i = m_indeks.value(kolumna.toUpper(), -1);
    if (i >= 0)
        m_wartosci.insert(i, wartosc);
}

namespace {

// The value of a text in a column; nullopt when a conversion leaves the column as it was.
std::optional<QVariant> WartoscTekstu(const schema::Kolumna& k, const QString& tekst, const QString& element)
{
    using schema::Typ;
    if (k.typ == Typ::Blob)
        return std::nullopt;
    const bool tekstowa = k.typ == Typ::VarChar || k.typ == Typ::Memo || k.typ == Typ::TakNie;
    const QString t = tekstowa ? Na1250(tekst) : tekst;
    std::optional<QVariant> w = paczka_xml::WartoscKolumny(k, t);
    // Only these four types refuse a text that does not convert, naming the XML element, or the
    // column when no element is given. For other types the empty result goes back to the caller,
    // and the column keeps what it had.
    if (!w && (k.typ == Typ::Numeric || k.typ == Typ::Double || k.typ == Typ::Date || k.typ == Typ::Timestamp))
        throw NiepoprawnaWartosc{element.isEmpty() ? k.nazwa : element, tekst};
    return w;
}

} // namespace

void Wiersz::UstawTekst(const QString& kolumna, const QString& tekst, const QString& element)
{
    const int i = m_indeks.value(kolumna.toUpper(), -1);
    if (i < 0)
        return;
    if (std::optional<QVariant> w = WartoscTekstu(m_tabela->kolumny.at(i), tekst, element))
        m_wartosci.insert(i, *w);
}

// Puts 0 into the numeric columns from index 10, the eleventh, onwards. It also overwrites values
// already set there, so amounts have to be filled after this call, not before.
void Wiersz::ZerujKwoty()
{
    using schema::Typ;
    for (int i = 10; i < m_tabela->kolumny.size(); ++i) {
        const schema::Kolumna& k = m_tabela->kolumny.at(i);
        const QString n = k.nazwa.toUpper();
        if (n == QLatin1String("KOD_GRPAR") || n == QLatin1String("PAR4") || n == QLatin1String("PAR") || k.generowana)
            continue;
        if (k.typ == Typ::Integer || k.typ == Typ::SmallInt || k.typ == Typ::BigInt || k.typ == Typ::Numeric || k.typ == Typ::Double)
            m_wartosci.insert(i, 0);
    }
}

// Inserts the collected values; with a key column named, the result is what WstawZKluczem returns,
// otherwise an empty QVariant. With A and B set the statement reads INSERT INTO T (A,B) VALUES
// (?,?).
QVariant Wiersz::Wstaw(const QString& klucz)
{
    QStringList kolumny, znaki;
    QVariantList dane;
    for (auto it = m_wartosci.cbegin(); it != m_wartosci.cend(); ++it) {
        const schema::Kolumna& k = m_tabela->kolumny.at(it.key());
        // Left out of the statement, a required column takes its default from the database; an
        // explicit NULL would be refused. Other nulls are written as NULL.
        if (it.value().isNull() && k.wymagana && !k.domyslna.isEmpty())
            continue;
        kolumny << k.nazwa;
        znaki << QStringLiteral("?");
        dane << it.value();
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_tabela->nazwa, kolumny.join(u','), znaki.join(u','));
    if (!klucz.isEmpty())
        return WstawZKluczem(m_baza, sql, dane, klucz);
    m_baza->exec(sql, dane);
    return QVariant();
}

// Sets one column from a text in the rows matching all key pairs and returns how many rows
// changed. At least one pair is needed, since WHERE is always written. An unknown column, or a
// text that yields no value, gives 0 without touching the database.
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
        // The new value comes first because its placeholder stands in SET, ahead of those in
        // WHERE: SET X = ? WHERE IDSPRAW = ? AND BUF_ID = ?.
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
