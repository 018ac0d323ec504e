/*
 * Moves the keyboard focus between form fields, shows the remark, unit and classification dialogs,
 * and links a window's close button to the report module. NawigujPola wraps one page of its table
 * in StronaPol, turns the focused control into a tab order, computes a target position and lets
 * wstecz or naprzod step over unusable fields from there. The dialogs take their texts through
 * Tekst and NazwaZeSlownika, which give empty text for what they cannot find. The globals
 * dtmSprawAkt and dtmMainQV may be null. What PodlaczMenuZamkniecia stores in the module,
 * ZwolnijMenuZamkniecia clears.
 */
#include "framework/entry/uPomocnikiWprowadzania.h"

#include "framework/entry/FrmDaneVEKQV.h"
#include "framework/entry/FrmUwagiQV.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QString kPierwszePole = QStringLiteral("To jest pierwsze pole sprawozdania.");
const QString kOstatniePole = QStringLiteral("To już ostatnie pole sprawozdania.");

bool KlawiszEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The focused grid; focus inside its cell editor counts as the grid's.
ui::DataGrid* GridZFokusem()
{
    // The climb ends at the first window, which is still tested itself, so a grid in the window
    // behind a dialog is not taken.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (auto* grid = qobject_cast<ui::DataGrid*>(w))
            return grid;
    return nullptr;
}

// A null, closed or empty data set and a missing field all give empty text, so titles can be built
// without checks.
QString Tekst(const db::DataSet* ds, const char* pole)
{
    if (!ds || !ds->Active() || ds->IsEmpty())
        return {};
    const db::Field* f = ds->FindField(QString::fromLatin1(pole));
    return f ? f->AsString().trimmed() : QString();
}

// ---- NawigujPola ---------------------------------------------------------------------------

// One page of a navigation table over the controls of the focused control's parent.
class StronaPol {
public:
    StronaPol(const QVector<int>& lista, QWidget* rodzic) : m_lista(lista)
    {
        for (QObject* o : rodzic->children())
            if (auto* w = qobject_cast<QWidget*>(o))
                m_kontrolki.append(w);
    }
    int N() const { return m_lista.value(0, -1); }
    // The control at position p (item p of the page's list), or none.
    QWidget* Pole(int p) const
    {
        if (p < 1 || p >= m_lista.size())
            return nullptr;
        // A negative index in the list marks a position without a field; value() turns it, like an
        // index past the end, into nullptr.
        return m_kontrolki.value(m_lista[p], nullptr);
    }
    // The tab order of a control: its "tabOrder" property, else the position listing it; -1: none.
    int KolejnoscTab(QWidget* w) const
    {
        const QVariant wlasciwosc = w->property("tabOrder");
        bool ok = false;
        const int t = wlasciwosc.toInt(&ok);
        if (wlasciwosc.isValid() && ok)
            return t;
        const int indeks = int(m_kontrolki.indexOf(w));
        if (indeks < 0)
            return -1;
        // Item 0 is N, so the search starts at 1 and the tab order is the position minus one: a
        // control listed as item 4 has tab order 3.
        for (int p = 1; p < m_lista.size(); ++p)
            if (m_lista[p] == indeks)
                return p - 1;
        return -1;
    }

private:
    // Held by reference, so the page's list must outlive this object.
    const QVector<int>& m_lista;
    QList<QWidget*> m_kontrolki;
};

// A position the movement passes over: no field there, or one that cannot take the focus.
bool Pomijana(QWidget* w, bool pominTylkoDoOdczytu)
{
    // isHidden() tells of the control's own hiding, not of an ancestor that is not shown. A
    // control without a "readOnly" property counts as editable.
    return !w || w->isHidden() || !w->isEnabled() || (pominTylkoDoOdczytu && w->property("readOnly").toBool());
}

void Ustaw(QWidget* w)
{
    if (w)
        w->setFocus(Qt::OtherFocusReason);
}

// The next control in tab order within the form that takes the focus by Tab.
QWidget* NastepnyWKolejnosci(QWidget* form, QWidget* biezacy)
{
    // The focus chain is a ring: after the form's last control the search wraps round to its
    // first, and it ends with nullptr on coming back to the start. Controls with a focus proxy are
    // passed over because they hand the focus on.
    for (QWidget* w = biezacy->nextInFocusChain(); w && w != biezacy; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(form))
            return w;
    return nullptr;
}

