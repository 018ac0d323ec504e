/*
 * Shows two lists of reporting periods and prints a comparison of the chosen pair, for incomes
 * ("D") or expenditures ("W"). The buttons set the type first and then take one of two paths.
 * Porownaj checks the periods, finds the current unit's two reports, adapts the SQL and previews
 * the report from this window's own queries. PodgladDrukCzastkowe hands the periods to the data
 * module for partial reports, which does the rest. Both paths share SprawdzOkresy and take print
 * variables from frWydrukGetValue. OtworzPorownajOkresy runs the window and holds the module it
 * needs for that time.
 */
#include "fmPorownajOkresy.h"

#include "summaries/comparisons/PorownajOkresyQVdm.h"
#include "summaries/comparisons/fmPorownajOkresySql.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "reports/income_expenditure/dmSprawQV_DW.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/text/PolishText.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fmPorownajOkresy {

const QString kTeravo = QStringLiteral("Teravo");
const QString kPoczatkowy = QStringLiteral("początkowy");

// The query belongs to wlasciciel, which deletes it. The connection may be null when there is no
// global data module.
db::SqlQuery* Zapytanie(QObject* wlasciciel, const char* nazwa, db::Connection* baza)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    return q;
}

// Gives an empty text for a null, closed or empty data set and for an unknown field, so callers
// can read a current row without testing for one.
QString TekstPola(const db::DataSet* ds, const char* pole)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const db::Field* f = ds->FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

// The number counterpart of TekstPola: the same cases give 0.
int LiczbaPola(const db::DataSet* ds, const char* pole)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return 0;
    const db::Field* f = ds->FindField(QString::fromLatin1(pole));
    return f ? f->AsInteger() : 0;
}

// The joined period code of a list's current row.
QString KodOkresu(const db::DataSet& lista)
{
    return PolaczKodOkresu(TekstPola(&lista, "Okres"), LiczbaPola(&lista, "Okres2"));
}

// The grid shows the year and the period text only.
void UstawKolumny(ui::DataGrid& siatka)
{
    siatka.setColumns({ui::GridColumn::of(QStringLiteral("RokFull"), QStringLiteral("Rok"), 60, true),
                       ui::GridColumn::of(QStringLiteral("OkresTekst"), QStringLiteral("Okres"), 140, true)});
}

// Opens a query that follows the row list: its key parameters take the list's current row first.
void OtworzZaLista(db::SqlQuery& q, db::SqlQuery& lista, const QString& pola)
{
    q.SetMasterSource(&lista, pola, pola);
    // The parameters are matched by field name, and a name the query does not use is skipped. An
    // empty list gives an empty text, so the query can still open.
    for (const QString& p : pola.split(u';'))
        if (db::Param* param = q.FindParam(p))
            param->SetValue(lista.IsEmpty() ? QVariant(QString()) : lista.FieldByName(p).Value());
    q.Open();
}

// Ties the wait cursor to a scope, so it is taken back on an early exit or an exception too.
struct Klepsydra {
    Klepsydra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QApplication::restoreOverrideCursor(); }
};

} // namespace fmPorownajOkresy

