// The Rb-28NWS data module: its memory tables, the acquisition, loading and the chapter and
// section sums. Saving and the group report are in dmSprawQV_NWSZapis.cpp.

#include "reports/income_expenditure/dmSprawQV_NWS.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/TabelePamieci.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

// Keeps one report version in memory and derives sums per chapter and per section from its rows.
// UtworzModulNWS makes the shared module on demand and sets it as the current one; WczytajPozycje
// then fills MemNWS and the remarks, and PrzeliczSumy rebuilds both sum tables from MemNWS. A load
// that throws leaves its version in m_nieudaneWczytanie, which saving consults. MemNWS_S follows
// the current row of MemNWS as a detail, so that link has to be cut while the sums are rebuilt.
QPointer<TdtmSprawQV_NWS> dtmSprawQV_NWS;

namespace {

// Openings counted since the present module was made; it restarts from 0 with each new module.
int g_licznikNWS = 0;

db::MemTable* TabelaNWS(QObject* wlasciciel, const char* nazwa)
{
    auto* t = new db::MemTable(wlasciciel);
    t->SetName(QString::fromLatin1(nazwa));
    return t;
}

db::DataSource* ZrodloNWS(QObject* wlasciciel, db::DataSet* ds, const char* nazwa)
{
    auto* z = new db::DataSource(ds, wlasciciel);
    z->setObjectName(QString::fromLatin1(nazwa));
    return z;
}

// Name and type come from the QVNWS definition, so a sum field matches the column it sums. A
// negative rozmiar, the default, keeps the column's own size.
void DodajPoleNWS(db::MemTable& t, const char* kolumna, int rozmiar = -1)
{
    const db::FieldDef d = PoleKolumny(QStringLiteral("QVNWS"), QString::fromLatin1(kolumna));
    t.AddField(d.name, d.type, rozmiar < 0 ? d.size : rozmiar);
}

// Serves as the index of MemNWS_S and as both sides of its link to MemNWS; these must name the
// same columns in the same order.
const QString kKluczRozdzialuNWS = QStringLiteral("DZIAL;ROZDZIAL");

} // namespace

