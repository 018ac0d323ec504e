/*
 * Opens the classification tables and checks chapters and paragraphs as they are saved. Starting
 * an edit records the row's stored key in m_kluczEdycji; Zatwierdz then calls Post, whose
 * before-post handler checks code length, dates and overlap with stored versions and throws EAbort
 * to refuse. A clash on the unique key sends Zatwierdz round again with a higher HIST and
 * m_ponawianie set, which makes the handlers skip those checks. The letters in GPW are mirrored in
 * one-row flag records, loaded when the paragraph changes and written back before posting. Otworz
 * has to run first, since it creates those records.
 */
#include "dmKlasyFb.h"

#include "ObowiazywanieKlasyfikacji.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

namespace {

const QString kBladZakresu = QStringLiteral("Błąd zakresu daty początkowej i daty końcowej!");
const QString kPokrywanieRozdzialu =
    QStringLiteral("Różne wpisy dla tego samego rozdziału nie mogą mieć tego pokrywających się okresów obowiązywania!");
const QString kPokrywanieParagrafu =
    QStringLiteral("Różne wpisy dla tego samego paragrafu nie mogą mieć pokrywających się okresów obowiązywania!");

// The flags in the order GPW is written in, with their letters.
const std::pair<const char*, QChar> kFlagi[] = {{"IsG", u'G'}, {"IsP", u'P'}, {"IsW", u'W'},
                                                {"IsZ", u'Z'}, {"IsM", u'M'}, {"IsS", u'S'}};

const int kMiesiacKonca[] = {3, 6, 9, 12};

// PokrywaSie hands SetRange bare values, which can be matched to the index fields by position
// alone, so the code fields must stay first in the index of a test table.
db::SqlTable* Tabela(db::Connection* baza, QObject* wlasciciel, const char* nazwa, const char* tabela, const char* indeks,
                     bool tylkoOdczyt = false)
{
    auto* t = new db::SqlTable(baza, wlasciciel);
    t->SetName(QString::fromLatin1(nazwa));
    t->SetTableName(QString::fromLatin1(tabela));
    t->SetIndexFieldNames(QString::fromLatin1(indeks));
    t->SetReadOnly(tylkoOdczyt);
    return t;
}

// Defines the fields but adds no row; Otworz creates the table and appends the single record that
// the flag methods edit.
db::MemTable* RekordFlag(QObject* wlasciciel, const char* nazwa)
{
    auto* m = new db::MemTable(wlasciciel);
    m->SetName(QString::fromLatin1(nazwa));
    for (const auto& [pole, litera] : kFlagi) {
        Q_UNUSED(litera);
        m->AddField(QString::fromLatin1(pole), db::FieldType::Boolean);
    }
    return m;
}

// The key of the row being edited, as stored, so that its own version is skipped by the checks.
QVariantList Klucz(const db::DataSet& ds, const QStringList& pola)
{
    QVariantList k;
    for (const QString& p : pola)
        k << ds.FieldByName(p).Value();
    return k;
}

// Values are compared as trimmed text, so a padded code still equals the unpadded one. Lists of
// different length never match, which covers an empty key when no edit was recorded.
bool TakiSamKlucz(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i].toString().trimmed() != b[i].toString().trimmed())
            return false;
    return true;
}

// Refuses the post without a further message.
[[noreturn]] void Odmow() { throw EAbort(QStringLiteral("Zapis odrzucony")); }

} // namespace

// --- date helpers ---------------------------------------------------------------------------------

QString RokDaty(const QDate& data) { return QString::number(data.year()); }

// Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2, December gives 11 /
// 3 + 1 = 4.
QString KwartalDaty(const QDate& data) { return QString::number((data.month() - 1) / 3 + 1); }

namespace {
// The outputs are written even when the result is false, so a caller may use r and q only after
// true. Quarter "5", year "0" and text that is not a number are refused.
bool RokIKwartal(const QString& rok, const QString& kwartal, int& r, int& q)
{
    bool okR = false, okQ = false;
    r = rok.trimmed().toInt(&okR);
    q = kwartal.trimmed().toInt(&okQ);
    return okR && okQ && r > 0 && q >= 1 && q <= 4;
}
} // namespace

QDate PoczatekKwartalu(const QString& rok, const QString& kwartal)
{
    int r, q;
    // The first month of quarter q is 3 * q - 2: quarter 3 gives 7, hence 1 July.
    return RokIKwartal(rok, kwartal, r, q) ? QDate(r, 3 * q - 2, 1) : QDate();
}

