// The section tables of the Rb-30 to Rb-34 printouts: one memory table per section, filled from the
// report's rows of that section before the template runs.

#include "framework/printing/dmDrukQV.h"

#include "framework/store/dmSprawQV.h"

#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

namespace {

// When a section is printed: always, only in the 2005 layout, only in the older layout, only for
// periods ending on or after 2014-01-01, or both of the last but one.
enum class Warunek { Zawsze, Postac2005, NiePostac2005, Od2014, Od2014Postac2005 };

// raport and nazwa together name a memory table: RB30 and I110 make frRB30I110, which receives the
// rows with KOD "I" and PAR "110".
struct Sekcja {
    const char* raport;   // RB30 ... RB33; Rb-34 prints through the RB32 tables
    const char* nazwa;    // the section letter KOD followed by the row code, if any
    Warunek warunek;
};

using W = Warunek;

// The sections of each report in their fill order.
const Sekcja kSekcje[] = {
    {"RB30", "G", W::Zawsze}, {"RB30", "I110", W::Postac2005}, {"RB30", "K100", W::Zawsze}, {"RB30", "H", W::Zawsze},
    {"RB30", "K110", W::Zawsze}, {"RB30", "L190", W::Zawsze}, {"RB30", "M", W::Zawsze}, {"RB30", "J100", W::Postac2005},
    {"RB30", "I100", W::Postac2005}, {"RB30", "P100", W::Zawsze}, {"RB30", "N", W::Zawsze}, {"RB30", "P110", W::Zawsze},
    {"RB30", "P120", W::Zawsze}, {"RB30", "P130", W::Zawsze}, {"RB30", "S190", W::Zawsze}, {"RB30", "T140", W::Od2014},
    {"RB30", "W010", W::Zawsze}, {"RB30", "W020", W::Zawsze}, {"RB30", "W023", W::Od2014}, {"RB30", "W021", W::Postac2005},
    {"RB30", "W022", W::Postac2005}, {"RB30", "W030", W::Zawsze}, {"RB30", "W040", W::Postac2005},
    {"RB30", "W041", W::Postac2005}, {"RB30", "W042", W::Postac2005}, {"RB30", "W043", W::Postac2005},
    {"RB30", "W044", W::Od2014Postac2005}, {"RB30", "W050", W::NiePostac2005}, {"RB30", "W051", W::NiePostac2005},
    {"RB30", "W052", W::NiePostac2005}, {"RB30", "W053", W::NiePostac2005}, {"RB30", "W070", W::Zawsze},
    {"RB30", "W080", W::Zawsze}, {"RB30", "W081", W::Zawsze}, {"RB30", "W090", W::Postac2005}, {"RB30", "W091", W::Postac2005},
    {"RB30", "W092", W::Postac2005}, {"RB30", "W093", W::Postac2005}, {"RB30", "W094", W::Postac2005},
    {"RB30", "U100", W::Zawsze}, {"RB30", "U200", W::Zawsze}, {"RB30", "U201", W::Zawsze}, {"RB30", "U202", W::Zawsze},
    {"RB30", "U203", W::Zawsze}, {"RB30", "U204", W::Zawsze}, {"RB30", "U300", W::Zawsze}, {"RB30", "U301", W::Zawsze},
    {"RB30", "U302", W::Zawsze}, {"RB30", "U303", W::Zawsze}, {"RB30", "Z100", W::Zawsze}, {"RB30", "Z101", W::Zawsze},
    {"RB30", "Z102", W::Postac2005},

    {"RB31", "G", W::Zawsze}, {"RB31", "I110", W::Postac2005}, {"RB31", "K100", W::Zawsze}, {"RB31", "H", W::Zawsze},
    {"RB31", "M", W::Zawsze}, {"RB31", "I100", W::Postac2005}, {"RB31", "P100", W::Zawsze}, {"RB31", "N", W::Zawsze},
    {"RB31", "S100", W::Zawsze}, {"RB31", "Q110", W::Zawsze}, {"RB31", "Q111", W::Zawsze}, {"RB31", "Q120", W::Zawsze},
    {"RB31", "R200", W::Zawsze}, {"RB31", "R210", W::Zawsze}, {"RB31", "R100", W::Zawsze}, {"RB31", "R110", W::Zawsze},
    {"RB31", "T100", W::Zawsze}, {"RB31", "T200", W::Zawsze}, {"RB31", "T120", W::Zawsze}, {"RB31", "T130", W::Zawsze},
    {"RB31", "T140", W::Zawsze}, {"RB31", "T210", W::Zawsze}, {"RB31", "W010", W::Zawsze}, {"RB31", "W020", W::Zawsze},
    {"RB31", "W021", W::Postac2005}, {"RB31", "W022", W::Postac2005}, {"RB31", "W030", W::Zawsze},
    {"RB31", "W040", W::Zawsze}, {"RB31", "W070", W::Zawsze}, {"RB31", "W080", W::Zawsze}, {"RB31", "W081", W::Zawsze},
    {"RB31", "W090", W::Postac2005}, {"RB31", "W091", W::Postac2005}, {"RB31", "W092", W::Postac2005},
    {"RB31", "W093", W::Postac2005}, {"RB31", "W094", W::Postac2005}, {"RB31", "Z100", W::Zawsze},
    {"RB31", "Z101", W::Zawsze}, {"RB31", "Z102", W::Postac2005},

    {"RB32", "G", W::Zawsze}, {"RB32", "H", W::Zawsze}, {"RB32", "K110", W::Zawsze}, {"RB32", "L190", W::Zawsze},
    {"RB32", "M", W::Zawsze}, {"RB32", "N", W::Zawsze}, {"RB32", "P120", W::Zawsze}, {"RB32", "S190", W::Zawsze},
    {"RB32", "W020", W::Zawsze}, {"RB32", "W040", W::Zawsze},

    {"RB33", "G", W::Zawsze}, {"RB33", "I110", W::Postac2005}, {"RB33", "K100", W::Zawsze}, {"RB33", "H", W::Zawsze},
    {"RB33", "K110", W::Zawsze}, {"RB33", "L190", W::Zawsze}, {"RB33", "M", W::Zawsze}, {"RB33", "I100", W::Postac2005},
    {"RB33", "P100", W::Zawsze}, {"RB33", "N", W::Zawsze}, {"RB33", "P130", W::Zawsze}, {"RB33", "S190", W::Zawsze},
    {"RB33", "W010", W::Zawsze}, {"RB33", "W020", W::Zawsze}, {"RB33", "W021", W::Postac2005},
    {"RB33", "W022", W::Postac2005}, {"RB33", "W030", W::Zawsze}, {"RB33", "W040", W::Zawsze}, {"RB33", "W070", W::Zawsze},
    {"RB33", "X", W::Postac2005}, {"RB33", "X100", W::Postac2005}, {"RB33", "XRAZEM", W::Postac2005},
    {"RB33", "Y", W::Postac2005}, {"RB33", "Y100", W::Postac2005}, {"RB33", "YRAZEM", W::Postac2005},
};

// The 2014 test looks at the current period and not at an argument, so filling and closing pick
// the same sections only while the period stays the same.
bool CzyDrukowana(Warunek w, bool postac2005)
{
    switch (w) {
    case W::Zawsze:
        return true;
    case W::Postac2005:
        return postac2005;
    case W::NiePostac2005:
        return !postac2005;
    case W::Od2014:
        return CzyOkresOd20140101();
    case W::Od2014Postac2005:
        return postac2005 && CzyOkresOd20140101();
    }
    return false;
}

// The Rb-33 sections X and Y are split into their rows and their totals.
bool CzySpecjalna(const QString& raport, const QString& KOD, const QString& kod)
{
    // X100 and Y100 are not special: their row code is "100", so they are read like an ordinary
    // single row.
    return raport == QLatin1String("RB33") && (KOD == QLatin1String("X") || KOD == QLatin1String("Y")) &&
           (kod.isEmpty() || kod == QLatin1String("RAZEM"));
}

// "RB30" of "QVRB30" or "BUF_QVRB30"; Rb-34 shares the Rb-32 tables.
QString KodTabeli(QString tabela)
{
    // The prefixes must come off in this order: BUF_QVRB34 becomes QVRB34, then RB34, and finally
    // RB32.
    if (tabela.startsWith(QLatin1String("BUF_"), Qt::CaseInsensitive))
        tabela = tabela.mid(4);
    if (tabela.startsWith(QLatin1String("QV"), Qt::CaseInsensitive))
        tabela = tabela.mid(2);
    tabela = tabela.toUpper();
    return tabela == QLatin1String("RB34") ? QStringLiteral("RB32") : tabela;
}

} // namespace

