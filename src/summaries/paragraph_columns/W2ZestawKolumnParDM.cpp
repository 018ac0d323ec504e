/*
 * Builds and shows a report with a line for each unit and a column for each paragraph. Five
 * queries share one statement skeleton and one group macro; OtworzZapytania takes the period from
 * MemMain, binds and opens them, and indexes the cells of qryDRJP in m_komorki. While the report
 * runs, its variable handler has UstawKomorke move qryDRJP to the cell where the current unit line
 * and paragraph column meet. A single module object in g_modul serves the callers, made and freed
 * by the functions at the end.
 */
#include "W2ZestawKolumnParDM.h"

#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "core/data/FQutilsSiatki.h"
#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PleaseWait2.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/text/CompositeKey.h"

#include <QApplication>
#include <QTableView>

namespace w2_zestaw_kolumn_par_dm {

// Set by UtworzW2ZestawKolumnPar and deleted by ZniszczW2ZestawKolumnPar; W2ZestawKolumnParDM()
// hands it out without giving up ownership.
TW2ZestawKolumnParDM* g_modul = nullptr;

const QString kNl = QStringLiteral("\r\n");
const QString kBrakGrup = QStringLiteral("Nie wybrano żadnej grupy jednostek.");
const QString kSzablon = QStringLiteral("qv_ZestawKolumnParW.frf");

// An amount's sum: the server sums NUMERIC exactly; the embedded file holds doubles, each taken to
// the grosz and summed as whole grosze.
QString Suma(bool serwer, const QString& kolumna)
{
    if (serwer)
        return QStringLiteral("SUM(%1)").arg(kolumna);
    // For 10.01 and 20.02 this sums 1001 and 2002 to 3003 and divides to 30.03, so binary rounding
    // errors do not pile up. Dividing by 100.0 and not by 100 matters: a division of two integers
    // would drop the grosze.
    return QStringLiteral("SUM(CAST(ROUND(%1 * 100) AS INTEGER)) / 100.0").arg(kolumna);
}

QString Sumy(bool serwer)
{
    QStringList s;
    // Each sum is aliased back to the bare column name, as in SUM(B.R1) R1 on the server, so
    // readers find the same field names in both modes.
    for (const char* k : {"R1", "R10", "R4", "R11"})
        s << Suma(serwer, QStringLiteral("B.") + QLatin1String(k)) + u' ' + QLatin1String(k);
    return s.join(QStringLiteral(", "));
}

// A dictionary row valid in the period; in the join's own condition, so that a row without a valid
// name still counts (with an empty name).
QString Wazny(const QString& alias)
{
    // A null bound counts as open. The test asks for an overlap, so a name that becomes valid in
    // the middle of the period is accepted. A statement that uses this text needs DPOCZ and DKON
    // bound, which UstawZapytania does for qryDR and qryD.
    return (QStringLiteral("and (((%1.DPOCZ is null) or (%1.DPOCZ <= :DKON)) and") + kNl +
            QStringLiteral("((%1.DKON is null)  or (%1.DKON >= :DPOCZ)))"))
        .arg(alias);
}

QString ZlaczenieDzialu()
{
    return QStringLiteral("left join S_DZIAL SD on (B.DZIAL = SD.DZIAL") + kNl + Wazny(QStringLiteral("SD")) + u')';
}

QString ZlaczenieRozdzialu()
{
    return QStringLiteral("left join S_ROZDZ SR on (B.DZIAL = SR.DZIAL and B.ROZDZIAL = SR.ROZDZIAL") + kNl +
           Wazny(QStringLiteral("SR")) + u')';
}

// select ... from the current Rb-28S rows of the period's units that are not groups, the
// statement's own joins and conditions, then the group macro.
QString Zapytanie(const QString& wybor, const QStringList& zlaczenia, const QStringList& warunki, const QString& reszta)
{
    QStringList l{wybor, QStringLiteral("from"), QStringLiteral("QVW2 B")};
    l << zlaczenia;
    l << QStringLiteral("left join QVOBS QV on (B.ID_QV = QV.ID_QV and B.ID_VEK = QV.ID_VEK")
      << QStringLiteral("and QV.ROK = :ROK") << QStringLiteral("and QV.OKRES = :OKRES") << QStringLiteral("and QV.OKRES2 = :OKRES2)")
      << QStringLiteral("inner join QVSPRAWAKT SA on (B.IDSPRAW = SA.IDSPRAW)") << QStringLiteral("where")
      << QStringLiteral("B.ID_VEK = :ID_VEK") << QStringLiteral("and B.ROK = :ROK") << QStringLiteral("and B.KWARTAL = :OKRES")
      << QStringLiteral("and B.STATUS = '0'");
    l << warunki;
    // Comparing a null with 'G' is not true, so this test also drops rows whose unit has no QVOBS
    // entry for the period, despite the left join. The macro ends the where clause: its value must
    // be empty or begin with "and".
    l << QStringLiteral("and QV.TYP_QV <> 'G'") << QStringLiteral("%mGRUPYQV") << reszta;
    return l.join(kNl);
}

// The chosen groups' identifiers, each checked to be a whole number.
bool Identyfikatory(const QString& lista, QList<int>& wynik)
{
    // "12, 7" gives 12 and 7. "12,x" returns false with 12 already in wynik, so the list may be
    // used only after a true result. A text without identifiers is refused as well.
    wynik.clear();
    for (const QString& s : lista.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = s.trimmed().toInt(&ok);
        if (!ok)
            return false;
        wynik << id;
    }
    return !wynik.isEmpty();
}

// Tied to a scope, so the cursor comes back on every way out, an exception included. Qt stacks
// override cursors, so nested use is fine.
struct Kursor {
    Kursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Kursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace w2_zestaw_kolumn_par_dm

using namespace w2_zestaw_kolumn_par_dm;

// The columns of the print: each pair of PAR and PAR4 found anywhere in the selected rows, so a
// single unit need not have all of them. Nothing is summed, hence the text is the same for both
// kinds of connection.
QString TW2ZestawKolumnParDM::TekstPAR(bool)
{
    return Zapytanie(QStringLiteral("select distinct") + kNl + QStringLiteral("B.PAR, B.PAR4"), {}, {},
                     QStringLiteral("order by") + kNl + QStringLiteral("B.PAR, B.PAR4"));
}

// The section lines of the print. A section is known by DZIAL and ROZDZIAL together, since the
// number alone may recur under another chapter.
QString TW2ZestawKolumnParDM::TekstDR(bool)
{
    return Zapytanie(QStringLiteral("select distinct") + kNl + QStringLiteral("B.DZIAL, B.ROZDZIAL,") + kNl +
                         QStringLiteral("SD.NAZWA NAZWA_DZIAL, SR.NAZWA NAZWA_ROZDZ"),
                     {ZlaczenieDzialu(), ZlaczenieRozdzialu()}, {},
                     QStringLiteral("order by") + kNl + QStringLiteral("B.DZIAL, B.ROZDZIAL"));
}

// All sections' unit lines at once: the print links them to their section by key.
QString TW2ZestawKolumnParDM::TekstDRJ(bool)
{
    return Zapytanie(QStringLiteral("select distinct") + kNl + QStringLiteral("B.DZIAL, B.ROZDZIAL, B.ID_QV, QV.NAZWA"), {}, {},
                     QStringLiteral("order by") + kNl + QStringLiteral("B.DZIAL, B.ROZDZIAL, B.ID_QV"));
}

// Every cell of the print at once: a unit's rows of one paragraph summed.
QString TW2ZestawKolumnParDM::TekstDRJP(bool serwer)
{
    // One text serves as select list, grouping and order. The hash key in OtworzZapytania and
    // UstawKomorke is built from the same five fields; a field added here would give several rows
    // per key, and the hash would keep just the last.
    const QString klucz = QStringLiteral("B.DZIAL, B.ROZDZIAL, B.ID_QV, B.PAR, B.PAR4");
    return Zapytanie(QStringLiteral("select") + kNl + klucz + QStringLiteral(", ") + Sumy(serwer), {}, {},
                     QStringLiteral("group by") + kNl + klucz + kNl + QStringLiteral("order by") + kNl + klucz);
}

// Totals per chapter. Grouping is by DZIAL alone, so the name has to pass through an aggregate,
// and MIN also skips nulls.
QString TW2ZestawKolumnParDM::TekstD(bool serwer)
{
    return Zapytanie(QStringLiteral("select") + kNl + QStringLiteral("MIN(B.DZIAL) DZIAL, MIN(SD.NAZWA) NAZWA_DZIAL, ") + Sumy(serwer),
                     {ZlaczenieDzialu()}, {},
                     QStringLiteral("group by") + kNl + QStringLiteral("B.DZIAL") + kNl + QStringLiteral("order by") + kNl +
                         QStringLiteral("B.DZIAL"));
}

TW2ZestawKolumnParDM::TW2ZestawKolumnParDM(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("W2ZestawKolumnParDM"));
    // Raised before any dataset is made; UtworzW2ZestawKolumnPar catches it and reports that the
    // module could not be created.
    if (!dtmMainQV || !dtmMainQV->DB_QV())
        throw Exception(QStringLiteral("Brak połączenia z bazą danych."));
    db::Connection* baza = dtmMainQV->DB_QV();
    const bool serwer = baza->isServer();

