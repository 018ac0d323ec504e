// The shared part of the public-debt entry windows: the tools, the grids' keys and editable state,
// the save of the one-row tables, the opener.

#include "reports/rb50_zz_debt_unz/debt/FrmInpPRBQV.h"
#include "reports/rb50_zz_debt_unz/debt/SiatkaKwotPRB.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PoleKwoty.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/PrzyciskiXlsx.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/PrzyciskEPodpisu.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

// Keeps the behaviour that both public-debt entry windows share, while a derived window supplies
// the grids in m_siatki and the tables in TabeleJednowierszowe, paired by index.
// PodlaczModulDanych binds the grids, then OdswiezWidok works out m_edytowalny, which the grids,
// the date edit, the navigator and UstawFokus follow. Key and focus events of the edits come
// through eventFilter and are steered by ArrCtrls, so ZbudujNawigacje has to run once m_siatki is
// filled. Before rows are posted, the text still being typed is committed to its field.
// OtworzInpPRB wraps the whole life of such a window.
TFrmInpPRBQV::TFrmInpPRBQV(const QString& typ, QWidget* parent) : TFrmInpQV(parent)
{
    // Taken once from the global module, so the module has to exist before the window is made.
    // With none, ModulPRB stays null and the binding, saving and printing below skip their module
    // part.
    ModulPRB = dtmSprawQV_PRB;
    Modul = ModulPRB;
    TypSpr = typ;
    UkladMetrykiArkusza = UkladMetryki::DwieKomorki;
    // The label gets its place only in UtworzNarzedzia, which puts it in the tools' layout.
    lblOpis = new QLabel(QStringLiteral("Grupa jednostek: "), PanelDanych);
    lblOpis->setObjectName(QStringLiteral("lblOpis"));
    lblOpis->setFrameShape(QFrame::Box);
    lblOpis->setMargin(4);
    // The form sees every keystroke of its "Ed_" edits first: "." and "," become the decimal
    // separator, letters are refused.
    ZainstalujFiltrKlawiszyEdycji(this, [] { return Dziesietne(); });
}

TFrmInpPRBQV::~TFrmInpPRBQV()
{
    // Called from this body because the members and overrides of this class still exist here; they
    // are gone once the base destructor runs.
    silenceChildren();
}

bool TFrmInpPRBQV::Dziesietne()
{
    // A period ending 2006-05-31 gives whole amounts, one ending 2006-06-30 gives decimals. The
    // answer follows the current period, so callers ask again instead of keeping it.
    return KoniecBiezacegoOkresu() >= QDate(2006, 6, 1);
}

QString TFrmInpPRBQV::OpisGrupy() const
{
    // Stays empty when the module is absent, the plan is closed or has no row, or the field is not
    // there; the label then shows just its prefix.
    QString grupa;
    if (ModulPRB && ModulPRB->rxqrQVSprawPlan->Active() && !ModulPRB->rxqrQVSprawPlan->IsEmpty())
        if (const db::Field* f = ModulPRB->rxqrQVSprawPlan->FindField(QStringLiteral("CZBNazwa")))
            grupa = f->AsString().trimmed();
    return QStringLiteral("Grupa jednostek: ") + grupa;
}

