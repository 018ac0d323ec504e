/*
 * Shows the stored errors of one report version in a modal window, prints them, and leaves behind
 * whether the approval was cancelled. PokazListeBledow builds the dialog, stores the type and
 * version in it, calls FormShow to load the template and open the query, and then runs the window.
 * The grid, the navigator buttons, the detail controls and the report share one error query, which
 * belongs to the print module and outlives the window. A move of its current record refreshes the
 * details through PokazBlad. Two file-level flags carry the approval wizard's state, and
 * registered callbacks let other forms supply the column jump and the unit name.
 */
#include "framework/verification/FrmBledyQV.h"

#include "framework/printing/FastReportPodglad.h"
#include "framework/printing/FastReportPreview.h"
#include "framework/printing/PokazRaport.h"
#include "framework/verification/SiatkaJednegoPola.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"
#include "framework/forms/uInpWspolneQVNazwy.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/services/TekstyKwoty.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/uPomoc.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString TematPomocyBledow = QStringLiteral("2.3.4 Weryfikacja danych w sprawozdaniu");
const QString ZapytanieBledow = QStringLiteral("SELECT * FROM QVBLEDY WHERE IDSPRAW=:IDSPRAW ORDER BY POLE");
// In the buffer several workstations keep their slices side by side, and their reports may carry
// the same IDSPRAW: the list keeps to this workstation's slice.
const QString ZapytanieBledowBufora =
    QStringLiteral("SELECT * FROM QVBLEDY WHERE IDSPRAW=:IDSPRAW AND BUF_ID=:BUF_ID ORDER BY POLE");

// Changed only by UstawKreatorZatwierdzaniaOtwarty. PokazListeBledow reads it twice: before the
// window runs, to show the cancel button, and after it closes, to decide whether the result
// cancels the approval.
bool g_kreatorZatwierdzania = false;
bool g_zatwierdzanieAnulowane = false;
// Keyed by report type; SkoczDoPozycji looks up only "D" and "W". The map is a function-local
// static, created at first use, so a registration does not depend on the order in which static
// objects are initialised.
QMap<QString, PrzejscieDoKolumnyBledu>& PrzejsciaDoKolumn()
{
    static QMap<QString, PrzejscieDoKolumnyBledu> przejscia;
    return przejscia;
}
std::function<QString()>& NazwaJednostkiZestawu()
{
    static std::function<QString()> podaj;
    return podaj;
}

// Gives an empty text for a null, closed or empty data set and for a missing field, so callers can
// fill controls and titles without testing the query first.
QString TekstPola(const db::DataSet* zbior, const char* pole)
{
    if (!zbior || !zbior->Active() || zbior->IsEmpty())
        return {};
    const db::Field* f = zbior->FindField(QString::fromLatin1(pole));
    return f ? f->AsString() : QString();
}

// Differs from TekstPola in that a null value stays an empty text instead of being formatted as an
// amount; a stored zero still goes through KwotaPolska.
QString KwotaPola(const db::DataSet* zbior, const char* pole)
{
    if (!zbior || !zbior->Active() || zbior->IsEmpty())
        return {};
    const db::Field* f = zbior->FindField(QString::fromLatin1(pole));
    if (!f || f->IsNull())
        return {};
    return KwotaPolska(f->AsFloat());
}

QLineEdit* PoleTylkoDoOdczytu(QWidget* rodzic, const QString& podpowiedz = QString())
{
    auto* e = new QLineEdit(rodzic);
    e->setReadOnly(true);
    e->setToolTip(podpowiedz);
    return e;
}

QPlainTextEdit* MemoTylkoDoOdczytu(QWidget* rodzic, const QString& podpowiedz, int wysokosc)
{
    auto* m = new QPlainTextEdit(rodzic);
    m->setReadOnly(true);
    m->setToolTip(podpowiedz);
    m->setFixedHeight(wysokosc);
    return m;
}

