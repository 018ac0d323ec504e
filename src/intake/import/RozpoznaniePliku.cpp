// Recognition of an incoming file and its description. Character positions count from 1. A classic
// name is the kind or member letter, the year's last digit, the period, the voivodeship character,
// the commune part and, for one budget unit, "QV" with its REGON and REGON_2; a public-debt name is
// "PRB__", nine characters of REGON or codes, "_", the period, "_", the year, "QV" and REGON_2;
// packages are "QV__"/"VEK_" archives or .XML files.

#include "RozpoznaniePliku.h"

#include "coded/dtmImport.h"
#include "dtmUnArchQV.h"

#include "core/data/dmMainQV.h"
#include "core/services/Okresy.h"
#include "core/services/Sciezki.h"
#include "core/services/TypySprawozdan.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/dbf/Dbf.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <exception>

namespace rozpoznanie {
namespace {

// XML packages are told apart by the tags in their first bytes.
constexpr int kBajtyXml = 500;

QChar Znak(const QString& s, int n)
{
    return n >= 1 && n <= s.size() ? s.at(n - 1) : QChar();
}

QString Znaki(const QString& s, int od, int ile)
{
    return s.mid(od - 1, ile);
}

bool Cyfra(QChar c) { return c >= u'0' && c <= u'9'; }
bool Litera(QChar c) { return c >= u'A' && c <= u'Z'; }
bool KodOkresu(QChar c) { return (c >= u'1' && c <= u'4') || (c >= u'A' && c <= u'L'); }

// A contractor is named by two letters followed by the extension's full stop.
bool NazwaWykonawcy(const QString& n)
{
    return Litera(Znak(n, 4)) && Litera(Znak(n, 5)) && Znak(n, 6) == u'.';
}

// Everything but the name and the folder back to its empty value.
void Wyczysc(TWczytywanyPlik& p)
{
    TWczytywanyPlik pusty;
    pusty.Nazwa = p.Nazwa;
    pusty.Katalog = p.Katalog;
    p = pusty;
}

// A public-debt archive in its older form, one underscore after "PRB", read as the usual form so
// that every position below holds for both.
QString PostacPRB(const TWczytywanyPlik& p)
{
    const QString& n = p.Nazwa;
    if (p.Archiwum && n.startsWith(QLatin1String("PRB_")) && Znak(n, 5) != u'_')
        return QStringLiteral("PRB_") + n.mid(3);
    return n;
}

QString BezRozszerzenia(const QString& n)
{
    const int kropka = n.lastIndexOf(u'.');
    return kropka < 0 ? n : n.left(kropka);
}

// ---- Name rules: each gives a kind, or 0 and the next rule is tried ------------------------------

int RegulaPRB(TWczytywanyPlik& p)
{
    const QString& n = p.Nazwa;
    if (!n.contains(QLatin1String("PRB")) || n.size() < 19)
        return 0;
    if (n.endsWith(QLatin1String(".DBF"))) {
        if (Znak(n, 4) == u'N' || Znaki(n, 4, 2) == QLatin1String("ZE"))
            return TWczytywanyPlik::SprawozdaniaPRB;
        if (Znaki(n, 4, 2) == QLatin1String("_X")) {
            p.Spis = true;
            return TWczytywanyPlik::SprawozdaniaPRB;
        }
        return 0;
    }
    // The archive or a numbered copy of it.
    if (n.contains(QLatin1String(".Z"))) {
        p.Archiwum = true;
        if (Znaki(PostacPRB(p), 4, 2) == QLatin1String("__"))
            return TWczytywanyPlik::SprawozdaniaPRB;
    }
    return 0;
}

int RegulaCzlonu(TWczytywanyPlik& p)
{
    const QString& n = p.Nazwa;
    if (!n.endsWith(QLatin1String(".DBF")))
        return 0;
    const QChar litera = Znak(n, 1);
    if (!(Cyfra(litera) || Litera(litera)) || !Cyfra(Znak(n, 2)) || !KodOkresu(Znak(n, 3)))
        return 0;
    int rodzaj = TWczytywanyPlik::Sprawozdania;
    if (litera == u'H') {
        rodzaj = TWczytywanyPlik::ListaVEK;
        p.Wykonawca = true;
    } else if (litera == u'V') {
        rodzaj = TWczytywanyPlik::DaneKontrolne;
        p.Wykonawca = true;
    } else {
        if (!QStringLiteral("0123456789BCDEFGLMNPSTUWXZ").contains(litera))
            return 0;
        // E, L and M members serve two tables each; only the Rb-50, Rb-27ZZ and Rb-34 ones can be
        // read by themselves.
        if (litera == u'E' || litera == u'L') {
            const QString typ = TypSprawozdaniaZPliku(n, p.Katalog);
            if (typ != QLatin1String("RB50") && typ != QLatin1String("RBZZ"))
                return 0;
            p.RB50RBZZ = true;
        } else if (litera == u'M' && TypSprawozdaniaZPliku(n, p.Katalog) != QLatin1String("RB34")) {
            return 0;
        }
    }
    if (NazwaWykonawcy(n))
        p.Wykonawca = true;
    if (litera == u'X')
        p.Spis = true;
    return rodzaj;
}

int RegulaArchiwum(TWczytywanyPlik& p)
{
    const QString& n = p.Nazwa;
    const QChar litera = Znak(n, 1);
    if (!n.endsWith(QLatin1String(".ZIP")) || !QStringLiteral("BHMRZ").contains(litera) || !Cyfra(Znak(n, 2))
        || !KodOkresu(Znak(n, 3)))
        return 0;
    p.Archiwum = true;
    if (litera == u'H' || litera == u'Z') {
        p.Wykonawca = true;
        return litera == u'H' ? TWczytywanyPlik::ListaVEK : TWczytywanyPlik::DaneKontrolne;
    }
    if (NazwaWykonawcy(n))
        p.Wykonawca = true;
    if (litera == u'B')
        return TWczytywanyPlik::SprawozdaniaBilansowe;
    p.RB50RBZZ = litera == u'M';
    return TWczytywanyPlik::Sprawozdania;
}

// The first bytes of an XML file. A value is taken only when it lies wholly within them.
class PoczatekXml {
public:
    explicit PoczatekXml(QByteArray bajty) : m_b(std::move(bajty)) {}