// Creates ActionPodpis and btnXlsx, which showEvent uses without a null test, so the derived
// constructor has to call this before the window is shown.
QWidget* TFrmInpPRBQV::UtworzNarzedzia(QWidget* rodzic)
{
    auto* narzedzia = new QWidget(rodzic);
    ActionPodpis = UtworzAkcjePodpisu(this, [this] { ActionPodpisExecute(); });
    ActionPodpis->setToolTip(ActionPodpis->text());
    EPodpisDrukButton = UtworzPrzyciskEPodpisu(narzedzia, ActionPodpis);
    XlsxMenu = UtworzMenuXlsx(this, [this] { Eksportdoxlsx1Click(); }, [this] { Eksportwszystkichsprawozda1Click(); });
    btnXlsx = new QToolButton(narzedzia);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setText(QStringLiteral("Xlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    btnXlsx->setMenu(XlsxMenu);
    // This mode splits the button: its main part emits clicked and exports the report shown, its
    // arrow opens the menu with both exports.
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    auto* uklad = new QHBoxLayout(narzedzia);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->addWidget(lblOpis, 1);
    uklad->addWidget(EPodpisDrukButton);
    uklad->addWidget(btnXlsx);
    connect(btnXlsx, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    return narzedzia;
}

void TFrmInpPRBQV::ZbudujNawigacje()
{
    ArrCtrls.clear();
    // The leading 0 makes a grid's index here equal its page number, which starts at 1. One grid
    // of 8 rows gives ArrCtrls[0] = {0, 8} and its tab orders in ArrCtrls[1].
    QVector<int> wiersze{0};
    for (TSiatkaKwotPRB* s : m_siatki)
        wiersze << s->Wiersze();
    ArrCtrls << wiersze;
    for (TSiatkaKwotPRB* s : m_siatki) {
        ArrCtrls << s->TabelaNawigacji();
        for (TPoleKwoty* e : s->Edycje())
            e->installEventFilter(this);
    }
}

void TFrmInpPRBQV::showEvent(QShowEvent* event)
{
    TFrmInpQV::showEvent(event);
    if (m_pokazanoRaz)
        return;
    // A show event comes again whenever the hidden window reappears; the set-up below is done for
    // the first one only.
    m_pokazanoRaz = true;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // Without a configuration the export button stays hidden.
    btnXlsx->setVisible(k && k->EksportXlsx);
    ActionPodpisUpdate();
    lblOpis->setText(OpisGrupy());
}

// ---- binding and view --------------------------------------------------------------------------

void TFrmInpPRBQV::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!ModulPRB)
        return;
    EdDataS->bind(ModulPRB->SrcSpraw, QStringLiteral("DAT_SKW"));
    // Grid i shows table i. Its data source is looked up among the module's direct children by the
    // table it serves; a table that no source serves leaves its grid unbound.
    const QList<db::MemTable*> tabele = TabeleJednowierszowe();
    for (int i = 0; i < m_siatki.size() && i < tabele.size(); ++i)
        for (db::DataSource* z : ModulPRB->findChildren<db::DataSource*>(QString(), Qt::FindDirectChildrenOnly))
            if (z->dataSet() == tabele[i])
                m_siatki[i]->Podlacz(z);
    lblOpis->setText(OpisGrupy());
}

void TFrmInpPRBQV::OdswiezWidok()
{
    // The order of the tests matters: DATAZAK is read only once the versions are known to be open
    // and to have a row.
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    // All three must hold: an open version, the right to modify, and no buffer mode. A copy viewed
    // from the import buffer is therefore read-only even for a user who may modify.
    m_edytowalny = otwarta && MozeModyfikowac && !TrybBufora;
    for (db::MemTable* t : TabeleJednowierszowe())
        UstawFormatyPol(t, Dziesietne(), 1, true);
    // Amounts are checked only while they can be typed, so a closed version is displayed without
    // the check.
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = m_edytowalny;
    for (TSiatkaKwotPRB* s : m_siatki)
        s->UstawEdytowalne(m_edytowalny);
    EdDataS->setEnabled(m_edytowalny);
    TFrmInpQV::OdswiezWidok();
    // The navigator offers its buttons only on an open version the user may change.
    Przyciski->DBNavigator1->setEnabled(m_edytowalny);
}

void TFrmInpPRBQV::UstawFokus()
{
    TFrmInpQV::UstawFokus();
    // Relies on m_edytowalny from the last OdswiezWidok; on a read-only report the focus stays
    // where the base put it.
    if (m_edytowalny && !m_siatki.isEmpty() && !m_siatki.first()->Edycje().isEmpty())
        m_siatki.first()->Edycje().first()->setFocus(Qt::OtherFocusReason);
}

void TFrmInpPRBQV::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    if (ModulPRB)
        ModulPRB->DisableTabele();
}

void TFrmInpPRBQV::EnableTabele()
{
    TFrmInpQV::EnableTabele();
    if (ModulPRB)
        ModulPRB->EnableTabele();
}

// ---- saving ------------------------------------------------------------------------------------

void TFrmInpPRBQV::PrzygotujDoZapisu()
{
    // Only the one-row tables are filled up below; the tables of TabeleList are left as they are.
    TFrmInpQV::PrzygotujDoZapisu();
    // The one-row tables always hold their row, an amount left empty is 0.
    for (db::MemTable* t : TabeleJednowierszowe())
        UzupelnijRekord(t);
}

void TFrmInpPRBQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TFrmInpQV::ZapiszTabeleDanych(ZachowajBeforePost);
    // What is being typed into an edit belongs to its row before the row is posted.
    for (TSiatkaKwotPRB* s : m_siatki)
        for (TPoleKwoty* e : s->Edycje())
            if (e->hasFocus())
                e->commit();
    // The one-row tables are posted before the lists, both with the caller's choice about
    // BeforePost.
    for (db::MemTable* t : TabeleJednowierszowe())
        ZapiszRekordTabeli(t, ZachowajBeforePost);
    for (db::MemTable* t : TabeleList())
        ZapiszRekordTabeli(t, ZachowajBeforePost);
}

