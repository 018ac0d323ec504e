#pragma once
// Feeds a print template with the largest values its fields hold: each data set it names gets a
// memory table of three or four records. A field takes its type and size from the column of that name
// in the schema catalogue (of the table of the data set's own name, else of the table that holds
// most of the data set's fields); a field the catalogue does not know, a variable and a function of
// the program take their value from the short table of known names, else from how the template uses
// them (a condition is true, a comparison with a literal gets that literal, a number format or
// arithmetic gets the largest amount).

#include "NazwySzablonu.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "schema/catalogue/Katalog.h"

#include <QDate>
#include <QTime>

#include <cmath>
#include <memory>
#include <vector>

namespace szablonytest {

constexpr double kNajwiekszaKwota = 9999999999999.99;   // NUMERIC(15,2)
constexpr int kRekordow = 3;
// Identifiers that print (units, groups, positions) stay below 100 000.
constexpr int kNajwiekszyIdentyfikator = 99999;
// A remark or another memo: a long paragraph, several lines in any cell.
constexpr int kDlugoscNotatki = 600;
// A variable the table does not know: a text of a common caption's length.
constexpr int kDlugoscNieznanejZmiennej = 40;

// A text of `n` characters as the program's names read (words of Polish, capitals included), its
// last character not a blank; short codes are digits.
inline QString Tekst(int n)
{
    if (n <= 0)
        return {};
    if (n <= 14)
        return QString(n, QLatin1Char('9'));
    static const QString zdanie = QStringLiteral(
        "Zakup usług remontowych i konserwacyjnych Dotyczących Obiektów Jednostek Budżetowych Samorządu Województwa "
        "Wynagrodzenia osobowe pracowników Świadczenia społeczne Różne opłaty i składki Zakup energii ");
    QString t;
    while (t.size() < n)
        t += zdanie;
    t.truncate(n);
    if (t.endsWith(QLatin1Char(' ')))
        t[n - 1] = QLatin1Char('x');
    return t;
}

// Rb-34's rows reach a template only through the data sets of its own print module ("frdsRB34G" …
// "frdsUwagi"), whose PAR holds the chapter summary's long control number; the shared data sets of
// the other reports ("frDBDataSetUwagi") never read them.
inline bool TabelaDlaZbioru(const schema::Tabela& t, const QString& zbior)
{
    if (t.nazwa.compare(QLatin1String("QVRB34"), Qt::CaseInsensitive) != 0 && t.nazwa.compare(QLatin1String("BUF_QVRB34"), Qt::CaseInsensitive) != 0)
        return true;
    return zbior.startsWith(QLatin1String("frdsRB34"), Qt::CaseInsensitive) || zbior.compare(QLatin1String("frdsUwagi"), Qt::CaseInsensitive) == 0;
}

inline const schema::Kolumna* KolumnaKatalogu(const QString& nazwa, const QString& zbior, const QStringList& polaZbioru)
{
    const schema::Katalog& katalog = schema::Katalog::Biezacy();
    if (const schema::Tabela* wlasna = katalog.TabelaONazwie(zbior))
        if (const schema::Kolumna* k = wlasna->kolumna(nazwa))
            return k;
    const schema::Kolumna* najlepsza = nullptr;
    int najwiecej = -1;
    for (const schema::Tabela& t : katalog.Tabele()) {
        const schema::Kolumna* k = t.kolumna(nazwa);
        if (!k || !TabelaDlaZbioru(t, zbior))
            continue;
        int ile = 0;
        for (const QString& p : polaZbioru)
            ile += t.kolumna(p) ? 1 : 0;
        // Of tables that hold as many of the fields, the widest column: the longest value.
        if (ile > najwiecej || (ile == najwiecej && k->rozmiar > najlepsza->rozmiar)) {
            najlepsza = k;
            najwiecej = ile;
        }
    }
    return najlepsza;
}

// The negative amount first: a data set read where it stands (a look-up the program positions)
// prints the widest value.
inline double Znak(int rekord) { return rekord % 2 ? 1 : -1; }

inline QVariant WartoscKolumny(const schema::Kolumna& k, int rekord)
{
    const double znak = Znak(rekord);
    switch (k.typ) {
    case schema::Typ::Integer:
    case schema::Typ::SmallInt:
    case schema::Typ::BigInt:
        return kNajwiekszyIdentyfikator;
    case schema::Typ::Numeric:
        return znak * (std::pow(10.0, k.rozmiar - k.skala) - std::pow(10.0, -k.skala));
    case schema::Typ::Double:
        // Shares, rates and multipliers: a whole hundred per cent.
        return 100.0;
    case schema::Typ::Date:
    case schema::Typ::Timestamp:
        return QDate(2099, 12, 31);
    case schema::Typ::Time:
        return QTime(23, 59);
    case schema::Typ::Memo:
        return Tekst(kDlugoscNotatki);
    case schema::Typ::TakNie:
        return QStringLiteral("T");
    case schema::Typ::VarChar:
        return Tekst(k.rozmiar);
    case schema::Typ::Blob:
        return QVariant();
    }
    return QVariant();
}

inline db::FieldType TypPola(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool: return db::FieldType::Boolean;
    case QMetaType::Int: return db::FieldType::Integer;
    case QMetaType::Double: return db::FieldType::Float;
    case QMetaType::QDate: return db::FieldType::Date;
    case QMetaType::QTime: return db::FieldType::Time;
    default: return db::FieldType::String;
    }
}