void TdtmDrukQV::UtworzSekcje()
{
    // A table is made whatever the section's condition says; the condition counts only when a
    // report is filled or closed.
    for (const Sekcja& s : kSekcje) {
        const QString nazwa = QStringLiteral("fr") + QLatin1String(s.raport) + QLatin1String(s.nazwa);
        // The map is keyed by the upper-case name, which lets TabelaSekcji find a table in any
        // spelling of case. A table that is already there is kept.
        if (m_sekcje.contains(nazwa.toUpper()))
            continue;
        auto* t = new db::MemTable(this);
        t->SetName(nazwa);
        t->AddField(QStringLiteral("KOD"), db::FieldType::String, 1);
        t->AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
        t->AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
        // R5 is part of the table even where the report's rows have no such column; PrzepiszSekcje
        // then leaves it unset.
        for (const char* r : {"R1", "R4", "R5"})
            t->AddField(QLatin1String(r), db::FieldType::Float);
        m_sekcje.insert(nazwa.toUpper(), t);
    }
    // The sources come after the tables because TabelaSekcji must already find them. A name that
    // is not in kSekcje would give a source without a data set.
    const char* zrodla[][2] = {{"SrcRB30G", "frRB30G"}, {"SrcRB30M", "frRB30M"}, {"SrcRB31G", "frRB31G"},
                               {"SrcRB31M", "frRB31M"}, {"SrcRB32G", "frRB32G"}, {"SrcRB32M", "frRB32M"},
                               {"SrcRB33G", "frRB33G"}, {"SrcRB33M", "frRB33M"}, {"SrcRB33X", "frRB33X"},
                               {"SrcRB33Y", "frRB33Y"}};
    for (const auto& z : zrodla) {
        auto* src = new db::DataSource(TabelaSekcji(QLatin1String(z[1])), this);
        src->setObjectName(QLatin1String(z[0]));
    }
}

