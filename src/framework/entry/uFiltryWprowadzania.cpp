/*
 * Filters keystrokes in report grids and in "Ed_" editors, and sets the formats and ranges of a
 * data set's fields. Both filters work on a character passed by reference: they leave it, replace
 * it, or clear it to QChar(). The grid filter also consults the current report module,
 * dtmSprawAkt, for approval and the fourth-digit dictionaries. For the editors, an
 * application-wide event filter calls FiltrujKlawiszEdycji and turns its answer into a swallowed
 * or resent key event.
 */
#include "framework/entry/uFiltryWprowadzania.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/dmSprawQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/services/BramkiOkresow.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>

namespace {

const QChar kSeparatorDziesietny = u',';

bool TrybDziesietnyFiltru(bool Dziesietne)
{
    return Dziesietne || CzyOkresOd20060601();
}

bool CzyLiteraLacinska(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool CzySeparatorKwoty(QChar c)
{
    return c == u'.' || c == u',';
}

bool CzyKolumnaDaty(const db::Field& f)
{
    return f.DataType() == db::FieldType::Date || f.DataType() == db::FieldType::DateTime;
}

// Codes that carry letters although their grids hold amounts.
bool CzyKolumnaZLiterami(const db::Field& f)
{
    static const QStringList nazwy{QStringLiteral("PWE"), QStringLiteral("KZW"), QStringLiteral("KZO"),
                                   QStringLiteral("KDZ"), QStringLiteral("KDS"), QStringLiteral("PDE"),
                                   QStringLiteral("PDW"), QStringLiteral("KOD_GRPAR"), QStringLiteral("PI")};
    // Dates are let through by type, the codes by name in any letter case.
    return CzyKolumnaDaty(f) || nazwy.contains(f.FieldName().toUpper());
}

// The header of the report in use says it is approved.
bool FiltrWylaczonyPoZatwierdzeniu(const TdtmSprawQV& modul)
{
    const db::MemTable* n = modul.MemSprawozd;
    // Without a header record the report does not count as approved, so the filter stays on.
    if (!n || !n->Active() || n->IsEmpty())
        return false;
    const db::Field* f = n->FindField(QStringLiteral("DATAZAK"));
    return f && sprawqv::DataZatwierdzenia(f->Value());
}

// Whether an open dictionary holds the code in the column, read without moving its cursor (a
// look-up list may stand on it).
bool SlownikCyfrMaKod(const db::DataSet& slownik, const QString& kolumna, const QString& kod)
{
    // A dictionary without the column holds no code, which makes the caller reject the character.
    const int pole = slownik.fieldIndex(kolumna);
    if (pole < 0)
        return false;
    for (int w = 0; w < slownik.RecordCount(); ++w)
        if (slownik.valueAt(w, pole).toString().trimmed() == kod)
            return true;
    return false;
}

int OstatniaWidocznaKolumna(const ui::DataGrid& grid)
{
    for (int k = grid.columnCount() - 1; k >= 0; --k)
        if (grid.column(k).visible)
            return k;
    return -1;
}

// The control the keystroke belongs to: the focused widget, or for the inner editor of a compound
// control the nearest ancestor that has a name.
QWidget* AktywnaKontrolka(QWidget* form)
{
    QWidget* w = form->focusWidget();
    // Climbing stops at the form, whose own name must not be taken for an editor's; nullptr then
    // means that no named control has the focus.
    while (w && w != form && w->objectName().isEmpty())
        w = w->parentWidget();
    return w == form ? nullptr : w;
}

class FiltrKlawiszyEdycji : public QObject {
public:
    FiltrKlawiszyEdycji(QWidget* form, std::function<bool()> dziesietne)
        : QObject(form), m_form(form), m_dziesietne(std::move(dziesietne))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter sees events for all objects, and an unhandled key travels on to
        // parent widgets, so only the delivery to the form's focused widget counts. m_wysylanie
        // lets the replacement sent below pass without being filtered again.
        if (event->type() != QEvent::KeyPress || m_wysylanie || !m_form || watched != m_form->focusWidget())
            return false;
        auto* klawisz = static_cast<QKeyEvent*>(event);
        // Arrows and other keys without text pass untouched, as does input of several characters
        // at once.
        if (klawisz->text().size() != 1)
            return false;
        const QChar przed = klawisz->text().at(0);
        QChar znak = przed;
        // Without a callback the filter works in decimal mode.
        FiltrujKlawiszEdycji(m_form, watched, znak, m_dziesietne ? m_dziesietne() : true);
        if (znak == przed)
            return false;
        if (!znak.isNull()) {
            // The replaced character is typed as if it had been pressed.
            QKeyEvent zamiennik(QEvent::KeyPress, znak == kSeparatorDziesietny ? int(Qt::Key_Comma) : 0,
                                klawisz->modifiers(), QString(znak));
            m_wysylanie = true;
            QCoreApplication::sendEvent(watched, &zamiennik);
            m_wysylanie = false;
        }
        // Swallows the original key: it was either rejected or already replaced.
        return true;
    }

private:
    QPointer<QWidget> m_form;
    std::function<bool()> m_dziesietne;
    bool m_wysylanie = false;
};

} // namespace

