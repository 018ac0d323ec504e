/*
 * Keeps the dictionary of paragraph groups, the paragraphs assigned to them, and the one-time
 * import of the statutory groups. The groups table is filtered by the flow, "D" or "W", which also
 * picks the paragraph list in use; both paragraph lists share one validity filter. The chosen
 * group's id drives the member query, and a set of keys built from its result answers membership
 * questions without further SQL. Checks run in the table's event handlers, which stop a post or a
 * delete by raising an abort. The module is a shared, counted instance: each successful
 * CreateDmGrupyP is to be paired with one FreeDmGrupyP.
 */
#include "dmGrupyP.h"

#include "registers/StanRejestrow.h"
#include "registers/classification/ObowiazywanieKlasyfikacji.h"
#include "registers/ZapytaniaRejestrow.h"

#include "core/data/FQutilsEdycja.h"
#include "core/data/FQutilsZapytania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"
#include "mainform/MainForm.h"
#include "schema/creation/DaneStartowe.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The shared instance, set by CreateDmGrupyP; the destructor clears it when it still points to the
// object being destroyed.
TdtmGrupyP* dtmGrupyP = nullptr;

// The groups table: a group leaves together with its members, or not at all.
class TabelaGrupP : public db::SqlTable {
public:
    using db::SqlTable::SqlTable;

protected:
    // Both deletions run in one transaction, and commit comes last, so an exception from either
    // statement leaves before anything is committed. The id is taken from the record being
    // deleted, not from the table's current row.
    void deleteRecord(const db::Record& record) override
    {
        const QVariant id = record.values.value(fieldIndex(QStringLiteral("ID_GRPAR")));
        db::Transaction t(connection());
        WykonajSql(connection(), QStringLiteral("DELETE FROM GRUPYPAR WHERE ID_GRPAR = :id"), {{QStringLiteral("id"), id}});
        db::SqlTable::deleteRecord(record);
        t.commit();
    }
};

namespace grupyp {

// Number of successful CreateDmGrupyP calls not yet given back.
int g_uzycia = 0;
// Takes precedence over the main window's configuration while not null; this code never deletes
// it.
TKonfiguracja* g_konfiguracja = nullptr;

const QString kPlik = QStringLiteral("GrPar2010.dat");

// One group to import. The flow decides the paragraph table, and cyfry lists the fourth digits
// whose flags are set to "T". The name holds Polish letters and is read as UTF-8; the other texts
// are plain ASCII.
struct GrupaUstawowa {
    const char* przeplyw;
    const char* kod;
    const char* nazwa;
    const char* cyfry;
};

// The statutory groups in the order of the file's lines.
const GrupaUstawowa kGrupyUstawowe[16] = {
    {"W", "B000", "Wydatki bieżące", "0123456789"},
    {"W", "B100", "wydatki jednostek budżetowych,", "0123456789"},
    {"W", "B110", "wynagrodzenia i składki od nich naliczane,", "0123456789"},
    {"W", "B120", "wydatki związane z realizacją ich statutowych zadań;", "0123456789"},
    {"W", "B200", "dotacje i subwencje", "0123456789"},
    {"W", "B300", "świadczenia na rzecz osób fizycznych;", "0123456789"},
    {"W", "B400", "wydatki na programy finansowane z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2 i 3", "123456789"},
    {"W", "B500", "wypłaty z tytułu poręczeń i gwarancji ", "0123456789"},
    {"W", "B600", "obsługa długu ", "0123456789"},
    {"W", "M000", "Wydatki majątkowe", "0123456789"},
    {"W", "M100", "inwestycje i zakupy inwestycyjne", "0123456789"},
    {"W", "M110", "na programy finansowane z udziałem środków, o których mowa w art. 5 ust. 1 pkt 2 i 3,", "123456789"},
    {"W", "M120", "zakup i objęcie akcji i udziałów oraz wniesienie wkładów do spółek prawa handlowego.", "0123456789"},
    {"D", "DB00", "Dochody bieżące", "0123456789"},
    {"D", "DM00", "Dochody majątkowe", "0123456789"},
    {"D", "DM10",
     "z dotacji i środków na finansow. wydatków na realizację zadań finansowanych z udziałem środków z art. 5 ust. 1 pkt 2 i 3", "89"},
};

// Every flow other than "D" falls to the S_PARW table, the same split as in tblParagrafy().
QString TabelaParagrafow(const QString& przeplyw)
{
    return przeplyw == QLatin1String("D") ? QStringLiteral("S_PARD") : QStringLiteral("S_PARW");
}

// Column name of one fourth digit's flag: 7 gives PAR4_7. Expects 0 to 9.
QString Flaga(int cyfra)
{
    return QStringLiteral("PAR4_%1").arg(cyfra);
}

// The INI accessor set on [Settings] GrPar2010; nullptr without a configuration.
TProfile* WpisIni()
{
    // The accessor belongs to the configuration and is shared, so file, section and entry are set
    // again on every call. Call this before each use rather than keep the pointer across other
    // work. The empty default makes a missing entry read as an empty text.
    TKonfiguracja* k = KonfiguracjaGrupP();
    if (!k)
        return nullptr;
    k->Ini.SetFileName(k->PlikIni);
    k->Ini.SetSection(QStringLiteral("Settings"));
    k->Ini.SetEntry(QStringLiteral("GrPar2010"));
    k->Ini.SetDefaultText(QString());
    return &k->Ini;
}

// The file's lines, read whole before anything is written; the line ends are not part of a line.
QStringList WczytajLinie(const QString& plik)
{
    // An empty path is how PlikGrupUstawowych reports that no file was found.
    if (plik.isEmpty())
        throw Exception(QStringLiteral("Brak pliku \"%1\" z grupami paragrafów.").arg(kPlik));
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(plik, f.errorString()));
    const QByteArray dane = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Exception(QStringLiteral("Nie można odczytać pliku \"%1\": %2").arg(plik, f.errorString()));
    // Latin-1 turns each byte into exactly one character, so the fixed columns read by KodyLinii
    // keep their positions. A file ending with a line break gives one more, empty line, which
    // holds no codes.
    QStringList linie = QString::fromLatin1(dane).split(u'\n');
    for (QString& l : linie)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return linie;
}

