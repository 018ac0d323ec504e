// The Rb-N (2008 layout) and Rb-ZN data module: its memory tables and their handlers, the counted
// pair, loading a version and filling a new one from the position dictionary. The sums are in
// dmSprawQV_N21Sumy.cpp, saving and the group report in dmSprawQV_N21Zapis.cpp.

#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_N21Pomocnicze.h"

#include "framework/store/ModulySprawozdan.h"
#include "framework/store/PozycjeNowegoSprawozdania.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/SqlQuery.h"

#include <cmath>

// Mirrors the counted instance held by ModulN21() and is refreshed after each acquisition and
// release; null means there is no open module.
TdtmSprawQV_N21* dtmSprawQV_N21 = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_N21>& ModulN21()
{
    // A local static is built on first use, so it does not depend on the order in which globals of
    // other files are initialised.
    static TModulRodziny<TdtmSprawQV_N21> modul;
    return modul;
}

// The amount columns of part A. Each name has to exist in the table, because Utworz looks every
// one up with FieldByName.
const QStringList kSektory{"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};

UkladSprawozdaniaPozycji UkladRbN()
{
    UkladSprawozdaniaPozycji u;
    u.Typ = QStringLiteral("N");
    u.Nazwa = QStringLiteral("dtmSprawQV_N21");
    // The values are matched to the members of CzescSprawozdaniaPozycji by position, so a member
    // added or moved there shifts them here. The last one turns the fixed 2008-2009 sums on for
    // part A and off for part B.
    u.A = {QStringLiteral("MemN21"), QStringLiteral("SrcN21"), QStringLiteral("NA"), QStringLiteral("N"), QStringLiteral("QVN21"),
           QString(), kSektory, CzescSprawozdaniaPozycji::Sumy::Sektorowe, CzescSprawozdaniaPozycji::Drzewo::Od2010, true};
    u.B = {QStringLiteral("MemN21B"), QStringLiteral("SrcN21B"), QStringLiteral("NB"), QStringLiteral("NB"), QStringLiteral("QVN21B"),
           QString(), {"K_0", "F", "R", "P", "S", "U", "Z"}, CzescSprawozdaniaPozycji::Sumy::Poreczenia,
           CzescSprawozdaniaPozycji::Drzewo::Nigdy, false};
    return u;
}

} // namespace

namespace rbn {

const QStringList& KolumnySektorow()
{
    return kSektory;
}

qint64 Grosze(double kwota)
{
    // Rounding is needed because the product can fall just short: 1.15 * 100.0 gives
    // 114.99999999999999, which truncation would make 114 and llround makes 115. Halves go away
    // from zero, negative amounts included.
    return std::llround(kwota * 100.0);
}

double Kwota(qint64 grosze)
{
    // The result is the nearest double, good for storing and showing. Adding is done on the whole
    // grosze before this conversion.
    return double(grosze) / 100.0;
}

} // namespace rbn

// ---- creation ----------------------------------------------------------------------------------

TdtmSprawQV_N21::TdtmSprawQV_N21(QObject* parent) : TdtmSprawQV_N21(UkladRbN(), parent) {}

// Derived reports enter here with their own layout. The layout is copied into m_uklad before the
// body runs, and Utworz depends on it for names, tables and columns.
TdtmSprawQV_N21::TdtmSprawQV_N21(const UkladSprawozdaniaPozycji& uklad, QObject* parent) : TdtmSprawQV(parent), m_uklad(uklad)
{
    setObjectName(m_uklad.Nazwa);
    Utworz();
    // Nothing is summed while a report is loaded.
    BlokadaSum = true;
}

