// The readers of report-table members: the tables of each report-table code, the entry that hands a
// member to its type's reader, the column copy of the plain types, and the checks of a member's rows
// against the file's name. D and W are in dtmUnArchQVCzytnikiDW.cpp, the readers with parts or a
// plan rule in dtmUnArchQVCzytnikiRodzaje.cpp.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVCzytnikiWspolne.h"
#include "PoleceniaLadowania.h"
#include "WczytywanyPlik.h"

#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"

#include "platform/db/connection/Connection.h"
#include "platform/dbf/Dbf.h"
#include "platform/dbf/Table.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <utility>

namespace {

// Every report-table code: the database table it is read from and written to; a code with a
// member but no buffer table (the balance positions) has none of its own.
struct TabelaKodu {
    const char* kod;
    const char* tabela;
    bool bufor;
};

const TabelaKodu kTabeleKodow[] = {
    {"D", "QVD2", true},          {"W", "QVW2", true},        {"NWS", "QVNWS", true},     {"P", "QVP2", true},
    {"U", "QVU2", true},          {"ST", "QVRBST", true},     {"Z", "QVZ2", true},        {"ZKZ", "QVZ2KZ", true},
    {"ZPW", "QVZ2PW", true},      {"ZKP", "QVZ2KP", true},    {"ZZB", "QVZ2ZB", true},    {"ZJEDNOSTKI", "QVZ2JEDNOSTKI", true},
    {"N", nullptr, true},         {"NB", "QVN21B", true},     {"ZS", "QVZS", true},       {"FJ", "QVFJ", true},
    {"WS", "QVWS", true},         {"UN", "QVUN", true},       {"UZ", "QVUZ", true},       {"ZN", "QVZN2", true},
    {"RB30", "QVRB30", true},     {"RB31", "QVRB31", true},   {"RB32", "QVRB32", true},   {"RB33", "QVRB33", true},
    {"RB34", "QVRB34", true},     {"RB50", "QVRB50", true},   {"RBZZ", "QVRBZZ", true},   {"RBZZDU", "QVRBZZDU", true},
    {"PRBN", "QVPRBN", true},     {"PRBZ", "QVPRBZE", true},  {"PRBZF", "QVPRBZF", true}, {"PRBZK", "QVPRBZK", true},
    {"PRBZP", "QVPRBZP", true},   {"BILJ", "QVBILJ", true},   {"BILL", "QVBILJ", true},   {"BILPOZ", "QVBILPOZ", false}};

// The database table of a code; N by the layout of the current period.
const TabelaKodu* Kod(const QString& typ, QString* tabela)
{
    for (const TabelaKodu& t : kTabeleKodow)
        if (typ == QLatin1String(t.kod)) {
            *tabela = t.tabela ? QLatin1String(t.tabela) : CzyPostac2008(QStringLiteral("N")) ? QStringLiteral("QVN21") : QStringLiteral("QVN2");
            return &t;
        }
    return nullptr;
}

// Whether some row of the member differs from the expected values in one of the columns; a null
// value does not count, a column the member lacks or a member that cannot be read gives false.
bool CzlonMaInneWiersze(const QString& plik, const QString& katalog, const std::vector<std::pair<const char*, QString>>& oczekiwane)
{
    try {
        const QString sciezka = czytniki::OtwarteCzlony::Plik(katalog, QFileInfo(plik).fileName());
        if (sciezka.isEmpty())
            return false;
        const czytniki::Czlon czlon(sciezka);
        std::vector<int> pola;
        for (const auto& [kolumna, wartosc] : oczekiwane) {
            pola.push_back(czlon.Pole(QLatin1String(kolumna)));
            if (pola.back() < 0)
                return false;
        }
        // A member repeats these values row after row: a value of the bytes last found right is
        // right again, without decoding it.
        std::vector<QByteArray> zgodne(pola.size());
        for (int w = 0; w < czlon.IleWierszy(); ++w)
            for (size_t i = 0; i < pola.size(); ++i) {
                const QByteArrayView bajty = czlon.Bajty(w, pola[i]);
                if (!zgodne[i].isNull() && dbf::sameBytes(bajty, zgodne[i]))
                    continue;
                const QString t = czlon.Tekst(w, pola[i]);
                if (!t.isNull() && t != oczekiwane[i].second)
                    return true;
                zgodne[i] = bajty.toByteArray();
            }
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace

ladowanie::PoleceniaLadowania& TdtmUnArchQV::PoleceniaWczytania()
{
    if (!m_poleceniaWczytania)
        m_poleceniaWczytania = std::make_shared<ladowanie::PoleceniaLadowania>();
    return *m_poleceniaWczytania;
}

QString TdtmUnArchQV::TabelaBufora(const QString& typ)
{
    QString tabela;
    const TabelaKodu* kod = Kod(typ, &tabela);
    return kod && kod->bufor ? QStringLiteral("BUF_") + tabela : QString();
}

QString TdtmUnArchQV::TabelaBazy(const QString& typ)
{
    QString tabela;
    const TabelaKodu* kod = Kod(typ, &tabela);
    return kod && kod->bufor ? tabela : QString();
}

dbf::Table* TdtmUnArchQV::TabelaDbf(const QString& typ) const
{
    QString tabela;
    if (!Kod(typ, &tabela))
        return nullptr;
    dbf::Table* czlon = TabelaCzlonu(tabela);
    if (!czlon || typ == QLatin1String("BILL"))
        return czlon;
    const QFileInfo plik(czlon->FileName());
    return TypSprawozdaniaZPliku(plik.fileName(), plik.path()) == typ ? czlon : nullptr;
}

bool TdtmUnArchQV::CzySprawozdaniaNiestandardowe(const QString& typ, const QString& rok, int idQv, const QString& okres)
{
    if (!typ.startsWith(QLatin1String("RB3")))
        return false;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE TYPSPR = ? AND ROK = ? AND KWARTAL = ? "
                                 "AND (IVAL4 = -1 OR IVAL4 > 0)");
    QVariantList wartosci{typ, rok, okres};
    if (idQv != 0) {
        sql += QStringLiteral(" AND ID_QV = ?");
        wartosci << idQv;
    }
    QSqlQuery q = dtmMainQV->DB_QV()->exec(sql, wartosci);
    return q.next() && q.value(0).toInt() > 0;
}

bool TdtmUnArchQV::SprawdzWierszeCzlonu(const QString& plik, const QString& katalog, const QString& rok, const QString& okres,
                                        const QString& wk, const QString& pk, const QString& gk, const QString& gt)
{
    return CzlonMaInneWiersze(plik, katalog, {{"ROK", rok}, {"KWARTAL", okres}, {"WK", wk}, {"PK", pk}, {"GK", gk}, {"GT", gt}});
}

bool TdtmUnArchQV::SprawdzWierszeCzlonuPRB(const QString& plik, const QString& katalog, const QString& rokPliku,
                                           const QString& okresPliku)
{
    return CzlonMaInneWiersze(plik, katalog, {{"ROK", QStringLiteral("20") + rokPliku}, {"KWARTAL", okresPliku}});
}

bool TdtmUnArchQV::WczytajTypSprawozdania(const QString& typ, int podtyp)
{
    const czytniki::BezOpisu bezOpisu(*this);
    if (typ.startsWith(QLatin1String("PRB")))
        return WczytajPRB(typ);
    // Headers, errors and signatories belong to the archive read; the parts of Rb-Z and part B of
    // Rb-N go with their reports.
    static const QStringList nieSame{"X", "Y", "0", "ZKZ", "ZPW", "ZKP", "ZZB", "ZJEDNOSTKI", "NB"};
    if (nieSame.contains(typ))
        return true;
    const QString plik = czytniki::PlikCzlonu(TabelaDbf(typ));
    if (plik.isEmpty())
        return true;
    if (PlikKreatora) {
        const TWczytywanyPlik& p = *PlikKreatora;
        const QFileInfo f(plik);
        if (SprawdzWierszeCzlonu(f.fileName(), f.path(), p.RokPliku, p.OkresPliku, p.WK, p.PK, p.GK, p.GT))
            NiezgodneWiersze = true;
    }
    if (typ == QLatin1String("ZN"))
        return WczytajZN();
    if (typ == QLatin1String("Z"))
        return WczytajZ();
    if (typ == QLatin1String("N"))
        return WczytajN();
    if (typ.startsWith(QLatin1Char('R')))
        return WczytajRB(typ);
    if (CzyBilans(typ))
        return WczytajBilans(typ);
    if (typ == QLatin1String("D") || typ == QLatin1String("W"))
        return WczytajWstawianiem(typ, podtyp, plik);
    if (TabelaBufora(typ).isEmpty())
        return true;
    return WczytajKopiowaniem(typ, podtyp, plik, typ == QLatin1String("ZS") || typ == QLatin1String("FJ") ? typ : QString());
}

bool TdtmUnArchQV::WczytajKopiowaniem(const QString& typ, int podtyp, const QString& plik, const QString& typUwag,
                                      const PoprawkaWiersza& poprawWiersz)
{
    const czytniki::Czlon czlon(plik);
    const QString tabela = TabelaBufora(typ);
    czytniki::Odczyt odczyt(*this, typ, czlon);
    czytniki::KopiaWiersza kopia(*this, tabela, czlon, true);

    // The remarks of the report (profit and loss, fund changes, balance sheet), read under each
    // report's header.
    std::unique_ptr<czytniki::Czlon> uwagi;
    std::unique_ptr<czytniki::KopiaWiersza> kopiaUwag;
    QHash<QString, QList<int>> uwagiRaportow;
    std::vector<int> kluczUwag;
    if (!typUwag.isEmpty()) {
        const QString plikUwag = czytniki::PlikCzlonu(TabelaCzlonu(QStringLiteral("QVUWAGI")));
        if (!plikUwag.isEmpty()) {
            uwagi = std::make_unique<czytniki::Czlon>(plikUwag);
            kopiaUwag = std::make_unique<czytniki::KopiaWiersza>(*this, QStringLiteral("BUF_QVUWAGI"), *uwagi);
            uwagiRaportow = uwagi->Grupy({"ROK", "KWARTAL", "ID_QV", "TYPSPR"});
            kluczUwag = czlon.Pola({"ROK", "KWARTAL", "ID_QV"});
        }
    }
    const int poleIdu = uwagi ? uwagi->Pole(QStringLiteral("IDU")) : -1;

    odczyt.KazdyWiersz([podtyp](int) { return std::optional<int>(podtyp); },
                       [&](int wiersz, bool pierwszy) {
                           kopia.Przepisz(wiersz);
                           if (poprawWiersz)
                               poprawWiersz(kopia, czlon, wiersz);
                           kopia.Wstaw(odczyt);
                           if (!uwagi || !pierwszy)
                               return;
                           const QString klucz = czlon.Klucz(wiersz, kluczUwag, {typUwag});
                           for (int u : uwagiRaportow.value(klucz)) {
                               QSqlQuery jest = m_dbi->exec(
                                   QStringLiteral("SELECT COUNT(*) FROM BUF_QVUWAGI WHERE BUF_ID = ? AND IDSPRAW = ? AND ID_QV = ? "
                                                  "AND IDU = ?"),
                                   {m_bufId, odczyt.IdSpraw(), odczyt.Biezaca().idQv, uwagi->Wartosc(u, poleIdu)});
                               if (jest.next() && jest.value(0).toInt() > 0)
                                   continue;
                               jest.finish();
                               kopiaUwag->Przepisz(u);
                               kopiaUwag->Ustaw(QStringLiteral("IDU"), 0);
                               kopiaUwag->Wstaw(odczyt);
                           }
                       });
    czytniki::OdswiezTabele(*this, tabela);
    if (uwagi)
        czytniki::OdswiezTabele(*this, QStringLiteral("BUF_QVUWAGI"));
    return true;
}