// The codes of a line at positions 1, 6, 11 ... (every fifth character), each read while its
// position lies before the line's end.
QStringList KodyLinii(const QString& linia)
{
    QStringList kody;
    // For "401, 411, 417" (13 characters) p takes 1, 6 and 11 and the three characters from each
    // give 401, 411 and 417; at 16 the loop ends. Blank slots are skipped, and an empty line gives
    // an empty list.
    for (int p = 1; p < linia.size(); p += 5) {
        const QString kod = linia.mid(p - 1, 3).trimmed();
        if (!kod.isEmpty())
            kody << kod;
    }
    return kody;
}

} // namespace grupyp

using namespace grupyp;

TKonfiguracja* KonfiguracjaGrupP()
{
    if (g_konfiguracja)
        return g_konfiguracja;
    // Before the main window exists the result is nullptr, and callers have to check for it.
    return MainForm ? MainForm->Konfiguracja : nullptr;
}

void UstawKonfiguracjeGrupP(TKonfiguracja* konfiguracja)
{
    // Passing nullptr goes back to the main window's configuration. The object must outlive its
    // use here, as only the pointer is kept.
    g_konfiguracja = konfiguracja;
}

// Creates the datasets and wires their events but opens nothing; OtworzTabele does that.
TdtmGrupyP::TdtmGrupyP(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("dtmGrupyP"));
    m_grupy = new TabelaGrupP(baza, this);
    m_grupy->SetName(QStringLiteral("tblGrupy"));
    m_grupy->SetTableName(QStringLiteral("S_GRPAR"));
    m_grupy->SetIndexFieldNames(QStringLiteral("PRZEPLYW;KOD_GRPAR"));
    // Reads m_przeplyw at the moment of filtering, so after a change of flow the filter has to be
    // applied again, as UstawPrzeplyw does. The trim lets a value padded with spaces match.
    m_grupy->SetOnFilterRecord([this](db::DataSet& ds) { return ds.FieldByName(QStringLiteral("PRZEPLYW")).AsString().trimmed() == m_przeplyw; });
    m_grupy->SetFiltered(true);
    m_grupy->BeforePost = [this](db::DataSet& ds) { PrzedZapisemGrupy(ds); };
    m_grupy->BeforeDelete = [this](db::DataSet& ds) { PrzedUsunieciemGrupy(ds); };
    // A new group starts with all ten digits allowed. The ten flags and PAR4G hold the same choice
    // in two forms and must agree, here as in ZapiszCyfry.
    m_grupy->OnNewRecord = [this](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("PRZEPLYW")).SetAsString(m_przeplyw);
        for (int c = 0; c <= 9; ++c)
            ds.FieldByName(Flaga(c)).SetAsString(QStringLiteral("T"));
        ds.FieldByName(QStringLiteral("PAR4G")).SetAsString(QStringLiteral("0123456789"));
        ds.FieldByName(QStringLiteral("TYP_GRPAR")).SetAsInteger(0);
    };
    // The row is already posted at this point; a failed commit is only reported and does not undo
    // the post.
    m_grupy->AfterPost = [](db::DataSet& ds) {
        if (!ForceCommitDataSet(&ds))
            ZglosBladKomunikat(QStringLiteral("TdtmGrupyP.tblGrupyAfterPost"), QStringLiteral("Błąd w trakcie zapisu danych."));
    };
    m_grupy->AfterDelete = [this](db::DataSet& ds) {
        if (!ForceCommitDataSet(&ds))
            ZglosBladKomunikat(QStringLiteral("TdtmGrupyP.tblGrupyAfterDelete"), QStringLiteral("Błąd w trakcie usuwania danych."));
        // The cursor now stands on another group or on none, so the member list is moved there;
        // GrupaBiezaca gives 0 when no group is left, and that clears the choice.
        UstawGrupe(GrupaBiezaca());
    };

    // Both queries get the same filter, so UstawTrybListy governs them together. Sorting by PAR
    // and then HIST keeps the versions of one paragraph next to each other.
    auto paragrafy = [this](const char* nazwa, const QString& tabela) {
        auto* q = new db::SqlQuery(m_baza, this);
        q->SetName(QString::fromLatin1(nazwa));
        q->SetSQL(QStringLiteral("SELECT * FROM %1 ORDER BY PAR, HIST").arg(tabela));
        q->SetOnFilterRecord([this](db::DataSet& ds) { return FiltrParagrafow(ds); });
        q->SetFiltered(true);
        return q;
    };
    m_parD = paragrafy("tblParD", QStringLiteral("S_PARD"));
    m_parW = paragrafy("tblParW", QStringLiteral("S_PARW"));

    m_czlonkowie = new db::SqlQuery(m_baza, this);
    m_czlonkowie->SetName(QStringLiteral("qrGrupyPar"));
    // A membership row does not say which flow it belongs to, so both dictionaries are joined and
    // their columns come back under separate names. The left joins keep a member that is missing
    // from one dictionary or from both, with nulls in those columns.
    m_czlonkowie->SetSQL(QStringLiteral(
        "SELECT G.PAR, G.HIST, G.ID_GRPAR, D.NAZWA AS NAZWA_D, D.DPOCZ AS DPOCZ_D, D.DKON AS DKON_D, W.NAZWA AS NAZWA_W, "
        "W.DPOCZ AS DPOCZ_W, W.DKON AS DKON_W FROM GRUPYPAR G LEFT JOIN S_PARD D ON D.PAR = G.PAR AND D.HIST = G.HIST "
        "LEFT JOIN S_PARW W ON W.PAR = G.PAR AND W.HIST = G.HIST WHERE G.ID_GRPAR = :ID_GRPAR ORDER BY G.PAR, G.HIST"));
}

