/*
 * Narrows the national register down to one unit, page by page, and stores the choice. The
 * constructor builds the pages and hooks PrzedDalej, PrzedWstecz and PoDalej into the notebook;
 * PrzedDalej picks the next page from the chosen kind and has OtworzListe query it with values
 * from the row chosen before. The pages share the current record of each list's query: the grids
 * move it, Pole reads it, and the summaries and Zapisz are built from it. Zapisz runs only after a
 * yes to the final question. OtworzStartWiz runs the window modally and opens the parameters
 * window next when asked.
 */
#include "fmStartWiz.h"

#include "FQutilsKontrolki.h"
#include "FrmParam.h"
#include "PokazKomunikat.h"
#include "WizardNotebook.h"
#include "core/errors/ZglosBlad.h"
#include "core/data/dmMainQV.h"
#include "core/data/sqlMain.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace {

// Indexed by Rodzaj: entry i becomes the caption of the button with id i, so the order here and in
// the enum must stay the same. Entry 3, for example, is the caption for rjWojewodztwo.
const char* const kRodzaje[] = {"Gmina", "Powiat", "Miasto na prawach powiatu", "Województwo samorządowe", "Związek VEK"};

// The lists of the register: voivodeships; counties or cities of a voivodeship; communes of a
// county; unions.
const char* const kSqlWojewodztw =
    "SELECT NAZWA, WK, ID_VEK, TYPVEK, REGON, PK, GK, GT, PT FROM S_VEKWYK WHERE TYPVEK = 'W' ORDER BY NAZWA";
// One query serves both counties and cities with county rights: OtworzListe sets :TYPVEK to P or
// M, and :WK to the code of the voivodeship chosen on the page before.
const char* const kSqlPowiatow = "SELECT NAZWA, WK, PK, ID_VEK, TYPVEK, REGON, GK, GT, PT FROM S_VEKWYK "
                                 "WHERE WK = :WK AND TYPVEK = :TYPVEK ORDER BY NAZWA";
// The LEFT JOIN keeps a commune whose GT has no row in S_TYPGM; its TYPGMINY is then null instead
// of the commune dropping out of the list. The aliases fix the field names by which the grid and
// Pole look the columns up.
const char* const kSqlGmin = "SELECT V.NAZWA AS NAZWA, T.TYPGMINY AS TYPGMINY, V.WK AS WK, V.PK AS PK, V.GK AS GK, "
                             "V.GT AS GT, V.ID_VEK AS ID_VEK, V.REGON AS REGON, V.PT AS PT "
                             "FROM S_VEKWYK V LEFT JOIN S_TYPGM T ON T.GT = V.GT "
                             "WHERE V.WK = :WK AND V.PK = :PK AND V.TYPVEK = 'G' ORDER BY V.NAZWA";
// Takes no parameters, because a union is chosen straight after the kind, with no voivodeship or
// county before it. ZWK is read in this list only.
const char* const kSqlZwiazkow =
    "SELECT NAZWA, REGON, WK, PK, GK, GT, PT, ZWK, ID_VEK FROM S_VEKWYK WHERE TYPVEK = 'Z' ORDER BY NAZWA";

// Relies on the list pages being consecutive in Strona, 1 to 4. The kind page (0) and the check
// page (5) fall outside, and their slots in m_dane, m_modele and m_listy stay null, so callers
// test here before using them.
bool JestLista(int strona)
{
    return strona >= TfrmStartWiz::stWojewodztwo && strona <= TfrmStartWiz::stZwiazek;
}

} // namespace