QDate KoniecKwartalu(const QString& rok, const QString& kwartal)
{
    int r, q;
    if (!RokIKwartal(rok, kwartal, r, q))
        return {};
    // The index is within the array because RokIKwartal has limited q to 1-4. Quarter 2 picks
    // month 6, and daysInMonth then gives 30 June.
    const int m = kMiesiacKonca[q - 1];
    return QDate(r, m, QDate(r, m, 1).daysInMonth());
}

bool ZakresyNakladajaSie(const QDate& poczA, const QDate& konA, const QDate& poczB, const QDate& konB)
{
    // The end days belong to the ranges: one ending on 31 March overlaps one starting on 31 March,
    // but not one starting on 1 April.
    return ObowiazujeWOkresie(poczA, konA, poczB, konB);
}

// --- the module -----------------------------------------------------------------------------------

TdtmKlasyFb::TdtmKlasyFb(db::Connection* baza, QObject* parent) : QObject(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("dtmKlasyFb"));
    m_dzial = Tabela(baza, this, "TblDzial", "S_DZIAL", "DZIAL;HISTORIA");
    m_rozdz = Tabela(baza, this, "TblRozdz", "S_ROZDZ", "DZIAL;ROZDZIAL;HIST");
    m_rozdzTest = Tabela(baza, this, "TblRozdzTest", "S_ROZDZ", "DZIAL;ROZDZIAL;HIST", true);
    m_parDR = RekordFlag(this, "TblParDR");
    m_parD = Tabela(baza, this, "TblParD", "S_PARD", "PAR;HIST");
    m_parDTest = Tabela(baza, this, "TblParDTest", "S_PARD", "PAR", true);
    m_parW = Tabela(baza, this, "TblParW", "S_PARW", "PAR;HIST");
    m_parWTest = Tabela(baza, this, "TblParWTest", "S_PARW", "PAR;HIST", true);
    m_gparW = Tabela(baza, this, "TblGParW", "S_GPARW", "GRUPA");
    m_parW4 = Tabela(baza, this, "TblParW4", "S_PARW4", "PAR4");
    m_parD4 = Tabela(baza, this, "TblParD4", "S_PARD4", "PAR4");
    m_parWR = RekordFlag(this, "TblParWR");
    m_grpPar = Tabela(baza, this, "TblGrpPar", "S_GRPPAR", "ID_GrpPar");
    m_memParAll = new db::MemTable(this);
    m_memParAll->SetName(QStringLiteral("MemParAll"));
    m_memPar = new db::MemTable(this);
    m_memPar->SetName(QStringLiteral("MemPar"));

    // The chapter table shows the chapters of the current section. The test table gets no such
    // link, so the overlap check does not depend on the section selected in the window.
    m_rozdz->SetMasterSource(m_dzial, QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));

    // The key is taken before the user can type, because by the time of the post the row may
    // already hold a changed code or HIST. It is stored per dataset, so edits in different tables
    // do not mix.
    m_rozdz->BeforeEdit = [this](db::DataSet& ds) { m_kluczEdycji[&ds] = Klucz(ds, {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("HIST")}); };
    for (db::SqlTable* t : {m_parD, m_parW})
        t->BeforeEdit = [this](db::DataSet& ds) { m_kluczEdycji[&ds] = Klucz(ds, {QStringLiteral("PAR"), QStringLiteral("HIST")}); };
    m_rozdz->BeforePost = [this](db::DataSet& ds) { PrzedZapisemRozdzialu(ds); };
    m_parD->BeforePost = [this](db::DataSet& ds) { PrzedZapisemParagrafu(ds, m_parDR, m_parDTest); };
    m_parW->BeforePost = [this](db::DataSet& ds) { PrzedZapisemParagrafu(ds, m_parWR, m_parWTest); };

    // The flag records follow their paragraph: another row, or its GPW changed. Other fields typed
    // during an edit leave the boxes as the user set them.
    connect(m_parD, &db::DataSet::dataChange, this, [this](db::Field* f) {
        if (!f || f->FieldName().compare(QLatin1String("GPW"), Qt::CaseInsensitive) == 0)
            OdswiezFlagiParD();
    });
    connect(m_parW, &db::DataSet::dataChange, this, [this](db::Field* f) {
        if (!f || f->FieldName().compare(QLatin1String("GPW"), Qt::CaseInsensitive) == 0)
            OdswiezFlagiParW();
    });
}

TdtmKlasyFb::~TdtmKlasyFb() = default;