// ---- PokazOpisKlasyfikacji -----------------------------------------------------------------

QString NazwaZeSlownika(db::DataSet* slownik, const QString& klucze, const QVariant& wartosci)
{
    // A failing look-up costs only its own name; the description still opens with the other ones.
    // A successful Locate leaves the dictionary on the found row.
    try {
        if (!slownik || !slownik->Active() || !slownik->Locate(klucze, wartosci))
            return {};
        return slownik->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
    } catch (...) {
        return {};
    }
}

void WypelnijOpis(QTextEdit* opis, const QList<QPair<QString, QStringList>>& czesci)
{
    opis->clear();
    // pointSizeF() is not positive for a font sized in pixels, hence the fallback of 9 points,
    // which makes the headings 11.
    const qreal rozmiar = opis->font().pointSizeF() > 0 ? opis->font().pointSizeF() : 9.0;
    QTextCharFormat zwykly;
    zwykly.setFontWeight(QFont::Normal);
    zwykly.setFontPointSize(rozmiar);
    QTextCharFormat naglowek = zwykly;
    naglowek.setFontWeight(QFont::Bold);
    naglowek.setFontPointSize(rozmiar + 2);
    QTextCursor kursor(opis->document());
    bool pierwszy = true;
    const auto linia = [&kursor, &pierwszy](const QString& tekst, const QTextCharFormat& format) {
        // A cleared document already has one empty block, which the first line fills; inserting a
        // block there too would leave a blank line on top.
        if (!pierwszy)
            kursor.insertBlock();
        pierwszy = false;
        kursor.setCharFormat(format);
        kursor.insertText(tekst, format);
    };
    // Parts are separated by an empty line, and a missing name still takes its line: parts with 1,
    // 1 and 2 names give 2 + 3 + 4 = 9 lines.
    for (qsizetype i = 0; i < czesci.size(); ++i) {
        if (i > 0)
            linia(QString(), zwykly);
        linia(czesci[i].first, naglowek);
        for (const QString& nazwa : czesci[i].second)
            linia(nazwa, zwykly);
    }
}

} // namespace

void EdytujUwagePozycji(bool Edycja)
{
    ui::DataGrid* grid = GridZFokusem();
    if (!grid) {
        PokazKomunikat(QStringLiteral("Wybierz rekord do edycji."), 0x4);
        return;
    }
    db::DataSource* zrodlo = grid->dataSource();
    if (!zrodlo || !zrodlo->dataSet())
        return;
    const db::DataSet* ds = zrodlo->dataSet();
    const db::DataSet* lista = dtmSprawAkt ? dtmSprawAkt->rxqrQVSprawPlan : nullptr;
    TFrmUwagiQV okno(grid->window());
    // One arg() call with all four texts replaces the markers in a single pass, so a "%" inside a
    // value is not taken for a marker.
    okno.setWindowTitle(QStringLiteral("Uwaga do dz. %1, rozdz. %2, kod %3, par. %4")
                            .arg(Tekst(lista, "DZIAL"), Tekst(lista, "ROZDZIAL"), Tekst(ds, "KOD"), Tekst(ds, "PAR")));
    okno.Edycja = Edycja;
    okno.UstawZrodlo(zrodlo, QStringLiteral("UWAGI"));
    okno.exec();
}

void PokazDaneJednostki()
{
    try {
        TListyJednostek* listy = dtmMainQV ? dtmMainQV->Listy() : nullptr;
        if (!listy)
            return;
        db::SqlQuery* jst = listy->rxqrVekObs();
        if (!jst->Active() || jst->IsEmpty())
            return;
        db::SqlQuery* dane = listy->rxqrQVDopAkt();
        // The details are closed again afterwards only when this routine opened them.
        struct Zamkniecie {
            db::SqlQuery* dane = nullptr;
            ~Zamkniecie()
            {
                // An exception leaving a destructor would end the program, so a failed close is
                // swallowed here.
                try {
                    if (dane)
                        dane->Close();
                } catch (...) {
                }
            }
        } zamkniecie;
        if (!dane->Active()) {
            listy->OtworzDaneJednostki();
            // Set only after the opening succeeded. The guard is declared before the dialog and
            // its source, so it closes the query after both are destroyed.
            zamkniecie.dane = dane;
        }
        db::DataSource zrodloJst(jst);
        TfrmDaneVEKQV okno(dane, &zrodloJst, QApplication::activeWindow());
        okno.exec();
    } catch (...) {
    }
}