// The open report's header (MemSprawozd of the report module in use), or nullptr.
db::MemTable* NaglowkiSprawozdania()
{
    // An active table may still have no rows, so a caller that reads a field directly tests
    // IsEmpty first.
    return dtmSprawAkt && dtmSprawAkt->MemSprawozd && dtmSprawAkt->MemSprawozd->Active() ? dtmSprawAkt->MemSprawozd : nullptr;
}

} // namespace

// Builds the controls first, then the report's data sets, then the connections. The error query
// may be missing at this point; the window is then built without a grid model. The type and
// version are not known yet, so what depends on them waits for FormShow.
TFrmBledyQV::TFrmBledyQV(QWidget* parent) : ui::Dialog(parent), m_raport(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("FrmBledyQV"));
    setWindowTitle(QStringLiteral("Lista błędów"));
    resize(760, 560);

    auto* uklad = new QVBoxLayout(this);
    Naglowek = new QLabel(this);
    QFont pogrubiona = Naglowek->font();
    pogrubiona.setBold(true);
    pogrubiona.setPointSizeF(pogrubiona.pointSizeF() * 1.2);
    Naglowek->setFont(pogrubiona);
    Naglowek->setAlignment(Qt::AlignCenter);
    uklad->addWidget(Naglowek);

    auto* srodek = new QHBoxLayout;
    uklad->addLayout(srodek, 1);
    Siatka = new QTableView(this);
    Siatka->setToolTip(QStringLiteral("Lista pól z błędami"));
    // A starting limit only: when the title or the texts of the column need more, the grid's
    // fitting raises both the minimum and the maximum width.
    Siatka->setMaximumWidth(220);
    srodek->addWidget(Siatka);

    auto* szczegoly = new QVBoxLayout;
    srodek->addLayout(szczegoly, 1);
    auto* wiersz = new QGridLayout;
    EdTyp = PoleTylkoDoOdczytu(this);
    EdZrodlo = PoleTylkoDoOdczytu(this);
    wiersz->addWidget(new QLabel(QStringLiteral("Typ błędu"), this), 0, 0);
    wiersz->addWidget(EdTyp, 0, 1);
    wiersz->addWidget(new QLabel(QStringLiteral("Źródło kontroli"), this), 0, 2);
    wiersz->addWidget(EdZrodlo, 0, 3);
    szczegoly->addLayout(wiersz);

    PanelKlasyfikacji = new QGroupBox(this);
    auto* klasyfikacja = new QGridLayout(PanelKlasyfikacji);
    klasyfikacja->addWidget(new QLabel(QStringLiteral("We wskazanej podziałce klasyfikacyjnej znaleziono błąd"), PanelKlasyfikacji), 0, 0,
                            1, 4);
    EdDzial = PoleTylkoDoOdczytu(PanelKlasyfikacji);
    EdRozdzial = PoleTylkoDoOdczytu(PanelKlasyfikacji);
    EdParagraf = PoleTylkoDoOdczytu(PanelKlasyfikacji);
    klasyfikacja->addWidget(new QLabel(QStringLiteral("Dział"), PanelKlasyfikacji), 1, 0);
    klasyfikacja->addWidget(new QLabel(QStringLiteral("Rozdział"), PanelKlasyfikacji), 1, 1);
    klasyfikacja->addWidget(new QLabel(QStringLiteral("Paragraf"), PanelKlasyfikacji), 1, 2);
    klasyfikacja->addWidget(EdDzial, 2, 0);
    klasyfikacja->addWidget(EdRozdzial, 2, 1);
    klasyfikacja->addWidget(EdParagraf, 2, 2);
    BtnSkocz = new QPushButton(QStringLiteral("Skocz do pozycji"), PanelKlasyfikacji);
    BtnSkocz->setToolTip(QStringLiteral("Przejście do edycji pola z błędem"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then close
    // the window with a jump. The buttons in the bottom row are set the same way.
    BtnSkocz->setAutoDefault(false);
    klasyfikacja->addWidget(BtnSkocz, 2, 3);
    szczegoly->addWidget(PanelKlasyfikacji);

    szczegoly->addWidget(new QLabel(QStringLiteral("Wyrażenie"), this));
    EdWyrazenie = MemoTylkoDoOdczytu(this, QStringLiteral("Sprawdzane wyrażenie"), 60);
    szczegoly->addWidget(EdWyrazenie);

    PanelWyniku = new QGroupBox(QStringLiteral("Wynik"), this);
    auto* wynik = new QHBoxLayout(PanelWyniku);
    EdLewa = PoleTylkoDoOdczytu(PanelWyniku, QStringLiteral("Lewa strona wyrażenia"));
    EdOperator = PoleTylkoDoOdczytu(PanelWyniku, QStringLiteral("Warunek"));
    EdOperator->setMaximumWidth(60);
    EdOperator->setAlignment(Qt::AlignCenter);
    EdPrawa = PoleTylkoDoOdczytu(PanelWyniku, QStringLiteral("Prawa strona wyrażenia"));
    for (QLineEdit* e : {EdLewa, EdPrawa})
        e->setAlignment(Qt::AlignRight);
    LblNieSpelnia = new QLabel(QStringLiteral("NIE SPEŁNIA WARUNKU"), PanelWyniku);
    LblNieSpelnia->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    wynik->addWidget(EdLewa);
    wynik->addWidget(EdOperator);
    wynik->addWidget(EdPrawa);
    wynik->addWidget(LblNieSpelnia);
    szczegoly->addWidget(PanelWyniku);

    szczegoly->addWidget(new QLabel(QStringLiteral("Opis"), this));
    EdOpis = MemoTylkoDoOdczytu(this, QStringLiteral("Opis błędu"), 80);
    szczegoly->addWidget(EdOpis);
    szczegoly->addStretch(1);

    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    // The position in this list is the index used by the connections below: 0 First, 1 Prior, 2
    // Next, 3 Last, 4 Refresh. Reordering the entries means reordering those connections too.
    const QList<QPair<QString, QString>> nawigator = {
        {QStringLiteral("|◀"), QStringLiteral("Pierwszy")}, {QStringLiteral("◀"), QStringLiteral("Poprzedni")},
        {QStringLiteral("▶"), QStringLiteral("Następny")}, {QStringLiteral("▶|"), QStringLiteral("Ostatni")},
        {QStringLiteral("↻"), QStringLiteral("Odśwież")}};
    for (const auto& [tekst, podpowiedz] : nawigator) {
        auto* b = new QToolButton(this);
        b->setText(tekst);
        b->setToolTip(podpowiedz);
        dol->addWidget(b);
        Nawigator << b;
    }
    dol->addStretch(1);
    BtnPodglad = new QPushButton(QStringLiteral("Podgląd"), this);
    BtnPodglad->setToolTip(QStringLiteral("Podgląd wydruku \nzestawienia błędów"));
    BtnProjektant = new QPushButton(QStringLiteral("Projektant"), this);
    BtnProjektant->hide();
    BtnAnulujZatwierdzanie = new QPushButton(QStringLiteral("Anuluj zatwierdzanie"), this);
    BtnAnulujZatwierdzanie->setToolTip(QStringLiteral("Anulowanie czynności zatwierdzania sprawozdania"));
    BtnAnulujZatwierdzanie->hide();
    BtnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    BtnZamknij->setToolTip(QStringLiteral("Zamknięcie okna weryfikacji błędów"));
    BtnPomoc = new QPushButton(QStringLiteral("Pomoc"), this);
    for (QPushButton* b : {BtnPodglad, BtnProjektant, BtnAnulujZatwierdzanie, BtnZamknij, BtnPomoc}) {
        b->setAutoDefault(false);
        dol->addWidget(b);
    }

    // frDBPola: one record without fields of its own, for the bands printed once.
    m_pola = new db::MemTable(this);
    m_pola->SetName(QStringLiteral("frDBPola"));
    m_pola->AddField(QStringLiteral("POLE"), db::FieldType::String, 1);
    m_pola->CreateTable();
    m_pola->Append();
    m_pola->Post();
    m_raport->registerDataSet(QStringLiteral("frDBPola"), m_pola);
    // The handler captures this, which holds because the report is a member of the dialog and goes
    // away with it.
    m_raport->setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    m_raport->setOwner(this);

    db::SqlQuery* bledy = Bledy();
    // With a null query this only sets up the view and leaves it without a model, which is why
    // PokazBlad tests Siatka->model().
    PodlaczSiatkeJednegoPola(Siatka, bledy, QStringLiteral("POLEOPIS"), QStringLiteral("Pole"));
    if (bledy) {
        m_raport->registerDataSet(QStringLiteral("frDBBledy"), bledy);
        // A row chosen in the grid moves the query, a move of the query calls PokazBlad, and
        // PokazBlad sets the grid's row. Both ends compare the row numbers before acting, so the
        // round stops.
        connect(bledy, &db::DataSet::recordMoved, this, &TFrmBledyQV::PokazBlad);
    }
    connect(EdOperator, &QLineEdit::textChanged, this, &TFrmBledyQV::OperatorChange);

    // Takes the data set's step as a member pointer and asks for the query at each click instead
    // of keeping it, so a missing module or a closed query makes the buttons do nothing.
    auto ruch = [this](void (db::DataSet::*krok)()) {
        if (db::SqlQuery* q = Bledy(); q && q->Active())
            (q->*krok)();
    };
    connect(Nawigator[0], &QToolButton::clicked, this, [ruch] { ruch(&db::DataSet::First); });
    connect(Nawigator[1], &QToolButton::clicked, this, [ruch] { ruch(&db::DataSet::Prior); });
    connect(Nawigator[2], &QToolButton::clicked, this, [ruch] { ruch(&db::DataSet::Next); });
    connect(Nawigator[3], &QToolButton::clicked, this, [ruch] { ruch(&db::DataSet::Last); });
    connect(Nawigator[4], &QToolButton::clicked, this, [ruch] { ruch(&db::DataSet::Refresh); });
    connect(BtnPodglad, &QPushButton::clicked, this, [this] {
        // An exception must not leave a slot, because Qt does not support throwing through its
        // event loop; it is reported here and the list stays open.
        try {
            PokazPodglad();
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TFrmBledyQV.BtnPodgladClick"));
        }
    });
    connect(BtnProjektant, &QPushButton::clicked, this, [this] {
        try {
            OtworzEdytorSzablonu(*m_raport);
        } catch (...) {
            ZglosWyjatek(QStringLiteral("TFrmBledyQV.BtnProjektantClick"));
        }
    });
    // done() closes the window with the code that exec() returns to PokazListeBledow, which does
    // the jump or marks the approval as cancelled after the window has closed.
    connect(BtnSkocz, &QPushButton::clicked, this, [this] { done(Skok); });
    connect(BtnAnulujZatwierdzanie, &QPushButton::clicked, this, [this] { done(AnulujZatwierdzanie); });
    connect(BtnZamknij, &QPushButton::clicked, this, [this] { done(Zamknieta); });
    connect(BtnPomoc, &QPushButton::clicked, this, [] { ShowHelp(TematPomocyBledow); });
    // No operator text has been set yet, so no change signal has come; this call gives the result
    // panel its first state.
    OperatorChange();
}

TFrmBledyQV::~TFrmBledyQV()
{
    // The error query stays with the print module: the report must not keep pointing at it.
    m_raport->unregisterDataSet(QStringLiteral("frDBBledy"));
}

// Null while there is no print module. The module is looked up on each call, so no pointer to the
// query is stored in the dialog.
db::SqlQuery* TFrmBledyQV::Bledy() const
{
    return dtmDrukQV ? dtmDrukQV->qrBledy : nullptr;
}

// Call it after Typ, IdSpraw and ZZestawuBilansowego are set and before exec(): the header and the
// classification panel depend on Typ, and the query on IdSpraw. Only the template step is guarded;
// a failure to open the errors goes on to the caller.
void TFrmBledyQV::FormShow()
{
    // A template that cannot be loaded leaves the list without its printout, never without the list.
    try {
        WczytajSzablonWydruku(*m_raport, QString::fromLatin1(SzablonWydruku::ListaBledow));
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TFrmBledyQV.FormShow"));
    }
    Naglowek->setText(PodajNazweSprawozdania(Typ, true) + QLatin1Char('\n') + QStringLiteral("Lista błędów"));
    UstawPanelKlasyfikacji();
    OtworzBledy();
    // The list's column is fitted to the errors just read; the window grows where the fonts make
    // the controls want more room than its usual size.
    if (!isVisible())
        resize(size().expandedTo(sizeHint()));
}

// The jump button is a child of the panel, so hiding the panel hides it as well. This method hides
// the button but does not show it again, so the hiding done by PokazListeBledow for ukryjSkok 1
// stays in force.
void TFrmBledyQV::UstawPanelKlasyfikacji()
{
    if (Typ == QLatin1String("D") || Typ == QLatin1String("W")) {
        PanelKlasyfikacji->show();
    } else if (Typ.contains(QLatin1String("RB3")) || Typ == QLatin1String("RB50") || Typ == QLatin1String("RBZZ")) {
        // A type with "RB3" anywhere in it comes here, while "RB50" and "RBZZ" must match whole.
        // These types show where the error lies but get no jump, since SkoczDoPozycji works only
        // on the rows of MemD2 and MemW2.
        PanelKlasyfikacji->show();
        BtnSkocz->hide();
    } else {
        PanelKlasyfikacji->hide();
    }
}

// Points the shared query at one version and reads it. Without the print module it returns and the
// controls keep their present content.
void TFrmBledyQV::OtworzBledy()
{
    db::SqlQuery* q = Bledy();
    if (!q)
        return;
    // A positive IdSpraw wins; otherwise the open report's header gives the number. With IdSpraw
    // 12 the query gets 12; with IdSpraw 0 and a header whose IDSPRAW is 57 it gets 57; with no
    // header row it gets 0.
    int wersja = IdSpraw;
    if (wersja <= 0) {
        db::MemTable* naglowki = NaglowkiSprawozdania();
        wersja = naglowki && !naglowki->IsEmpty() ? naglowki->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() : 0;
    }
    const bool bufor = dtmDrukQV && dtmDrukQV->TrybBufora;
    // The query outlives the window, so it can still be open on an earlier version. Its text is
    // set before the parameters because BUF_ID exists only in the buffer's text.
    q->Close();
    q->SetSQL(bufor ? ZapytanieBledowBufora : ZapytanieBledow);
    q->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(wersja);
    if (bufor)
        q->ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(dtmDrukQV->IdBufora);
    q->Open();
    // Called directly so that the details match the new rows, or are cleared when there are none,
    // without relying on Open to signal a move.
    PokazBlad();
}

// Copies the current error into the detail controls. SkoczDoPozycji later reads the classification
// back from these controls, so they must keep the plain field values.
void TFrmBledyQV::PokazBlad()
{
    const db::SqlQuery* q = Bledy();
    EdTyp->setText(TekstPola(q, "TYP"));
    EdZrodlo->setText(TekstPola(q, "ZRODLO"));
    EdDzial->setText(TekstPola(q, "DZIAL"));
    EdRozdzial->setText(TekstPola(q, "ROZDZIAL"));
    EdParagraf->setText(TekstPola(q, "PAR"));
    EdWyrazenie->setPlainText(TekstPola(q, "ALGORYTM"));
    EdLewa->setText(KwotaPola(q, "LEWA"));
    EdPrawa->setText(KwotaPola(q, "PRAWA"));
    EdOpis->setPlainText(TekstPola(q, "OPIS"));
    // Set last: its change shows or hides the sides.
    EdOperator->setText(TekstPola(q, "OPERATOR"));
    // QLineEdit signals only a real change of text. When the next error has the same operator no
    // signal comes, and this call still brings the visibility up to date.
    OperatorChange();
    // STATUS "1" blocks the jump for that error; other values, an empty one included, leave the
    // button enabled.
    BtnSkocz->setEnabled(TekstPola(q, "STATUS") != QLatin1String("1"));
    if (q && q->Active() && !q->IsEmpty() && Siatka->model()) {
        // RecNo counts from 1 and model rows from 0, so record 3 is row 2. The row is set only
        // when it differs, which keeps the grid from sending the same move back to the query.
        const QModelIndex i = Siatka->model()->index(q->RecNo() - 1, 0);
        if (i.isValid() && Siatka->currentIndex().row() != i.row())
            Siatka->setCurrentIndex(i);
    }
}

// The operators "0" and "!" mark errors without two sides to compare, so the whole result group
// disappears for them. Other operators, an empty one included, show it. The text is trimmed first,
// so "! " counts as "!".
void TFrmBledyQV::OperatorChange()
{
    const QString op = EdOperator->text().trimmed();
    const bool bezStron = op == QLatin1String("0") || op == QLatin1String("!");
    for (QWidget* w : std::initializer_list<QWidget*>{EdLewa, EdOperator, EdPrawa, PanelWyniku, LblNieSpelnia})
        w->setVisible(!bezStron);
}

// Uses the classification left in the detail controls and the query's current record, so the
// dialog and the query must still exist although the window has closed. On a match the table stays
// on the found row; on a miss it goes back to the first one.
bool TFrmBledyQV::SkoczDoPozycji(const QString& typ)
{
    const bool dochody = typ == QLatin1String("D");
    // The table is found by object name among the children of the report module in use; a module
    // without it gives null, and the jump ends with false.
    db::MemTable* wiersze = dtmSprawAkt ? dtmSprawAkt->findChild<db::MemTable*>(dochody ? QStringLiteral("MemD2") : QStringLiteral("MemW2"))
                                        : nullptr;
    if (!wiersze || !wiersze->Active())
        return false;
    const QString dzial = EdDzial->text();
    const QString rozdzial = EdRozdzial->text();
    const QString paragraf = EdParagraf->text();
    const QString pole = TekstPola(Bledy(), "POLE");
    bool znaleziony = false;
    // Keeps the bound controls from following each step of the search. It must be paired with
    // EnableControls on every way out, so the catch block below enables them before it rethrows.
    wiersze->DisableControls();
    try {
        for (wiersze->First(); !wiersze->Eof(); wiersze->Next()) {
            if (wiersze->FieldByName(QStringLiteral("DZIAL")).AsString() != dzial)
                continue;
            // An empty part of the classification matches any row: an error stored with a DZIAL
            // only stops at the first row of that DZIAL.
            if (!rozdzial.isEmpty() && wiersze->FieldByName(QStringLiteral("ROZDZIAL")).AsString() != rozdzial)
                continue;
            // The table keeps the paragraph split. For "4210" in the "W" rows, PAR must be "421"
            // and PAR4 must be "0"; for type "D" only the first three characters are compared. A
            // three-character paragraph skips the PAR4 test.
            if (!paragraf.isEmpty()) {
                if (wiersze->FieldByName(QStringLiteral("PAR")).AsString() != paragraf.left(3))
                    continue;
                if (!dochody && paragraf.size() > 3 && wiersze->FieldByName(QStringLiteral("PAR4")).AsString() != paragraf.mid(3, 1))
                    continue;
            }
            znaleziony = true;
            break;
        }
        if (!znaleziony)
            wiersze->First();
    } catch (...) {
        wiersze->EnableControls();
        throw;
    }
    wiersze->EnableControls();
    if (!znaleziony)
        return false;
    // value() gives an empty function when no form has registered for the type. The row has then
    // been moved without the column, and the result is still true.
    const PrzejscieDoKolumnyBledu przejscie = PrzejsciaDoKolumn().value(dochody ? QStringLiteral("D") : QStringLiteral("W"));
    if (przejscie)
        przejscie(pole);
    return true;
}

QString TFrmBledyQV::NazwaOkresuWydruku() const
{
    // The balance-sheet set takes the period from MemMain, other callers from the open report's
    // header. The cast gives both branches of the conditional one common pointer type.
    const db::DataSet* zrodlo = ZZestawuBilansowego ? static_cast<const db::DataSet*>(BiezacyMemMain()) : NaglowkiSprawozdania();
    return PodajNazweOkresu(TekstPola(zrodlo, "OKRES"), TekstPola(zrodlo, "ROK"));
}

// Joins the version's STAMP with a correction number when there is one. The values come from the
// open report's header if it is the version shown, otherwise from the database.
QString TFrmBledyQV::Stopka() const
{
    QString stamp;
    int wersja = 0;
    db::MemTable* naglowki = NaglowkiSprawozdania();
    // The header in memory serves when no version was named or when it is the named one. With
    // IdSpraw 12 and an open report 12 it is used; with an open report 15 version 12 is read from
    // the table.
    const bool otwarte = naglowki && !naglowki->IsEmpty() &&
                         (IdSpraw <= 0 || naglowki->FieldByName(QStringLiteral("IDSPRAW")).AsInteger() == IdSpraw);
    if (otwarte) {
        stamp = naglowki->FieldByName(QStringLiteral("STAMP")).AsString();
        wersja = naglowki->FieldByName(QStringLiteral("WERSJA")).AsInteger();
    } else if (IdSpraw > 0 && dtmMainQV) {
        // A version chosen outside the open report: its header in the table (its twin in the buffer).
        const bool bufor = dtmDrukQV && dtmDrukQV->TrybBufora;
        // A query of its own, because the shared error query is the report's data source and must
        // keep its text and position while the printout asks for this value.
        db::SqlQuery q(dtmMainQV->DBi_QV());
        q.SetSQL(bufor ? QStringLiteral("SELECT STAMP, WERSJA FROM BUF_QVSPRAWOZD WHERE IDSPRAW=:IDSPRAW AND BUF_ID=:BUF_ID")
                       : QStringLiteral("SELECT STAMP, WERSJA FROM QVSPRAWOZD WHERE IDSPRAW=:IDSPRAW"));
        q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(IdSpraw);
        if (bufor)
            q.ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(dtmDrukQV->IdBufora);
        q.Open();
        stamp = TekstPola(&q, "STAMP");
        wersja = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("WERSJA")).AsInteger();
    }
    // WERSJA 2 adds " Korekta Nr 2" to the stamp; 0, also used when no header was found, adds
    // nothing.
    if (wersja > 0)
        stamp += QStringLiteral(" Korekta Nr ") + QString::number(wersja);
    return stamp;
}

