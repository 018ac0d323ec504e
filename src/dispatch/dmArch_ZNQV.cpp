/*
 * Supplies what the public-debt archives need beyond the shared writer: which report types are
 * accepted, how the archive is named and how its members are delivered, packed or as loose row
 * files. A name starts from the REGON of the unit or of its superior, passes through NazwaBazowa
 * and is built anew whenever a method needs it. Both preparing methods close the import tables
 * first and then bring the staged members into the temporary folder, from which copying and
 * packing read. The two functions at the end create and free the single module instance.
 */
#include "dmArch_ZNQV.h"

#include "dispatch/PakowanieArchiwum.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/HasloArchiwum.h"
#include "intake/import/dtmUnArchQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QFileInfo>
#include <QSqlQuery>

TdtmArch_ZNQV* dtmArch_ZNQV = nullptr;

namespace dmArch_ZNQV {

// The loose row members, in the order they are delivered and listed.
const QStringList kCzlonyWierszy{"PRBZE", "PRBZF", "PRBZK", "PRBZP", "PRBN"};

// The position of a member file in the delivery order (.DBF before .DBT); -1 for another file.
int PozycjaPliku(const QString& sciezka)
{
    const QString nazwa = QFileInfo(sciezka).fileName().toUpper();
    // Each prefix owns two neighbouring slots: PRBZE.DBF gives 0, PRBZE.DBT 1, PRBZK.DBF 4 and
    // PRBN.DBT 9. The name was upper-cased above, so the case used on disk does not matter.
    for (int i = 0; i < kCzlonyWierszy.size(); ++i)
        if (nazwa.startsWith(kCzlonyWierszy[i]))
            return 2 * i + (nazwa.endsWith(QLatin1String(".DBT")) ? 1 : 0);
    return -1;
}

} // namespace dmArch_ZNQV

TdtmArch_ZNQV::TdtmArch_ZNQV(QObject* parent) : TdtmArchWspolny(parent)
{
    setObjectName(QStringLiteral("dmArch_ZNQV"));
}

void TdtmArch_ZNQV::WybierzSprawozdaniaOkresu(int rodzajEksportu, int rodzajSprawozdan)
{
    Q_UNUSED(rodzajSprawozdan);
    TdtmArchWspolny::WybierzSprawozdaniaOkresu(rodzajEksportu, 2);
}

QString TdtmArch_ZNQV::TypZdarzenia(int) const
{
    return QStringLiteral("ExZN");
}

bool TdtmArch_ZNQV::TypPrzyjety(const QString& typ) const
{
    return typ == QLatin1String("PRBN") || typ == QLatin1String("PRBZ");
}

RodzajArchiwum TdtmArch_ZNQV::Rodzaj(int) const
{
    return RodzajArchiwum::PRB;
}

QString TdtmArch_ZNQV::HasloArchiwum(const QString& nazwaArchiwum) const
{
    // Every PRB name begins "PRB_", for which the name gives no password.
    return ArchivePasswordFromName(nazwaArchiwum);
}

QString TdtmArch_ZNQV::Typ1ZPlanem(const QString&, const QString& nazwa, const TPlanPodtypu& plan) const
{
    return nazwa + QStringLiteral(" Część: ") + plan.val1;
}

