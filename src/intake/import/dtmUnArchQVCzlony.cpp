// The member tables of an unpacked archive: their names after the archive's, opening them by report
// type, their in-memory orders.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVCzytnikiWspolne.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"

#include "platform/dbf/Dbf.h"
#include "platform/dbf/Table.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace {

const QString kPorzadekRb3x = QStringLiteral("RODZ+DZIAL+ROZDZIAL");

// Every member table, by the database table it reads.
const char* const kTabeleCzlonow[] = {
    "QVD2",       "QVW2",       "QVZ2",          "QVZ2KZ",      "QVZ2PW",       "QVZ2KP",      "QVZ2ZB",
    "QVN2",       "QVN21",      "QVN21B",        "QVP2",        "QVU2",         "QVRBST",      "QVZS",
    "QVFJ",       "QVWS",       "QVUN",          "QVUZ",        "QVRB30",       "QVRB31",      "QVRB32",
    "QVRB33",     "QVRB34",     "QVRB50",        "QVRBZZ",      "QVRBZZDU",     "QVZN2",       "QVBILJ",
    "QVBILPOZ",   "QVUWAGI",    "QVSPRAWOZD",    "QVSPRAWOZDPODPISY",           "QVSPRAWPLAN", "QVOBS",
    "QVDOP",      "QVBLEDY",    "KONTR",         "QVSPRAWOZDPARAMS",            "QVZ2JEDNOSTKI", "QVNWS",
    "QVPRBZE",    "QVPRBZF",    "QVPRBZK",       "QVPRBZP",     "QVPRBN"};

// Members that keep their name whatever the archive is called.
const std::pair<const char*, const char*> kStaleNazwy[] = {
    {"QVSPRAWOZDPARAMS", "QVSPRAWOZDPARAMS.DBF"}, {"QVZ2JEDNOSTKI", "qvz2Jednostki.DBF"}, {"QVNWS", "QVNWS.DBF"}};

// The header group, in the order it opens: headers, signatories, plan, errors, units, unit details;
// the same letters at the fifth place of a public-debt archive's members.
const std::pair<const char*, char> kGrupaNaglowkow[] = {{"QVSPRAWOZD", 'X'}, {"QVSPRAWOZDPODPISY", '0'},
                                                        {"QVSPRAWPLAN", 'Q'}, {"QVBLEDY", 'Y'},
                                                        {"QVOBS", 'J'},       {"QVDOP", 'I'}};

// The members a report type reads besides the header group.
const QHash<QString, QStringList>& TabeleTypu()
{
    static const QStringList bilans{"QVBILJ", "QVBILPOZ", "QVUWAGI"};
    static const QHash<QString, QStringList> tabele{
        {"D", {"QVD2"}},
        {"W", {"QVW2"}},
        {"Z", {"QVZ2", "QVZ2KZ", "QVZ2JEDNOSTKI", "QVZ2PW", "QVZ2KP", "QVZ2ZB"}},
        {"N", {"QVN2", "QVN21", "QVN21B"}},
        {"P", {"QVP2"}},
        {"U", {"QVU2"}},
        {"ST", {"QVRBST"}},
        {"ZS", {"QVZS", "QVUWAGI"}},
        {"WS", {"QVWS"}},
        {"UN", {"QVUN"}},
        {"UZ", {"QVUZ"}},
        {"NWS", {"QVNWS"}},
        {"FJ", {"QVFJ", "QVUWAGI"}},
        {"RB30", {"QVRB30"}},
        {"RB31", {"QVRB31"}},
        {"RB32", {"QVRB32"}},
        {"RB33", {"QVRB33"}},
        {"RB34", {"QVRB34"}},
        {"RB50", {"QVRB50"}},
        {"RBZZ", {"QVRBZZ"}},
        {"RBZZDU", {"QVRBZZDU"}},
        {"PRBZ", {"QVPRBZE", "QVPRBZF", "QVPRBZK", "QVPRBZP"}},
        {"PRBN", {"QVPRBN"}},
        {"BILJ", bilans},
        {"BILL", bilans},
        {"ZN", {"QVZN2"}}};
    return tabele;
}

QString ZLitera(const QString& nazwa, int pozycja, QChar litera)
{
    QString wynik = nazwa;
    wynik[pozycja] = litera;
    return wynik;
}

bool JestRbSt(const QString& nazwa, const QString& katalog)
{
    try {
        return TypSprawozdaniaZPliku(nazwa, katalog) == QLatin1String("ST");
    } catch (...) {
        return false;
    }
}