// Builds the pages in the order of Strona, since a page's index in the notebook is its enum value.
// No list is opened here: the first query runs when PrzedDalej enters a list page, by which time
// all the labels that OdswiezWybor writes to exist.
TfrmStartWiz::TfrmStartWiz(db::Connection* baza, QWidget* parent) : ui::Dialog(parent), m_baza(baza)
{
    setObjectName(QStringLiteral("frmStartWiz"));
    setWindowTitle(QStringLiteral("Pierwsze uruchomienie programu."));
    auto* uklad = new QVBoxLayout(this);
    const auto [naglowek, informacja] = DodajGloweKreatora(
        this, uklad, QStringLiteral("Można zrezygnować ze zmian  i z pierwszego uruchomienia programu klikając przycisk \"Anuluj\""));

    m_notatnik = new TWizardNotebook(this);
    m_notatnik->setObjectName(QStringLiteral("nbStrony"));

    // Page 1: the kind of unit, in two columns.
    auto* strona1 = new QWidget;
    auto* grupa = new QGroupBox(QStringLiteral("Rodzaj jednostki samorządu terytorialnego"), strona1);
    auto* siatka = new QGridLayout(grupa);
    m_rodzaj = new QButtonGroup(this);
    // The button id equals the Rodzaj value, which lets WybranyRodzaj cast checkedId() directly.
    // Three rows fill column by column: i = 2 lands in row 2, column 0, and i = 4 in row 1, column
    // 1.
    for (int i = 0; i < 5; ++i) {
        auto* przycisk = new QRadioButton(QString::fromUtf8(kRodzaje[i]), grupa);
        m_rodzaj->addButton(przycisk, i);
        siatka->addWidget(przycisk, i % 3, i / 3);
    }
    m_rodzaj->button(rjGmina)->setChecked(true);
    (new QVBoxLayout(strona1))->addWidget(grupa);
    m_notatnik->addWidget(strona1);

    // Queries and models must exist before the StronaListy calls below, which attach m_modele to
    // the grids and connect to the queries. All are children of the window and are deleted with
    // it.
    for (int s = stWojewodztwo; s <= stZwiazek; ++s) {
        m_dane[s] = new db::SqlQuery(m_baza, this);
        m_modele[s] = new db::DataSetModel(m_dane[s], this);
    }
    m_dane[stWojewodztwo]->SetSQL(QString::fromLatin1(kSqlWojewodztw));
    m_dane[stPowiat]->SetSQL(QString::fromLatin1(kSqlPowiatow));
    m_dane[stGmina]->SetSQL(QString::fromLatin1(kSqlGmin));
    m_dane[stZwiazek]->SetSQL(QString::fromLatin1(kSqlZwiazkow));
    m_notatnik->addWidget(StronaListy(stWojewodztwo, m_dane[stWojewodztwo], {"NAZWA", "WK"},
                                      {QStringLiteral("Województwo"), QStringLiteral("K. GUS")}, m_wybor[stWojewodztwo]));
    m_notatnik->addWidget(StronaListy(stPowiat, m_dane[stPowiat], {"NAZWA", "WK", "PK"},
                                      {QStringLiteral("Powiat/Miasto na pr. pow."), QStringLiteral("Kod"), QStringLiteral("GUS")},
                                      m_wybor[stPowiat]));
    m_notatnik->addWidget(StronaListy(stGmina, m_dane[stGmina], {"NAZWA", "TYPGMINY", "WK", "PK", "GK", "GT"},
                                      {QStringLiteral("Gmina"), QStringLiteral("Typ gminy"), QStringLiteral("Kod"),
                                       QStringLiteral("Gus"), QStringLiteral("GK"), QStringLiteral("GT")},
                                      m_wybor[stGmina]));
    m_notatnik->addWidget(StronaListy(stZwiazek, m_dane[stZwiazek], {"NAZWA"}, {QStringLiteral("Nazwa związku VEK")},
                                      m_wybor[stZwiazek]));
    // The register shipped with the program holds no unions: the page says so instead of an empty list.
    m_brakZwiazkow = new QLabel(QStringLiteral("Rejestr jednostek samorządu terytorialnego nie zawiera żadnego związku VEK, "
                                               "więc nie można go teraz wybrać. Kliknij przycisk \"<< Cofnij\" i wybierz "
                                               "inny rodzaj jednostki."),
                                m_listy[stZwiazek]->parentWidget());
    m_brakZwiazkow->setObjectName(QStringLiteral("lblBrakZwiazkow"));
    m_brakZwiazkow->setWordWrap(true);
    // Hidden until OtworzListe has opened the union list and knows whether it is empty; from then
    // on the label and the grid are shown in turn, never together.
    m_brakZwiazkow->setVisible(false);
    m_listy[stZwiazek]->parentWidget()->layout()->addWidget(m_brakZwiazkow);

    // Page 6: the check.
    auto* strona6 = new QWidget;
    auto* uklad6 = new QVBoxLayout(strona6);
    auto* uwaga = new QLabel(
        QStringLiteral("W tym momencie masz możliwość ponownego sprawdzenia informacji o VEK - odbiorcy sprawozdań. Dane te "
                       "mogą być później użyte w programie. Danych o VEK nie można będzie później zmodyfikować. Natomiast "
                       "informacje wprowadzone na następnych formatkach, będzie można w każdej chwili uzupełnić lub "
                       "zmodyfikować."),
        strona6);
    uwaga->setWordWrap(true);
    m_sprawdzenie = new QLabel(strona6);
    m_sprawdzenie->setObjectName(QStringLiteral("lblSprawdzenie"));
    m_dodatkowe = new QCheckBox(QStringLiteral("Chcę wprowadzić dodatkowe dane o użytkowniku"), strona6);
    m_dodatkowe->setChecked(true);
    uklad6->addWidget(uwaga);
    uklad6->addWidget(m_sprawdzenie);
    uklad6->addStretch();
    uklad6->addWidget(m_dodatkowe);
    m_notatnik->addWidget(strona6);
    uklad->addWidget(m_notatnik);

    const PrzyciskiKreatora przyciski = DodajPrzyciskiKreatora(this, uklad, QStringLiteral("&Dalej >>"));
    m_btnBack = przyciski.wstecz;
    m_btnNext = przyciski.dalej;
    m_btnAnuluj = przyciski.anuluj;

    // Both caption lists hold one entry per page, in page order. A page added to Strona needs an
    // entry in each at the same position.
    m_notatnik->setHeaderCaption({QStringLiteral("Określenie typu VEK - odbiorcy sprawozdań jednostkowych"),
                                  QStringLiteral("Wybór województwa"), QStringLiteral("Wybór powiatu/miasta na prawach powiatu"),
                                  QStringLiteral("Wybór gminy"), QStringLiteral("Wybór związku VEK"),
                                  QStringLiteral("Poprawność danych")});
    m_notatnik->setInfoCaption(
        {QStringLiteral("To jest pierwsze uruchomienie programu Teravo. Proszę określić typ VEK - odbiorcy danych jednostkowych."),
         QStringLiteral("Wybierz z listy województwo, w którym znajduje się VEK - odbiorca danych"),
         QStringLiteral("Wybierz z listy"), QStringLiteral("Wybierz gminę z listy"), QStringLiteral("Wybierz z listy związek VEK"),
         QStringLiteral("Sprawdź jeszcze raz poprawność danych i jeśli poprawne kliknij przycisk \"Zakończ\"")});
    PodlaczRamkeKreatora(m_notatnik, {naglowek, informacja}, przyciski);
    // The first two handlers get the target page by reference and may change it before the
    // notebook moves; the third receives only the flag that says whether the last page was
    // finished.
    m_notatnik->OnButtonBeforeNextClick = [this](QObject*, bool, int& nowa) { PrzedDalej(nowa); };
    m_notatnik->OnButtonBeforeBackClick = [this](QObject*, int& nowa) { PrzedWstecz(nowa); };
    m_notatnik->OnButtonNextClick = [this](QObject*, bool koniec) { PoDalej(koniec); };
    m_notatnik->setStartPage(stRodzaj);
    m_notatnik->Loaded();
}