inline QVariant Literal(const Uzycie& u, int ktory)
{
    const QString l = u.literaly.at(ktory % u.literaly.size());
    bool liczba = false;
    const double d = l.toDouble(&liczba);
    return liczba && u.liczba ? QVariant(d) : QVariant(l);
}

// A value from the use alone: the literal it is compared with, true for a condition, the largest
// amount for a number, a date.
inline QVariant WartoscUzycia(const Uzycie& u, int rekord)
{
    if (!u.literaly.isEmpty())
        return Literal(u, 0);
    if (u.warunek)
        return true;
    if (u.data)
        return QDate(2099, 12, 31);
    if (u.liczba)
        return Znak(rekord) * kNajwiekszaKwota;
    return QVariant();
}

// The program's variables and the odd names no column and no use explains, each with the longest
// value the program gives it.
struct ZnanaWartosc {
    const char* nazwa;
    const char* kolumna;   // "TABELA.KOLUMNA" of the catalogue whose longest value it prints, or null
    QVariant wartosc;      // otherwise this
};

inline const QList<ZnanaWartosc>& ZnaneWartosci()
{
    static const QList<ZnanaWartosc> znane{
        // The unit and the local-government unit, as the registers keep them.
        {"nazwa_qv", "QVOBS.NAZWA", {}},
        {"NazwaQV", "QVOBS.NAZWA", {}},
        {"nazwa_woj", "VEKOBS.WOJEWODZTWO", {}},
        {"nazwa_powiatu", "VEKOBS.POWIAT", {}},
        {"nazwa_gminy", "VEKOBS.GMINA", {}},
        {"telefon", "QVDOP.TELEFON", {}},
        // REGON with its continuation; "!" marks a wrong check digit in the lists of units.
        {"regon", nullptr, Tekst(14)},
        {"r1", nullptr, QStringLiteral("!")},
        {"r2", nullptr, QStringLiteral("!")},
        // The addressee's address from the dictionary of addressees: a name and two lines of address.
        {"adresatQV", nullptr, Tekst(80) + QStringLiteral("\r\n") + Tekst(40) + QStringLiteral("\r\n00-950 ") + Tekst(30)},
        // The name of a partial report.
        {"CzastToStr", "S_SPRCZAST.NAZWA", {}},
        // The signatories and the electronic signers (after the line "z upoważnienia ...").
        {"SKARBNIK_PODPIS", "QVSPRAWOZDPODPISY.SKARBNIK", {}},
        {"PRZEWZARZ_PODPIS", "QVSPRAWOZDPODPISY.PRZEWZARZ", {}},
        {"SKARBNIK_EPODPIS", nullptr, QStringLiteral("z upoważnienia skarbnika\r\n") + Tekst(128)},
        {"PRZEWZARZ_EPODPIS", nullptr, QStringLiteral("z upoważnienia kierownika jednostki\r\n") + Tekst(128)},
        // The report's control code, with the correction's number.
        {"stopka", nullptr, Tekst(20) + QStringLiteral(" Korekta Nr 99")},
        {"spraw_puste", nullptr, QStringLiteral("Sprawozdanie negatywne")},
        {"symbol_spraw", nullptr, QStringLiteral("Rb-28NWS")},
        {"typspr", nullptr, QStringLiteral("RBZZ")},
        // The last day of a period and its year, period names.
        {"data1", nullptr, QStringLiteral("30 października")},
        {"OKRESDZIENMIESIAC", nullptr, QStringLiteral("30 października")},
        {"rok1", nullptr, QStringLiteral("2099")},
        {"OKRESROK", nullptr, QStringLiteral("2099")},
        {"KWARTAL", nullptr, QStringLiteral("L")},
        {"LOkres", nullptr, QStringLiteral("2099 październik")},
        {"ROkres", nullptr, QStringLiteral("2099 październik")},
        {"GV_NAZWA_OKRESU", nullptr, QStringLiteral("2099 październik")},
        // The family and the statement of the verification listing of a set of statements.
        {"GV_FILTR_NAZWA", nullptr, QStringLiteral("Rachunki zysków i strat jednostek")},
        {"GV_NAZWA_SPRAWOZDANIA", "S_TYPSPR.NAZWA", {}},
        // The unit of a rounded printout's amounts.
        {"jednostkaKwot", nullptr, QStringLiteral("w tysiącach złotych")},
        // The description line of the group sums: year, period, type and the group's name.
        {"OPIS_ZESTAWIENIA", nullptr, QStringLiteral("Rok 2099 Okres L Sprawozdanie RBZZ Grupa jednostek ") + Tekst(252)},
        // The title of the error list.
        {"tytul", nullptr, Tekst(120)},
        // The codes of the collective Rb-3x printouts: the part, chapter and section.
        {"czesc", nullptr, Tekst(5)},
        {"dzial", nullptr, Tekst(3)},
        {"rozdzial", nullptr, Tekst(5)},
        // The names of the fourth digits the relations keep.
        {"S_PAR4_NAZWA", "S_PARD4.NAZWA", {}},
        {"DGP_S_PAR4_NAZWA", "S_PARD4.NAZWA", {}},
        {"JGP_S_PAR4_NAZWA", "S_PARD4.NAZWA", {}},
        // The wording of a fixed row of the Rb-3x forms (the function of the collective printouts):
        // the longest is of 87 characters.
        {"WYSZCZEGOLNIENIE", nullptr, Tekst(87)},
        // Marks the list of current reports computes: a remark, a report to correct.
        {"bUwaga", nullptr, QStringLiteral("U")},
        {"bDoPopr", nullptr, QStringLiteral("Tak")},
    };
    return znane;
}