    bool Zawiera(const char* tekst) const { return m_b.contains(tekst); }

    // The position right after the tag, -1 when it is not there.
    qsizetype Za(const char* znacznik) const
    {
        const qsizetype p = m_b.indexOf(znacznik);
        return p < 0 ? -1 : p + qsizetype(qstrlen(znacznik));
    }
    QString Wycinek(qsizetype od, qsizetype ile) const
    {
        return od < 0 || od + ile > m_b.size() ? QString() : QString::fromLatin1(m_b.mid(od, ile));
    }
    QByteArray Bajty(qsizetype od, qsizetype ile) const { return od < 0 ? QByteArray() : m_b.mid(od, ile); }
    // ile characters after the tag.
    QString Po(const char* znacznik, qsizetype ile) const { return Wycinek(Za(znacznik), ile); }
    // The text after the tag up to the next "<", at most maks characters.
    QString DoZnacznika(const char* znacznik, qsizetype maks) const
    {
        const qsizetype od = Za(znacznik);
        const qsizetype koniec = od < 0 ? -1 : m_b.indexOf('<', od);
        return koniec < 0 ? QString() : QString::fromLatin1(m_b.mid(od, koniec - od)).left(maks);
    }
    // The text of the element that the first closing tag ends.
    QString PrzedZamknieciem(const char* zamkniecie) const
    {
        const qsizetype koniec = m_b.indexOf(zamkniecie);
        const qsizetype poczatek = koniec < 0 ? -1 : m_b.lastIndexOf('>', koniec - 1);
        return poczatek < 0 ? QString() : QString::fromLatin1(m_b.mid(poczatek + 1, koniec - poczatek - 1));
    }

private:
    QByteArray m_b;
};

void CzytajPaczkeWlasna(TWczytywanyPlik& p, const PoczatekXml& x)
{
    p.Czastkowe = true;
    p.RokPliku = Znaki(p.Nazwa, 9, 2);
    p.OkresPliku = Znaki(p.Nazwa, 11, 1);
    if (const QString rok = x.Po("<Rok>", 2); !rok.isEmpty())
        p.RokPliku = rok;
    p.WK = x.Po("<WK>", 2);
    p.PK = x.Po("<PK>", 2);
    p.GK = x.Po("<GK>", 2);
    p.GT = x.Po("<GT>", 1);
    p.Regon = x.Po("<REGON>", 9);
    p.Regon2 = x.Po("<REGON_2>", 5);
    p.TypJednostki = x.DoZnacznika("<TYP>", 10);
}

void CzytajPaczkeKodowana(TWczytywanyPlik& p, const PoczatekXml& x)
{
    p.RokPliku = x.DoZnacznika("<Rok>", 10).right(2);
    const QString typOkresu = x.Po("<TypOkresu>", 1) == QLatin1String("K") ? QStringLiteral("Kwartal") : QStringLiteral("Miesiac");
    p.OkresPliku = TdtmImport::KodOkresuPaczki(typOkresu, x.PrzedZamknieciem("</Okres>"));
    p.WK = x.Po("<WK>", 2);
    p.PK = x.Po("<PK>", 2);
    p.GK = x.Po("<GK>", 2);
    p.GT = x.Po("<GT>", 1);
    p.Regon = x.Po("<Regon>", 9);
    // A budget unit's Regon carries its REGON_2 straight after the nine digits.
    const qsizetype zaRegonem = x.Za("<Regon>") < 0 ? -1 : x.Za("<Regon>") + 9;
    if (!p.Regon.isEmpty() && x.Bajty(zaRegonem, 8) != "</Regon>")
        p.Regon2 = x.Wycinek(zaRegonem, 5);
    p.TypJednostki = x.DoZnacznika("<Typ>", 10);
    if (p.TypJednostki.trimmed() == QLatin1String("QV"))
        p.PlikQV = true;
}

int RegulaXml(TWczytywanyPlik& p)
{
    p.JednostkaZnaleziona = true;
    p.PlikQV = p.Nazwa.startsWith(QLatin1String("SPRAWOQV"));
    QFile plik(dbf::findFileAnyCase(p.Katalog, p.Nazwa));
    if (plik.fileName().isEmpty() || !plik.open(QIODevice::ReadOnly))
        return 0;
    const PoczatekXml x(plik.read(kBajtyXml));
    // The own package writes its year with two digits.
    const qsizetype rok = x.Za("<Rok>");
    if (rok >= 0 && x.Bajty(rok + 2, 6) == "</Rok>") {
        CzytajPaczkeWlasna(p, x);
        return TWczytywanyPlik::PaczkaXML;
    }
    if (!x.Zawiera("<PaczkaSprawozdan"))
        return 0;
    CzytajPaczkeKodowana(p, x);
    return TWczytywanyPlik::PaczkaXML;
}

int RegulaPaczki(TWczytywanyPlik& p)
{
    const QString& n = p.Nazwa;
    if (n.endsWith(QLatin1String(".XML")))
        return RegulaXml(p);
    if (!n.endsWith(QLatin1String(".ZIP")))
        return 0;
    const bool qv = n.startsWith(QLatin1String("QV__"));
    if (!qv && !n.startsWith(QLatin1String("VEK_")))
        return 0;
    p.JednostkaZnaleziona = true;
    p.RokPliku = Znaki(n, 7, 2);
    p.OkresPliku = Znaki(n, 5, 1);
    p.Archiwum = true;
    p.PlikQV = qv;
    return TWczytywanyPlik::PaczkaXML;
}

int RozpoznajNazwe(TWczytywanyPlik& p)
{
    if (p.Nazwa.size() < 6)
        return 0;
    for (int (*regula)(TWczytywanyPlik&) : {RegulaPRB, RegulaCzlonu, RegulaArchiwum, RegulaPaczki}) {
        if (const int rodzaj = regula(p))
            return rodzaj;
        Wyczysc(p);
    }
    return 0;
}

// ---- Year, period and unit -----------------------------------------------------------------------

// The year of a classic name from its one digit, placed by the current period's year: up to "19"
// within 2000-2019 ("0" always 2010); from "20" on the year with that last digit among the eight
// before the current one, the current one and the next.
QString RokZCyfry(QChar cyfra)
{
    bool liczba = false;
    int biezacy = dtmMainQV->MemMain()->FieldByName(QStringLiteral("ROK")).AsString().toInt(&liczba);
    if (!liczba)
        biezacy = 0;
    const int d = cyfra.digitValue();
    if (biezacy >= 20) {
        for (int r = biezacy - 8; r <= biezacy + 1; ++r)
            if (r % 10 == d)
                return QString::number(r % 100).rightJustified(2, u'0');
    }
    QString rok = QStringLiteral("0") + cyfra;
    if (biezacy - 5 > d)
        rok[0] = u'1';
    return rok == QLatin1String("00") ? QStringLiteral("10") : rok;
}

// The voivodeship code from its one character: a digit d is (d + 1) x 2, A to F 22 to 32.
QString WojewodztwoZeZnaku(QChar c)
{
    int kod = 0;
    if (Cyfra(c))
        kod = (c.digitValue() + 1) * 2;
    else if (c >= u'A' && c <= u'F')
        kod = (c.unicode() - u'A' + 11) * 2;
    else
        return {};
    return QString::number(kod).rightJustified(2, u'0');
}

void RokOkresJednostka(TWczytywanyPlik& p, TdtmUnArchQV& modul)
{
    const QString& n = p.Nazwa;
    if (n.size() < 8 || p.Rodzaj == TWczytywanyPlik::PaczkaXML)
        return;
    if (p.Rodzaj == TWczytywanyPlik::SprawozdaniaPRB) {
        const QString m = PostacPRB(p);
        const bool prbn = m.startsWith(QLatin1String("PRBN"));
        p.RokPliku = Znaki(m, prbn ? 17 : 18, 2);
        p.OkresPliku = Znaki(m, prbn ? 15 : 16, 1);
        p.Regon = Znaki(m, prbn ? 5 : 6, 9);
        KodyJednostkiRejestru vek;
        p.JednostkaZnaleziona = modul.JestVEKWRejestrze(p.RokPliku, p.OkresPliku, p.Regon, &vek);
        if (p.JednostkaZnaleziona)
            p.IdVek = vek.idVek;
        return;
    }
    p.RokPliku = RokZCyfry(Znak(n, 2));
    p.OkresPliku = Znaki(n, 3, 1);
    if (p.Wykonawca) {
        p.KodWykonawcy = Znaki(n, 4, 2);
        return;
    }
    p.WK = WojewodztwoZeZnaku(Znak(n, 4));
    p.Zwiazek = Znak(n, 5) == u'Z';
    if (p.Zwiazek) {
        p.KodZwiazku = Znaki(n, 6, 3);
        KodyJednostkiRejestru zwiazek;
        p.JednostkaZnaleziona = modul.JestJednostkaZwiazku(p.RokPliku, p.OkresPliku, p.WK, p.KodZwiazku, &zwiazek);
        if (p.JednostkaZnaleziona) {
            p.PK = zwiazek.pk;
            p.GK = zwiazek.gk;
            p.GT = zwiazek.gt;
        }
        return;
    }
    p.PK = Znaki(n, 5, 2);
    p.GK = Znaki(n, 7, 2);
    KodyJednostkiRejestru gmina;
    p.JednostkaZnaleziona = modul.JestJednostka(p.RokPliku, p.OkresPliku, p.WK, p.PK, p.GK, &gmina);
    if (p.JednostkaZnaleziona)
        p.GT = gmina.gt;
}

// One budget unit's file: "QV" where the name shape puts it, then the unit by its REGON and REGON_2.
void PlikJednostki(TWczytywanyPlik& p, TdtmUnArchQV& modul)
{
    const QString n = p.Rodzaj == TWczytywanyPlik::SprawozdaniaPRB ? PostacPRB(p) : p.Nazwa;
    const bool prbn = n.startsWith(QLatin1String("PRBN"));
    const QLatin1String qv("QV");
    switch (p.Rodzaj) {
    case TWczytywanyPlik::SprawozdaniaPRB:
        p.PlikQV = Znaki(n, prbn ? 19 : 20, 2) == qv;
        break;
    case TWczytywanyPlik::Sprawozdania:
    case TWczytywanyPlik::SprawozdaniaBilansowe:
        p.PlikQV = !p.Wykonawca && Znaki(n, 9, 2) == qv;
        break;
    case TWczytywanyPlik::PaczkaXML:
        p.PlikQV = p.PlikQV || Znaki(n, 7, 2) == qv;
        break;
    default:
        break;
    }
    if (!p.PlikQV)
        return;
    const QString baza = BezRozszerzenia(n);
    if (p.Rodzaj == TWczytywanyPlik::SprawozdaniaPRB) {
        p.Regon2 = Znaki(baza, prbn ? 21 : 22, 5);
    } else if (p.Rodzaj != TWczytywanyPlik::PaczkaXML) {
        p.Regon = Znaki(baza, 11, 9);
        p.Regon2 = Znaki(baza, 20, 5);
    }
    if (modul.JestJednostkaZDanymi(p.RokPliku, p.OkresPliku, p.Regon, p.Regon2)) {
        p.IdQv = modul.qryQVDop->FieldByName(QStringLiteral("ID_QV")).AsInteger();
        p.JednostkaZnaleziona = true;
    }
}

// ---- Description ---------------------------------------------------------------------------------

// What a member letter holds, as the description names it.
QString FrazaSprawozdania(QChar litera)
{
    static const QHash<QChar, QString> frazy{
        {u'1', QStringLiteral(" o stanie środków na rachunkach bankowych ")},
        {u'T', QStringLiteral(" o stanie środków na rachunkach bankowych ")},
        {u'2', QStringLiteral(" \"Rachunek zysków i strat jednostki (wariant porównawczy)\" ")},
        {u'3', QStringLiteral(" \"Zestawienie zmian w funduszu jednostki\" ")},
        {u'4', QStringLiteral(" o wydatkach strukturalnych")},
        {u'6', QStringLiteral(" uzupełniającym o stanie należności")},
        {u'7', QStringLiteral(" uzupełniającym o stanie zobowiązań według tytułów dłużnych")},
        {u'8', QStringLiteral(" o stanie zobowiązań oraz należności Skarbu Państwa")},
        {u'B', QStringLiteral("  z wykonania planów finansowych zakładów budżetowych ")},
        {u'C', QStringLiteral("  z wykonania planów finansowych funduszy celowych ")},
        {u'D', QStringLiteral(" o dochodach budżetowych")},
        {u'E', QStringLiteral(" RB50 o dotacjach ")},
        {u'F', QStringLiteral(" o nadwyżce/deficycie")},
        {u'G', QStringLiteral("  z wykonania planów finansowych gospodarstw pomocniczych ")},
        {u'H', QStringLiteral("Plik z listą VEK ")},
        {u'L', QStringLiteral(" RBZZ z wykonania planów dochodów ")},
        {u'M', QStringLiteral("  sprawozdanie z wykonania planów finansowych dochodów własnych")},
        {u'N', QStringLiteral(" o stanie należności wg tytułów")},
        {u'O', QStringLiteral(" bilansu jednostkowego")},
        {u'P', QStringLiteral(" z wykonania podstawowych dochodów podatkowych")},
        {u'S', QStringLiteral("  z wykonania planów finansowych środków specjalnych ")},
        {u'U', QStringLiteral("/wniosku o przyznanie części subwencji rekompensującej utracone dochody")},
        {u'V', QStringLiteral("Plik z danymi kontrolnymi ")},
        {u'W', QStringLiteral(" o wydatkach budżetowych")},
        {u'Z', QStringLiteral(" o stanie zobowiązań wg tytułów dłużnych oraz gwarancji i poręczeń")},
        {u'_', QStringLiteral(" RBZZ z wykonania planów dochodów - dane uzupełniające")},
    };
    return frazy.value(litera);
}

// The head of a classic file's description; the supplement to an archive's list ("0") is named
// only in a budget unit's file.
QString Glowa(const TWczytywanyPlik& p, bool plikQV)
{
    if (p.Archiwum) {
        if (p.RB50RBZZ)
            return QStringLiteral("Plik ze sprawozdaniami RB50 i RBZZ");
        return p.Rodzaj == TWczytywanyPlik::SprawozdaniaBilansowe ? QStringLiteral("Plik ze sprawozdaniami bilansowymi")
                                                                  : QStringLiteral("Plik ze sprawozdaniami");
    }
    if (p.Spis)
        return QStringLiteral("Plik ze spisem sprawozdań");
    if (plikQV && p.Nazwa.startsWith(u'0'))
        return QStringLiteral("Plik uzupełniający dla spisu sprawozdań");
    return QStringLiteral("Plik ze sprawozdaniem") + FrazaSprawozdania(Znak(p.Nazwa, 1));
}

QString GlowaPRB(const TWczytywanyPlik& p)
{
    if (p.Spis)
        return QStringLiteral("Plik ze spisem sprawozdań PRB");
    if (p.Archiwum)
        return QStringLiteral("Plik ze sprawozdaniami PRB");
    return QStringLiteral("Plik ze sprawozdaniem") + FrazaSprawozdania(Znak(p.Nazwa, 4));
}

} // namespace
} // namespace rozpoznanie