TfrmStartWiz::~TfrmStartWiz() = default;

// Builds one list page and wires its grid to the query. kolumny and naglowki are parallel, so they
// must have the same length; wybor is a reference to the caller's m_wybor slot and is filled here.
// The grid is also stored in m_listy, where OtworzListe and the reopening handler find it.
QWidget* TfrmStartWiz::StronaListy(Strona strona, db::SqlQuery* dane, const QStringList& kolumny,
                                   const QStringList& naglowki, QLabel*& wybor)
{
    auto* w = new QWidget;
    auto* uklad = new QVBoxLayout(w);
    auto* grid = new QTableView(w);
    grid->setObjectName(QStringLiteral("dbgLista%1").arg(int(strona)));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // Has to come before the connect below: setModel gives the view a new selection model, and a
    // connection made to the earlier one would not see the row changes.
    grid->setModel(m_modele[strona]);
    m_listy[strona] = grid;
    wybor = new QLabel(w);
    wybor->setObjectName(QStringLiteral("lblWybor%1").arg(int(strona)));
    uklad->addWidget(grid);
    uklad->addWidget(wybor);
    // Carries the grid's choice over to the query, whose current record is what Pole and Zapisz
    // read. Record numbers start at 1 and model rows at 0, so the first row becomes record 1. The
    // text is refreshed even when the row is invalid.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, dane](const QModelIndex& biezacy) {
        if (biezacy.isValid() && dane->Active())
            dane->SetRecNo(biezacy.row() + 1);
        OdswiezWybor();
    });
    // After every opening: the list's own columns with their captions, the first row chosen.
    connect(dane, &db::DataSet::contentReset, this, [this, strona, kolumny, naglowki] {
        // contentReset can also arrive while the query is closed, and then there are no fields to
        // caption or hide.
        db::SqlQuery* d = m_dane[strona];
        if (!d->Active())
            return;
        for (int i = 0; i < kolumny.size(); ++i)
            if (db::Field* f = d->FindField(kolumny[i]))
                f->SetDisplayLabel(naglowki[i]);
        QTableView* g = m_listy[strona];
        if (!g)
            return;
        // Columns not named in kolumny, such as ID_VEK and REGON, are hidden but stay in the
        // query, because Zapisz needs them. The model maps its column to a field index first, and
        // names are compared without regard to case.
        for (int c = 0; c < m_modele[strona]->columnCount(); ++c)
            g->setColumnHidden(c, !kolumny.contains(d->Fields(m_modele[strona]->fieldIndexOfColumn(c)).FieldName(),
                                                    Qt::CaseInsensitive));
        // Each column as wide as its title and contents, so that no name is cut.
        g->resizeColumnsToContents();
    });
    return w;
}