// "T" and "1" have held Rb-ST and the remarks in either order: the member with the field RR is
// Rb-ST. A T member without it (or an unreadable one) holds the remarks and Rb-ST is looked for
// under 1; with neither present the remarks are under 1, as balance archives carry them.
std::pair<QChar, QChar> LiteryRbStIUwag(const QString& nazwa, const QString& katalog)
{
    const QString t = ZLitera(nazwa, 0, u'T');
    if (JestRbSt(t, katalog))
        return {u'T', u'1'};
    if (!czytniki::OtwarteCzlony::Plik(katalog, t).isEmpty() || JestRbSt(ZLitera(nazwa, 0, u'1'), katalog))
        return {u'1', u'T'};
    return {u'T', u'1'};
}

// A public-debt name with one underscore after "PRB" (its REGON starts at the fifth character, the
// receivables member's too) gets the second, so that every member name derives from one form.
QString PostacPrb(const QString& nazwa)
{
    const bool jedenPodkreslnik = nazwa.size() > 15 && nazwa.at(13) == u'_' && nazwa.at(15) == u'_';
    return jedenPodkreslnik ? QStringLiteral("PRB__") + nazwa.mid(4) : nazwa;
}

bool MaPola(const QString& plik, const QStringList& pola)
{
    try {
        // The fields are the header's: a member the read holds open or has described tells them
        // without another look.
        const std::shared_ptr<const dbf::Reader> opis = czytniki::OtwarteCzlony::Opisany(plik);
        for (const QString& pole : pola)
            if (opis->fieldIndex(pole) < 0)
                return false;
        return true;
    } catch (...) {
        return false;
    }
}

// The member's file in the folder, whatever the case of its letters; empty when missing.
QString PlikCzlonu(const dbf::Table& tabela, const QString& katalog)
{
    return czytniki::OtwarteCzlony::Plik(katalog, QFileInfo(tabela.FileName()).fileName());
}

// Opens a named member found in the folder; true when it is open or has no file there.
bool OtworzCzlon(dbf::Table* tabela, const QString& katalog)
{
    if (!tabela || tabela->FileName().isEmpty() || tabela->Active())
        return true;
    const QString plik = PlikCzlonu(*tabela, katalog);
    if (plik.isEmpty())
        return true;
    try {
        tabela->SetFileName(plik);
        tabela->Open();
        return true;
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("TdtmUnArchQV.OtworzTabeleDbf"),
                           QStringLiteral("Błąd otwarcia tabeli danych:\r\n") + QFileInfo(plik).fileName());
        return false;
    }
}

} // namespace

void TdtmUnArchQV::UtworzTabeleCzlonow()
{
    for (const char* nazwa : kTabeleCzlonow) {
        auto* t = new dbf::Table(this);
        t->SetName(QStringLiteral("tblDbf") + QLatin1String(nazwa));
        // During a read the tables and the readers share each member's opening.
        t->SetReaderSource(&czytniki::OtwarteCzlony::Otworz);
        m_czlony.insert(QLatin1String(nazwa), t);
    }
}

dbf::Table* TdtmUnArchQV::TabelaCzlonu(const QString& tabela) const
{
    dbf::Table* t = m_czlony.value(tabela.toUpper());
    return t && !t->FileName().isEmpty() ? t : nullptr;
}

void TdtmUnArchQV::ZamknijTabeleDbf()
{
    for (dbf::Table* t : std::as_const(m_czlony))
        t->Close();
}

QList<TdtmUnArchQV*>& TdtmUnArchQV::ModulyImportu()
{
    static QList<TdtmUnArchQV*> moduly;
    return moduly;
}

void ZamknijTabeleImportu()
{
    for (TdtmUnArchQV* m : std::as_const(TdtmUnArchQV::ModulyImportu()))
        m->ZamknijTabeleDbf();
}