TdtmGrupyP::~TdtmGrupyP()
{
    ZamknijTabele();
    // FreeDmGrupyP clears the global pointer before deleting, so this matters when the object is
    // destroyed another way, for instance by its parent.
    if (dtmGrupyP == this)
        dtmGrupyP = nullptr;
}

db::SqlTable* TdtmGrupyP::tblGrupy() const
{
    return m_grupy;
}

db::SqlQuery* TdtmGrupyP::tblParagrafy() const
{
    return m_przeplyw == QLatin1String("D") ? m_parD : m_parW;
}

// May be called again while open: only closed datasets are opened. A group chosen earlier is kept,
// because ZamknijTabele does not reset m_grupa; otherwise the table's current row is taken.
void TdtmGrupyP::OtworzTabele()
{
    for (db::DataSet* ds : std::initializer_list<db::DataSet*>{m_grupy, m_parD, m_parW})
        if (!ds->Active())
            ds->Open();
    UstawGrupe(m_grupa ? m_grupa : GrupaBiezaca());
}

void TdtmGrupyP::ZamknijTabele()
{
    // Whatever was left unposted is dropped: closing never saves behind the clerk's back.
    if (m_grupy->State() == db::DataSetState::Edit || m_grupy->State() == db::DataSetState::Insert)
        m_grupy->Cancel();
    for (db::DataSet* ds : std::initializer_list<db::DataSet*>{m_grupy, m_parD, m_parW})
        ZamknijBezFiltra(ds);
    m_czlonkowie->Close();
    // The set must go with the query, or JestCzlonkiem would go on answering from closed data.
    m_zbiorCzlonkow.clear();
}

void TdtmGrupyP::UstawPrzeplyw(const QString& przeplyw)
{
    if (przeplyw == m_przeplyw)
        return;
    // The new flow is stored first because the filter reads it. Switching the filter off and on
    // makes the open table evaluate every row again; a closed table needs only the stored value.
    // The chosen group is not changed here, that is up to UstawGrupe.
    m_przeplyw = przeplyw;
    if (m_grupy->Active()) {
        m_grupy->SetFiltered(false);
        m_grupy->SetFiltered(true);
        m_grupy->First();
    }
}

