/*
 * Blocks and frees controls, manages the wait cursor, drags frameless windows and scrolls grids by
 * whole columns. DisableWszystkie and EnableWszystkie work as a pair through a table of recorded
 * states, while DisablePodrzedne and EnablePodrzedne keep no record and set one state throughout
 * the tree. The grid routines share WidoczneKolumny, whose list is in screen order; positions in
 * that list, not model columns, drive the scrolling.
 */
#include "core/ui/FQutilsKontrolki.h"

#include "core/errors/ZglosBlad.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>

namespace {

const QString BladBlokowania = QStringLiteral("Błąd w trakcie blokowania elementów kontrolnych.");
const QString BladOdblokowania = QStringLiteral("Błąd w trakcie odblokowywania elementów kontrolnych.");

// The controls placed on a widget; windows it owns (dialogs) are not among them.
QList<QWidget*> DzieciKontrolki(const QWidget* kontrolka)
{
    QList<QWidget*> dzieci;
    for (QWidget* dziecko : kontrolka->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!dziecko->isWindow())
            dzieci.append(dziecko);
    return dzieci;
}

// Disabling blocks a child's own children before the child, enabling frees the child first.
void UstawPodrzedne(QWidget* kontrolka, bool wlaczone)
{
    for (QWidget* dziecko : DzieciKontrolki(kontrolka)) {
        if (wlaczone)
            dziecko->setEnabled(true);
        // Descendants get their own flag: in Qt a child disabled explicitly stays disabled when
        // its parent is enabled again.
        UstawPodrzedne(dziecko, wlaczone);
        if (!wlaczone)
            dziecko->setEnabled(false);
    }
}

void UstawBezSygnalow(QAbstractButton* przycisk, bool stan)
{
    if (!przycisk)
        return;
    // Silences this button alone and restores its former blocking state at the end of the scope.
    const QSignalBlocker blokada(przycisk);
    przycisk->setChecked(stan);
}

} // namespace

TTabelaStanuKontrolek::TTabelaStanuKontrolek(QWidget* wlasciciel) : QObject(wlasciciel) {}

TTabelaStanuKontrolek* DisableWszystkie(QWidget* kontrolka)
{
    if (!kontrolka)
        return nullptr;
    // The table is a child of the control but not a widget, so DzieciKontrolki does not list it.
    // Nested blocking must be undone last first, because the inner table records the children as
    // already disabled.
    auto* tabela = new TTabelaStanuKontrolek(kontrolka);
    try {
        const QList<QWidget*> dzieci = DzieciKontrolki(kontrolka);
        for (int i = 0; i < dzieci.size(); ++i) {
            QWidget* dziecko = dzieci[i];
            // isEnabledTo leaves the control's own state out: under a disabled form, a child that
            // is itself enabled is still recorded as enabled. The state must be read before the
            // child is disabled on the next line.
            tabela->wiersze.append({i, dziecko->isEnabledTo(kontrolka), dziecko->objectName().left(50), dziecko});
            dziecko->setEnabled(false);
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("DisableWszystkie"), BladBlokowania, false, QString(), false);
    }
    return tabela;
}

void EnableWszystkie(TTabelaStanuKontrolek*& tabela)
{
    if (!tabela)
        return;
    try {
        const QWidget* wlasciciel = qobject_cast<QWidget*>(tabela->parent());
        if (wlasciciel) {
            // A child deleted meanwhile has a null pointer here, and one moved to another parent
            // is no longer this control's to restore; both are skipped.
            for (const TStanKontrolki& wiersz : std::as_const(tabela->wiersze))
                if (wiersz.kontrolka && wiersz.kontrolka->parentWidget() == wlasciciel)
                    wiersz.kontrolka->setEnabled(wiersz.wlaczone);
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("EnableWszystkie"), BladOdblokowania, false, QString(), false);
    }
    FreeAndNilX(tabela);
}