TdtmSprawQV_NWS::TdtmSprawQV_NWS(QObject* parent) : TdtmSprawQV(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_NWS"));

    MemNWS = TabelaNWS(this, "MemNWS");
    UtworzTabelePamieci(*MemNWS, QStringLiteral("QVNWS"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
    // Not unique: a version holding a classification twice loads both rows as they are.
    MemNWS->AddIndex(QStringLiteral("PrIndex"), QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4"));

    MemNWS_S = TabelaNWS(this, "MemNWS_S");
    for (const char* k : {"IDSPRAW", "DZIAL", "ROZDZIAL"})
        DodajPoleNWS(*MemNWS_S, k);
    // Here the field holds a decimal number of up to seven digits, not a paragraph code, hence its
    // own size.
    DodajPoleNWS(*MemNWS_S, "PAR", 7);   // the chapter's control number
    for (const char* k : {"R1", "R4"})
        DodajPoleNWS(*MemNWS_S, k);
    MemNWS_S->AddField(QStringLiteral("JESTU"), db::FieldType::String, 1);
    MemNWS_S->AddIndex(QStringLiteral("PrIndex"), kKluczRozdzialuNWS);

    // Without an index the rows keep the order in which PrzeliczSumy appends them, which is
    // already by section.
    MemNWS_Dzial = TabelaNWS(this, "MemNWS_Dzial");
    for (const char* k : {"IDSPRAW", "DZIAL", "R1", "R4"})
        DodajPoleNWS(*MemNWS_Dzial, k);

    for (db::MemTable* t : {MemNWS, MemNWS_S, MemNWS_Dzial})
        t->CreateTable();
    MemNWS->SetIndexName(QStringLiteral("PrIndex"));
    MemNWS_S->SetIndexName(QStringLiteral("PrIndex"));

    SrcNWS = ZrodloNWS(this, MemNWS, "SrcNWS");
    SrcNWS_S = ZrodloNWS(this, MemNWS_S, "SrcNWS_S");
    SrcNWS_Dzial = ZrodloNWS(this, MemNWS_Dzial, "SrcNWS_Dzial");
    // From here on MemNWS_S shows the sums of the chapter on which MemNWS stands.
    MemNWS_S->SetMasterSource(MemNWS, kKluczRozdzialuNWS, kKluczRozdzialuNWS);
}

TdtmSprawQV_NWS::~TdtmSprawQV_NWS()
{
    // The detail must not follow a master that goes first.
    MemNWS_S->SetMasterSource(nullptr, QString(), QString());
}

// Pair it with EnableTabele. The two sum tables are not covered here; PrzeliczSumy switches their
// controls itself.
void TdtmSprawQV_NWS::DisableTabele()
{
    MemNWS->DisableControls();
    MemUwagi->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_NWS::EnableTabele()
{
    MemNWS->EnableControls();
    MemUwagi->EnableControls();
    TdtmSprawQV::EnableTabele();
}

db::DataSource* TdtmSprawQV_NWS::PodajZrodlo(const QString& typ)
{
    if (typ == QLatin1String("NWS"))
        return SrcNWS;
    return TdtmSprawQV::PodajZrodlo(typ);
}

bool TdtmSprawQV_NWS::OtworzRozdzialy(const QString&)
{
    // The chapters opened are those of the current row's section: on a row with DZIAL 750 the base
    // gets "750", and with no row an empty text. An exception gives false without a message.
    try {
        const QString dzial =
            MemNWS->Active() && !MemNWS->IsEmpty() ? MemNWS->FieldByName(QStringLiteral("DZIAL")).AsString() : QString();
        return OtworzRozdzialyDzialu(dzial);
    } catch (...) {
        return false;
    }
}

// ---- loading -----------------------------------------------------------------------------------

bool TdtmSprawQV_NWS::WczytajPozycje(const QString& typ, int idSpraw)
{
    if (typ != QLatin1String("NWS"))
        return false;
    const bool wynik = Wczytaj(idSpraw);
    // A success clears the mark only for its own version. If 12 fails and 15 then loads, the mark
    // stays at 12 and ZapiszPozycje refuses 12 until it has been loaded again.
    if (!wynik)
        m_nieudaneWczytanie = idSpraw;
    else if (m_nieudaneWczytanie == idSpraw)
        m_nieudaneWczytanie = 0;
    return wynik;
}

bool TdtmSprawQV_NWS::Wczytaj(int idSpraw)
{
    try {
        // The generic loader copies by name, marks rows with a remark (JESTU) and empties the table
        // when a load fails half-way.
        WczytajTabele(idSpraw, MemNWS, QStringLiteral("NWS"));
        WczytajUwagi(idSpraw);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_NWS.WczytajPozycje"),
                  QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        // The remarks can fail after the rows are in, so both tables are emptied and no half of a
        // version stays on show. An error while emptying is swallowed because the first one is
        // already reported.
        try {
            for (db::MemTable* t : {MemNWS, MemUwagi})
                if (t->Active())
                    t->EmptyTable();
        } catch (...) {
        }
        return false;
    }
}

// ---- chapter and section sums ----------------------------------------------------------------

void TdtmSprawQV_NWS::PrzeliczSumy()
{
    // One pass in key order closes a chapter when DZIAL or ROZDZIAL changes, appends it to
    // MemNWS_S and adds it to its section. With chapters 75011 of 100.00 and 75023 of 50.50,
    // section 750 is appended with 100.00 and then edited to 150.50.
    if (!MemNWS->Active())
        MemNWS->Open();
    MemNWS->CheckBrowseMode();
    for (db::MemTable* t : {MemNWS_S, MemNWS_Dzial}) {
        if (!t->Active())
            t->Open();
        t->CheckBrowseMode();
    }
    // Remembered so that the link is restored only if there was one.
    db::DataSet* master = MemNWS_S->MasterSource();
    MemNWS->DisableControls();
    MemNWS_S->DisableControls();
    MemNWS_Dzial->DisableControls();
    // Linked, the table is tied to the current chapter of MemNWS, while the loop below writes rows
    // for all chapters.
    MemNWS_S->SetMasterSource(nullptr, QString(), QString());
    const QString indeks = MemNWS->IndexName();
    try {
        MemNWS_S->EmptyTable();
        MemNWS_Dzial->EmptyTable();
        // Rows are read in place in PrIndex order: the cursor and the grid stay where they are.
        MemNWS->SetIndexName(QStringLiteral("PrIndex"));
        const int fIdSpraw = MemNWS->fieldIndex(QStringLiteral("IDSPRAW"));
        const int fDzial = MemNWS->fieldIndex(QStringLiteral("DZIAL"));
        const int fRozdzial = MemNWS->fieldIndex(QStringLiteral("ROZDZIAL"));
        const int fPar = MemNWS->fieldIndex(QStringLiteral("PAR"));
        const int fPar4 = MemNWS->fieldIndex(QStringLiteral("PAR4"));
        const int fR1 = MemNWS->fieldIndex(QStringLiteral("R1"));
        const int fR4 = MemNWS->fieldIndex(QStringLiteral("R4"));
        const int n = MemNWS->RecordCount();
        QString ostatniDzial;
        // The header has no step because the inner loop moves i. It advances at least once, as row
        // i matches its own keys. With no rows both sum tables stay empty.
        for (int i = 0; i < n;) {
            const QString dzial = MemNWS->valueAt(i, fDzial).toString();
            const QString rozdzial = MemNWS->valueAt(i, fRozdzial).toString();
            // Amounts are added as whole grosze, so no binary fractions pile up: 0.10 and 0.20 add
            // as 10 + 20 and are written as 30 / 100.0.
            qint64 r1 = 0, r4 = 0;
            // Section and chapter enter the control number once, each row's paragraph after them.
            // With codes read as numbers, 750, 75011 and the rows 4010 and 4110 give 83881.
            qint64 kontrolna = dw::LiczbaKodu(dzial) + dw::LiczbaKodu(rozdzial);
            const QVariant idSpraw = MemNWS->valueAt(i, fIdSpraw);
            for (; i < n && MemNWS->valueAt(i, fDzial).toString() == dzial && MemNWS->valueAt(i, fRozdzial).toString() == rozdzial;
                 ++i) {
                r1 += dw::Grosze(MemNWS->valueAt(i, fR1));
                r4 += dw::Grosze(MemNWS->valueAt(i, fR4));
                // PAR and PAR4 are joined before the conversion: "401" and "0" count as 4010, not
                // as 401 + 0.
                kontrolna += dw::LiczbaKodu(MemNWS->valueAt(i, fPar).toString().trimmed() + MemNWS->valueAt(i, fPar4).toString().trimmed());
            }
            MemNWS_S->Append();
            MemNWS_S->FieldByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
            MemNWS_S->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
            MemNWS_S->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
            MemNWS_S->FieldByName(QStringLiteral("PAR")).SetAsString(QString::number(kontrolna));
            MemNWS_S->FieldByName(QStringLiteral("R1")).SetAsFloat(double(r1) / 100.0);
            MemNWS_S->FieldByName(QStringLiteral("R4")).SetAsFloat(double(r4) / 100.0);
            MemNWS_S->Post();

            // Sections follow each other in index order: the row last written is this section's when
            // the section did not change.
            if (MemNWS_Dzial->IsEmpty() || dzial != ostatniDzial) {
                // The IsEmpty test covers the first chapter, where a blank DZIAL would equal the
                // still empty ostatniDzial and lead to an Edit with no row.
                ostatniDzial = dzial;
                MemNWS_Dzial->Append();
                MemNWS_Dzial->FieldByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
                MemNWS_Dzial->FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
                MemNWS_Dzial->FieldByName(QStringLiteral("R1")).SetAsFloat(double(r1) / 100.0);
                MemNWS_Dzial->FieldByName(QStringLiteral("R4")).SetAsFloat(double(r4) / 100.0);
            } else {
                MemNWS_Dzial->Edit();
                // The stored sum goes back to grosze before adding: 100.00 and 50.50 become 10000
                // + 5050 = 15050.
                const qint64 d1 = dw::Grosze(MemNWS_Dzial->FieldByName(QStringLiteral("R1")).Value()) + r1;
                const qint64 d4 = dw::Grosze(MemNWS_Dzial->FieldByName(QStringLiteral("R4")).Value()) + r4;
                MemNWS_Dzial->FieldByName(QStringLiteral("R1")).SetAsFloat(double(d1) / 100.0);
                MemNWS_Dzial->FieldByName(QStringLiteral("R4")).SetAsFloat(double(d4) / 100.0);
            }
            MemNWS_Dzial->Post();
        }
        MemNWS_Dzial->First();
    } catch (...) {
        // A half-written row is dropped first, then index and link return, and the controls wake
        // last, when the tables are settled. The error is passed on unreported, so the caller has
        // to handle it.
        for (db::MemTable* t : {MemNWS_S, MemNWS_Dzial})
            if (t->State() != db::DataSetState::Browse)
                t->Cancel();
        MemNWS->SetIndexName(indeks);
        if (master)
            MemNWS_S->SetMasterSource(master, kKluczRozdzialuNWS, kKluczRozdzialuNWS);
        MemNWS_Dzial->EnableControls();
        MemNWS_S->EnableControls();
        MemNWS->EnableControls();
        throw;
    }
    // The same restoring steps as in the handler above; a change to one needs the same change in
    // the other.
    MemNWS->SetIndexName(indeks);
    if (master)
        MemNWS_S->SetMasterSource(master, kKluczRozdzialuNWS, kKluczRozdzialuNWS);
    MemNWS_Dzial->EnableControls();
    MemNWS_S->EnableControls();
    MemNWS->EnableControls();
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulNWS()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        // The QPointer turns null when the module is deleted, so a later call makes a fresh one.
        // If the constructor throws it stays null and the next call tries again.
        if (!dtmSprawQV_NWS) {
            g_licznikNWS = 0;
            dtmSprawQV_NWS = new TdtmSprawQV_NWS();
            // The module reads and writes through the main data module's connections: it ends with
            // them, while they are still open, at the end of the run.
            if (dtmMainQV) {
                TdtmSprawQV_NWS* modul = dtmSprawQV_NWS;
                // The module is also the connection's context object: if it is deleted earlier,
                // the connection goes with it and the lambda cannot delete it twice.
                QObject::connect(dtmMainQV, &QObject::destroyed, modul, [modul] { delete modul; });
            }
        }
        ++g_licznikNWS;
        // Set at every call, not only at creation, because another report's module may have become
        // the current one meanwhile.
        dtmSprawAkt = dtmSprawQV_NWS.data();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.UtworzModul"), QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"),
                  true, QString(), true);
        return false;
    }
}