// checkedId() is -1 when no button is checked; qMax turns that into 0, which is rjGmina, so the
// result is a valid kind even then.
TfrmStartWiz::Rodzaj TfrmStartWiz::WybranyRodzaj() const
{
    return Rodzaj(qMax(0, m_rodzaj->checkedId()));
}

void TfrmStartWiz::UstawRodzaj(Rodzaj rodzaj)
{
    m_rodzaj->button(rodzaj)->setChecked(true);
}

QTableView* TfrmStartWiz::Lista(Strona strona) const
{
    return JestLista(strona) ? m_listy[strona] : nullptr;
}

db::SqlQuery* TfrmStartWiz::DaneListy(Strona strona) const
{
    return JestLista(strona) ? m_dane[strona] : nullptr;
}

QString TfrmStartWiz::TekstSprawdzenia() const
{
    return m_sprawdzenie->text();
}

// Reads the current record of a page's list as text. A list that is not open, has no rows or lacks
// the field gives an empty string, so the summaries can be built at any moment, also before the
// later lists were opened.
QString TfrmStartWiz::Pole(Strona strona, const char* nazwa) const
{
    db::SqlQuery* d = m_dane[strona];
    if (!d || !d->Active() || d->IsEmpty())
        return {};
    const db::Field* f = d->FindField(QString::fromLatin1(nazwa));
    return f ? f->AsString() : QString();
}

// Reopens a page's list for the choices made so far. The order of pages matters: counties are
// filtered by the current voivodeship row, and communes by the WK and PK of the current county
// row, so those lists must already be open. Reopening always puts the choice back on the first
// row.
void TfrmStartWiz::OtworzListe(Strona strona)
{
    db::SqlQuery* d = m_dane[strona];
    d->Close();
    if (strona == stPowiat) {
        d->ParamByName(QStringLiteral("WK")).SetValue(Pole(stWojewodztwo, "WK"));
        d->ParamByName(QStringLiteral("TYPVEK")).SetValue(WybranyRodzaj() == rjMiasto ? QStringLiteral("M") : QStringLiteral("P"));
    } else if (strona == stGmina) {
        d->ParamByName(QStringLiteral("WK")).SetValue(Pole(stPowiat, "WK"));
        d->ParamByName(QStringLiteral("PK")).SetValue(Pole(stPowiat, "PK"));
    }
    d->Open();
    if (!d->IsEmpty())
        m_listy[strona]->setCurrentIndex(m_modele[strona]->index(0, 0));
    // An empty union list hides the grid and its summary and shows the explanation instead. The
    // way forward is blocked in PrzedDalej, which refuses to leave a list without rows.
    if (strona == stZwiazek) {
        m_listy[strona]->setVisible(!d->IsEmpty());
        m_wybor[strona]->setVisible(!d->IsEmpty());
        m_brakZwiazkow->setVisible(d->IsEmpty());
    }
    // Needed for an empty list: there no current row is set, so the grid's handler may not run,
    // and the labels would keep the text of the previous choice.
    OdswiezWybor();
}