// Gives 0 for "no group": table closed, nothing passing the filter, or a new row not yet posted,
// whose id cannot be relied on.
int TdtmGrupyP::GrupaBiezaca() const
{
    if (!m_grupy->Active() || m_grupy->IsEmpty() || m_grupy->State() == db::DataSetState::Insert)
        return 0;
    return m_grupy->FieldByName(QStringLiteral("ID_GRPAR")).AsInteger();
}

// The id is not checked against the table. Zero stands for no group, and DodajParagrafDoGrupy
// refuses to assign anything then.
void TdtmGrupyP::UstawGrupe(int idGrpar)
{
    m_grupa = idGrpar;
    OdswiezCzlonkow();
}

void TdtmGrupyP::OdswiezCzlonkow()
{
    // The current member is remembered before Close, since reopening loses the cursor. It is
    // sought again at the end; without a previous member the search is skipped.
    const QVariant par = m_czlonkowie->Active() && !m_czlonkowie->IsEmpty() ? m_czlonkowie->FieldByName(QStringLiteral("PAR")).Value() : QVariant();
    const QVariant hist = m_czlonkowie->Active() && !m_czlonkowie->IsEmpty() ? m_czlonkowie->FieldByName(QStringLiteral("HIST")).Value() : QVariant();
    m_czlonkowie->Close();
    m_czlonkowie->ParamByName(QStringLiteral("ID_GRPAR")).SetAsInteger(m_grupa);
    m_czlonkowie->Open();
    m_zbiorCzlonkow.clear();
    // Keys have the form PAR|HIST, so version 2 of paragraph 401 is "401|2". Reading through
    // valueAt leaves the query's cursor where it is.
    for (int r = 0; r < m_czlonkowie->RecordCount(); ++r)
        m_zbiorCzlonkow.insert(m_czlonkowie->valueAt(r, m_czlonkowie->fieldIndex(QStringLiteral("PAR"))).toString().trimmed() + u'|' +
                               m_czlonkowie->valueAt(r, m_czlonkowie->fieldIndex(QStringLiteral("HIST"))).toString());
    if (par.isValid())
        m_czlonkowie->Locate(QStringLiteral("PAR;HIST"), QVariantList{par, hist});
}

bool TdtmGrupyP::JestCzlonkiem(const QString& par, int hist) const
{
    // Must build the key exactly as OdswiezCzlonkow does: "401 " with version 2 becomes "401|2".
    // The answer concerns the group set last through UstawGrupe and is as fresh as the last
    // refresh.
    return m_zbiorCzlonkow.contains(par.trimmed() + u'|' + QString::number(hist));
}

// The date counts only in the NaDzien mode. Both values are stored before the filters are switched
// off and on, because FiltrParagrafow reads them for each row. Closed queries are left alone and
// use the values when opened.
void TdtmGrupyP::UstawTrybListy(TrybListy tryb, const QDate& data)
{
    m_tryb = tryb;
    m_data = data;
    for (db::SqlQuery* q : {m_parD, m_parW})
        if (q->Active()) {
            q->SetFiltered(false);
            q->SetFiltered(true);
        }
}

QDate TdtmGrupyP::PoczatekOkresuBiezacego() const
{
    // An explicit start date in the main data wins. Without a valid one the date is computed from
    // the year and the period code joined from OKRES and Okres2. KoniecOkresuBiezacego follows the
    // same order with DKON.
    const QVariant d = PoleMemMain("DPOCZ");
    if (d.isValid() && d.toDate().isValid())
        return d.toDate();
    return PoczatekOkresu(PoleMemMain("ROK").toString(), PolaczKodOkresu(PoleMemMain("OKRES").toString(), PoleMemMain("Okres2").toInt()));
}

QDate TdtmGrupyP::KoniecOkresuBiezacego() const
{
    const QVariant d = PoleMemMain("DKON");
    if (d.isValid() && d.toDate().isValid())
        return d.toDate();
    return KoniecOkresu(PoleMemMain("ROK").toString(), PolaczKodOkresu(PoleMemMain("OKRES").toString(), PoleMemMain("Okres2").toInt()));
}

bool TdtmGrupyP::WaznyWOkresie(const QVariant& dpocz, const QVariant& dkon) const
{
    // An empty database date becomes an invalid QDate here, and ObowiazujeWOkresie decides what a
    // missing bound means.
    return ObowiazujeWOkresie(dpocz.toDate(), dkon.toDate(), PoczatekOkresuBiezacego(), KoniecOkresuBiezacego());
}

