// The readers of the report types with parts or a plan rule: Rb-Z, Rb-N, Rb-30 to Rb-34, the
// budget-part reports (Rb-50, Rb-27ZZ, Rb-ZN) and the public debt, with the 2010 position fix-up.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVCzytnikiWspolne.h"

#include "core/data/dmMainQV.h"
#include "core/services/uTekstyFlagi.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <tuple>

namespace {

using czytniki::Czlon;
using czytniki::CzescCzlonu;
using czytniki::CzytanyCzlon;
using czytniki::KopiaWiersza;
using czytniki::Odczyt;
using czytniki::RegulaPlanu;

// Gives subtype 0 to a row whatever it holds, so KazdyWiersz skips no row, the plan is not loaded,
// and headers differ by unit and period alone.
std::optional<int> BezPlanu(int)
{
    return 0;
}

// Rb-30 to Rb-33: which codes split the paragraph into PAR and PAR4.
bool DzielonyParagrafRb3x(const QString& kod, const QString& par)
{
    if (kod == QLatin1String("M") || kod == QLatin1String("G"))
        return true;
    // For X and Y the paragraph itself decides: where the PustyLub100 test holds, PAR stays as the
    // copy put it and PAR4 is not overwritten.
    if (kod == QLatin1String("X"))
        return !PustyLub100X(par);
    if (kod == QLatin1String("Y"))
        return !PustyLub100Y(par);
    return false;
}

} // namespace

// Walks the Z member once. For each row it writes the row itself and then has every part add its
// rows with the same key, so all of them carry the IDSPRAW the Z row has just set. This relies on
// one Z row per unit and period, since a second would bring the same part rows again. Without a Z
// member nothing is read, parts included, and the result is still true.
bool TdtmUnArchQV::WczytajZ()
{
    const czytniki::BezOpisu bezOpisu(*this);
    const auto z = CzytanyCzlon::Otworz(*this, QStringLiteral("Z"));
    if (!z)
        return true;
    std::vector<std::unique_ptr<CzescCzlonu>> czesci;
    QStringList tabele{z->tabela};
    for (const char* kod : {"ZKZ", "ZPW", "ZKP", "ZJEDNOSTKI", "ZZB"}) {
        const QString plik = czytniki::PlikCzlonu(TabelaDbf(QLatin1String(kod)));
        const QString tabela = TabelaBufora(QLatin1String(kod));
        // A part is optional: without its file or its buffer table it is left out and the others
        // are still read.
        if (plik.isEmpty() || tabela.isEmpty())
            continue;
        czesci.push_back(std::make_unique<CzescCzlonu>(*this, plik, tabela));
        tabele << tabela;
    }
    // Each part's rows go with the Z row of their unit and period, under its header.
    z->odczyt.KazdyWiersz(BezPlanu, [&](int wiersz, bool) {
        z->Kopiuj(wiersz);
        for (const auto& c : czesci)
            c->Dopisz(z->czlon, wiersz, z->odczyt);
    });
    for (const QString& t : tabele)
        czytniki::OdswiezTabele(*this, t);
    return true;
}

// Copies the N rows and puts the rows of NB under the same headers. NB may be missing, but without
// N nothing is read and the result is true.
bool TdtmUnArchQV::WczytajN()
{
    const czytniki::BezOpisu bezOpisu(*this);
    const auto n = CzytanyCzlon::Otworz(*this, QStringLiteral("N"));
    if (!n)
        return true;
    std::unique_ptr<CzescCzlonu> czescB;
    const QString plikB = czytniki::PlikCzlonu(TabelaDbf(QStringLiteral("NB")));
    if (!plikB.isEmpty())
        czescB = std::make_unique<CzescCzlonu>(*this, plikB, TabelaBufora(QStringLiteral("NB")));
    // Part B under each report of the member, read with the report's first row.
    n->odczyt.KazdyWiersz(BezPlanu, [&](int wiersz, bool pierwszy) {
        n->Kopiuj(wiersz);
        // Several N rows can share one header. Without the test on its first row, a report of 13
        // rows would get its part B 13 times.
        if (czescB && pierwszy)
            czescB->Dopisz(n->czlon, wiersz, n->odczyt);
    });
    n->Odswiez(*this);
    czytniki::OdswiezTabele(*this, TabelaBufora(QStringLiteral("NB")));
    // The fix-up updates rows already stored under this BUF_ID, so it has to follow the copy. The
    // two numbers are the inclusive ends of the ID_S_SPRPO range it reads from S_SPRPOZ.
    PoprawPozycje2010(QStringLiteral("BUF_QVN21"), 344, 360);
    return true;
}