void DisablePodrzedne(QWidget* kontrolka)
{
    try {
        if (kontrolka)
            UstawPodrzedne(kontrolka, false);
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.DisablePodrzedne"), BladBlokowania, true, QString(), false);
    }
}

void EnablePodrzedne(QWidget* kontrolka)
{
    try {
        if (kontrolka)
            UstawPodrzedne(kontrolka, true);
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.EnablePodrzedne"), BladOdblokowania, false, QString(), false);
    }
}

TZapiszKursor::TZapiszKursor(QStatusBar* pasekStanu) : m_pasekStanu(pasekStanu) {}

TZapiszKursor::~TZapiszKursor()
{
    // Restoring pops one level of Qt's cursor stack, so it happens only if this object pushed one;
    // otherwise it would remove somebody else's cursor.
    if (m_klepsydra)
        QGuiApplication::restoreOverrideCursor();
    if (m_pasekStanu)
        m_pasekStanu->clearMessage();
}

void TZapiszKursor::UstawKlepsydre()
{
    // Override cursors stack: one level of our own, changed in place when asked again.
    if (m_klepsydra) {
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_klepsydra = true;
    }
    if (m_pasekStanu)
        m_pasekStanu->showMessage(QStringLiteral("Proszę czekać..."));
}

TPrzesunOkno::TPrzesunOkno(QWidget* okno) : m_okno(okno) {}

void TPrzesunOkno::PrzesunMysza(QObject*, Qt::MouseButtons przyciski, int x, int y)
{
    if (!m_okno)
        return;
    // Moves without the left button record the grip point, so the control needs mouse tracking to
    // deliver them. During a drag the window shifts by the distance from the grip: grip 10, mouse
    // 15 and window at 100 give 105. The mouse is then over the grip again, so the point is not
    // updated.
    if (przyciski.testFlag(Qt::LeftButton))
        m_okno->move(m_okno->x() + x - m_pozycja.x(), m_okno->y() + y - m_pozycja.y());
    else
        m_pozycja = QPoint(x, y);
}

void UstawRadioButtonBezOnClick(QRadioButton* przycisk, bool stan) { UstawBezSygnalow(przycisk, stan); }

void UstawCheckBoxBezOnClick(QCheckBox* pole, bool stan) { UstawBezSygnalow(pole, stan); }

void PogrubZaznaczony(QWidget* kontrolka)
{
    auto* pole = qobject_cast<QCheckBox*>(kontrolka);
    if (!pole)
        return;
    // The font is changed as a copy, which keeps its family and size, and is then set back.
    QFont czcionka = pole->font();
    czcionka.setBold(pole->isChecked());
    czcionka.setItalic(false);
    czcionka.setUnderline(false);
    czcionka.setStrikeOut(false);
    pole->setFont(czcionka);
}

QString TekstZMemo(const QPlainTextEdit* memo, const QString& separator)
{
    if (!memo)
        return QString();
    QStringList linie = memo->toPlainText().split(QLatin1Char('\n'));
    // A null string equals an empty one, so blank lines go: "a", "" and "b" join as "a;b" with
    // ";". Lines holding only spaces stay.
    linie.removeAll(QString());
    return linie.join(separator);
}