int NawigujPola(QWidget* form, int& Key, const QVector<QVector<int>>& Tabela, bool PominTylkoDoOdczytu, bool BezKomunikatow,
                Qt::KeyboardModifiers Shift, int Strona)
{
    // Keys of the numeric pad carry KeypadModifier, which must not spoil the comparison. Ctrl
    // together with Shift or Alt does not count as Ctrl.
    const bool zCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    int klawisz = Key;
    switch (klawisz) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter: break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Without Ctrl these keys stay with the editor, which needs them to move its caret.
        if (!zCtrl)
            return 0;
        break;
    default: return 0;
    }
    if (Strona < 1 || !form || Tabela.isEmpty() || Strona >= Tabela.size() || Strona >= Tabela[0].size())
        return 0;
    QWidget* fokus = form->focusWidget();
    if (!fokus || !fokus->parentWidget())
        return 0;
    const StronaPol strona(Tabela[Strona], fokus->parentWidget());
    const int t = strona.KolejnoscTab(fokus);
    const int N = strona.N();
    if (t < 0 || N < 0)
        return 0;
    // V = 4 gives a vertical step of 1 and a horizontal one of 4; V = -4 gives 4 and 1.
    const int V = Tabela[0][Strona];
    const int krokPionowy = V > 0 ? 1 : -V;
    const int krokPoziomy = V > 0 ? V : 1;
    const bool ostatniaStrona = Strona == Tabela.size() - 1;
    const auto komunikat = [BezKomunikatow](const QString& tekst) {
        if (!BezKomunikatow)
            PokazKomunikat(tekst, 0x4);
    };
    // Both searches start at a position, that is tab order plus one, and go on in the direction of
    // the move. When they run out of usable fields the focus stays put, though the key is already
    // consumed and the answer is 0, so the page does not turn.
    const auto wstecz = [&](int p) {
        while (p >= 1 && Pomijana(strona.Pole(p), PominTylkoDoOdczytu))
            --p;
        if (p >= 1)
            Ustaw(strona.Pole(p));
    };
    const auto naprzod = [&](int p) {
        while (p <= N + 1 && Pomijana(strona.Pole(p), PominTylkoDoOdczytu))
            ++p;
        if (p <= N + 1)
            Ustaw(strona.Pole(p));
    };

    // Only the local copy changes: when the page has to turn, the caller still finds Enter in Key.
    if (KlawiszEnter(klawisz))
        klawisz = V > 0 ? Qt::Key_Down : Qt::Key_Right;
    switch (klawisz) {
    case Qt::Key_Up:
        // With V = 4 and t = 5 the search starts at position 5, tab order 4. Answers 1 and 2 leave
        // Key as it was.
        if (t > 0) {
            Key = 0;
            wstecz(t - krokPionowy + 1);
            return 0;
        }
        if (Strona == 1)
            komunikat(kPierwszePole);
        return 1;
    case Qt::Key_Down:
        if (t < N) {
            Key = 0;
            naprzod(t + krokPionowy + 1);
            return 0;
        }
        if (ostatniaStrona)
            komunikat(kOstatniePole);
        return 2;
    case Qt::Key_Right:
        // The whole step must fit on the page. With V = 4 and N = 10, Right from 6 aims at tab
        // order 10, while from 7 it answers 2, without a message even on the last page, as that is
        // kept for t = N.
        if (t <= N - krokPoziomy) {
            Key = 0;
            naprzod(t + krokPoziomy + 1);
            return 0;
        }
        if (t == N && ostatniaStrona)
            komunikat(kOstatniePole);
        return 2;
    case Qt::Key_Left:
        if (t >= krokPoziomy) {
            Key = 0;
            wstecz(t - krokPoziomy + 1);
            return 0;
        }
        if (Strona == 1 && t == 0)
            komunikat(kPierwszePole);
        return 1;
    case Qt::Key_Home:
        Key = 0;
        naprzod(1);
        return 0;
    case Qt::Key_End:
        Key = 0;
        wstecz(N + 1);
        return 0;
    default: return 0;
    }
}