// Uses the window's own focusWidget(), which still names the edit when the window is not the
// active one; hasFocus() in ZapiszTabeleDanych would be false then.
void TFrmInpPRBQV::done(int result)
{
    // Its header's negative-report mark is set before the rows are saved: the pending text first.
    if (auto* e = qobject_cast<TPoleKwoty*>(focusWidget()))
        e->commit();
    TFrmInpQV::done(result);
}

void TFrmInpPRBQV::ZapiszPrzedUsunieciem()
{
    // Posts this class's one-row tables before the base does its part, the reverse of
    // ZapiszTabeleDanych; the list tables are not posted here.
    for (db::MemTable* t : TabeleJednowierszowe())
        ZapiszRekordTabeli(t, false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

// ---- the edits ---------------------------------------------------------------------------------

void TFrmInpPRBQV::PozaSiatka(int, int) {}

// Finds the edit's grid, commits the typed value, then lets NawigujPolaN choose the next edit from
// ArrCtrls. A false result hands the key back to the edit.
bool TFrmInpPRBQV::Ed_KeyDown(TPoleKwoty* edycja, QKeyEvent* klawisz)
{
    int strona = 0;
    for (int i = 0; i < m_siatki.size(); ++i)
        if (m_siatki[i]->Edycje().contains(edycja))
            strona = i + 1;
    // Page 0 means the edit belongs to no grid; the first grid is page 1, matching ArrCtrls[1].
    if (strona == 0)
        return false;
    int k = klawisz->key();
    // NawigujPolaN may change k, and the comparison with this copy at the end tells that the key
    // was used.
    const int przed = k;
    const Qt::KeyboardModifiers mod = klawisz->modifiers();
    // Left, Right, Home and End count as moves only with Ctrl; alone they keep moving the cursor
    // inside the text.
    const bool ruch = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Return || k == Qt::Key_Enter ||
                      ((mod & Qt::ControlModifier) && (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End));
    if (!ruch)
        return false;
    // A value the check refuses keeps the focus where it was typed.
    if (!edycja->commit())
        return true;
    const int wynik = NawigujPolaN(this, k, ArrCtrls, mod, strona);
    if (wynik != 0)
        PozaSiatka(strona, wynik);
    // A move, or a key at either end of the grid, is consumed.
    return k != przed || wynik != 0;
}

void TFrmInpPRBQV::Ed_Enter(TPoleKwoty* edycja)
{
    PokazOpisBleduPola(edycja, EdBl);
}

bool TFrmInpPRBQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (auto* edycja = qobject_cast<TPoleKwoty*>(obiekt)) {
        if (zdarzenie->type() == QEvent::KeyPress) {
            bool obsluzony = false;
            // The flag starts as false and is read right after the call, so an action that does
            // not finish leaves the key to the base filter.
            WykonajAkcjeOkna([&] { obsluzony = Ed_KeyDown(edycja, static_cast<QKeyEvent*>(zdarzenie)); });
            if (obsluzony)
                return true;
        } else if (zdarzenie->type() == QEvent::FocusIn) {
            // The focus event is only observed and still goes on to the edit, which needs it for
            // its own focus handling.
            WykonajAkcjeOkna([this, edycja] { Ed_Enter(edycja); });
        }
    }
    return TFrmInpQV::eventFilter(obiekt, zdarzenie);
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpPRB(const QString& typ, bool ZBufora, int Podtyp, int IdBufora,
                  const std::function<std::unique_ptr<TFrmInpPRBQV>()>& utworzOkno)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.Podtyp = Podtyp;
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = IdBufora;
    KrokiOtwieracza kroki;
    // The plan rows' group names are computed while the window is shown.
    kroki.PoOtwarciu = [](const OtwarcieSprawozdania&, StanOtwartegoSprawozdania&) {
        if (dtmSprawQV_PRB)
            dtmSprawQV_PRB->WlaczNazwyCzesci();
    };
    // utworzOkno is held by reference, which is enough because the steps are used while this
    // function is still running; they must not be kept beyond it.
    kroki.UtworzFormularz = [ZBufora, &utworzOkno](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania&) {
        std::unique_ptr<TFrmInpPRBQV> forma = utworzOkno();
        // Both flags are set before the opener receives the window, so its first refresh already
        // treats a buffer copy as read-only.
        forma->WidokZBufora = ZBufora;
        forma->TrybBufora = ZBufora;
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    // Turns off what PoOtwarciu turned on. The global module is tested again here, as it is read
    // anew at closing.
    kroki.PoZamknieciu = [](QDialog&) {
        if (dtmSprawQV_PRB)
            dtmSprawQV_PRB->WylaczNazwyCzesci();
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
