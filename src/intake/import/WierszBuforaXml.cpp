#include "WierszBuforaXml.h"
#include "WstawZKluczem.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/text/Quote.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace paczka_xml {

namespace {

// A number as the packages write it: an optional sign, then digits with at most one "," or "."
// among or after them, and nothing else (no blanks, group marks or exponent). An amount column
// (numeric) takes no more decimals than its scale (zeros after them change nothing: "1234.560")
// and no more whole digits than its precision leaves; its value, at most fifteen digits, is
// n / 10^k, the double nearest the decimal. nullopt for anything else.
std::optional<double> Liczba(const QString& t, const schema::Kolumna& k)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool ujemna = n > 0 && t.at(0) == u'-';
    if (n > 0 && (ujemna || t.at(0) == u'+'))
        ++i;
    // The digits from the first non-zero one to the last non-zero decimal, as far as they fit.
    qint64 znaczace = 0;
    int ileZnaczacych = 0, cale = 0, ulamek = 0, zera = 0, cyfry = 0;
    bool przecinek = false;
    const auto dopisz = [&](int cyfra) {
        if (++ileZnaczacych <= 18)
            znaczace = znaczace * 10 + cyfra;
    };
    for (; i < n; ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            const int cyfra = c - u'0';
            ++cyfry;
            if (!przecinek) {
                if (cale > 0 || cyfra != 0) {
                    ++cale;
                    dopisz(cyfra);
                }
            } else if (cyfra == 0) {
                ++zera;
            } else {
                for (; zera > 0; --zera, ++ulamek)
                    dopisz(0);
                ++ulamek;
                dopisz(cyfra);
            }
        } else if ((c == u',' || c == u'.') && !przecinek) {
            przecinek = true;
        } else {
            return std::nullopt;
        }
    }
    if (cyfry == 0)
        return std::nullopt;
    if (k.typ == schema::Typ::Numeric) {
        if (ulamek > k.skala || (k.rozmiar > k.skala && cale > k.rozmiar - k.skala) || cale + ulamek > 15)
            return std::nullopt;
        static constexpr double kPotegi[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        // Both operands are exact, so the one rounding of the division is the decimal's own.
        const double v = double(znaczace) / kPotegi[ulamek];
        return ujemna ? -v : v;
    }
    // Other fractions (multipliers, percentages) keep their digits.
    QString liczba = t;
    liczba.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(liczba, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QString KomunikatPominietych(const QStringList& pominiete)
{
    QStringList nazwy;
    for (const QString& p : pominiete)
        nazwy << text::briefQuote(p);
    return QStringLiteral("Pominięto sprawozdania, których program nie wczytuje z pakietu XML: ") + nazwy.join(QStringLiteral(", "));
}

namespace {

// The number of the digits at [od, od + ile) of the text; -1 when one of them is no digit.
int Cyfry(QStringView t, qsizetype od, qsizetype ile)
{
    int n = 0;
    for (qsizetype i = od; i < od + ile; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The day of ten characters laid out exactly as "yyyy-mm-dd" or "dd.mm.yyyy" (every date a package
// writes), without the parser of formats the others go through; nullopt for any other text.
std::optional<QDate> DzienDokladnie(QStringView t)
{
    if (t.size() != 10)
        return std::nullopt;
    int r = -1, m = -1, d = -1;
    if (t[4] == u'-' && t[7] == u'-') {
        r = Cyfry(t, 0, 4);
        m = Cyfry(t, 5, 2);
        d = Cyfry(t, 8, 2);
    } else if (t[2] == u'.' && t[5] == u'.') {
        d = Cyfry(t, 0, 2);
        m = Cyfry(t, 3, 2);
        r = Cyfry(t, 6, 4);
    }
    if (r <= 0 || m < 0 || d < 0)
        return std::nullopt;
    return QDate(r, m, d);
}

} // namespace

// "yyyy-mm-dd" or "dd.mm.yyyy", then nothing or a time; an invalid QDateTime otherwise.
QDateTime ChwilaZTekstu(const QString& tekst)
{
    const QString dzien = tekst.left(10);
    QDate data;
    if (const std::optional<QDate> d = DzienDokladnie(dzien)) {
        data = *d;
    } else {
        data = QDate::fromString(dzien, QStringLiteral("yyyy-MM-dd"));
        if (!data.isValid())
            data = QDate::fromString(dzien, QStringLiteral("dd.MM.yyyy"));
    }
    if (!data.isValid() || dzien.size() != 10)
        return QDateTime();
    if (tekst.size() == 10)
        return QDateTime(data, QTime(0, 0));
    if (tekst.at(10) != u' ' && tekst.at(10) != u'T')
        return QDateTime();
    const QString godzina = tekst.mid(11).trimmed();
    for (const char* format : {"H:mm:ss.zzz", "H:mm:ss", "H:mm"})
        if (const QTime czas = QTime::fromString(godzina, QLatin1String(format)); czas.isValid())
            return QDateTime(data, czas);
    return QDateTime();
}

QString KomunikatWartosci(const QString& plik, const NiepoprawnaWartosc& wartosc, const QString& miejsce)
{
    return QStringLiteral("W pliku \"%1\" element %2%3 ma niepoprawną wartość \"%4\".%5")
        .arg(plik, text::briefQuote(wartosc.element), miejsce.isEmpty() ? QString() : u' ' + miejsce, text::briefQuote(wartosc.tekst),
             wartosc.powod.isEmpty() ? QString() : u' ' + wartosc.powod);
}

std::optional<QVariant> WartoscKolumny(const schema::Kolumna& k, const QString& tekst)
{
    using schema::Typ;
    if (tekst.isEmpty())
        return QVariant();
    const QString t = tekst.trimmed();
    switch (k.typ) {
    case Typ::VarChar:
    case Typ::TakNie:
        if (k.rozmiar > 0 && tekst.size() > k.rozmiar)
            return std::nullopt;
        return QVariant(tekst);
    case Typ::Memo:
        return QVariant(tekst);
    case Typ::Integer:
    case Typ::SmallInt:
    case Typ::BigInt: {
        if (t.isEmpty())
            return QVariant();
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        const qint64 granica = k.typ == Typ::SmallInt ? 32767 : k.typ == Typ::Integer ? 2147483647 : 0;
        if (!ok || (granica && (v > granica || v < -granica - 1)))
            return std::nullopt;
        return k.typ == Typ::BigInt ? QVariant(v) : QVariant(int(v));
    }
    case Typ::Numeric:
    case Typ::Double: {
        if (t.isEmpty())
            return QVariant();
        const std::optional<double> v = Liczba(t, k);
        if (!v)
            return std::nullopt;
        return QVariant(*v);
    }
    case Typ::Date:
    case Typ::Timestamp: {
        if (t.isEmpty())
            return QVariant();
        // A day alone, as a package writes most dates, makes no moment on the way.
        if (k.typ == Typ::Date && t.size() == 10)
            if (const std::optional<QDate> d = DzienDokladnie(t))
                return d->isValid() ? std::optional<QVariant>(QVariant(*d)) : std::nullopt;
        const QDateTime chwila = ChwilaZTekstu(t);
        if (!chwila.isValid())
            return std::nullopt;
        return k.typ == Typ::Date ? QVariant(chwila.date()) : QVariant(chwila);
    }
    case Typ::Time: {
        if (t.isEmpty())
            return QVariant();
        const QDateTime chwila = ChwilaZTekstu(QStringLiteral("2000-01-01 ") + t);
        if (!chwila.isValid())
            return std::nullopt;
        return QVariant(chwila.time());
    }
    case Typ::Blob:
        break;
    }
    return std::nullopt;
}

KolumnyTabeli::KolumnyTabeli(const schema::Tabela& tabela)
{
    for (int i = 0; i < tabela.kolumny.size(); ++i)
        m_indeks.insert(tabela.kolumny.at(i).nazwa.toUpper(), i);
}

int KolumnyTabeli::Indeks(const QString& nazwa) const
{
    const auto it = m_indeks.constFind(nazwa);
    if (it != m_indeks.cend())
        return *it;
    const int i = m_indeks.value(nazwa.toUpper(), -1);
    if (m_indeks.size() < kNazwyZapamietane)
        m_indeks.insert(nazwa, i);
    return i;
}

namespace {

const schema::Tabela& TabelaKatalogu(const QString& nazwa)
{
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(nazwa);
    if (!t)
        throw std::logic_error("no buffer table " + nazwa.toStdString());
    return *t;
}

} // namespace

TabelaBufora::TabelaBufora(db::Connection* baza, const QString& nazwa)
    : m_baza(baza), m_tabela(&TabelaKatalogu(nazwa)), m_kolumny(*m_tabela), m_wstawienia(baza)
{
}

TabelaBufora::~TabelaBufora() = default;

int TabelaBufora::Kolumna(const QString& nazwa) const
{
    return m_kolumny.Indeks(nazwa);
}

QVariant TabelaBufora::Wstaw(const std::vector<std::optional<QVariant>>& wartosci, const QString& klucz)
{
    if (klucz.isEmpty()) {
        m_wstawienia.Wstaw(*m_tabela, qsizetype(wartosci.size()), [&](int i) { return wartosci[size_t(i)] ? &*wartosci[size_t(i)] : nullptr; });
        return QVariant();
    }
    QStringList kolumny, znaki;
    QVariantList dane;
    for (size_t i = 0; i < wartosci.size(); ++i) {
        if (!wartosci[i])
            continue;
        const schema::Kolumna& k = m_tabela->kolumny.at(qsizetype(i));
        // An empty element of a column that must have a value leaves it to its default.
        if (wartosci[i]->isNull() && k.wymagana && !k.domyslna.isEmpty())
            continue;
        kolumny << k.nazwa;
        znaki << QStringLiteral("?");
        dane << *wartosci[i];
    }
    return WstawZKluczem(m_baza,
                         QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(m_tabela->nazwa, kolumny.join(QStringLiteral(", ")), znaki.join(u',')),
                         dane, klucz);
}

InstrukcjeWstawiania::InstrukcjeWstawiania(db::Connection* baza) : m_baza(baza) {}

InstrukcjeWstawiania::~InstrukcjeWstawiania() = default;

void InstrukcjeWstawiania::Wykonaj(const schema::Tabela& t, const std::vector<const QVariant*>& wartosci)
{
    m_kolumny.resize(0);
    for (size_t i = 0; i < wartosci.size(); ++i) {
        if (!wartosci[i])
            continue;
        const schema::Kolumna& k = t.kolumny.at(qsizetype(i));
        // A required column with a default takes the default rather than a NULL.
        if (k.wymagana && !k.domyslna.isEmpty() && wartosci[i]->isNull())
            continue;
        m_kolumny.append(int(i));
    }
    // Rows of one report come one after another with the same columns: the last statement first.
    if (m_ostatnia.first != &t || m_ostatnieKolumny != m_kolumny) {
        m_ostatnia = {&t, m_instrukcje[&t][m_kolumny].get()};
        m_ostatnieKolumny = m_kolumny;
    }
    if (!m_ostatnia.second) {
        std::shared_ptr<db::RowInserter>& wstaw = m_instrukcje[&t][m_kolumny];
        QStringList nazwy;
        for (const int i : std::as_const(m_kolumny))
            nazwy << t.kolumny.at(i).nazwa;
        wstaw = std::make_shared<db::RowInserter>(
            m_baza, QStringLiteral("INSERT INTO %1 (%2) VALUES (:%3)").arg(t.nazwa, nazwy.join(QStringLiteral(", ")), nazwy.join(QStringLiteral(", :"))));
        m_ostatnia.second = wstaw.get();
    }
    db::RowInserter& wstaw = *m_ostatnia.second;
    for (qsizetype p = 0; p < m_kolumny.size(); ++p)
        wstaw.setValue(int(p), *wartosci[size_t(m_kolumny[p])]);
    wstaw.exec();
}

WierszBufora::WierszBufora(TabelaBufora& tabela) : m_tabela(tabela), m_wartosci(size_t(tabela.m_tabela->kolumny.size())) {}

bool WierszBufora::UstawTekst(const QString& element, const QString& tekst)
{
    return UstawTekst(m_tabela.Kolumna(element), element, tekst);
}

bool WierszBufora::UstawTekst(int i, const QString& element, const QString& tekst)
{
    if (i < 0)
        return false;
    const schema::Kolumna& k = m_tabela.m_tabela->kolumny.at(i);
    if (k.typ == schema::Typ::Blob)
        return false;
    std::optional<QVariant> wartosc = WartoscKolumny(k, tekst);
    if (!wartosc)
        throw NiepoprawnaWartosc{element, tekst};
    m_wartosci[size_t(i)] = std::move(wartosc);
    return true;
}

void WierszBufora::Ustaw(const QString& kolumna, const QVariant& wartosc)
{
    const int i = m_tabela.Kolumna(kolumna);
    if (i < 0)
        throw std::logic_error("no column " + kolumna.toStdString());
    m_wartosci[size_t(i)] = wartosc;
}

QVariant WierszBufora::Wstaw(const QString& klucz)
{
    return m_tabela.Wstaw(m_wartosci, klucz);
}

} // namespace paczka_xml