bool TdtmGrupyP::FiltrParagrafow(db::DataSet& ds) const
{
    const QVariant pocz = ds.FieldByName(QStringLiteral("DPOCZ")).Value();
    const QVariant kon = ds.FieldByName(QStringLiteral("DKON")).Value();
    // NaDzien passes the chosen day as both ends, which makes it a period one day long. Wszystkie
    // lets every row through.
    switch (m_tryb) {
    case BiezacyOkres:
        return WaznyWOkresie(pocz, kon);
    case NaDzien:
        return ObowiazujeWOkresie(pocz.toDate(), kon.toDate(), m_data, m_data);
    case Wszystkie:
        break;
    }
    return true;
}

// The digits always come out in ascending order: with 1, 2 and 9 checked the result is "129", with
// none checked it is empty.
QString TdtmGrupyP::CyfryPAR4G(const std::array<bool, 10>& cyfry)
{
    QString wynik;
    for (int c = 0; c <= 9; ++c)
        if (cyfry[c])
            wynik += QChar(u'0' + c);
    return wynik;
}

// False means that no digit was checked and the message was shown. True does not promise a write:
// outside Edit and Insert the choice is accepted but the row stays as it was. In those states the
// fields are set and the caller still has to post.
bool TdtmGrupyP::ZapiszCyfry(const std::array<bool, 10>& cyfry)
{
    if (CyfryPAR4G(cyfry).isEmpty()) {
        PokazKomunikat(QStringLiteral("Proszę zaznaczyć przynajmniej jedną 4-tą cyfrę paragrafu, inaczej żadne kwoty z pozycji sprawozdań "
                                      "nie będą uwzględnianie dla danej grupy paragrafów."),
                       0x1);
        return false;
    }
    const db::DataSetState stan = m_grupy->State();
    if (stan != db::DataSetState::Edit && stan != db::DataSetState::Insert)
        return true;
    for (int c = 0; c <= 9; ++c)
        m_grupy->FieldByName(Flaga(c)).SetAsString(cyfry[c] ? QStringLiteral("T") : QStringLiteral("N"));
    m_grupy->FieldByName(QStringLiteral("PAR4G")).SetAsString(CyfryPAR4G(cyfry));
    return true;
}

// Runs before each post of a group. Every refusal shows its message and raises an abort, which
// keeps the row from being posted.
void TdtmGrupyP::PrzedZapisemGrupy(db::DataSet& ds)
{
    db::Field& kodPole = ds.FieldByName(QStringLiteral("KOD_GRPAR"));
    const QString kod = kodPole.AsString().trimmed();
    if (kod.isEmpty()) {
        PokazKomunikat(QStringLiteral("Proszę wprowadzić KOD."), 0x2);
        RaiseAbort(QString());
    }
    // The code is copied into the report tables' KOD_GRPAR, five characters wide.
    if (kod.size() > 5) {
        PokazKomunikat(QStringLiteral("Kod grupy może mieć najwyżej 5 znaków."), 0x2);
        RaiseAbort(QString());
    }
    // Stores the trimmed code, because the uniqueness query compares the trimmed form. The field
    // is touched only when the text differs.
    if (kodPole.AsString() != kod)
        kodPole.SetAsString(kod);
    db::Field& przeplyw = ds.FieldByName(QStringLiteral("PRZEPLYW"));
    if (przeplyw.AsString().trimmed().isEmpty())
        przeplyw.SetAsString(m_przeplyw);
    // A new row has no id yet, and in SQL a comparison with NULL is never true, so no duplicate
    // would be counted. With -1 every stored group of another id is compared. For an edited row
    // its own id keeps it from clashing with itself.
    const db::Field& id = ds.FieldByName(QStringLiteral("ID_GRPAR"));
    int ile = 0;
    try {
        ile = WartoscSql(m_baza,
                         QStringLiteral("SELECT COUNT(*) FROM S_GRPAR WHERE PRZEPLYW = :p AND KOD_GRPAR = :k AND ID_GRPAR <> :id"),
                         {{QStringLiteral("p"), przeplyw.AsString().trimmed()},
                          {QStringLiteral("k"), kod},
                          {QStringLiteral("id"), id.IsNull() ? -1 : id.AsInteger()}})
                  .toInt();
    } catch (...) {
        // The try block covers the query alone, so the aborts raised for the clerk's mistakes are
        // not taken for database errors. An uncertain result blocks the post.
        ZglosBladKomunikat(QStringLiteral("TdtmGrupyP.tblGrupyBeforePost"), QStringLiteral("Błąd w trakcie modyfikacji/dodawania wierszy."));
        RaiseAbort(QString());
    }
    // Uniqueness holds within one flow: the same code may stand once under "D" and once under "W".
    if (ile > 0) {
        PokazKomunikat(QStringLiteral("Proszę wprowadzić unikalny KOD.\n(Kod \"%1\" już jest wprowadzony dla danego typu danych).").arg(kod), 0x2);
        RaiseAbort(QString());
    }
}