void TdtmSprawQV_N21::Utworz()
{
    // Builds the table and data source of one part from its layout. Both parts get the same
    // handlers, so a post in either one leads to the same recount.
    auto pamiec = [this](const CzescSprawozdaniaPozycji& c, db::DataSource** zrodlo) {
        auto* t = new db::MemTable(this);
        t->SetName(c.Pamiec);
        // Rb-ZN keeps both parts in one table: each memory table holds all of its columns.
        UtworzTabelePamieci(*t, c.Tabela);
        // Fields and the index are defined before CreateTable, and the amount fields are looked up
        // only after it. Added after the stored columns, JESTU stays last.
        t->AddCalculatedField(QStringLiteral("JESTU"), db::FieldType::String, 5);
        t->AddIndex(c.Pamiec + QStringLiteral("Kolej"), QStringLiteral("KOLEJ"));
        t->OnCalcFields = [this](db::DataSet& ds) { MemN21BCalcFields(ds); };
        t->AfterPost = [this](db::DataSet& ds) { MemN21AfterPost(ds); };
        t->CreateTable();
        t->SetIndexName(c.Pamiec + QStringLiteral("Kolej"));
        // Only the amount columns of this part get the format and the validation; other columns of
        // a shared table are left alone.
        for (const QString& k : c.Kwoty) {
            db::Field& f = t->FieldByName(k);
            f.SetDisplayFormat(QStringLiteral("### ### ### ##0.00"));
            f.OnValidate = [this](db::Field& pole) { MemNotNullFieldChange(pole); };
        }
        *zrodlo = new db::DataSource(t, this);
        (*zrodlo)->setObjectName(c.Zrodlo);
        return t;
    };
    MemN21 = pamiec(m_uklad.A, &SrcN21);
    MemN21B = pamiec(m_uklad.B, &SrcN21B);

    MemS_SprPoz = UtworzTabelePozycjiSlownika(this);
    rxqrS_SprPoz = sprawqv::ZapytanieModulu(this, "rxqrS_SprPoz");
    rxqrPartSum = sprawqv::ZapytanieModulu(this, "rxqrPartSum");
    rxqrPartSumB = sprawqv::ZapytanieModulu(this, "rxqrPartSumB");
    rxqrSprawCount = sprawqv::ZapytanieModulu(this, "rxqrSprawCount");
}

db::MemTable* TdtmSprawQV_N21::Tabela(const CzescSprawozdaniaPozycji& czesc) const
{
    // The part is recognised by its address, not its content. Callers must pass m_uklad.A or
    // m_uklad.B by reference; a copy of A would select part B's table.
    return &czesc == &m_uklad.A ? MemN21 : MemN21B;
}

// ---- handlers ----------------------------------------------------------------------------------

void TdtmSprawQV_N21::MemNotNullFieldChange(db::Field& pole)
{
    // An emptied amount is written back as zero, so the sums meet a number, and the decimal check
    // is skipped.
    if (pole.IsNull()) {
        pole.Owner()->setFieldValue(pole.Index(), 0.0);
        return;
    }
    const double v = pole.AsFloat();
    const QString tekst = rbn::TekstKwoty(v);
    const qsizetype przecinek = tekst.indexOf(u',');
    // Counts the characters after the comma: in "12,345" the comma is at 2 and the length is 6, so
    // 6 - 2 - 1 = 3 and the entry is refused, while "12,34" gives 2 and passes. Text in exponent
    // form is not counted, since its digits say nothing about the decimals; it goes on to the
    // rounding.
    if (przecinek >= 0 && tekst.size() - przecinek - 1 > 2 && !tekst.contains(u'E', Qt::CaseInsensitive)) {
        PokazKomunikat(QStringLiteral("Wprowadź tylko dwie cyfry po przecinku.\r\nW polu %1 wpisano %2.").arg(pole.FieldName(), tekst),
                       0x1);
        // The clerk has already seen the message, so the assignment is abandoned with the silent
        // exception.
        throw EAbort(QString());
    }
    // What lies below the fifth decimal is not kept: the stored amount is the one the clerk sees.
    const double zaokraglona = rbn::Kwota(rbn::Grosze(v));
    // An amount already equal to its rounded value is not assigned again, so a repeated validation
    // of the corrected value ends here.
    if (zaokraglona != v)
        pole.Owner()->setFieldValue(pole.Index(), zaokraglona);
}

QString TdtmSprawQV_N21::NumerPozycji(const QString& nazwa)
{
    // The search starts at the second character, so a leading blank does not end the number. "1.2
    // Kredyty" gives "1.2"; a name with no later blank gives an empty string.
    const qsizetype spacja = nazwa.indexOf(u' ', 1);
    return spacja > 0 ? nazwa.left(spacja) : QString();
}