bool RozpoznajPlik(TWczytywanyPlik& plik, TdtmUnArchQV& modul)
{
    using namespace rozpoznanie;
    plik.Nazwa = plik.Nazwa.toUpper();
    Wyczysc(plik);
    try {
        plik.Rodzaj = RozpoznajNazwe(plik);
        if (plik.Rodzaj != TWczytywanyPlik::Nierozpoznany) {
            RokOkresJednostka(plik, modul);
            PlikJednostki(plik, modul);
            modul.RokPliku = plik.RokPliku;
            modul.OkresPliku = plik.OkresPliku;
            plik.OkresZainicjowany = modul.CzyOkresIstnieje(plik.RokPliku, plik.OkresPliku);
            OpiszPlik(plik, modul);
        }
    } catch (const std::exception&) {
        // A file that cannot be examined is not recognised.
        Wyczysc(plik);
    }
    return plik.JednostkaZnaleziona || plik.PlikQV;
}

void OpiszPlik(TWczytywanyPlik& plik, TdtmUnArchQV& modul)
{
    using namespace rozpoznanie;
    const TWczytywanyPlik& p = plik;
    const bool qv = p.PlikQV;
    const QString P = QStringLiteral(" - Rok ") + PelnyRok(p.RokPliku) + QStringLiteral(", ") + NazwaOkresuRzymskaDuza(p.OkresPliku);
    const QString C = p.WK + p.PK + p.GK + p.GT;
    const auto N = [&] {
        const QString nazwa = modul.NazwaJednostkiVEK(p.WK, p.PK, p.GK, p.GT, p.Zwiazek ? QStringLiteral("0") + p.KodZwiazku : QString());
        return nazwa.isEmpty() ? QString() : QStringLiteral(" - ") + nazwa;
    };
    const auto W1 = [&] {
        return modul.JestJednostkaOKodach(p.WK, p.PK, p.GK) ? QString() : QStringLiteral("\r\nUWAGA! Niezgodna VEK.");
    };
    const QString W2 = p.OkresZainicjowany ? QString() : QStringLiteral("\r\nUWAGA! W programie nie zainicjowano takiego okresu.");
    const QString W3 = p.JednostkaZnaleziona ? QString()
                                             : QStringLiteral("\r\nUWAGA! Brak Jednostki na liście VEK obsługiwanych przez użytkownika.");
    const QString wykonawca = QStringLiteral(" dla wykonawcy ") + p.KodWykonawcy;
    const QString zwiazek = C + QLatin1Char(' ') + p.KodZwiazku;

    QString tekst;
    switch (p.Rodzaj) {
    case TWczytywanyPlik::DaneKontrolne:
        tekst = QStringLiteral("Plik z danymi kontrolnymi") + P;
        if (p.Wykonawca)
            tekst += wykonawca;
        else if (p.Zwiazek)
            tekst += QStringLiteral(" dla Związku VEK ") + zwiazek + N();
        else
            tekst += QStringLiteral(" dla VEK ") + C + (qv ? QString() : N());
        if (qv && !p.Wykonawca)
            tekst += (p.JednostkaZnaleziona ? QString() : W1()) + W2;
        break;
    case TWczytywanyPlik::ListaVEK:
        tekst = QStringLiteral("Plik z listą VEK") + P + wykonawca;
        break;
    case TWczytywanyPlik::Sprawozdania:
    case TWczytywanyPlik::SprawozdaniaBilansowe:
        if (!qv && p.Rodzaj == TWczytywanyPlik::SprawozdaniaBilansowe)
            tekst = P;
        else if (p.Wykonawca)
            tekst = Glowa(p, qv) + P + QStringLiteral(" od wykonawcy ") + p.KodWykonawcy;
        else
            tekst = Glowa(p, qv) + P
                    + (p.Zwiazek ? QStringLiteral(" ze Związku VEK ") + zwiazek : QStringLiteral(" z VEK ") + C) + N()
                    + (qv ? W1() + W2 : QString());
        break;
    case TWczytywanyPlik::SprawozdaniaPRB:
        tekst = GlowaPRB(p) + P + (qv ? QString() : QStringLiteral(" z VEK ")) + W3;
        break;
    case TWczytywanyPlik::PaczkaXML:
        tekst = (p.Czastkowe ? QStringLiteral("Plik zawiera sprawozdania cząstkowe\r\n") : QString())
                + QStringLiteral("Plik w formacie XML.") + P;
        break;
    default:
        plik.Opis.clear();
        return;
    }
    plik.Opis = (qv ? QStringLiteral("Plik zawiera sprawozdania dla QV   \r\n") : QStringLiteral("Plik zawiera sprawozdania dla VEK   \r\n"))
                + tekst;
}