namespace {

// The visible columns in their order on screen.
QList<int> WidoczneKolumny(const QTableView* grid)
{
    QList<int> kolumny;
    const QHeaderView* naglowek = grid->horizontalHeader();
    for (int pozycja = 0; pozycja < naglowek->count(); ++pozycja) {
        // The header is walked by screen position and translated to the model's column, since the
        // two differ once columns have been moved.
        const int kolumna = naglowek->logicalIndex(pozycja);
        if (!naglowek->isSectionHidden(kolumna))
            kolumny.append(kolumna);
    }
    return kolumny;
}

// How many whole columns the grid shows from its left-most one on.
int KolumnNaRaz(const QTableView* grid, const QList<int>& widoczne, int numerLewej)
{
    const int szerokosc = grid->viewport()->width();
    int razem = 0;
    int ile = 0;
    for (int i = numerLewej; i < widoczne.size(); ++i) {
        razem += grid->horizontalHeader()->sectionSize(widoczne[i]);
        // A column that fits only in part is not counted: three of 100 pixels in a width of 250
        // give 2. The result is 0 when the first one alone is too wide.
        if (razem > szerokosc)
            break;
        ++ile;
    }
    return ile;
}

// The grid's left-most column: the first one shown whole at its left edge (at the far right the
// grid aligns the last column with its right edge, and the column before it is cut at the left).
int NumerLewejKolumny(const QTableView* grid, const QList<int>& widoczne)
{
    // Without a visible column at the left edge the search gives -1, which the key handler takes
    // as nothing to scroll.
    int numer = widoczne.indexOf(grid->columnAt(0));
    if (numer >= 0 && numer + 1 < widoczne.size() && grid->columnViewportPosition(widoczne[numer]) < 0)
        ++numer;
    return numer;
}

void UstawLewaKolumne(QTableView* grid, const QList<int>& widoczne, int numer)
{
    QScrollBar* pasek = grid->horizontalScrollBar();
    // Scrolling per item, the bar's value is a number among the visible columns; otherwise it is a
    // pixel offset.
    if (grid->horizontalScrollMode() == QAbstractItemView::ScrollPerItem)
        pasek->setValue(numer);
    else
        pasek->setValue(grid->horizontalHeader()->sectionPosition(widoczne[numer]));
}

} // namespace

int LiczbaWidocznychKolumn(const QTableView* grid)
{
    return grid ? int(WidoczneKolumny(grid).size()) : 0;
}

int PierwszaWidocznaKolumna(const QTableView* grid)
{
    if (!grid)
        return -1;
    const QList<int> widoczne = WidoczneKolumny(grid);
    return widoczne.isEmpty() ? -1 : widoczne.first();
}

int NumerWidocznejKolumny(const QTableView* grid, int kolumna)
{
    return grid ? int(WidoczneKolumny(grid).indexOf(kolumna)) : -1;
}

void NawigacjaKolumnGrida(QObject* sender, int& klawisz, Qt::KeyboardModifiers shift)
{
    auto* grid = qobject_cast<QTableView*>(sender);
    if (!grid)
        return;
    const bool ctrl = shift.testFlag(Qt::ControlModifier);
    const bool wLewo = klawisz == Qt::Key_Left || (ctrl && klawisz == Qt::Key_Home);
    const bool wPrawo = klawisz == Qt::Key_Right || (ctrl && klawisz == Qt::Key_End);
    if (!wLewo && !wPrawo)
        return;
    // Consumed before it is known whether the grid can scroll, so at either end the key still does
    // not move the current cell.
    klawisz = 0;

    const QList<int> widoczne = WidoczneKolumny(grid);
    const int numerLewej = NumerLewejKolumny(grid, widoczne);
    if (numerLewej < 0)
        return;
    if (wLewo) {
        if (numerLewej > 0)
            UstawLewaKolumne(grid, widoczne, ctrl ? 0 : numerLewej - 1);
        return;
    }
    // Further right only while columns beyond the last one shown remain.
    int numer = numerLewej;
    // Runs once for a plain key and, with Ctrl, until the end is reached.
    do {
        // Stops when the columns from here on fit: with 10 columns and 4 fitting it ends at 6,
        // showing 6 to 9. The fit is measured again at each step because widths differ. The second
        // test ends the loop at the last column when that one is wider than the grid.
        if (numer >= int(widoczne.size()) - KolumnNaRaz(grid, widoczne, numer) || numer + 1 >= widoczne.size())
            break;
        ++numer;
    } while (ctrl);
    if (numer != numerLewej)
        UstawLewaKolumne(grid, widoczne, numer);
}

QWidget* UchwytAktywnegoOkna() { return QApplication::activeWindow(); }