// Variables that move the program's data sets and print nothing.
inline bool ZmiennaPozycjonujaca(const QString& nazwa)
{
    const QString n = nazwa.toUpper();
    return n.startsWith(QLatin1String("USTAW_")) || n.startsWith(QLatin1String("REFRESH_")) || n.startsWith(QLatin1String("GV_ODSWIEZ"))
           || n.endsWith(QLatin1String("PLEASEWAIT_OFF"));
}

inline QVariant WartoscZnana(const QString& nazwa, bool* znana)
{
    for (const ZnanaWartosc& z : ZnaneWartosci())
        if (nazwa.compare(QLatin1String(z.nazwa), Qt::CaseInsensitive) == 0) {
            *znana = true;
            if (!z.kolumna)
                return z.wartosc;
            const QStringList tk = QString::fromLatin1(z.kolumna).split(QLatin1Char('.'));
            const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tk.at(0));
            const schema::Kolumna* k = t ? t->kolumna(tk.at(1)) : nullptr;
            if (!k)
                qFatal("%s: no column %s in the catalogue", z.nazwa, z.kolumna);
            return WartoscKolumny(*k, 0);
        }
    *znana = false;
    return {};
}

struct Zasilanie {
    std::vector<std::unique_ptr<db::MemTable>> tabele;
    QStringList nieznane;   // variables answered by the default
};

// The records of a template's data sets: the largest amount negative and positive, then the literals a
// field is compared with, one record each (a band shown for one status or kind prints too); at most
// two of them, so that three levels of bands stay a few dozen lines.
inline int RekordowSzablonu(const Nazwy& nazwy)
{
    int literalow = 1;
    for (const ZbiorDanych& z : nazwy.zbiory)
        for (const Uzycie& u : z.pola)
            literalow = std::max<int>(literalow, int(u.literaly.size()));
    return std::max(kRekordow, 2 + std::min(literalow, 2));
}