    tblQVDop = new db::SqlTable(baza, this);
    tblQVDop->SetName(QStringLiteral("tblQVDop"));
    tblQVDop->SetTableName(QStringLiteral("QVDOP"));
    tblQVDop->SetIndexFieldNames(QStringLiteral("ID_QV"));
    tblQVDop->SetReadOnly(true);
    tblQVDop->AddCalculatedField(QStringLiteral("REGONcaly"), db::FieldType::String, 14);
    tblQVDop->OnCalcFields = [this](db::DataSet& ds) { tblQVDopCalcFields(ds); };
    tblQVDop->SetOnFilterRecord([this](db::DataSet& ds) { return tblQVDopFilterRecord(ds); });
    tblQVDop->SetFiltered(true);

    const auto nowe = [&](const char* nazwa, const QString& sql) {
        auto* q = new db::SqlQuery(baza, this);
        q->SetName(QLatin1String(nazwa));
        q->SetSQL(sql);
        // An empty macro leaves a complete statement that covers all units.
        q->MacroByName(QStringLiteral("mGRUPYQV")).SetValue(QString());
        return q;
    };
    qryPAR = nowe("qryPAR", TekstPAR(serwer));
    qryDR = nowe("qryDR", TekstDR(serwer));
    qryDRJ = nowe("qryDRJ", TekstDRJ(serwer));
    qryDRJP = nowe("qryDRJP", TekstDRJP(serwer));
    qryD = nowe("qryD", TekstD(serwer));