void TdtmSprawQV_N21::MemN21BCalcFields(db::DataSet& ds)
{
    // Attached to both tables, so each row of either part gets its number from its own NAZWA.
    ds.FieldByName(QStringLiteral("JESTU")).SetAsString(NumerPozycji(ds.FieldByName(QStringLiteral("NAZWA")).AsString()));
}

void TdtmSprawQV_N21::MemN21AfterPost(db::DataSet&)
{
    // The posted table is ignored and both parts are recounted, whichever one changed.
    PrzeliczSumy(MemN21, MemN21B);
}

// ---- base hooks --------------------------------------------------------------------------------

bool TdtmSprawQV_N21::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_N21::DisableTabele()
{
    // The two parts and the remarks are switched off along with the base's tables. Every call
    // needs a matching EnableTabele, or the grids stop following the data.
    for (db::DataSet* t : {static_cast<db::DataSet*>(MemN21), static_cast<db::DataSet*>(MemN21B), static_cast<db::DataSet*>(MemUwagi)})
        t->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_N21::EnableTabele()
{
    for (db::DataSet* t : {static_cast<db::DataSet*>(MemN21), static_cast<db::DataSet*>(MemN21B), static_cast<db::DataSet*>(MemUwagi)})
        t->EnableControls();
    TdtmSprawQV::EnableTabele();
}

db::DataSource* TdtmSprawQV_N21::PodajZrodlo(const QString&)
{
    return SrcN21;
}

// ---- loading -----------------------------------------------------------------------------------

bool TdtmSprawQV_N21::WczytajPozycje(const QString& typ, int idSpraw)
{
    if (typ != m_uklad.Typ)
        return false;
    // The earlier state is saved rather than assumed, so a caller that had sums blocked still has
    // them blocked after the load.
    const bool blokada = BlokadaSum;
    BlokadaSum = true;
    // A read-only view (an approved version shown) is still loaded with another version.
    const bool tylkoOdczytA = !MemN21->CanModify(), tylkoOdczytB = !MemN21B->CanModify();
    // Loading writes rows into the tables, which a read-only table would refuse. Each table's own
    // state was noted above and is put back at the end.
    MemN21->SetReadOnly(false);
    MemN21B->SetReadOnly(false);
    const bool wynik = WczytajWRamie(
        idSpraw, m_uklad.Nazwa + QStringLiteral(".WczytajPozycje"),
        [&] {
            // In buffer mode no rows are generated, so the database is not filled as a side effect
            // of the load.
            if (!TrybBufora)
                WypelnijPustaWersje(idSpraw);
            // The chain stops at the first failure: part B is not read when part A failed, nor the
            // remarks when part B did.
            return WczytajTabele(idSpraw, MemN21, m_uklad.A.KodWczytania) && WczytajTabele(idSpraw, MemN21B, m_uklad.B.KodWczytania) &&
                   WczytajUwagi(idSpraw);
        },
        &m_nieudaneWczytanie);
    // The sum block and both read-only states are restored whether the load succeeded or answered
    // false.
    BlokadaSum = blokada;
    MemN21->SetReadOnly(tylkoOdczytA);
    MemN21B->SetReadOnly(tylkoOdczytB);
    return wynik;
}

void TdtmSprawQV_N21::WypelnijPustaWersje(int idSpraw)
{
    db::Connection* baza = BazaSprawozdan();
    db::SqlQuery q(baza);
    // Counts a version's rows in one table. It reuses the query that later reads the version
    // itself, so each result must be taken before the next call.
    auto ile = [&](const QString& tabela) {
        sprawqv::Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(tabela), {{"IDSPRAW", idSpraw}});
        return q.FieldByName(QStringLiteral("ILE")).AsInteger();
    };
    // A version that has rows in either part is never refilled.
    if (ile(m_uklad.A.Tabela) != 0 || (m_uklad.B.Tabela != m_uklad.A.Tabela && ile(m_uklad.B.Tabela) != 0))
        return;
    // Sorting by WERSJA makes the last row the highest version, and that row supplies the year,
    // period and unit for the new positions.
    sprawqv::Otworz(q, QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW ORDER BY WERSJA"), {{"IDSPRAW", idSpraw}});
    if (q.IsEmpty())
        return;
    q.Last();
    // A placeholder (WERSJA below 0) stays empty.
    if (q.FieldByName(QStringLiteral("WERSJA")).AsInteger() < 0)
        return;
    // Joins a transaction that is already running, so filling works both on its own and inside a
    // larger operation. If either part throws, the commit below is not reached and the version is
    // not left with only part A.
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    GenerujNoweSprawozdanie(q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), q.FieldByName(QStringLiteral("ID_VEK")).AsInteger(),
                            q.FieldByName(QStringLiteral("ID_QV")).AsInteger(), q.FieldByName(QStringLiteral("ROK")).AsString(),
                            q.FieldByName(QStringLiteral("OKRES")).AsString(), q.FieldByName(QStringLiteral("OKRES2")).AsInteger());
    transakcja.commit();
}