void TdtmUnArchQV::NazwyCzlonow(const QString& nazwaPliku)
{
    ZamknijTabeleDbf();
    for (dbf::Table* t : std::as_const(m_czlony)) {
        t->SetFileName(QString());
        t->SetIndexFieldNames(QString());
    }
    const QString katalog = DBt_QV();
    // Some forty names, most of them not in the archive: the folder is listed once for all (once
    // for the whole read when one is running).
    std::optional<czytniki::OtwarteCzlony> czlony;
    if (!czytniki::OtwarteCzlony::Trwa())
        czlony.emplace();
    const auto nazwij = [&](const QString& tabela, const QString& czlon) {
        const QString plik = czytniki::OtwarteCzlony::Plik(katalog, czlon);
        m_czlony.value(tabela)->SetFileName(plik.isEmpty() ? QDir(katalog).filePath(czlon) : plik);
    };
    for (const auto& [tabela, plik] : kStaleNazwy)
        nazwij(QLatin1String(tabela), QLatin1String(plik));

    const QString baza = QFileInfo(nazwaPliku).completeBaseName();
    if (baza.isEmpty())
        return;
    if (baza.startsWith(QLatin1String("PRB"), Qt::CaseInsensitive) && baza.size() > 5) {
        const QString nazwa = PostacPrb(baza + QStringLiteral(".dbf"));
        for (const auto& [tabela, litera] : kGrupaNaglowkow)
            nazwij(QLatin1String(tabela), ZLitera(nazwa, 4, QLatin1Char(litera)));
        for (const char* czesc : {"E", "F", "K", "P"})
            nazwij(QStringLiteral("QVPRBZ") + QLatin1String(czesc),
                   nazwa.left(3) + QStringLiteral("Z") + QLatin1String(czesc) + nazwa.mid(5));
        nazwij(QStringLiteral("QVPRBN"), QStringLiteral("PRBN") + nazwa.mid(5));
        return;
    }
    const QString nazwa = baza + QStringLiteral(".dbf");
    const auto [rbSt, uwagi] = LiteryRbStIUwag(nazwa, katalog);
    // E, L and M serve two tables each: which one is read follows from the report type.
    const std::pair<const char*, QChar> litery[] = {
        {"QVD2", u'D'},     {"QVW2", u'W'},     {"QVZ2", u'Z'},     {"QVZ2KZ", u'K'},   {"QVZ2PW", u'A'},
        {"QVZ2KP", u'E'},   {"QVZ2ZB", u'L'},   {CzyPostac2008(QStringLiteral("N")) ? "QVN21" : "QVN2", u'N'},
        {"QVN21B", u'5'},   {"QVP2", u'P'},     {"QVU2", u'U'},     {"QVRBST", rbSt},   {"QVZS", u'2'},
        {"QVFJ", u'3'},     {"QVWS", u'4'},     {"QVUN", u'6'},     {"QVUZ", u'7'},     {"QVRB30", u'B'},
        {"QVRB31", u'G'},   {"QVRB32", u'S'},   {"QVRB33", u'C'},   {"QVRB34", u'M'},   {"QVRB50", u'E'},
        {"QVRBZZ", u'L'},   {"QVRBZZDU", u'_'}, {"QVZN2", u'8'},    {"QVBILJ", u'O'},   {"QVBILPOZ", u'M'},
        {"QVUWAGI", uwagi}, {"KONTR", u'V'}};
    for (const auto& [tabela, litera] : litery)
        nazwij(QLatin1String(tabela), ZLitera(nazwa, 0, litera));
    for (const auto& [tabela, litera] : kGrupaNaglowkow)
        nazwij(QLatin1String(tabela), ZLitera(nazwa, 0, QLatin1Char(litera)));
}

bool TdtmUnArchQV::OtworzTabeleDbf(const QString& typ)
{
    const QString katalog = DBt_QV();
    for (const QString& tabela : TabeleTypu().value(typ))
        if (!OtworzCzlon(m_czlony.value(tabela), katalog))
            return false;
    for (const auto& [tabela, litera] : kGrupaNaglowkow)
        if (!OtworzCzlon(m_czlony.value(QLatin1String(tabela)), katalog))
            return false;
    return true;
}

void TdtmUnArchQV::UtworzIndeksyDbf()
{
    ZamknijTabeleDbf();
    const QString katalog = DBt_QV();
    // Xndx and Yndx on IDSPRAW; Bndx, Gndx, Sndx and Cndx on the expression. A member without the
    // fields keeps its file order, as a failed index left it.
    const QString idSpraw = QStringLiteral("IDSPRAW");
    const std::pair<const char*, QString> porzadki[] = {{"QVSPRAWOZD", idSpraw},    {"QVBLEDY", idSpraw},
                                                        {"QVRB30", kPorzadekRb3x}, {"QVRB31", kPorzadekRb3x},
                                                        {"QVRB32", kPorzadekRb3x}, {"QVRB33", kPorzadekRb3x}};
    for (const auto& [tabela, porzadek] : porzadki) {
        dbf::Table* t = TabelaCzlonu(QLatin1String(tabela));
        if (!t)
            continue;
        const QString plik = PlikCzlonu(*t, katalog);
        t->SetIndexFieldNames(!plik.isEmpty() && MaPola(plik, porzadek.split(u'+')) ? porzadek : QString());
    }
    OtworzTabeleDbf(QString());
}