    m_raport.setOwner(this);
    m_raport.setVariableHandler([this](const QString& nazwa) { return frGrpZestawGetValue(nazwa); });
    // Registered once, for the life of the module: later prints close and reopen these same query
    // objects, so they must not be replaced by new ones.
    m_raport.registerDataSet(QStringLiteral("fdsPAR"), qryPAR);
    m_raport.registerDataSet(QStringLiteral("fdsDR"), qryDR);
    m_raport.registerDataSet(QStringLiteral("fdsDRJ"), qryDRJ);
    m_raport.registerDataSet(QStringLiteral("fdsDRJP"), qryDRJP);
    m_raport.registerDataSet(QStringLiteral("fdsD"), qryD);

    tblQVDop->Open();
}

TW2ZestawKolumnParDM::~TW2ZestawKolumnParDM()
{
    // An exception that left a destructor would end the program, so a failure to close is dropped
    // here.
    try {
        ZamknijZapytania();
        tblQVDop->Close();
    } catch (...) {
    }
}

// The counterpart of the TYP_QV test in Zapytanie: rows of type G are offered for choice here, and
// are kept out of the sums there. Trimming lets a padded value match.
bool TW2ZestawKolumnParDM::tblQVDopFilterRecord(db::DataSet& ds) const
{
    return ds.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed() == QLatin1String("G");
}

// Joins the two stored parts, each trimmed so that padding leaves no gap: "123456789 " and "00012"
// give 12345678900012.
void TW2ZestawKolumnParDM::tblQVDopCalcFields(db::DataSet& ds)
{
    ds.FieldByName(QStringLiteral("REGONcaly"))
        .SetAsString(ds.FieldByName(QStringLiteral("REGON")).AsString().trimmed() + ds.FieldByName(QStringLiteral("REGON_2")).AsString().trimmed());
}

void TW2ZestawKolumnParDM::ZamknijZapytania()
{
    for (db::SqlQuery* q : {qryDRJP, qryDRJ, qryDR, qryPAR, qryD})
        q->Close();
    // The hash holds row numbers of the qryDRJP result, which mean nothing once that query is
    // closed.
    m_komorki.clear();
}

// Binds the four parameters that each statement from Zapytanie has. The values come from the
// fields loaded by OtworzZapytania, so it has to have read the period first.
void TW2ZestawKolumnParDM::UstawParametryOkresu(db::SqlQuery* q)
{
    if (q->Active())
        q->Close();
    q->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(m_idVek);
    q->ParamByName(QStringLiteral("ROK")).SetAsString(m_rok);
    q->ParamByName(QStringLiteral("OKRES")).SetAsString(m_okres);
    q->ParamByName(QStringLiteral("OKRES2")).SetAsInteger(m_okres2);
}

void TW2ZestawKolumnParDM::UstawZapytania(const QString& makro)
{
    for (db::SqlQuery* q : {qryPAR, qryDR, qryDRJ, qryDRJP, qryD}) {
        // The macro first: it brings the group parameters the binding below fills.
        q->MacroByName(QStringLiteral("mGRUPYQV")).SetValue(makro);
        UstawParametryOkresu(q);
        // Groups 12 and 7 become GRUPA_1 = 12 and GRUPA_2 = 7. FindParam is used because a macro
        // text without these placeholders leaves nothing to bind.
        for (int i = 0; i < m_grupy.size(); ++i)
            if (db::Param* p = q->FindParam(QStringLiteral("GRUPA_%1").arg(i + 1)))
                p->SetAsInteger(m_grupy.at(i));
        // Only these two statements join the dictionaries, so only they have the date parameters.
        if (q == qryDR || q == qryD) {
            q->ParamByName(QStringLiteral("DPOCZ")).SetAsDate(m_dpocz);
            q->ParamByName(QStringLiteral("DKON")).SetAsDate(m_dkon);
        }
    }
}

// Fixes the period in member fields first, so that all five statements are bound to the same one,
// then builds the group limit, opens the queries and fills m_komorki. On false the print must not
// go on; some queries may be open by then, and the next call closes them at its start.
bool TW2ZestawKolumnParDM::OtworzZapytania(QTableView* grupy)
{
    ZamknijZapytania();
    db::MemTable* m = dtmMainQV->MemMain();
    m_rok = m->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
    m_okres = m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
    m_okres2 = m->FieldByName(QStringLiteral("OKRES2")).AsInteger();
    m_idVek = m->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
    m_dpocz = m->FieldByName(QStringLiteral("DPOCZ")).AsDate();
    m_dkon = m->FieldByName(QStringLiteral("DKON")).AsDate();

    // The grid pointer alone decides on the limit: nullptr means all units, while a grid needs at
    // least one selected group.
    m_ograniczone = grupy != nullptr;
    m_grupy.clear();
    m_makro.clear();
    if (m_ograniczone) {
        // An empty register has no current row: nothing is chosen, and no statement is run.
        const QString lista = tblQVDop->Active() && !tblQVDop->IsEmpty()
                                  ? Multiselect2string(grupy, QStringLiteral("ID_QV"), false, CudzyslowNigdy)
                                  : QString();
        if (!Identyfikatory(lista, m_grupy)) {
            PokazKomunikat(kBrakGrup, 0x14);
            return false;
        }
        // Just the placeholders enter the SQL text, the values are bound later. Two groups give
        // ":GRUPA_1, :GRUPA_2", numbered from 1 as UstawZapytania expects.
        QStringList nazwy;
        for (int i = 0; i < m_grupy.size(); ++i)
            nazwy << QStringLiteral(":GRUPA_%1").arg(i + 1);
        m_makro = QStringLiteral("and B.ID_QV in (select ID_QV from QVGRUPS where ID_GRUPY in (") + nazwy.join(QStringLiteral(", ")) +
                  QStringLiteral(") and ROK = :ROK and OKRES = :OKRES and OKRES2 = :OKRES2)");
    }
    UstawZapytania(m_makro);
    for (db::SqlQuery* q : {qryPAR, qryDR, qryDRJ, qryDRJP, qryD})
        if (!OtworzTabele(q))
            return false;

    m_komorki.clear();
    m_komorki.reserve(qryDRJP->RecordCount());
    // Field positions are looked up once here, not again for each row. Order and trimming must
    // match UstawKomorke exactly, or its lookups would miss.
    QList<int> pola;
    for (const char* p : {"DZIAL", "ROZDZIAL", "ID_QV", "PAR", "PAR4"})
        pola << qryDRJP->FieldByName(QLatin1String(p)).Index();
    for (int w = 0; w < qryDRJP->RecordCount(); ++w) {
        QStringList k;
        for (int p : pola)
            k << qryDRJP->valueAt(w, p).toString().trimmed();
        m_komorki.insert(text::compositeKey(k), w);
    }
    return true;
}

// The first three parts of the key come from the current row of qryDRJ, the last two from that of
// qryPAR, so both must already stand on the wanted line and column. The hash spares a search
// through the whole result for each cell.
bool TW2ZestawKolumnParDM::UstawKomorke()
{
    if (!qryDRJP->Active() || !qryDRJ->Active() || !qryPAR->Active() || qryDRJ->IsEmpty() || qryPAR->IsEmpty())
        return false;
    QStringList k;
    for (const char* p : {"DZIAL", "ROZDZIAL", "ID_QV"})
        k << qryDRJ->FieldByName(QLatin1String(p)).AsString().trimmed();
    for (const char* p : {"PAR", "PAR4"})
        k << qryPAR->FieldByName(QLatin1String(p)).AsString().trimmed();
    const int w = m_komorki.value(text::compositeKey(k), -1);
    if (w < 0)
        return false;
    // The hash counts rows from 0 and record numbers start at 1, so the cell stored as 0 is record
    // 1.
    qryDRJP->SetRecNo(w + 1);
    return true;
}

QVariant TW2ZestawKolumnParDM::frGrpZestawGetValue(const QString& nazwa)
{
    // Upper case on both sides lets the template write the names in any case.
    const QString n = nazwa.toUpper();
    if (n == QLatin1String("GV_ODSWIEZ_DRJP")) {
        // Asked for its effect, not its value: it moves qryDRJP, so the template has to read it
        // before the amounts of a cell. The empty text adds nothing to the page.
        UstawKomorke();
        return QString();
    }
    if (n == QLatin1String("GV_NAZWA_OKRESU")) {
        db::MemTable* m = dtmMainQV->MemMain();
        return PodajNazweOkresu(m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed(),
                                m->FieldByName(QStringLiteral("ROK")).AsString().trimmed());
    }
    if (n == QLatin1String("GV_PLEASEWAIT_OFF")) {
        // Lets the template take the wait window down while the report is being built, ahead of
        // the close in DrukujKolumny.
        PleaseWait2Zamknij();
        return QString();
    }
    if (n == QLatin1String("GV_CZYFILTR"))
        return m_ograniczone;
    return {};
}

bool TW2ZestawKolumnParDM::PrzygotujWydruk(QTableView* grupy)
{
    // A refused choice of groups or a failed query stops here, before the template is read.
    if (!OtworzZapytania(grupy))
        return false;
    RejestrujFunkcjeFR();
    return WczytajSzablonWydruku(m_raport, kSzablon);
}

void TW2ZestawKolumnParDM::DrukujKolumny(QTableView* grupy, bool wlasnyPodglad)
{
    try {
        bool gotowy = false;
        {
            // The hourglass while the data are read; the preview shows with the plain cursor.
            Kursor kursor;
            PleaseWait2Utworz();
            PleaseWait2SchowajCzyPrzerwac();
            PleaseWait2SchowajPaski();
            PleaseWait2UstawKomentarz(QStringLiteral("Przygotowanie wydruku..."));
            PleaseWait2Wyswietl();
            gotowy = PrzygotujWydruk(grupy);
        }
        // The wait window is still up unless the template closed it through GV_PLEASEWAIT_OFF; the
        // last call of this method closes it in any case, also when nothing was ready to show.
        if (gotowy)
            PokazRaport(m_raport, wlasnyPodglad, 2, WidokSzerokoscStrony, false);
    } catch (...) {
        // Closed before the error is reported, so that it does not stand beside the message.
        PleaseWait2Zamknij();
        ZglosBlad(QStringLiteral("TW2ZestawKolumnParDM.DrukujKolumny"), QStringLiteral("Błąd w trakcie tworzenia wydruku."), true,
                  QString(), true);
        return;
    }
    PleaseWait2Zamknij();
}

TW2ZestawKolumnParDM* W2ZestawKolumnParDM()
{
    return g_modul;
}

bool UtworzW2ZestawKolumnPar()
{
    if (g_modul)
        return true;
    Kursor kursor;
    try {
        // The pointer is set only once the constructor has finished. After a failure it stays
        // null, and a later call tries again.
        g_modul = new TW2ZestawKolumnParDM(nullptr);
        return true;
    } catch (...) {
        ZglosBladSzczegoly(QString(),
                           QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych kolumnowego zestawienia paragrafów."),
                           QStringLiteral("UtworzW2ZestawKolumnPar"), true);
        return false;
    }
}

void ZniszczW2ZestawKolumnPar()
{
    try {
        // Cleared before the delete, so W2ZestawKolumnParDM() returns nullptr, and not a
        // half-destroyed object, while the destructor runs.
        TW2ZestawKolumnParDM* m = g_modul;
        g_modul = nullptr;
        delete m;
    } catch (...) {
        ZglosBladSzczegoly(QString(),
                           QStringLiteral("Błąd w trakcie usuwania modułu dostępu do danych kolumnowego zestawienia paragrafów."),
                           QStringLiteral("ZniszczW2ZestawKolumnPar"), true);
    }
}