// Rewrites all the summaries from the current records, whichever page is showing. Each lower level
// repeats the levels above it, so the commune page shows three lines: voivodeship, county and
// commune.
void TfrmStartWiz::OdswiezWybor()
{
    const QString woj = QStringLiteral("Województwo: %1  %2").arg(Pole(stWojewodztwo, "NAZWA"), Pole(stWojewodztwo, "WK"));
    const QString pow = QStringLiteral("Powiat: %1  %2").arg(Pole(stPowiat, "NAZWA"), Pole(stPowiat, "PK"));
    const QString gm = QStringLiteral("Gmina: %1  %2  %3  %4")
                           .arg(Pole(stGmina, "NAZWA"), Pole(stGmina, "TYPGMINY"), Pole(stGmina, "GK"), Pole(stGmina, "GT"));
    m_wybor[stWojewodztwo]->setText(woj);
    m_wybor[stPowiat]->setText(woj + QLatin1Char('\n') + pow);
    m_wybor[stGmina]->setText(woj + QLatin1Char('\n') + pow + QLatin1Char('\n') + gm);
    // The GUS code of the seat is three fields written without a gap: WK 02, PK 01 and GK 03 read
    // as 020103.
    const QString zw = QStringLiteral("Związek VEK: %1\nKod\r\nREGON: %2\nKod GUS\r\nsiedziby zw.: %3%4%5\nKod zw.\r\nw MSWiA: %6")
                           .arg(Pole(stZwiazek, "NAZWA"), Pole(stZwiazek, "REGON"), Pole(stZwiazek, "WK"), Pole(stZwiazek, "PK"),
                                Pole(stZwiazek, "GK"), Pole(stZwiazek, "ZWK"));
    m_wybor[stZwiazek]->setText(zw);

    // The check page shows only the levels that belong to the chosen kind. Lists opened earlier
    // for another kind may still hold a record, so the kind decides here, not which lists have
    // data.
    QStringList linie;
    const Rodzaj r = WybranyRodzaj();
    if (r == rjZwiazek) {
        linie << QStringLiteral("Związek VEK: %1").arg(Pole(stZwiazek, "NAZWA"))
              << QStringLiteral("Kod MSWiA: %1").arg(Pole(stZwiazek, "ZWK"))
              << QStringLiteral("Kod GUS: %1%2%3").arg(Pole(stZwiazek, "WK"), Pole(stZwiazek, "PK"), Pole(stZwiazek, "GK"));
    } else {
        linie << woj;
        if (r == rjGmina || r == rjPowiat || r == rjMiasto)
            linie << pow;
        if (r == rjGmina)
            linie << gm;
    }
    m_sprawdzenie->setText(linie.join(QLatin1Char('\n')));
}

// Chooses the page after Next. A commune goes 0, 1, 2, 3, 5; a county or a city 0, 1, 2, 5; a
// voivodeship 0, 1, 5; a union 0, 4, 5. The list of the new page is opened before the notebook
// moves, with the rows chosen up to now.
void TfrmStartWiz::PrzedDalej(int& nowa)
{
    const int biezaca = m_notatnik->currentIndex();
    // Without a row to choose the wizard cannot go on.
    if (JestLista(biezaca) && (!m_dane[biezaca]->Active() || m_dane[biezaca]->IsEmpty())) {
        // Naming the current page as the target keeps the wizard where it is. The later pages and
        // Zapisz can therefore count on a current record in each list passed.
        nowa = biezaca;
        return;
    }
    const Rodzaj r = WybranyRodzaj();
    switch (biezaca) {
    case stRodzaj: nowa = r == rjZwiazek ? stZwiazek : stWojewodztwo; break;
    case stWojewodztwo: nowa = r == rjWojewodztwo ? stSprawdzenie : stPowiat; break;
    case stPowiat: nowa = r == rjGmina ? stGmina : stSprawdzenie; break;
    default: nowa = stSprawdzenie; break;
    }
    if (JestLista(nowa))
        OtworzListe(Strona(nowa));
    OdswiezWybor();
}