void TdtmKlasyFb::Otworz()
{
    for (db::DataSet* ds : std::initializer_list<db::DataSet*>{m_dzial, m_rozdz, m_rozdzTest})
        ds->Open();
    m_parDR->CreateTable();
    m_parDR->Append();
    m_parDR->Post();
    m_parD->Open();
    m_parDTest->Open();
    m_parW->Open();
    m_parWTest->Open();
    m_gparW->Open();
    m_parW4->Open();
    m_parD4->Open();
    m_parWR->CreateTable();
    m_parWR->Append();
    m_parWR->Post();
    m_grpPar->Open();
    // Opening m_parW can fire its change handler while m_parWR is still inactive, and OdswiezFlagi
    // then returns without doing anything. These calls fill both flag records once all the tables
    // are open.
    OdswiezFlagiParD();
    OdswiezFlagiParW();
    // Comes after m_grpPar is opened, because the list of available paragraphs is chosen by the
    // current group's type.
    PrzygotujListyRobocze();
}

// --- flags ----------------------------------------------------------------------------------------

QString TdtmKlasyFb::GpwZFlag(const db::DataSet& flagi)
{
    QString gpw;
    // The letter order comes from kFlagi and not from the order of ticking: with IsW and IsG set
    // the result is "GW".
    for (const auto& [pole, litera] : kFlagi)
        if (flagi.FieldByName(QString::fromLatin1(pole)).AsBoolean())
            gpw += litera;
    return gpw;
}

void TdtmKlasyFb::OdswiezFlagi(db::SqlTable* tabela, db::MemTable* flagi)
{
    if (!flagi->Active() || !tabela->Active())
        return;
    // An empty table in browse state has no row to read, so all the flags are cleared. While a
    // first row is being inserted the table may still count as empty, yet its GPW can be read.
    const QString gpw = tabela->IsEmpty() && tabela->State() == db::DataSetState::Browse
                            ? QString()
                            : tabela->FieldByName(QStringLiteral("GPW")).AsString().toUpper();
    // Ticking a box may already have put the record into edit state, so Edit is called from browse
    // state alone. The Post below ends the edit in both cases.
    if (flagi->State() == db::DataSetState::Browse)
        flagi->Edit();
    // Each flag is assigned, not just the ones found, so letters of the previous paragraph do not
    // linger: "GW" sets IsG and IsW and clears the other four.
    for (const auto& [pole, litera] : kFlagi)
        flagi->FieldByName(QString::fromLatin1(pole)).SetAsBoolean(gpw.contains(litera));
    flagi->Post();
}

void TdtmKlasyFb::OdswiezFlagiParD() { OdswiezFlagi(m_parD, m_parDR); }

void TdtmKlasyFb::OdswiezFlagiParW()
{
    if (m_parW->State() == db::DataSetState::Insert)
        return;
    OdswiezFlagi(m_parW, m_parWR);
}

// --- saving a chapter or a paragraph --------------------------------------------------------------

bool TdtmKlasyFb::ZakresDatPoprawny(db::DataSet& ds)
{
    const QDate pocz = ds.FieldByName(QStringLiteral("DPOCZ")).AsDate();
    const QDate kon = ds.FieldByName(QStringLiteral("DKON")).AsDate();
    // A missing date leaves its side open and passes. Equal dates pass too, as a version valid for
    // a single day.
    if (!kon.isValid() || !pocz.isValid() || kon >= pocz)
        return true;
    if (NaBledzieZakresuDat)
        NaBledzieZakresuDat(&ds);
    PokazKomunikat(kBladZakresu, 0x2, QStringLiteral("Popraw dane"));
    return false;
}

bool TdtmKlasyFb::PokrywaSie(db::DataSet& ds, db::SqlTable* test, const QStringList& kodPola, const QStringList& kluczPola)
{
    // Every stored version of the code is compared, skipping only the row being edited.
    const QVariantList kod = Klucz(ds, kodPola);
    // The recorded key counts only in edit state. During an insert it may be left over from an
    // earlier edit, and a new row has no stored version to skip.
    const bool edycja = ds.State() == db::DataSetState::Edit;
    const QVariantList wlasny = m_kluczEdycji.value(&ds);
    const QDate pocz = ds.FieldByName(QStringLiteral("DPOCZ")).AsDate();
    const QDate kon = ds.FieldByName(QStringLiteral("DKON")).AsDate();
    // The test table is a separate dataset, so it is read again to include versions saved through
    // the main table since. The range with equal bounds then keeps just the rows of this code.
    test->Refresh();
    test->SetRange(kod, kod);
    bool pokrywa = false;
    for (test->First(); !test->Eof() && !pokrywa; test->Next()) {
        // Without this skip an edited version would overlap its own stored dates and could hardly
        // be saved again. The loop's Next still runs after continue.
        if (edycja && TakiSamKlucz(Klucz(*test, kluczPola), wlasny))
            continue;
        pokrywa = ZakresyNakladajaSie(test->FieldByName(QStringLiteral("DPOCZ")).AsDate(),
                                      test->FieldByName(QStringLiteral("DKON")).AsDate(), pocz, kon);
    }
    // Lifts the range so that the next check starts from the full table.
    test->CancelRange();
    return pokrywa;
}