// Called by the report for the template's variables. Names are compared without regard to case, so
// "Stopka" and "STOPKA" give the same value.
QVariant TFrmBledyQV::frReport1GetValue(const QString& nazwa) const
{
    if (nazwa.compare(QLatin1String("stopka"), Qt::CaseInsensitive) == 0)
        return Stopka();
    if (nazwa.compare(QLatin1String("poczta"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" ");
    if (nazwa.compare(QLatin1String("tytul"), Qt::CaseInsensitive) != 0)
        return {};
    QString tytul = PodajNazweSprawozdania(Typ, true) + QStringLiteral(" za ") + NazwaOkresuWydruku();
    // Taken from the error on which the shared query stands at that moment; with an empty list or
    // an empty status the title goes without the ", wersja " part.
    const QString status = TekstPola(Bledy(), "STATUS");
    if (!status.isEmpty())
        tytul += QStringLiteral(", wersja ") + status;
    tytul += QStringLiteral(".\r\n");
    if (ZZestawuBilansowego) {
        // The provider is tested first because calling an empty std::function throws.
        const auto& podaj = NazwaJednostkiZestawu();
        tytul += QStringLiteral("Raport błędów dla QV ") + (podaj ? podaj() : QString());
    } else {
        const db::SqlQuery* vek = dtmMainQV ? dtmMainQV->Listy()->rxqrVekObs() : nullptr;
        tytul += QStringLiteral("Raport błędów dla VEK ") + TekstPola(vek, "NAZWA");
    }
    return tytul;
}

void TFrmBledyQV::PokazPodglad()
{
    // The shared preview without the page settings, opened at the whole page.
    if (!UtworzPodglad())
        return;
    if (QToolButton* ustawienia = PodgladWspolny()->Przycisk(QStringLiteral("Ustawienia strony")))
        ustawienia->hide();
    PokazRaport(*m_raport, true, 0, WidokJednaStrona, false);
}

// Returns after the window has closed. The outcome is not returned: a cancelled approval is left
// for ZatwierdzanieAnulowane, and a jump shows in the position of the report's rows.
void PokazListeBledow(const QString& typ, int ukryjSkok, int idSpraw, bool zZestawuBilansowego)
{
    // Cleared before the first possible return, so a list that could not be opened does not leave
    // the answer of an earlier one.
    g_zatwierdzanieAnulowane = false;
    // The list reads the print module's error query; a caller without the module gets one for the
    // length of the list.
    const bool wlasnyModulWydrukow = !dtmDrukQV;
    if (wlasnyModulWydrukow && !UtworzModulWydrukow())
        return;
    QPointer<TFrmBledyQV> okno;
    // Runs on every way out, exceptions included. The window goes first, because its destructor
    // and its grid still refer to the report and the module's query. If the window's parent has
    // already deleted it, the QPointer is null and the delete does nothing.
    struct Zwolnij {
        QPointer<TFrmBledyQV>& okno;
        bool modul;
        ~Zwolnij()
        {
            delete okno.data();
            if (modul)
                ZwolnijModulWydrukow();
        }
    } zwolnij{okno, wlasnyModulWydrukow};
    {
        // The block ends the life of kursor before the modal loop starts, so the hourglass covers
        // only the building of the window.
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        okno = new TFrmBledyQV(QApplication::activeWindow());
        okno->IdSpraw = idSpraw;
        okno->ZZestawuBilansowego = zZestawuBilansowego;
    }
    okno->Typ = typ;
    if (g_kreatorZatwierdzania)
        okno->BtnAnulujZatwierdzanie->show();
    if (ukryjSkok == 1)
        okno->BtnSkocz->hide();
    okno->FormShow();
    const int wynik = okno->exec();
    if ((wynik == TFrmBledyQV::AnulujZatwierdzanie || wynik == TFrmBledyQV::Skok) && g_kreatorZatwierdzania)
        g_zatwierdzanieAnulowane = true;
    // The jump moves the rows of the open report, so it is made only when the list showed that
    // report's own version and not one named by a positive idSpraw.
    if (wynik == TFrmBledyQV::Skok && idSpraw <= 0)
        okno->SkoczDoPozycji(okno->Typ);
}

// Both opening and closing clear the cancelled mark, so the wizard has to read
// ZatwierdzanieAnulowane before it reports itself closed.
void UstawKreatorZatwierdzaniaOtwarty(bool otwarty)
{
    g_kreatorZatwierdzania = otwarty;
    g_zatwierdzanieAnulowane = false;
}

bool KreatorZatwierdzaniaOtwarty()
{
    return g_kreatorZatwierdzania;
}

bool ZatwierdzanieAnulowane()
{
    return g_zatwierdzanieAnulowane;
}

// One function is kept per type and a new one replaces the old. A function that captures its form
// must be removed before that form is destroyed, since SkoczDoPozycji calls whatever is stored.
void ZarejestrujPrzejscieDoKolumny(const QString& typ, PrzejscieDoKolumnyBledu przejscie)
{
    if (przejscie)
        PrzejsciaDoKolumn().insert(typ, std::move(przejscie));
    else
        PrzejsciaDoKolumn().remove(typ);
}

void UstawNazweWybranejJednostki(std::function<QString()> podaj)
{
    NazwaJednostkiZestawu() = std::move(podaj);
}