// Undoes the jumps of PrzedDalej: from the check page back to the last list of the chosen kind,
// and from the unions to the kind. The other pages keep the target already in nowa. No list is
// reopened on the way back, so the earlier choice stays.
void TfrmStartWiz::PrzedWstecz(int& nowa)
{
    switch (m_notatnik->currentIndex()) {
    case stSprawdzenie:
        switch (WybranyRodzaj()) {
        case rjGmina: nowa = stGmina; break;
        case rjPowiat:
        case rjMiasto: nowa = stPowiat; break;
        case rjWojewodztwo: nowa = stWojewodztwo; break;
        case rjZwiazek: nowa = stZwiazek; break;
        }
        break;
    case stZwiazek: nowa = stRodzaj; break;
    default: break;
    }
}

// Acts only when the last page is finished. Yes saves, No writes nothing and leaves m_anulowano
// unset, and any other answer goes through reject(), which marks the run as cancelled. setResult
// only stores the code and, unlike reject(), does not close the window by itself.
void TfrmStartWiz::PoDalej(bool stanKoncowy)
{
    if (!stanKoncowy)
        return;
    switch (PokazKomunikat(QStringLiteral("Czy jesteś pewien, że wprowadzone dane są poprawne?"), 0x88)) {
    case mrTak:
        if (!Zapisz()) {
            setResult(QDialog::Rejected); // stays on its last page
            return;
        }
        PokazKomunikat(QStringLiteral("Inicjalizacja zakończona. Do rozpoczęcia pracy z systemem potrzebna jest jeszcze "
                                      "inicjalizacja pierwszego okresu sprawozdawczego i wprowadzenie danych o jednostkach "
                                      "dostarczających sprawozdania."),
                       0x14);
        return;
    case mrNie: setResult(QDialog::Rejected); return;
    default: reject(); return;
    }
}