// Picks the reader by the type code. A code that no branch knows gives true with nothing read.
bool TdtmUnArchQV::WczytajRB(const QString& typ)
{
    if (typ == QLatin1String("RB30") || typ == QLatin1String("RB31") || typ == QLatin1String("RB32") || typ == QLatin1String("RB33"))
        return WczytajRB3x(typ);
    if (typ == QLatin1String("RB34"))
        return WczytajRB34();
    if (typ == QLatin1String("RB50"))
        return WczytajCzescBudzetu(typ);
    if (typ == QLatin1String("RBZZ")) {
        // The result is kept apart so that RBZZDU is read even when the report gave false. That
        // second read looks up headers and plan rows under RBZZ, the type the report was just read
        // with.
        const bool raport = WczytajCzescBudzetu(typ);
        return WczytajCzescBudzetu(QStringLiteral("RBZZDU")) && raport;
    }
    return true;
}

// The subtype of each row comes from the plan row with the same RODZ, DZIAL and ROZDZIAL in the
// row's unit and period, so one unit can have several headers in one member.
bool TdtmUnArchQV::WczytajRB3x(const QString& typ)
{
    const czytniki::BezOpisu bezOpisu(*this);
    const auto r = CzytanyCzlon::Otworz(*this, typ);
    if (!r)
        return true;
    const Czlon& czlon = r->czlon;
    const int rok = czlon.Pole(QStringLiteral("ROK")), kwartal = czlon.Pole(QStringLiteral("KWARTAL")),
              rodz = czlon.Pole(QStringLiteral("RODZ")), dzial = czlon.Pole(QStringLiteral("DZIAL")),
              rozdzial = czlon.Pole(QStringLiteral("ROZDZIAL")), kod = czlon.Pole(QStringLiteral("KOD")),
              par = czlon.Pole(QStringLiteral("PAR"));
    // Only row 0 is tested, after making sure there is one, so the message appears at most once
    // for a member. It does not stop the read: the rows still go to the buffer.
    if (czlon.IleWierszy() > 0 && CzySprawozdaniaNiestandardowe(typ, czlon.Tekst(0, rok), 0, czlon.Tekst(0, kwartal)))
        PokazKomunikat(QStringLiteral("W wykazie sprawozdań występują jednostki, \r\ndla których istnieją niestandardowe sprawozdania "
                                      "typu %1.\r\nDla tych jednostek sprawozdania typu %1 nie będą mogły być zaimportowane. ")
                           .arg(typ),
                       0x1);
    Odczyt& odczyt = r->odczyt;
    odczyt.KazdyWiersz(
        [&](int w) {
            const QString rd = czlon.Tekst(w, rodz), d = czlon.Tekst(w, dzial), rz = czlon.Tekst(w, rozdzial);
            // The inner function runs only when no plan row matches and CaleArchiwum is off. With
            // CaleArchiwum on, such a row gets no subtype and is skipped without a header.
            return odczyt.Podtyp(RegulaPlanu::Pelna, rd, d, rz, [&] { return odczyt.DodajPlan(rd, d, rz); });
        },
        [&](int w, bool) {
            r->kopia.Przepisz(w);
            const QString p = czlon.Tekst(w, par);
            // The split has to stand between Przepisz, which refills every column, and Wstaw. KOD
            // "M" with PAR "4210" is stored as PAR "421" and PAR4 "0".
            if (DzielonyParagrafRb3x(czlon.Tekst(w, kod), p))
                czytniki::DzielParagraf(r->kopia, p);
            r->kopia.Wstaw(odczyt);
        });
    r->Odswiez(*this);
    return true;
}