// A group without members goes without this question. With members, any answer but mrTak aborts
// the deletion, and so does a failed count.
void TdtmGrupyP::PrzedUsunieciemGrupy(db::DataSet& ds)
{
    const QVariant id = ds.FieldByName(QStringLiteral("ID_GRPAR")).Value();
    int ile = 0;
    try {
        ile = WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = :id"), {{QStringLiteral("id"), id}}).toInt();
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("TdtmGrupyP.tblGrupyBeforeDelete"), QStringLiteral("Błąd w trakcie usuwania wierszy."));
        RaiseAbort(QString());
    }
    if (ile > 0 &&
        PokazKomunikat(QStringLiteral("Dla grupy \"%1\" istnieją przypisane paragrafy!\nUsunąć WSZYSTKIE przypisania paragrafów dla tej grupy?")
                           .arg(ds.FieldByName(QStringLiteral("KOD_GRPAR")).AsString().trimmed()),
                       0x1 | 0x20 | 0x800) != mrTak)
        RaiseAbort(QString());
    // The members go with the row itself (TabelaGrupP), in one transaction.
}

// Adds the current row of the paragraph list to the group set by UstawGrupe, not to the row where
// the groups table happens to stand. Errors are reported here and not passed on, except an abort.
void TdtmGrupyP::DodajParagrafDoGrupy()
{
    db::SqlQuery* p = tblParagrafy();
    try {
        if (!p->Active() || p->IsEmpty()) {
            PokazKomunikat(QStringLiteral("Pusty paragraf lub grupa - przypisanie anulowane."), 0x2);
            return;
        }
        const QString par = p->FieldByName(QStringLiteral("PAR")).AsString().trimmed();
        const int hist = p->FieldByName(QStringLiteral("HIST")).AsInteger();
        if (!par.isEmpty() && JestCzlonkiem(par, hist)) {
            // Already assigned: no second row is inserted, the cursor only moves to the existing
            // one.
            m_czlonkowie->Locate(QStringLiteral("PAR;HIST"), QVariantList{par, hist});
        } else if (!par.isEmpty() && m_grupa != 0) {
            WykonajSql(m_baza, QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (:par, :hist, :g)"),
                       {{QStringLiteral("par"), par}, {QStringLiteral("hist"), hist}, {QStringLiteral("g"), m_grupa}});
            // The open query does not hold the inserted row, so it has to be read again before
            // Locate can find it. The refresh also adds the key to the membership set.
            OdswiezCzlonkow();
            m_czlonkowie->Locate(QStringLiteral("PAR;HIST"), QVariantList{par, hist});
        } else {
            PokazKomunikat(QStringLiteral("Pusty paragraf lub grupa - przypisanie anulowane."), 0x2);
        }
        // Moves on after a refusal or an existing member as well, so that repeated calls walk down
        // the list.
        p->Next();
    } catch (const EAbort&) {
        // An abort is a quiet cancellation and goes to the caller; the handler below would show it
        // as an error.
        throw;
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("TdtmGrupyP.DodajParagrafDoGrupy"), QStringLiteral("Błąd w trakcie przypisywania paragrafu do grupy."));
    }
}

// HIST is part of the condition, so other versions of the same paragraph stay in the group. The
// member list is read again even when nothing was deleted. Exceptions reach the caller.
void TdtmGrupyP::UsunParagrafZGrupy(const QString& par, int idGrpar, int hist)
{
    WykonajSql(m_baza, QStringLiteral("DELETE FROM GRUPYPAR WHERE PAR = :par AND ID_GRPAR = :g AND HIST = :hist"),
               {{QStringLiteral("par"), par.trimmed()}, {QStringLiteral("g"), idGrpar}, {QStringLiteral("hist"), hist}});
    OdswiezCzlonkow();
}

// The configuration's main directory comes first, the program's data directory second, and the
// first one holding the file wins. Gives an empty string when neither does.
QString TdtmGrupyP::PlikGrupUstawowych() const
{
    QStringList katalogi;
    if (TKonfiguracja* k = KonfiguracjaGrupP(); k && !k->PathMain.isEmpty())
        katalogi << k->PathMain;
    katalogi << KatalogDanychProgramu();
    for (const QString& katalog : katalogi) {
        const QString plik = QDir(katalog).filePath(kPlik);
        if (QFileInfo(plik).isFile())
            return plik;
    }
    return QString();
}