// Collects the chosen unit into named parameters, writes them in one transaction and answers
// whether that worked. The unit's own row comes from the last list of its kind; counties and
// cities share stPowiat. An error is reported here and comes back as false, not as an exception.
bool TfrmStartWiz::Zapisz()
{
    const Rodzaj r = WybranyRodzaj();
    const Strona wiersz = r == rjGmina ? stGmina : r == rjWojewodztwo ? stWojewodztwo : r == rjZwiazek ? stZwiazek : stPowiat;
    const bool zwiazek = r == rjZwiazek;
    QVariantMap p;
    p.insert(QStringLiteral("typuzytk"), QStringLiteral("J"));
    p.insert(QStringLiteral("jedb"), QStringLiteral("T"));
    // Counties and cities share a page, so their type is read from the row itself, P or M, as the
    // query filtered it.
    p.insert(QStringLiteral("typvek"), r == rjGmina          ? QStringLiteral("G")
                                       : r == rjWojewodztwo ? QStringLiteral("W")
                                       : zwiazek            ? QStringLiteral("Z")
                                                            : Pole(stPowiat, "TYPVEK"));
    // Taken as a variant, not through Pole, so the key keeps its database type for both VEKDOP
    // statements.
    const QVariant idVek = m_dane[wiersz]->FieldByName(QStringLiteral("ID_VEK")).Value();
    p.insert(QStringLiteral("idvek"), idVek);
    for (const char* kod : {"regon", "wk", "pk", "gk", "gt", "pt"})
        p.insert(QString::fromLatin1(kod), Pole(wiersz, QByteArray(kod).toUpper().constData()));
    p.insert(QStringLiteral("nazwa"), Pole(wiersz, "NAZWA"));
    // Must follow the loop above: insert replaces the value under an existing key, so these zeros
    // override what the register row holds for levels below the unit. A county keeps its own PK
    // and PT; a voivodeship keeps only WK and REGON from the codes.
    if (r == rjPowiat || r == rjMiasto) {
        p.insert(QStringLiteral("gk"), QStringLiteral("00"));
        p.insert(QStringLiteral("gt"), QStringLiteral("0"));
    } else if (r == rjWojewodztwo) {
        p.insert(QStringLiteral("pk"), QStringLiteral("00"));
        p.insert(QStringLiteral("gk"), QStringLiteral("00"));
        p.insert(QStringLiteral("gt"), QStringLiteral("0"));
        p.insert(QStringLiteral("pt"), QStringLiteral("0"));
    }
    if (!zwiazek)
        p.insert(QStringLiteral("wojewodztwo"), Pole(stWojewodztwo, "NAZWA"));
    if (r == rjGmina || r == rjPowiat || r == rjMiasto)
        p.insert(QStringLiteral("powiat"), Pole(stPowiat, "NAZWA"));
    if (r == rjGmina) {
        p.insert(QStringLiteral("gmina"), Pole(stGmina, "NAZWA"));
        p.insert(QStringLiteral("typgminy"), Pole(stGmina, "TYPGMINY"));
    }
    try {
        // PARAMS and the served mark go in together, or neither does.
        db::Transaction transakcja(m_baza);
        TSqlMain(m_baza).Wykonaj(0, p);
        // The count decides between marking the existing VEKDOP row and inserting a new one, so
        // running the wizard again for the same unit updates its row instead of adding a second.
        db::SqlQuery vekdop(m_baza);
        vekdop.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE FROM VEKDOP WHERE ID_VEK = :ID_VEK"));
        vekdop.ParamByName(QStringLiteral("ID_VEK")).SetValue(idVek);
        vekdop.Open();
        const bool jest = vekdop.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
        vekdop.Close();
        vekdop.SetSQL(jest ? QStringLiteral("UPDATE VEKDOP SET OBSLUG = 'T' WHERE ID_VEK = :ID_VEK")
                           : QStringLiteral("INSERT INTO VEKDOP (ID_VEK, OBSLUG) VALUES (:ID_VEK, 'T')"));
        vekdop.ParamByName(QStringLiteral("ID_VEK")).SetValue(idVek);
        vekdop.ExecSQL();
        // Has to remain the last step of the block: whatever throws before it leaves the
        // transaction uncommitted.
        transakcja.commit();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmStartWiz.Zapisz"));
        return false;
    }
    // Reached only once the new row is committed, so the module's parameters are refreshed from
    // stored data. It stands outside the try block, so an exception from here would reach the
    // caller.
    OdswiezParamsModulu(m_baza);
    return true;
}

// The flag is set before the dialog ends, because OtworzStartWiz reads it as soon as exec()
// returns.
void TfrmStartWiz::reject()
{
    m_anulowano = true;
    QDialog::reject();
}

// The cursor object lives only while the window is being built, and its scope ends before exec()
// waits for the clerk. The outcome is true only if the window was not cancelled and ended with
// Accepted; finishing with the box unticked still gives true, just without the parameters window.
bool OtworzStartWiz(db::Connection* baza, const std::function<void()>& otworzParametry)
{
    std::unique_ptr<TfrmStartWiz> okno;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        okno = std::make_unique<TfrmStartWiz>(baza);
    }
    okno->exec();
    const bool anulowano = okno->Anulowano() || okno->result() != QDialog::Accepted;
    // Read while the window still exists, since the check box is deleted with it. The wizard is
    // then destroyed before the parameters window opens, and an empty otworzParametry is skipped.
    const bool dodatkowe = okno->cbDodatkoweDane()->isChecked();
    okno.reset();
    if (!anulowano && dodatkowe && otworzParametry)
        otworzParametry();
    return !anulowano;
}

bool OtworzStartWiz()
{
    // The administrator is asked for later in the start: the parameters window lets this first run fill them in.
    return OtworzStartWiz(dtmMainQV ? dtmMainQV->DB_QV() : nullptr, [] { OtworzParamPierwszegoUruchomienia(); });
}

// The lambda looks up dtmMainQV when it is called, not when it is registered, so this may run
// before the data module has been created.
void ZarejestrujKreatorPierwszegoUruchomienia()
{
    TdtmMainQV::UstawKreatorPierwszegoUruchomienia([] { return OtworzStartWiz(); });
}