// ---- a new version -----------------------------------------------------------------------------

void TdtmSprawQV_N21::GenerujNoweSprawozdanie(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    // No transaction is opened here. Part A is inserted first, so the caller needs one around this
    // call to undo it if part B fails.
    WstawPozycje(m_uklad.A, idSpraw, idVek, idQv, rok, okres, okres2);
    WstawPozycje(m_uklad.B, idSpraw, idVek, idQv, rok, okres, okres2);
}

void TdtmSprawQV_N21::WstawPozycje(const CzescSprawozdaniaPozycji& czesc, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2)
{
    db::Connection* baza = BazaSprawozdan();
    // The positions valid over the whole period of the report, whatever day it is filled on.
    WczytajPozycjeOkresu(*rxqrS_SprPoz, BazaSlownikow(), czesc.TypPozycji, PoczatekOkresu(rok, okres), KoniecOkresu(rok, okres),
                         *MemS_SprPoz);

    // These values are shared by all rows of the part; whatever differs by position comes from
    // MemS_SprPoz.
    QVariantMap wartosci = WartosciWierszyNowejWersji(baza, idSpraw, idVek, idQv, rok, okres, okres2);
    // Every amount column is set to zero explicitly, so new rows hold numbers rather than nulls
    // for the later sums.
    for (const QString& k : czesc.Kwoty)
        wartosci.insert(k, 0.0);
    // Where two parts share a table, PODTYPSPR tells their rows apart; a part that has a table to
    // itself leaves the column out.
    if (!czesc.Podtyp.isEmpty())
        wartosci.insert(QStringLiteral("PODTYPSPR"), czesc.Podtyp);
    if (m_uklad.CzescZPlanu)
        wartosci.insert(QStringLiteral("CZESC"), rbn::CzescZPlanu(rxqrQVSprawPlan));

    WstawWierszePozycji(baza, czesc.Tabela, wartosci, *MemS_SprPoz);
    // The table is shared by both parts, so the positions of one are cleared once they have been
    // written.
    MemS_SprPoz->EmptyTable();
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulN21()
{
    const bool wynik = ModulN21().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    // The pointer is taken again even after a failure, so it shows what the holder really has.
    dtmSprawQV_N21 = ModulN21().Instancja();
    return wynik;
}

bool ZwolnijModulN21()
{
    const bool wynik = ModulN21().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Releases are counted, so the module may live on for another user. The pointer is therefore
    // read again instead of being set to null.
    dtmSprawQV_N21 = ModulN21().Instancja();
    return wynik;
}

void GenerujNoweSprawozdanieN21(int idSpraw, int idVek, int idQv, int okres2, const QString& okres, const QString& rok)
{
    // A missing module raises an exception here, unlike the family's filler, which answers false.
    if (!dtmSprawQV_N21)
        throw Exception(QStringLiteral("Moduł sprawozdania Rb-N nie jest otwarty."));
    // This function takes okres2 first, then okres and rok, while the method wants rok, okres,
    // okres2. Both texts are QString, so swapping them would still compile.
    dtmSprawQV_N21->GenerujNoweSprawozdanie(idSpraw, idVek, idQv, rok, okres, okres2);
}