// The "OK" written by DopiszGrupyUstawowe is the only sign that the import was done; the tables
// are not asked. Without a configuration the answer is false.
bool TdtmGrupyP::GrupyUstawoweDodane()
{
    TProfile* ini = WpisIni();
    return ini && ini->Text().trimmed() == QLatin1String("OK");
}

bool TdtmGrupyP::MoznaDopisacGrupyUstawowe()
{
    return !PlikGrupUstawowych().isEmpty() && !GrupyUstawoweDodane();
}

// Returns true only after both the database and the INI entry are written. Refusing the question
// returns false with nothing changed, and an error is reported here rather than thrown.
bool TdtmGrupyP::DopiszGrupyUstawowe()
{
    if (PokazKomunikat(QStringLiteral("Czy dodać do słownika grupy paragrafów wynikające z ustawy z dnia 27 sierpnia 2009 r. o finansach "
                                      "publicznych (Dz. U. z dnia 24 września 2009 r.)?\r\n\r\n(Operacja dodania grup jest jednorazowa i nie "
                                      "będzie mogła być powtórzona)"),
                       0x8 | 0x20 | 0x800) != mrTak)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The whole file first: a file that cannot be read changes nothing.
        const QStringList linie = WczytajLinie(PlikGrupUstawowych());
        const QDate pocz = PoczatekOkresuBiezacego();
        const QDate kon = KoniecOkresuBiezacego();
        db::Transaction t(m_baza);
        // Ids in the order of kGrupyUstawowe. One entry is added for each group, whether inserted
        // or found, because position i here has to match line i of the file.
        QList<int> grupy;
        for (const GrupaUstawowa& g : kGrupyUstawowe) {
            const QString przeplyw = QString::fromLatin1(g.przeplyw);
            const QString kod = QString::fromLatin1(g.kod);
            const QVariantMap klucz{{QStringLiteral("p"), przeplyw}, {QStringLiteral("k"), kod}};
            // An existing group keeps its name and digits; only its id is taken, so it can still
            // receive members below if it has none.
            if (WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM S_GRPAR WHERE PRZEPLYW = :p AND KOD_GRPAR = :k"), klucz).toInt() > 0) {
                PokazKomunikat(QStringLiteral("Grupa o kodzie %1 już istnieje!").arg(kod), 0x1);
            } else {
                QVariantMap w = klucz;
                w.insert(QStringLiteral("n"), QString::fromUtf8(g.nazwa));
                w.insert(QStringLiteral("c"), QString::fromLatin1(g.cyfry));
                QStringList kolumny{QStringLiteral("PRZEPLYW"), QStringLiteral("KOD_GRPAR"), QStringLiteral("NAZWA"), QStringLiteral("PAR4G"),
                                    QStringLiteral("TYP_GRPAR")};
                QStringList wartosci{QStringLiteral(":p"), QStringLiteral(":k"), QStringLiteral(":n"), QStringLiteral(":c"), QStringLiteral("0")};
                // The flags are derived from the same digits as PAR4G. For "89" the columns PAR4_8
                // and PAR4_9 get "T" and PAR4_0 to PAR4_7 get "N".
                for (int c = 0; c <= 9; ++c) {
                    kolumny << Flaga(c);
                    wartosci << QStringLiteral(":f%1").arg(c);
                    w.insert(QStringLiteral("f%1").arg(c),
                             QString::fromLatin1(g.cyfry).contains(QChar(u'0' + c)) ? QStringLiteral("T") : QStringLiteral("N"));
                }
                WykonajSql(m_baza, QStringLiteral("INSERT INTO S_GRPAR (%1) VALUES (%2)").arg(kolumny.join(u','), wartosci.join(u',')), w);
            }
            // The insert does not supply an id, so it is read back by flow and code. MIN settles
            // on one group should several share the code.
            grupy << WartoscSql(m_baza, QStringLiteral("SELECT MIN(ID_GRPAR) FROM S_GRPAR WHERE PRZEPLYW = :p AND KOD_GRPAR = :k"), klucz).toInt();
        }
        // A shorter file leaves the remaining groups without members, and lines past the sixteenth
        // are ignored.
        for (int i = 0; i < 16 && i < linie.size(); ++i) {
            const GrupaUstawowa& g = kGrupyUstawowe[i];
            const int grupa = grupy.at(i);
            // MIN over no rows is null and converts to 0, so there is no group to fill.
            if (grupa == 0)
                continue;
            // A group that already has any member is left exactly as it is; the file's codes are
            // never mixed with existing assignments.
            if (WartoscSql(m_baza, QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = :g"), {{QStringLiteral("g"), grupa}}).toInt() > 0) {
                PokazKomunikat(QStringLiteral("Dla grupy o kodzie %1 już istnieją wpisy!").arg(QString::fromLatin1(g.kod)), 0x1);
                continue;
            }
            const QString tabela = TabelaParagrafow(QString::fromLatin1(g.przeplyw));
            for (const QString& par : KodyLinii(linie.at(i))) {
                const QVariantMap kodPar{{QStringLiteral("par"), par}, {QStringLiteral("pocz"), pocz}, {QStringLiteral("kon"), kon}};
                // Picks the version of the paragraph valid in the current period, the lowest HIST
                // if several are.
                QVariant hist = WartoscSql(m_baza,
                                           QStringLiteral("SELECT HIST FROM %1 WHERE PAR = :par AND %2 ORDER BY HIST")
                                               .arg(tabela, WarunekObowiazujeWOkresie(QString(), QStringLiteral("pocz"), QStringLiteral("kon"))),
                                           kodPar);
                // No version is valid in the period: the highest HIST is taken instead. With
                // versions 1 and 3, both out of the period, the member gets 3.
                if (!hist.isValid() || hist.isNull())
                    hist = WartoscSql(m_baza, QStringLiteral("SELECT MAX(HIST) FROM %1 WHERE PAR = :par").arg(tabela), {{QStringLiteral("par"), par}});
                // The paragraph is not in the dictionary at all; the code is passed over and the
                // import goes on.
                if (!hist.isValid() || hist.isNull())
                    continue;
                WykonajSql(m_baza, QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (:par, :hist, :g)"),
                           {{QStringLiteral("par"), par}, {QStringLiteral("hist"), hist}, {QStringLiteral("g"), grupa}});
            }
        }
        // The entry is written inside the transaction's span and put back should the commit fail,
        // so that the groups and the entry are stored together or not at all.
        TProfile* ini = WpisIni();
        // Kept so that a failed commit can restore the entry. When the entry cannot be written,
        // the exception leaves before commit and the groups are not stored either.
        const QString poprzedni = ini ? ini->Text() : QString();
        if (!ini || !ini->SetText(QStringLiteral("OK")))
            throw Exception(QStringLiteral("Nie można zapisać ustawienia [Settings] GrPar2010 w pliku konfiguracyjnym programu."));
        try {
            t.commit();
        } catch (...) {
            // The shared accessor is pointed at the entry again before the old text goes back. The
            // exception is then passed on to the outer handler, which reports it.
            ini = WpisIni();
            ini->SetText(poprzedni);
            throw;
        }
    } catch (...) {
        // The cursor is restored on the failing path too, and before the report, so that the
        // message does not appear under the wait cursor.
        QApplication::restoreOverrideCursor();
        ZglosWyjatek(QStringLiteral("TdtmGrupyP.DopiszGrupyUstawowe"));
        return false;
    }
    QApplication::restoreOverrideCursor();
    PokazKomunikat(QStringLiteral("Dodano do słownika grupy paragrafów\r\nwynikające z ustawy z dnia 27 sierpnia 2009 r.\r\no finansach publicznych "
                                  "(Dz. U. z dnia 24 września 2009 r.)"),
                   0x4);
    return true;
}