// Reads two kinds of rows in one pass, each with its own plan rule: RODZ "0" looks for the full
// key 0, 0, 0, and another RODZ looks for its chapter alone.
bool TdtmUnArchQV::WczytajRB34()
{
    const czytniki::BezOpisu bezOpisu(*this);
    const auto r = CzytanyCzlon::Otworz(*this, QStringLiteral("RB34"));
    if (!r)
        return true;
    const Czlon& czlon = r->czlon;
    Odczyt& odczyt = r->odczyt;
    KopiaWiersza& kopia = r->kopia;
    const int rodz = czlon.Pole(QStringLiteral("RODZ")), dzial = czlon.Pole(QStringLiteral("DZIAL")),
              rozdzial = czlon.Pole(QStringLiteral("ROZDZIAL")), kod = czlon.Pole(QStringLiteral("KOD")),
              par = czlon.Pole(QStringLiteral("PAR"));
    const QString zero = QStringLiteral("0");
    odczyt.KazdyWiersz(
        [&](int w) {
            // The summary ("0") has its own plan row, the chapters theirs whatever their VAL1. A
            // summary plan row the read adds is the one the next summary row looks for.
            if (czlon.Tekst(w, rodz) == zero)
                return odczyt.Podtyp(RegulaPlanu::Pelna, zero, zero, zero, [&] { return odczyt.DodajPlan(zero, zero, zero); });
            const QString d = czlon.Tekst(w, dzial), rz = czlon.Tekst(w, rozdzial);
            // The Rozdzial rule leaves VAL1 out of its key, so rows with RODZ "1" and "2" in one
            // chapter share a subtype, and a plan row added here with an empty VAL1 is found by
            // both.
            return odczyt.Podtyp(RegulaPlanu::Rozdzial, QString(), d, rz, [&] { return odczyt.DodajPlan(QString(), d, rz); });
        },
        [&](int w, bool) {
            kopia.Przepisz(w);
            const QString symbol = czlon.Tekst(w, rodz);
            // SYMBOL and STATUS are overwritten after the copy: SYMBOL takes the row's RODZ and
            // STATUS is "0", whatever the member holds in fields of those names.
            kopia.Ustaw(QStringLiteral("SYMBOL"), symbol);
            kopia.Ustaw(QStringLiteral("STATUS"), zero);
            const QString k = czlon.Tekst(w, kod);
            if (k == QLatin1String("M") || k == QLatin1String("G"))
                czytniki::DzielParagraf(kopia, czlon.Tekst(w, par));
            // The plan look-up uses "0" for a summary, but the stored row gets null in DZIAL and
            // ROZDZIAL, or the column's default where the column is required and has one.
            if (symbol == zero) {
                if (czlon.Tekst(w, dzial) == zero)
                    kopia.Ustaw(QStringLiteral("DZIAL"), QVariant());
                if (czlon.Tekst(w, rozdzial) == zero)
                    kopia.Ustaw(QStringLiteral("ROZDZIAL"), QVariant());
            }
            kopia.Wstaw(odczyt);
        });
    r->Odswiez(*this);
    return true;
}

// Serves RB50, RBZZ, RBZZDU and ZN. The subtype goes by CZESC under the Val1 rule, so each unit
// and period has one header for each budget part.
bool TdtmUnArchQV::WczytajCzescBudzetu(const QString& typ)
{
    const czytniki::BezOpisu bezOpisu(*this);
    // The supplementary data belong to the Rb-27ZZ report of the same unit and budget part.
    const auto c = CzytanyCzlon::Otworz(*this, typ, typ == QLatin1String("RBZZDU") ? QStringLiteral("RBZZ") : typ);
    if (!c)
        return true;
    // Only RB50 and RBZZ split the paragraph, and only in rows with STATUS "0". The STATUS and PAR
    // fields are looked up for the other types too, but not read.
    const bool dzielParagraf = typ == QLatin1String("RB50") || typ == QLatin1String("RBZZ");
    const int status = c->czlon.Pole(QStringLiteral("STATUS")), par = c->czlon.Pole(QStringLiteral("PAR"));
    c->odczyt.KazdyWiersz(c->PodtypWgVal1(QStringLiteral("CZESC")), [&](int w, bool) {
        c->kopia.Przepisz(w);
        if (dzielParagraf && c->czlon.Tekst(w, status) == QLatin1String("0"))
            czytniki::DzielParagraf(c->kopia, c->czlon.Tekst(w, par));
        c->kopia.Wstaw(c->odczyt);
    });
    c->Odswiez(*this);
    return true;
}

bool TdtmUnArchQV::WczytajZN()
{
    const QString tabela = TabelaBufora(QStringLiteral("ZN"));
    bool wynik = false;
    try {
        wynik = WczytajCzescBudzetu(QStringLiteral("ZN"));
    } catch (...) {
        // The fix-up runs after a failure too; its own failure must not hide the first.
        try {
            PoprawPozycje2010(tabela, 361, 377);
        } catch (...) {
        }
        // The inner handler has ended by now, so the bare throw passes on the exception of the
        // read.
        throw;
    }
    PoprawPozycje2010(tabela, 361, 377);
    return wynik;
}