// An unknown name gives null, which WypelnijSekcje and ZamknijSekcje take as "nothing to do".
db::MemTable* TdtmDrukQV::TabelaSekcji(const QString& nazwa) const
{
    return m_sekcje.value(nazwa.toUpper(), nullptr);
}

// TabelaSprawozdania must be set beforehand, as both the target table and the rows read depend on
// it. With BUF_QVRB34, KOD "W" and kod "020" the target is frRB32W020. A section without a table
// is skipped silently.
void TdtmDrukQV::WypelnijSekcje(const QString& KOD, const QString& kod, bool specjalna)
{
    db::MemTable* sekcja = TabelaSekcji(QStringLiteral("fr") + KodTabeli(TabelaSprawozdania) + KOD + kod);
    if (!sekcja)
        return;
    QString warunek = QStringLiteral(" WHERE IDSPRAW = :IDSPRAW AND KOD = :KOD");
    // Four cases follow: "G" takes the rows of its KOD whatever their PAR, "W020" only those with
    // PAR "020", the special "X" its rows apart from 100 and the blank ones, and "XRAZEM" only the
    // rows with a blank PAR.
    const bool wiersz = !kod.isEmpty() && !specjalna;
    if (wiersz)
        warunek += QStringLiteral(" AND PAR = :PAR");
    else if (specjalna && kod.isEmpty())
        warunek += QStringLiteral(" AND PAR <> '100' AND PAR <> ' ' AND PAR <> '' AND NOT PAR IS NULL");
    else if (specjalna)
        warunek += QStringLiteral(" AND (PAR = ' ' OR PAR = '' OR PAR IS NULL)");
    // qrRB is shared by the sections, so it is closed before its text is replaced. :IDSPRAW is
    // left for PrzepiszSekcje to bind.
    qrRB->Close();
    qrRB->SetSQL(QStringLiteral("SELECT * FROM ") + TabelaSprawozdania + warunek + WarunekBufora() + QStringLiteral(" ORDER BY PAR, PAR4"));
    qrRB->ParamByName(QStringLiteral("KOD")).SetAsString(KOD);
    // :PAR exists only in the statement that reads a single row code.
    if (wiersz)
        qrRB->ParamByName(QStringLiteral("PAR")).SetAsString(kod);
    UstawParametrBufora(qrRB);
    PrzepiszSekcje(sekcja);
}

// Expects qrRB to be closed, with its statement and its other parameters set. The section is
// emptied first, so filling it again does not double its rows.
void TdtmDrukQV::PrzepiszSekcje(db::MemTable* sekcja)
{
    sekcja->Close();
    sekcja->Open();
    sekcja->EmptyTable();
    qrRB->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(IdSprawozdania());
    qrRB->Open();
    // Taken after Open, when the query has its fields. FindField gives null where the report's
    // table has no R5, and the copying then leaves that column out.
    db::Field* r5 = qrRB->FindField(QStringLiteral("R5"));
    for (qrRB->First(); !qrRB->Eof(); qrRB->Next()) {
        sekcja->Append();
        for (const char* pole : {"KOD", "PAR", "PAR4", "R1", "R4"})
            sekcja->FieldByName(QLatin1String(pole)).SetValue(qrRB->FieldByName(QLatin1String(pole)).Value());
        if (r5)
            sekcja->FieldByName(QStringLiteral("R5")).SetValue(r5->Value());
        sekcja->Post();
    }
    // The section stays open and on its first record for the template, while the shared query is
    // released for the next section.
    sekcja->First();
    qrRB->Close();
}

// The name is put together as in WypelnijSekcje, so TabelaSprawozdania must again belong to the
// same kind of report.
void TdtmDrukQV::ZamknijSekcje(const QString& KOD, const QString& kod)
{
    if (db::MemTable* sekcja = TabelaSekcji(QStringLiteral("fr") + KodTabeli(TabelaSprawozdania) + KOD + kod))
        sekcja->Close();
}