// Creates the module on the first call and only counts the later ones. On false nothing was
// counted, so the caller must not call FreeDmGrupyP for it.
bool CreateDmGrupyP()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        if (!dtmGrupyP) {
            if (!BazaRejestrow())
                throw Exception(QStringLiteral("Brak połączenia z bazą danych."));
            // The count may be below zero after a FreeDmGrupyP made without a module, so a new
            // instance starts from zero.
            g_uzycia = 0;
            // The application object is the parent, so a module never freed is destroyed together
            // with it.
            dtmGrupyP = new TdtmGrupyP(BazaRejestrow(), qApp);
        }
        // Reached only when the module exists, since a failed creation jumps to the handler.
        ++g_uzycia;
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("CreateDmGrupyP"),
                           QStringLiteral("Błąd w trakcie tworzenia modułu dostępu do danych grup paragrafów dla opisówek."));
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

// After two creations the first call lowers the count to 1 and keeps the module, and the second
// brings it to 0 and deletes it.
void FreeDmGrupyP()
{
    try {
        --g_uzycia;
        if (g_uzycia <= 0 && dtmGrupyP) {
            TdtmGrupyP* m = dtmGrupyP;
            // Cleared before the deletion, so that nothing reached from the destructor finds a
            // half-destroyed module through the global pointer.
            dtmGrupyP = nullptr;
            g_uzycia = 0;
            delete m;
        }
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("FreeDmGrupyP"),
                           QStringLiteral("Błąd w trakcie zamykania modułu dostępu do danych grup paragrafów dla opisówek."));
    }
}