// The value of a field in each record.
inline std::vector<QVariant> WartosciPola(const ZbiorDanych& zbior, const QString& pole, int rekordow)
{
    const Uzycie& u = zbior.pola.value(pole);
    const schema::Kolumna* k = KolumnaKatalogu(pole, zbior.nazwa, zbior.nazwyPol.values());
    bool znana = false;
    const QVariant zTabeli = k ? QVariant() : WartoscZnana(pole, &znana);
    std::vector<QVariant> w;
    for (int r = 0; r < rekordow; ++r) {
        QVariant v;
        if (!u.literaly.isEmpty() && r >= 2)
            v = Literal(u, r - 2);
        else if (k)
            v = WartoscKolumny(*k, r);
        else
            v = znana ? zTabeli : WartoscUzycia(Uzycie{u.warunek, u.liczba, u.data, {}}, r);
        if (!v.isValid())
            v = Tekst(kDlugoscNieznanejZmiennej);
        w.push_back(v);
    }
    return w;
}

inline void Zasil(report::Report& raport, const Nazwy& nazwy, Zasilanie& z)
{
    const int rekordow = RekordowSzablonu(nazwy);
    QMap<QString, QMap<QString, std::vector<QVariant>>> wartosci;   // data set -> field -> per record
    for (auto zb = nazwy.zbiory.begin(); zb != nazwy.zbiory.end(); ++zb)
        for (auto it = zb->pola.begin(); it != zb->pola.end(); ++it)
            wartosci[zb.key()][it.key()] = WartosciPola(zb.value(), it.key(), rekordow);
    // A detail's link fields hold its master's values, so that every master has its details.
    for (const Powiazanie& p : nazwy.powiazania)
        for (int i = 0; i < p.polaNadrzednego.size() && i < p.polaPodrzednego.size(); ++i)
            wartosci[p.podrzedny][p.polaPodrzednego.at(i)] = wartosci[p.nadrzedny][p.polaNadrzednego.at(i)];
    for (auto zb = nazwy.zbiory.begin(); zb != nazwy.zbiory.end(); ++zb) {
        const ZbiorDanych& zbior = zb.value();
        auto tabela = std::make_unique<db::MemTable>();
        tabela->setObjectName(zbior.nazwa);
        const QMap<QString, std::vector<QVariant>>& pola = wartosci[zb.key()];
        for (auto it = pola.begin(); it != pola.end(); ++it) {
            const db::FieldType typ = TypPola(it->front());
            int rozmiar = 1;
            for (const QVariant& v : it.value())
                rozmiar = std::max<int>(rozmiar, int(v.toString().size()));
            tabela->AddField(zbior.nazwyPol.value(it.key()), typ, typ == db::FieldType::String ? rozmiar : 0);
        }
        if (pola.isEmpty())
            tabela->AddField(QStringLiteral("ID"), db::FieldType::Integer);
        tabela->CreateTable();
        for (int r = 0; r < rekordow; ++r) {
            tabela->Append();
            int f = 0;
            for (auto it = pola.begin(); it != pola.end(); ++it, ++f)
                tabela->Fields(f).SetValue(it.value()[size_t(r)]);
            tabela->Post();
        }
        tabela->First();
        raport.registerDataSet(zbior.nazwa, tabela.get());
        z.tabele.push_back(std::move(tabela));
    }
    for (auto it = nazwy.funkcje.begin(); it != nazwy.funkcje.end(); ++it) {
        if (raport.function(it.key()))
            continue;
        bool znana = false;
        const QVariant zTabeli = WartoscZnana(it.key(), &znana);
        const QVariant v = znana ? zTabeli : WartoscUzycia(it.value(), 0);
        if (!v.isValid())
            z.nieznane << it.key() + QStringLiteral("()");
        raport.registerFunction(it.key(), [v](const QVariantList&) { return v.isValid() ? v : QVariant(Tekst(kDlugoscNieznanejZmiennej)); });
    }
    const QMap<QString, Uzycie> zmienne = nazwy.zmienne;
    QStringList& nieznane = z.nieznane;
    for (auto it = zmienne.begin(); it != zmienne.end(); ++it) {
        bool znana = false;
        WartoscZnana(it.key(), &znana);
        if (!znana && !ZmiennaPozycjonujaca(it.key()) && !WartoscUzycia(it.value(), 0).isValid())
            nieznane << it.key();
    }
    raport.setVariableHandler([zmienne](const QString& nazwa) -> QVariant {
        if (ZmiennaPozycjonujaca(nazwa))
            return QString();
        bool znana = false;
        const QVariant v = WartoscZnana(nazwa, &znana);
        if (znana)
            return v;
        const Uzycie u = zmienne.value(nazwa.toUpper());
        const QVariant zUzycia = WartoscUzycia(u, 0);
        if (zUzycia.isValid())
            return zUzycia;
        return Tekst(kDlugoscNieznanejZmiennej);
    });
}

} // namespace szablonytest