// raport chooses the sections and typ the table the rows come from. The two differ for Rb-34,
// whose rows are poured into the RB32 sections.
void TdtmDrukQV::WypelnijRaport(const QString& raport, const QString& typ, bool postac2005)
{
    TabelaSprawozdania = TabelaTypu(typ);
    for (const Sekcja& s : kSekcje) {
        // A section left out by its condition is neither opened nor emptied here; it keeps the
        // state it had.
        if (raport != QLatin1String(s.raport) || !CzyDrukowana(s.warunek, postac2005))
            continue;
        const QString nazwa = QLatin1String(s.nazwa);
        // "I110" splits into KOD "I" and kod "110"; "G" leaves kod empty, which means the whole
        // section.
        const QString KOD = nazwa.left(1), kod = nazwa.mid(1);
        WypelnijSekcje(KOD, kod, CzySpecjalna(raport, KOD, kod));
    }
    PrzygotujUwagiRB3x();
}

// postac2005 must have the value used for filling. With the other value, sections that belong to
// one layout only would be passed over and stay open.
void TdtmDrukQV::ZamknijRaport(const QString& raport, const QString& typ, bool postac2005)
{
    // Set again because a preparation of another report may have changed it since the filling, and
    // ZamknijSekcje derives the table names from it.
    TabelaSprawozdania = TabelaTypu(typ);
    for (const Sekcja& s : kSekcje) {
        if (raport != QLatin1String(s.raport) || !CzyDrukowana(s.warunek, postac2005))
            continue;
        const QString nazwa = QLatin1String(s.nazwa);
        ZamknijSekcje(nazwa.left(1), nazwa.mid(1));
    }
}

namespace {

// The type of the report in use, for Rb-34 printed through the Rb-32 tables.
QString TypRb32()
{
    // With no current report the answer falls back to RB32.
    if (dtmSprawAkt && dtmSprawAkt->MemSprawozd->Active() && !dtmSprawAkt->MemSprawozd->IsEmpty() &&
        CzyRB34(dtmSprawAkt->MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed()))
        return QStringLiteral("RB34");
    return QStringLiteral("RB32");
}

} // namespace

void TdtmDrukQV::WypelnijRB30(bool postac2005) { WypelnijRaport(QStringLiteral("RB30"), QStringLiteral("RB30"), postac2005); }
void TdtmDrukQV::WypelnijRB31(bool postac2005) { WypelnijRaport(QStringLiteral("RB31"), QStringLiteral("RB31"), postac2005); }
// The layout flag has no effect here, since the RB32 sections are all marked Zawsze.
void TdtmDrukQV::WypelnijRB32() { WypelnijRaport(QStringLiteral("RB32"), TypRb32(), true); }
void TdtmDrukQV::WypelnijRB33(bool postac2005) { WypelnijRaport(QStringLiteral("RB33"), QStringLiteral("RB33"), postac2005); }
void TdtmDrukQV::ZamknijRB30(bool postac2005) { ZamknijRaport(QStringLiteral("RB30"), QStringLiteral("RB30"), postac2005); }
void TdtmDrukQV::ZamknijRB31(bool postac2005) { ZamknijRaport(QStringLiteral("RB31"), QStringLiteral("RB31"), postac2005); }
// The type is worked out anew, but KodTabeli maps Rb-34 and Rb-32 to the same table names, so the
// filled tables are found even if the current report has changed.
void TdtmDrukQV::ZamknijRB32() { ZamknijRaport(QStringLiteral("RB32"), TypRb32(), true); }
void TdtmDrukQV::ZamknijRB33(bool postac2005) { ZamknijRaport(QStringLiteral("RB33"), QStringLiteral("RB33"), postac2005); }

void TdtmDrukQV::PrzygotujUwagiRB3x()
{
    // The five sort columns are also the key by which qryUwagiBlobRB3xFilterRecord finds a row in
    // the paired query, so they must stay in the select list.
    UstawUwagi(QStringLiteral("SELECT DZIAL, ROZDZIAL, KOD, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW=:IDSPRAW AND UWAGI IS NOT NULL%2 "
                              "ORDER BY DZIAL, ROZDZIAL, KOD, PAR, PAR4")
                   .arg(TabelaSprawozdania, WarunekBufora()));
    // Has to come after UstawUwagi, because UwagiBlobInitOpen copies the statement and the
    // parameter values of qrUwagi. The filter it installs takes the place of the one set there,
    // and the empty name selects the unnamed slot.
    if (TdtmMainQV::JestInterbase())
        UwagiBlobInitOpen(qrUwagi, QString(), &TdtmDrukQV::qryUwagiBlobRB3xFilterRecord);
}