void TdtmKlasyFb::PrzedZapisemRozdzialu(db::DataSet& ds)
{
    // On a retry only HIST has changed, and neither the code length, the dates nor the overlap
    // result depends on it.
    if (m_ponawianie)
        return;
    if (ds.FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed().size() < 5) {
        PokazKomunikat(QStringLiteral("Poprawny identyfikator rozdziału składa się z pięciu cyfr!"), 0x2);
        Odmow();
    }
    if (!ZakresDatPoprawny(ds))
        Odmow();
    // The section is part of the code, so the same chapter number in two sections does not clash.
    if (PokrywaSie(ds, m_rozdzTest, {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")},
                   {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("HIST")})) {
        PokazKomunikat(kPokrywanieRozdzialu, 0x2);
        Odmow();
    }
}

void TdtmKlasyFb::PrzedZapisemParagrafu(db::DataSet& ds, db::MemTable* flagi, db::SqlTable* test)
{
    // Stands before the retry test, so GPW is rebuilt from the flag record at every attempt,
    // whatever the field held before.
    ds.FieldByName(QStringLiteral("GPW")).SetAsString(GpwZFlag(*flagi));
    if (m_ponawianie)
        return;
    if (ds.FieldByName(QStringLiteral("PAR")).AsString().trimmed().size() < 3) {
        PokazKomunikat(QStringLiteral("Poprawny identyfikator paragrafu składa się z trzech cyfr!"), 0x2);
        Odmow();
    }
    if (!ZakresDatPoprawny(ds))
        Odmow();
    if (PokrywaSie(ds, test, {QStringLiteral("PAR")}, {QStringLiteral("PAR"), QStringLiteral("HIST")})) {
        PokazKomunikat(kPokrywanieParagrafu, 0x2);
        Odmow();
    }
}

bool TdtmKlasyFb::Zatwierdz(db::DataSet* tabela)
{
    // Nothing is pending in other states, so the answer is false without a message.
    if (!tabela || (tabela->State() != db::DataSetState::Edit && tabela->State() != db::DataSetState::Insert))
        return false;
    const bool wersjonowana = tabela == m_rozdz || tabela == m_parD || tabela == m_parW;
    // The destructor clears the flag on every way out of the function. If it stayed set, the next
    // save would pass without its checks.
    struct Ponawianie {
        bool& flaga;
        ~Ponawianie() { flaga = false; }
    } koniec{m_ponawianie};
    m_ponawianie = false;
    for (;;) {
        try {
            // Post runs the before-post handler first. With HIST 0 and 1 stored for a code, a new
            // row with HIST 0 fails twice, is raised to 1 and then 2, and is saved at the third
            // attempt.
            tabela->Post();
            return true;
        } catch (const EAbort&) {
            return false;   // a check refused the save and told the user why
        } catch (const db::KeyViolation&) {
            const bool nowa = tabela->State() == db::DataSetState::Insert;
            db::Field* hist = wersjonowana ? tabela->FindField(QStringLiteral("HIST")) : nullptr;
            // At 19 the number is still raised to 20; a clash at 20 ends the attempts. An edited
            // row is not renumbered, and tables outside the three versioned ones have hist null,
            // so for them the first clash is final.
            if (nowa && hist && hist->AsInteger() < kMaxHist) {
                // The next history number, without repeating the checks the first attempt passed.
                hist->SetAsInteger(hist->AsInteger() + 1);
                m_ponawianie = true;
                continue;
            }
            PokazKomunikat(QStringLiteral("Błąd !!!"), 0x2);
            tabela->Cancel();
            return false;
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TdtmKlasyFb.Zatwierdz(%1)").arg(tabela->Name()));
            return false;
        }
    }
}