QString TdtmArch_ZNQV::RegonNadrzednej() const
{
    // The supervising unit's details first, then its register row of the period, then PARAMS.
    const int idVek = WartoscMemMain("ID_VEK").toInt();
    QSqlQuery q = Baza()->exec(QStringLiteral("SELECT REGON FROM VEKDOP WHERE ID_VEK = ? AND REGON IS NOT NULL"), {idVek});
    // A REGON of blanks counts as missing, so the search goes on to the next source instead of
    // returning empty text.
    if (q.next() && !q.value(0).toString().trimmed().isEmpty())
        return q.value(0).toString().trimmed();
    q = Baza()->exec(QStringLiteral("SELECT REGON FROM VEKOBS WHERE ID_VEK = ? AND ROK = ? AND OKRES = ? AND OKRES2 = ?"),
                     {idVek, WartoscMemMain("ROK"), WartoscMemMain("OKRES"), WartoscMemMain("Okres2").toInt()});
    if (q.next() && !q.value(0).toString().trimmed().isEmpty())
        return q.value(0).toString().trimmed();
    // The last source is taken as it stands, so the result can be empty when PARAMS has no row or
    // a blank value.
    q = Baza()->exec(QStringLiteral("SELECT regon FROM PARAMS"));
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QString TdtmArch_ZNQV::NazwaBazowa()
{
    const ParametryNazwyArchiwum p = ParametryNazwy();
    const QString regon = p.jednaJednostka ? p.regon : RegonNadrzednej();
    QString identyfikator;
    // The leading :: is needed because the member of the same name hides the free function. It
    // fills identyfikator for the name, and the flag describes the name built last.
    m_regonPoprawny = ::RegonPoprawny(regon, p, identyfikator);
    // The main window's unit names the file even for a shipment of all units: peers parse it so.
    return NazwaBazowaPRB(identyfikator, p.okres, p.rok, WartoscMemMain("REGON_2").trimmed(),
                          p.jednaJednostka ? p.regon2 : QString());
}

QString TdtmArch_ZNQV::NazwaArchiwum(int rodzajSprawozdan)
{
    // The mask is returned before NazwaBazowa runs, so for kind 3 this call leaves m_regonPoprawny
    // as it was.
    if (rodzajSprawozdan == 3)
        return QStringLiteral("PRB*.DBF");
    return NazwaArchiwumPRB(NazwaBazowa());
}

QString TdtmArch_ZNQV::PrzygotujPliki()
{
    ZamknijTabeleImportu();
    const QString nazwa = NazwaArchiwumPRB(NazwaBazowa());
    try {
        PrzygotujPlikiArchiwum(Etap(), KatalogTymczasowy(), nazwa);
    } catch (const BladKopiowania&) {
        // Only a failed copy becomes an empty name, which the caller must test for; other
        // exceptions pass through. PrzygotujPlikiDbf lets the failed copy travel on instead.
        return QString();
    }
    return nazwa;
}

QStringList TdtmArch_ZNQV::PrzygotujPlikiDbf()
{
    ZamknijTabeleImportu();
    QStringList pliki = PrzygotujPlikiArchiwum(Etap(), KatalogTymczasowy(), NazwaArchiwumPRB(NazwaBazowa()),
                                               dmArch_ZNQV::kCzlonyWierszy);
    // Files outside the five row members have position -1 and must go before the sort, or they
    // would come first in the delivery.
    pliki.erase(std::remove_if(pliki.begin(), pliki.end(), [](const QString& p) { return dmArch_ZNQV::PozycjaPliku(p) < 0; }),
                pliki.end());
    std::stable_sort(pliki.begin(), pliki.end(), [](const QString& a, const QString& b) {
        return dmArch_ZNQV::PozycjaPliku(a) < dmArch_ZNQV::PozycjaPliku(b);
    });
    return pliki;
}

QString TdtmArch_ZNQV::UtworzArchiwumWKatalogu(const QString& katalogDocelowy)
{
    // The kind comes from the current selection and not from an argument, so the selection has to
    // be made before the delivery.
    if (m_rodzajSprawozdan != 3)
        return TdtmArchWspolny::UtworzArchiwumWKatalogu(katalogDocelowy);
    try {
        // The members are already in the temporary folder, so the archive packed from it holds them.
        const QStringList pliki = PrzygotujPlikiDbf();
        KopiujPliki(pliki, katalogDocelowy);
        QString blad;
        const QString nazwa = NazwaArchiwumPRB(NazwaBazowa());
        if (!::SpakujDwieKopie(KatalogTymczasowy(), KatalogArchiwow(), nazwa, QString(), &blad))
            throw BladEtapu(blad);
    } catch (...) {
        // Dropping the pending shipment keeps a later ZapiszWysylke from recording a delivery that
        // failed.
        PorzucWysylke();
        throw;
    }
    return QString();
}

bool UtworzModulArch_ZN()
{
    try {
        if (!dtmArch_ZNQV)
            dtmArch_ZNQV = new TdtmArch_ZNQV;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("UtworzModulArch_ZN"), QStringLiteral("Niepowodzenie przy dostępie do modułu archiwizacji!"),
                  true, QString(), true);
        return false;
    }
}

bool ZwolnijModulArch_ZN()
{
    try {
        delete dtmArch_ZNQV;
        dtmArch_ZNQV = nullptr;
        return true;
    } catch (...) {
        // The pointer is cleared on failure too, so the next UtworzModulArch_ZN makes a new
        // module.
        dtmArch_ZNQV = nullptr;
        ZglosBlad(QStringLiteral("ZwolnijModulArch_ZN"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu archiwizacji"), true, QString(), true);
        return false;
    }
}