// PominTylkoDoOdczytu goes in as false, so read-only fields can take the focus here; at either end
// the answer 1 or 2 is the only sign.
int NawigujPolaN(QWidget* form, int& Key, const QVector<QVector<int>>& Tabela, Qt::KeyboardModifiers Shift, int Strona)
{
    return NawigujPola(form, Key, Tabela, false, true, Shift, Strona);
}

void PrzejdzDoNastepnegoPola(QWidget* form, QWidget* OstatniaEdycja, int& Key)
{
    if (!form || !OstatniaEdycja || !KlawiszEnter(Key))
        return;
    QWidget* fokus = form->focusWidget();
    if (!fokus || !fokus->objectName().startsWith(QLatin1String("Ed_")))
        return;
    // Consumed only once the focus is known to be in an "Ed_" editor; elsewhere Enter keeps its
    // usual effect.
    Key = 0;
    if (fokus == OstatniaEdycja)
        PokazKomunikat(kOstatniePole, 0x4);
    else if (QWidget* nastepny = NastepnyWKolejnosci(form, fokus))
        nastepny->setFocus(Qt::TabFocusReason);
}

void PokazOpisKlasyfikacji(const QString& DZIAL, const QString& ROZDZIAL, const QString& PAR, const QString& PAR4)
{
    QString dzial, rozdzial, paragraf, czwarta;
    if (TdtmSprawQV* modul = dtmSprawAkt) {
        dzial = NazwaZeSlownika(modul->rxqrS_Dzial, QStringLiteral("DZIAL"), DZIAL);
        // The chapters are opened for the section before the search; if that does not succeed, the
        // chapter's name stays empty.
        if (modul->OtworzRozdzialyDzialu(DZIAL))
            rozdzial = NazwaZeSlownika(modul->rxqrS_Rozdz, QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{DZIAL, ROZDZIAL});
        // Expenditure reports read the income look-ups too: the names of the codes are the same.
        paragraf = NazwaZeSlownika(modul->rxqrS_ParD, QStringLiteral("PAR"), PAR);
        czwarta = NazwaZeSlownika(modul->rxqrS_ParD4, QStringLiteral("PAR4"), PAR4);
    }
    TFrmUwagiQV okno(QApplication::activeWindow());
    // PAR and PAR4 are joined without a space: 801, 80101, 401 and 0 give "801 80101 4010".
    okno.setWindowTitle(DZIAL + u' ' + ROZDZIAL + u' ' + PAR + PAR4);
    okno.Edycja = false;
    okno.LblUwaga->hide();
    okno.MemoUwagi->hide();
    okno.MemoUwagi->setReadOnly(true);
    okno.RichUwagi->setGeometry(0, 9, 633, 273);
    okno.RichUwagi->show();
    WypelnijOpis(okno.RichUwagi, {{QStringLiteral("Dział ") + DZIAL, {dzial}},
                                  {QStringLiteral("Rozdział ") + ROZDZIAL, {rozdzial}},
                                  {QStringLiteral("Paragraf ") + PAR + PAR4, {paragraf, czwarta}}});
    okno.exec();
}

void PodlaczMenuZamkniecia(ui::DropDownToolButton& przycisk, QWidget* okno, std::function<TdtmSprawQV*()> modul, bool* FlagaZapisu)
{
    // The closure keeps plain pointers, so the window and its flag must live as long as the button
    // can open the menu. Without a module the button's menu is left unchanged.
    przycisk.OnBeforeDropDown = [okno, modul = std::move(modul), FlagaZapisu](ui::DropDownToolButton& b) {
        TdtmSprawQV* m = modul();
        if (!m)
            return;
        m->OknoZamykane = okno;
        m->FlagaZapisuOkna = FlagaZapisu;
        if (b.menu() != m->CloseMenu)
            b.setMenu(m->CloseMenu);
    };
}

void ZwolnijMenuZamkniecia(TdtmSprawQV* modul, QWidget* okno)
{
    // The module remembers one window at a time; without this comparison, a closing window would
    // erase the entry of another that opened the menu later.
    if (modul && modul->OknoZamykane == okno) {
        modul->OknoZamykane = nullptr;
        modul->FlagaZapisuOkna = nullptr;
    }
}