// Takes PRBN and PRBZ; another code, or a type without its file, gives true with nothing read.
bool TdtmUnArchQV::WczytajPRB(const QString& typ)
{
    const czytniki::BezOpisu bezOpisu(*this);
    if (typ != QLatin1String("PRBN") && typ != QLatin1String("PRBZ"))
        return true;
    const QString plik = czytniki::PlikCzlonu(TabelaDbf(typ));
    if (plik.isEmpty())
        return true;
    // Without a recognised file there is no year and period to compare with.
    const QFileInfo f(plik);
    // A mismatch only raises the flag and the read goes on. The flag is not cleared here, so one
    // raised for PRBN stays when PRBZ then agrees.
    if (!RokPliku.isEmpty() && SprawdzWierszeCzlonuPRB(f.fileName(), f.path(), RokPliku, OkresPliku))
        NiezgodneWiersze = true;
    if (typ == QLatin1String("PRBZ"))
        return WczytajPRBZ();
    // The last argument makes Odczyt register units through ZarejestrujJednostkeRok4 instead of
    // ZarejestrujJednostkeBufora.
    const auto n = CzytanyCzlon::Otworz(*this, typ, typ, true);
    if (!n)
        return true;
    n->odczyt.KazdyWiersz(n->PodtypWgVal1(QStringLiteral("PT")), [&](int w, bool) { n->Kopiuj(w); });
    n->Odswiez(*this);
    return true;
}

bool TdtmUnArchQV::WczytajPRBZ()
{
    const czytniki::BezOpisu bezOpisu(*this);
    const QStringList kody{"PRBZ", "PRBZF", "PRBZK", "PRBZP"};
    QStringList pliki;
    for (const QString& kod : kody) {
        pliki << czytniki::PlikCzlonu(TabelaDbf(kod));
        // Unlike the parts of Z, all four members are required: the names are gathered first, and
        // one missing ends the read before a row is written.
        if (pliki.last().isEmpty())
            return true;
    }
    CzytanyCzlon z(*this, pliki.first(), kody.first(), TabelaBufora(kody.first()), true);
    std::vector<std::unique_ptr<CzescCzlonu>> czesci;
    // Entry 0 is the main member, so the parts start at 1. The two lists run in step, pliki[i]
    // being the file of kody[i].
    for (int i = 1; i < kody.size(); ++i)
        czesci.push_back(std::make_unique<CzescCzlonu>(*this, pliki[i], TabelaBufora(kody[i])));
    z.odczyt.KazdyWiersz(z.PodtypWgVal1(QStringLiteral("PT")), [&](int w, bool) {
        z.Kopiuj(w);
        for (const auto& c : czesci)
            c->Dopisz(z.czlon, w, z.odczyt);
    });
    for (const QString& kod : kody)
        czytniki::OdswiezTabele(*this, TabelaBufora(kod));
    return true;
}

// Gives the buffer rows of year '10' the ID_S_SPRPO and PARENT that S_SPRPOZ holds under the same
// NAZWA. Without InterBase it does nothing.
void TdtmUnArchQV::PoprawPozycje2010(const QString& tabela, int od, int doNumeru)
{
    if (!TdtmMainQV::JestInterbase())
        return;
    // The dictionary is read out in full and its query closed at the end of the block, before the
    // first update runs.
    std::vector<std::tuple<int, QVariant, QVariant>> pozycje;
    {
        QSqlQuery q = dtmMainQV->DB_QV()->exec(
            QStringLiteral("SELECT ID_S_SPRPO, NAZWA, PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO BETWEEN ? AND ? ORDER BY ID_S_SPRPO"),
            {od, doNumeru});
        while (q.next())
            pozycje.emplace_back(q.value(0).toInt(), q.value(1), q.value(2));
    }
    const QString sql = QStringLiteral("UPDATE %1 SET ID_S_SPRPO = ?, PARENT = ? WHERE BUF_ID = ? AND ROK = '10' AND ID_S_SPRPO > 343 "
                                       "AND NAZWA = ?")
                            .arg(db::Connection::sqlTableName(tabela));
    // Updates run in rising ID order. If two entries had one NAZWA, the higher ID would be what
    // stays, since a row just updated still has an ID above 343.
    for (const auto& [id, nazwa, rodzic] : pozycje)
        m_dbi->exec(sql, {id, rodzic, m_bufId, nazwa});
}