TPorownajOkresyForm::TPorownajOkresyForm(QWidget* parent) : ui::Dialog(parent)
{
    using namespace fmPorownajOkresy;
    setObjectName(QStringLiteral("PorownajOkresyForm"));
    setWindowTitle(QStringLiteral("Zestawienie analityczno-porównawcze"));
    resize(520, 480);

    db::Connection* baza = dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
    // Both lists read the same periods in the same order, which lets FormCreate look up one key in
    // either of them.
    const QString okresy = QStringLiteral("select *\nfrom okresd\nwhere (OPOTW like '%B%')\norder by ROK, OKRES, OKRES2");
    qryOkres = Zapytanie(this, "qryOkres", baza);
    qryOkres->SetSQL(okresy);
    qryOkresRight = Zapytanie(this, "qryOkresRight", baza);
    qryOkresRight->SetSQL(okresy);
    // The left list is a table in memory because it gets one row more than the query returns. The
    // fields are those FormCreate copies from qryOkres.
    qryOkresLeft = new db::MemTable(this);
    qryOkresLeft->SetName(QStringLiteral("qryOkresLeft"));
    qryOkresLeft->AddField(QStringLiteral("Rok"), db::FieldType::String, 2);
    qryOkresLeft->AddField(QStringLiteral("Okres"), db::FieldType::String, 1);
    qryOkresLeft->AddField(QStringLiteral("Okres2"), db::FieldType::Integer);
    qryOkresLeft->AddField(QStringLiteral("TypOkresu"), db::FieldType::String, 1);
    qryOkresLeft->AddField(QStringLiteral("DPOCZ"), db::FieldType::Date);
    qryOkresLeft->AddField(QStringLiteral("DKON"), db::FieldType::Date);
    // The two columns shown in the grids are calculated for both lists by the same handler, and
    // are defined while the lists are still closed.
    for (db::DataSet* lista : std::initializer_list<db::DataSet*>{qryOkresLeft, qryOkresRight}) {
        lista->AddCalculatedField(QStringLiteral("RokFull"), db::FieldType::String, 4);
        lista->AddCalculatedField(QStringLiteral("OkresTekst"), db::FieldType::String, 20);
        lista->OnCalcFields = [this](db::DataSet& ds) { qryOkresCalcFields(ds); };
    }
    srcOkresLeft = new db::DataSource(qryOkresLeft, this);
    srcOkresLeft->setObjectName(QStringLiteral("srcOkresLeft"));
    srcOkresRight = new db::DataSource(qryOkresRight, this);
    srcOkresRight->setObjectName(QStringLiteral("srcOkresRight"));

    qrySprawAkt = Zapytanie(this, "qrySprawAkt", baza);
    // Selects the reports of one unit with CZAST = 0; ZnajdzSprawozdanie then looks for the period
    // and type among them.
    qrySprawAkt->SetSQL(QStringLiteral("select *\nfrom \nQVSPRAWAKT B\nwhere \nB.ID_VEK = :ID_VEK and \nB.ID_QV = :ID_QV and\nB.CZAST = 0"));
    qrySprawozd = Zapytanie(this, "qrySprawozd", baza);
    qrySprawozd->SetSQL(QStringLiteral("select *\nfrom \nQVSPRAWOZD B\nwhere \nB.IDSPRAW = :IDSPRAW and\nB.CZAST = 0"));
    qryParagrafy = Zapytanie(this, "qryParagrafy", baza);
    qryRxLeft = Zapytanie(this, "qryRxLeft", baza);
    qryRxLeft_1 = Zapytanie(this, "qryRxLeft_1", baza);
    qryRxRight = Zapytanie(this, "qryRxRight", baza);
    qryRxRight_1 = Zapytanie(this, "qryRxRight_1", baza);
    // These are only the starting lines. OtworzDane rewrites them for the chosen type and mode
    // before each of these queries is opened.
    qryParagrafy->SetSQL(LiniePoczatkowe(ZapytaniePorownania::Paragrafy).Tekst());
    qryRxLeft->SetSQL(LiniePoczatkowe(ZapytaniePorownania::RxLeft).Tekst());
    qryRxLeft_1->SetSQL(LiniePoczatkowe(ZapytaniePorownania::RxLeft_1).Tekst());
    qryRxRight->SetSQL(LiniePoczatkowe(ZapytaniePorownania::RxRight).Tekst());
    qryRxRight_1->SetSQL(LiniePoczatkowe(ZapytaniePorownania::RxRight_1).Tekst());

    auto* uklad = new QVBoxLayout(this);
    uklad->addWidget(new QLabel(QStringLiteral("Wybierz okresy sprawozdawcze do porównania:"), this));
    auto* siatki = new QHBoxLayout;
    dbgOkresLeft = new ui::DataGrid(this);
    dbgOkresLeft->setObjectName(QStringLiteral("dbgOkresLeft"));
    dbgOkresRight = new ui::DataGrid(this);
    dbgOkresRight->setObjectName(QStringLiteral("dbgOkresRight"));
    for (ui::DataGrid* s : {dbgOkresLeft, dbgOkresRight}) {
        s->setOptions(ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines);
        UstawKolumny(*s);
        siatki->addWidget(s);
    }
    dbgOkresLeft->setDataSource(srcOkresLeft);
    dbgOkresRight->setDataSource(srcOkresRight);
    uklad->addLayout(siatki, 1);

    auto* przyciski = new QHBoxLayout;
    btnDochody = new QPushButton(QStringLiteral("&Dochody"), this);
    btnWydatki = new QPushButton(QStringLiteral("&Wydatki"), this);
    PorCzast_Dochody_btn = new QPushButton(QStringLiteral("Dochody cząstkowe"), this);
    PorCzast_Wydatki_btn = new QPushButton(QStringLiteral("Wydatki cząstkowe"), this);
    btnZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    btnDochody->setObjectName(QStringLiteral("btnDochody"));
    btnWydatki->setObjectName(QStringLiteral("btnWydatki"));
    PorCzast_Dochody_btn->setObjectName(QStringLiteral("PorCzast_Dochody_btn"));
    PorCzast_Wydatki_btn->setObjectName(QStringLiteral("PorCzast_Wydatki_btn"));
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    for (QPushButton* b : {btnDochody, btnWydatki})
        b->setToolTip(QStringLiteral("BIEŻĄCEJ JEDNOSTKI, BEZ SPRAWOZDAŃ CZĄSTKOWYCH"));
    for (QPushButton* b : {PorCzast_Dochody_btn, PorCzast_Wydatki_btn})
        b->setToolTip(QStringLiteral("ZBIORCZO ZE WSZYSTKICH JEDNOSTEK"));
    for (QPushButton* b : {btnDochody, btnWydatki, PorCzast_Dochody_btn, PorCzast_Wydatki_btn})
        przyciski->addWidget(b);
    przyciski->addStretch();
    przyciski->addWidget(btnZamknij);
    uklad->addLayout(przyciski);

    connect(btnDochody, &QPushButton::clicked, this, [this] { btnDochodyClick(); });
    connect(btnWydatki, &QPushButton::clicked, this, [this] { btnWydatkiClick(); });
    connect(PorCzast_Dochody_btn, &QPushButton::clicked, this, [this] { PorCzast_Dochody_btnClick(); });
    connect(PorCzast_Wydatki_btn, &QPushButton::clicked, this, [this] { PorCzast_Wydatki_btnClick(); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    // The finished signal comes however the dialog is closed, so the period lists are closed after
    // "Zamknij" and after Esc alike.
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
    // Comes last because it fills and positions the lists, which need their fields, handlers and
    // SQL in place.
    FormCreate();
}

TPorownajOkresyForm::~TPorownajOkresyForm()
{
    // The detail links go before the lists they follow.
    ZamknijDane();
    for (db::SqlQuery* q : {qryRxLeft, qryRxLeft_1, qryRxRight, qryRxRight_1})
        q->SetMasterSource(nullptr, QString(), QString());
    // The module holds a variable handler that captures this window, so it is released while the
    // window still exists.
    m_modul.reset();
}

void TPorownajOkresyForm::FormCreate()
{
    using namespace fmPorownajOkresy;
    try {
        qryOkres->Open();
        qryOkresLeft->Open();
        qryOkresLeft->EmptyTable();
        const char* const pola[] = {"Rok", "Okres", "Okres2", "TypOkresu", "DPOCZ", "DKON"};
        // Copies the periods row by row. The calculated fields are left out, since the left list
        // works them out itself.
        for (qryOkres->First(); !qryOkres->Eof(); qryOkres->Next()) {
            qryOkresLeft->Append();
            for (const char* p : pola)
                qryOkresLeft->FieldByName(QString::fromLatin1(p)).SetValue(qryOkres->FieldByName(QString::fromLatin1(p)).Value());
            qryOkresLeft->Post();
        }
        // The extra row, with blank year and period, goes at the end of the left list.
        // qryOkresCalcFields recognises it by those two blanks.
        qryOkresLeft->Append();
        qryOkresLeft->FieldByName(QStringLiteral("Rok")).SetAsString(QString());
        qryOkresLeft->FieldByName(QStringLiteral("Okres")).SetAsString(QString());
        qryOkresLeft->Post();
        // Its rows are now in the left list, and the right list has a query of its own.
        qryOkres->Close();
        qryOkresRight->Open();

        const db::MemTable* stan = BiezacyMemMain();
        const QString rok = TekstPola(stan, "ROK");
        QString kwartal;
        int okres2 = 0;
        // When the current period's code cannot be split, the search goes on with a blank period
        // and 0 rather than with half-filled values.
        if (!RozbijKodOkresu(TekstPola(stan, "OKRES"), kwartal, okres2)) {
            kwartal.clear();
            okres2 = 0;
        }
        const QVariantList klucz{rok, kwartal, okres2};
        const QString pola3 = QStringLiteral("Rok;Okres;Okres2");
        // The right list starts at the current period, or at its first row when that period is not
        // listed.
        if (!qryOkresRight->Locate(pola3, klucz))
            qryOkresRight->First();
        // The left list starts one row before the current period: if that is row 5, row 4 is
        // chosen. In row 1 there is nothing earlier, so both lists stay on the same period and
        // SprawdzOkresy refuses it until the user picks another.
        if (qryOkresLeft->Locate(pola3, klucz)) {
            if (qryOkresLeft->RecNo() > 1)
                qryOkresLeft->Prior();
        } else {
            qryOkresLeft->First();
        }
        // Made without an owner, so the unique_ptr alone deletes it. If an earlier step throws, it
        // stays null and the users of m_modul have to test for that.
        m_modul = std::make_unique<TPorownajOkresyQVdtm>();
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyForm.FormCreate"), QStringLiteral("Błąd w trakcie tworzenia okna zestawienia okresów."), true,
                  QString(), true);
    }
}

void TPorownajOkresyForm::FormClose()
{
    qryOkresLeft->Close();
    qryOkresRight->Close();
}

void TPorownajOkresyForm::qryOkresCalcFields(db::DataSet& ds)
{
    const QString rok = ds.FieldByName(QStringLiteral("Rok")).AsString().trimmed();
    const QString okres = ds.FieldByName(QStringLiteral("Okres")).AsString();
    // The row without a year and a period is the left list's "początkowy": it names no year.
    if (rok.isEmpty() && okres.trimmed().isEmpty()) {
        ds.FieldByName(QStringLiteral("RokFull")).SetAsString(QString());
        ds.FieldByName(QStringLiteral("OkresTekst")).SetAsString(fmPorownajOkresy::kPoczatkowy);
        return;
    }
    // The stored year has two characters: "03" is shown as "2003".
    ds.FieldByName(QStringLiteral("RokFull")).SetAsString(QStringLiteral("20") + rok);
    ds.FieldByName(QStringLiteral("OkresTekst"))
        .SetAsString(NazwaOkresuRzymska(PolaczKodOkresu(okres, ds.FieldByName(QStringLiteral("Okres2")).AsInteger())));
}

void TPorownajOkresyForm::UstawTypPorownania(const QString& typ)
{
    // A repeated choice of the same type does not reach the module again.
    if (typ == m_typ)
        return;
    m_typ = typ;
    if (m_modul)
        m_modul->UstawTypSpr(typ);
}

// Refuses two equal periods and otherwise sets m_tryb, which OtworzDane later uses to shape the
// SQL. It must therefore run before OtworzDane.
bool TPorownajOkresyForm::SprawdzOkresy()
{
    using fmPorownajOkresy::TekstPola;
    const QString rokL = TekstPola(qryOkresLeft, "Rok");
    const QString rokP = TekstPola(qryOkresRight, "Rok");
    // Periods are the same only if year, Okres and Okres2 all agree; two rows that differ in
    // Okres2 alone can be compared.
    if (rokL == rokP && TekstPola(qryOkresLeft, "Okres") == TekstPola(qryOkresRight, "Okres") &&
        fmPorownajOkresy::LiczbaPola(qryOkresLeft, "Okres2") == fmPorownajOkresy::LiczbaPola(qryOkresRight, "Okres2")) {
        PokazKomunikat(QStringLiteral("Proszę wybrać różne okresy sprawozdawcze do analizy porównawczej."), 0x1 | 0x10,
                       fmPorownajOkresy::kTeravo);
        return false;
    }
    // Types other than "D" use mode 3 whatever the years are.
    if (m_typ != QLatin1String("D")) {
        m_tryb = 3;
    } else {
        // Two-character years compared as texts: the fourth digit of incomes begins with 2004.
        const bool lewyPrzed = rokL < QLatin1String("04");
        const bool prawyPrzed = rokP < QLatin1String("04");
        // Mode 0 is both years before 2004, 1 is one on each side and 2 is both from 2004 on: "03"
        // with "03" gives 0, "03" with "05" gives 1, "04" with "05" gives 2. A blank year sorts
        // before "04", so the extra left row with "05" gives 1.
        m_tryb = lewyPrzed && prawyPrzed ? 0 : lewyPrzed != prawyPrzed ? 1 : 2;
    }
    return true;
}

QString TPorownajOkresyForm::TekstOkresu(const db::DataSet& lista) const
{
    using fmPorownajOkresy::TekstPola;
    // Trimming drops the space left when there is no year, so the extra row gives just
    // "początkowy".
    QString tekst = (TekstPola(&lista, "OkresTekst") + u' ' + TekstPola(&lista, "RokFull")).trimmed();
    if (TekstPola(&lista, "TypOkresu") == QLatin1String("M"))
        tekst = text::lower(tekst);
    return tekst;
}

// Looks for the current unit's report in one period; qrySprawAkt must be open for that unit. True
// means the print may go on: either a report was found, or the user agreed to continue without
// one. Only in the first case does idSpraw differ from the -1 set at the start.
bool TPorownajOkresyForm::ZnajdzSprawozdanie(const QString& rok, const QString& okres, const QString& zmienna, const QString& strona,
                                             int& idSpraw, QString& autoSum)
{
    // These values stay when no report is found and the user continues: -1 then goes into the
    // queries as the report's id, and "T" into the print variable.
    idSpraw = -1;
    autoSum = QStringLiteral("T");
    // The extra left row has no year, so it skips the search and leads to the question. A report
    // with a negative WERSJA counts as not entered.
    if (!rok.trimmed().isEmpty() && !okres.trimmed().isEmpty() &&
        qrySprawAkt->Locate(QStringLiteral("ROK;OKRES;TYPSPR"), QVariantList{rok, okres, m_typ}) &&
        qrySprawAkt->FieldByName(QStringLiteral("WERSJA")).AsInteger() >= 0) {
        idSpraw = qrySprawAkt->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // Closed first because it is open from the previous use, and the new id takes effect when
        // it is opened again.
        qrySprawozd->Close();
        qrySprawozd->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        qrySprawozd->Open();
        autoSum = fmPorownajOkresy::TekstPola(qrySprawozd, "AutoSum");
        return true;
    }
    const QString koniec = QStringLiteral("\n\r");
    // The period's name comes from the same variable the print uses, so the question and the
    // printout word it alike.
    const QString pytanie = QStringLiteral("W okresie sprawozdawczym ") + frWydrukGetValue(zmienna).toString() + QStringLiteral(", wybranym w ") +
                            strona + QStringLiteral(" oknie,") + koniec + QStringLiteral("aktualnie wybrana QV: ") +
                            PodajZmiennaWydruku(QStringLiteral("nazwa_qv"), m_typ).toString() + koniec +
                            QStringLiteral("nie ma wprowadzonego sprawozdania typu ") +
                            PodajZmiennaWydruku(QStringLiteral("symbol_spraw"), m_typ).toString() + QStringLiteral(".") + koniec +
                            QStringLiteral("Kontynuować?") + koniec;
    return PokazKomunikat(pytanie, 0x8 | 0x20, fmPorownajOkresy::kTeravo) == mrTak;
}

// Opens the data of one print in three steps: the unit, its two report ids, then the five print
// queries with SQL for the current mode and type. It returns false with everything closed if the
// user declines or an error occurs.
bool TPorownajOkresyForm::OtworzDane()
{
    using namespace fmPorownajOkresy;
    try {
        const QString kodL = KodOkresu(*qryOkresLeft);
        const QString kodP = KodOkresu(*qryOkresRight);
        const QString tabela = TabelaDW2(m_typ);
        // The parameters and SQL are set below on closed queries, whatever state an earlier run
        // left.
        ZamknijDane();

        // The unit chosen in the main window: the unit list's current row.
        db::DataSet* jednostki = dtmMainQV && dtmMainQV->Listy() ? dtmMainQV->Listy()->rxqrQVObs() : nullptr;
        // Without a usable row in the unit list, both ids are taken from the main memory table
        // instead.
        const bool zListy = jednostki && jednostki->Active() && !jednostki->IsEmpty();
        m_idVek = zListy ? LiczbaPola(jednostki, "ID_VEK") : LiczbaPola(BiezacyMemMain(), "ID_VEK");
        m_idQv = zListy ? LiczbaPola(jednostki, "ID_QV") : LiczbaPola(BiezacyMemMain(), "ID_QV");
        qrySprawAkt->ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(m_idVek);
        qrySprawAkt->ParamByName(QStringLiteral("ID_QV")).SetAsInteger(m_idQv);
        qrySprawAkt->Open();
        // Opened with -1 just to have it open; ZnajdzSprawozdanie reopens it with the id it finds.
        qrySprawozd->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(-1);
        qrySprawozd->Open();

        int idL = -1;
        int idP = -1;
        // The left period is settled first, and if the user declines there, the right one is not
        // asked about.
        if (!ZnajdzSprawozdanie(TekstPola(qryOkresLeft, "Rok"), kodL, QStringLiteral("LOkres"), QStringLiteral("lewym"), idL, m_lAutoSum) ||
            !ZnajdzSprawozdanie(TekstPola(qryOkresRight, "Rok"), kodP, QStringLiteral("ROkres"), QStringLiteral("prawym"), idP, m_rAutoSum)) {
            ZamknijDane();
            return false;
        }
        // No longer needed: the ids are in idL and idP, and the AutoSum texts in the two members
        // that frWydrukGetValue reads.
        qrySprawozd->Close();
        qrySprawAkt->Close();

        // A query without a connection counts as not on a server.
        const bool serwer = qryParagrafy->connection() && qryParagrafy->connection()->isServer();
        // qryParagrafy has to stay first, because the other four are linked to it and take their
        // parameters from its current row as they open.
        const std::pair<db::SqlQuery*, ZapytaniePorownania> zapytania[] = {
            {qryParagrafy, ZapytaniePorownania::Paragrafy}, {qryRxLeft, ZapytaniePorownania::RxLeft},
            {qryRxLeft_1, ZapytaniePorownania::RxLeft_1},   {qryRxRight, ZapytaniePorownania::RxRight},
            {qryRxRight_1, ZapytaniePorownania::RxRight_1}};
        for (const auto& [q, rodzaj] : zapytania) {
            // The lines are taken from the query's present SQL, so a second print starts from the
            // text that the first one wrote.
            TLinieSql linie(q->SQL().split(u'\n'));
            PiszLiniePorownania(linie, rodzaj, m_tryb, tabela, serwer);
            // Unlinks the query while its text and parameters change; OtworzZaLista links it again
            // afterwards.
            q->SetMasterSource(nullptr, QString(), QString());
            q->SetSQL(linie.Tekst());
            // Each id is set only in a query whose SQL has that parameter, so one loop can serve
            // all five.
            if (db::Param* p = q->FindParam(QStringLiteral("IDSPRAWL")))
                p->SetAsInteger(idL);
            if (db::Param* p = q->FindParam(QStringLiteral("IDSPRAWP")))
                p->SetAsInteger(idP);
            if (q == qryParagrafy)
                q->Open();
            else
                OtworzZaLista(*q, *qryParagrafy,
                              rodzaj == ZapytaniePorownania::RxLeft_1 || rodzaj == ZapytaniePorownania::RxRight_1
                                  ? QStringLiteral("DZIAL;ROZDZIAL")
                                  : QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4"));
        }
        return true;
    } catch (...) {
        ZamknijDane();
        PokazKomunikat(QStringLiteral("Błąd otwarcia tabel danych."), 0x2 | 0x10, kTeravo);
        return false;
    }
}

void TPorownajOkresyForm::ZamknijDane()
{
    // The linked queries close before qryParagrafy, so closing the list cannot make them follow
    // it.
    for (db::SqlQuery* q : {qryRxLeft_1, qryRxLeft, qryRxRight_1, qryRxRight, qryParagrafy})
        q->Close();
    if (qrySprawozd->Active())
        qrySprawozd->Close();
    if (qrySprawAkt->Active())
        qrySprawAkt->Close();
}

bool TPorownajOkresyForm::PrzygotujWydruk(report::Report& raport)
{
    // The type is part of the template's name: "D" loads qv_PorownanieD.frf and "W" loads
    // qv_PorownanieW.frf. A template that cannot be loaded ends the print.
    if (!WczytajSzablonWydruku(raport, QStringLiteral("qv_Porownanie") + m_typ + QStringLiteral(".frf")))
        return false;
    raport.registerDataSet(QStringLiteral("frdsParagrafy"), qryParagrafy);
    raport.registerDataSet(QStringLiteral("frdsRxLeft"), qryRxLeft);
    raport.registerDataSet(QStringLiteral("frdsRxRight"), qryRxRight);
    raport.registerDataSet(QStringLiteral("frdsRxLeft_1"), qryRxLeft_1);
    raport.registerDataSet(QStringLiteral("frdsRxRight_1"), qryRxRight_1);
    // The handler captures this window, so the report must not outlive it. Porownaj keeps the
    // report in a local variable.
    raport.setVariableHandler([this](const QString& nazwa) { return frWydrukGetValue(nazwa); });
    raport.setOwner(this);
    return true;
}

void TPorownajOkresyForm::Porownaj()
{
    if (!SprawdzOkresy())
        return;
    try {
        // Declared outside the block with the wait cursor because the preview below still needs
        // it. It is destroyed at the end of the try block, before ZamknijDane closes the data sets
        // registered in it.
        report::Report raport;
        bool gotowy = false;
        {
            fmPorownajOkresy::Klepsydra klepsydra;
            gotowy = OtworzDane() && PrzygotujWydruk(raport);
        }
        // The preview is worked with the ordinary cursor.
        if (gotowy)
            PokazRaportSzerokoscStrony(raport);
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyForm.Porownaj"), QStringLiteral("Błąd w czasie tworzenia wydruku porównania okresów."), true,
                  QString(), true);
    }
    // Reached after a preview, a refusal in OtworzDane or an error, so the data does not stay open
    // between prints.
    ZamknijDane();
}

void TPorownajOkresyForm::PodgladDrukCzastkowe()
{
    try {
        // This path needs only the check that the periods differ; the m_tryb it also sets is used
        // by Porownaj's queries.
        if (!SprawdzOkresy())
            return;
        // Null when FormCreate failed earlier. The exception is caught below and reported like
        // other errors of this print.
        if (!m_modul)
            throw Exception(QStringLiteral("Brak modułu porównania sprawozdań cząstkowych."));
        using fmPorownajOkresy::KodOkresu;
        using fmPorownajOkresy::TekstPola;
        TOkresyPorownania okresy;
        okresy.RokL = TekstPola(qryOkresLeft, "Rok").left(2);
        okresy.RokP = TekstPola(qryOkresRight, "Rok").left(2);
        okresy.OkresL = KodOkresu(*qryOkresLeft).left(1);
        okresy.OkresP = KodOkresu(*qryOkresRight).left(1);
        // The periods and the variable handler are handed over before the preview starts. The
        // handler captures this window, which owns the module.
        m_modul->UstawOkresy(okresy);
        m_modul->UstawObslugeZmiennych([this](const QString& nazwa) { return frWydrukGetValue(nazwa); });
        m_modul->PodgladWydrukuCzastkowych();
    } catch (...) {
        ZglosBlad(QStringLiteral("TPorownajOkresyForm.PodgladDrukCzastkowe"),
                  QStringLiteral("Błąd w czasie tworzenia wydruku porównującego sprawozdania cząstkowe."), true, QString(), true);
    }
}

// Answers the variables that depend on the two chosen rows or on the reports found, and passes
// other names on with the current type. The period texts are read from the lists at the moment of
// the call, so the lists must still stand on the chosen rows.
QVariant TPorownajOkresyForm::frWydrukGetValue(const QString& nazwa) const
{
    if (nazwa == QLatin1String("LOkres"))
        return TekstOkresu(*qryOkresLeft);
    if (nazwa == QLatin1String("ROkres"))
        return TekstOkresu(*qryOkresRight);
    // Set by the latest ZnajdzSprawozdanie call for the left period, so it has the right value
    // only once OtworzDane has run.
    if (nazwa == QLatin1String("LAutoSum"))
        return m_lAutoSum;
    if (nazwa == QLatin1String("RAutoSum"))
        return m_rAutoSum;
    return PodajZmiennaWydruku(nazwa, m_typ);
}

void TPorownajOkresyForm::btnDochodyClick()
{
    // The type has to be set first, because the mode, the table and the template's name all depend
    // on it.
    UstawTypPorownania(QStringLiteral("D"));
    Porownaj();
}

void TPorownajOkresyForm::btnWydatkiClick()
{
    UstawTypPorownania(QStringLiteral("W"));
    Porownaj();
}

void TPorownajOkresyForm::PorCzast_Dochody_btnClick()
{
    // Here the type must also reach the module, which UstawTypPorownania passes it to before the
    // preview.
    UstawTypPorownania(QStringLiteral("D"));
    PodgladDrukCzastkowe();
}

void TPorownajOkresyForm::PorCzast_Wydatki_btnClick()
{
    UstawTypPorownania(QStringLiteral("W"));
    PodgladDrukCzastkowe();
}

void OtworzPorownajOkresy()
{
    // Whatever happens, the cursor comes back, the window goes and a held module is released.
    struct Koniec {
        bool modul = false;
        std::unique_ptr<TPorownajOkresyForm> okno;
        ~Koniec()
        {
            QApplication::restoreOverrideCursor();
            // The window is deleted by hand here because members are destroyed only after the
            // destructor's body, which would be after ZwolnijModulDW.
            okno.reset();
            if (modul)
                ZwolnijModulDW();
        }
    } koniec;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    koniec.modul = UtworzModulDW();
    // The early return still runs the destructor of koniec, which restores the cursor but releases
    // no module, since modul is false.
    if (!koniec.modul)
        return;
    koniec.okno = std::make_unique<TPorownajOkresyForm>(QApplication::activeWindow());
    QApplication::restoreOverrideCursor();
    // Replaces the wait cursor rather than adding to it: the one set above has just been restored,
    // so a single override remains for koniec to take back.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    // Blocks until the window is closed, which keeps the module held for as long as the window can
    // print.
    koniec.okno->exec();
}