void FiltrujKlawiszGrida(QObject* sender, QChar& Key, bool Dziesietne)
{
    auto* grid = qobject_cast<ui::DataGrid*>(sender);
    if (!grid)
        return;
    const bool dziesietne = TrybDziesietnyFiltru(Dziesietne);
    db::Field* pole = grid->selectedField();

    if (TdtmSprawQV* modul = dtmSprawAkt) {
        // Leaving here skips the Enter handling below as well, so in an approved report Enter is
        // left to the grid.
        if (FiltrWylaczonyPoZatwierdzeniu(*modul))
            return;
        // Codes below 32, such as Backspace and Enter, are control keys and are not looked up. A
        // closed dictionary does not restrict, and a space is refused by an open one because
        // stored codes are trimmed before comparison.
        if (Key.unicode() >= 32 && pole && pole->FieldName().toUpper() == QLatin1String("PAR4")) {
            // With both dictionaries open the digit must be in both.
            for (db::SqlQuery* slownik : {modul->rxqrS_ParD4, modul->rxqrS_ParW4})
                if (!Key.isNull() && slownik && slownik->Active() && !SlownikCyfrMaKod(*slownik, QStringLiteral("PAR4"), QString(Key)))
                    Key = QChar();
        }
    }

    // Only float columns get the replacement; in decimal mode a "." typed in a text column stays a
    // ".".
    if (dziesietne && pole && pole->DataType() == db::FieldType::Float && CzySeparatorKwoty(Key))
        Key = kSeparatorDziesietny;

    // Runs after the dictionary test, so a letter in PAR4 is rejected even if a dictionary lists
    // it.
    const bool odrzucany = CzyLiteraLacinska(Key) || (!dziesietne && CzySeparatorKwoty(Key));
    if (odrzucany && !(pole && CzyKolumnaZLiterami(*pole)))
        Key = QChar();

    // The key is cleared so that the grid does not act on it as well, and the move is queued
    // rather than made inside the key handler. With columns 0 to 5 and 5 hidden, Enter in column 4
    // already goes to the next row.
    if (Key == u'\r') {
        Key = QChar();
        if (grid->selectedIndex() >= OstatniaWidocznaKolumna(*grid))
            grid->queueNextRowFirstColumn();
        else
            grid->queueNextColumn();
    }
}

void FiltrujKlawiszEdycji(QWidget* form, QObject* sender, QChar& Key, bool Dziesietne)
{
    Q_UNUSED(sender);
    if (!form)
        return;
    // The focused control decides, not `sender`. Unlike the grid filter there are no exceptions
    // for codes or dates, so an editor that must take letters cannot have an "Ed_" name.
    QWidget* kontrolka = AktywnaKontrolka(form);
    if (!kontrolka || !kontrolka->objectName().startsWith(QLatin1String("Ed_")))
        return;
    if (TrybDziesietnyFiltru(Dziesietne)) {
        if (CzySeparatorKwoty(Key))
            Key = kSeparatorDziesietny;
        else if (CzyLiteraLacinska(Key))
            Key = QChar();
    } else if (CzySeparatorKwoty(Key) || CzyLiteraLacinska(Key)) {
        Key = QChar();
    }
}

void ZainstalujFiltrKlawiszyEdycji(QWidget* form, std::function<bool()> Dziesietne)
{
    if (!form || !qApp)
        return;
    // Installed on the application so that the controls the form adds later are covered too; it
    // goes away with the form.
    qApp->installEventFilter(new FiltrKlawiszyEdycji(form, std::move(Dziesietne)));
}

void UstawFormatyPol(db::DataSet* ds, bool Dziesietne, int Zakres, bool DolaczKontrole)
{
    if (!ds)
        return;
    const bool dziesietne = TrybDziesietnyFiltru(Dziesietne);
    // Just under 10^18, as far as a double tells.
    constexpr double kGranica = 9.999999999999999E17;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        db::Field& f = ds->Fields(i);
        if (f.DataType() == db::FieldType::Float) {
            // Any value other than 1 and -1 leaves the limits as they were.
            if (Zakres == 1) {
                f.SetMinValue(-kGranica);
                f.SetMaxValue(kGranica);
            } else if (Zakres == -1) {
                f.SetMinValue(0);
                f.SetMaxValue(0);
            }
            if (dziesietne) {
                // Two decimals are shown at least and five at most, both here and while editing;
                // the edit format leaves out the grouping spaces.
                f.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0.00###"));
                f.SetEditFormat(QStringLiteral("#0.00###"));
                if (DolaczKontrole)
                    f.OnValidate = [](db::Field& pole) {
                        // The module is looked up at each validation, not captured, so the check
                        // is skipped while no such module exists.
                        if (dtmInpQV)
                            dtmInpQV->SprawdzKwote(pole);
                    };
            } else {
                f.SetDisplayFormat(QStringLiteral("### ### ### ### ### ##0"));
                f.SetEditFormat(QStringLiteral("#0"));
            }
        } else if (CzyKolumnaDaty(f)) {
            f.SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
            f.SetEditMask(QString());
        }
    }
}
