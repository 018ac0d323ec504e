/*
 * Guides the typing of classified rows in a report grid: codes are looked up in dictionaries, a
 * missing or unknown one brings up a drop-down list, and a row is posted on entering an amount
 * column. Podlacz hooks the handlers onto the tables and the grid; column and focus events lead to
 * SprawdzPodzialke, which hands over to the check of the current column, and posting runs
 * SprawdzWiersz. StanPustego, ZapamietanyTekst, PoprzedniaKolumna and m_odmowaWiersza carry state
 * from one event to the next. Silent refusals are thrown as EAbort with no text.
 */
#include "SiatkaKlasyfikacji.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/entry/uFiltryWprowadzania.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/PokazKomunikat.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

const QString kBrakPodzialki = QStringLiteral("Nie ma takiej podziałki klasyfikacyjnej.");
const QString kNegatywne = QStringLiteral("Sprawozdanie negatywne! Czy na pewno chcesz edytować?");
const QString kNiepelne = QStringLiteral("Niepełne dane\r- błędna podziałka klasyfikacyjna -\rpopraw");

bool Tak(const QString& pytanie, int rodzaj)
{
    // Only mrTak is a yes; any other result of the question counts as a refusal.
    return PokazKomunikat(pytanie, rodzaj | 0x20) == mrTak;
}

[[noreturn]] void CichePrzerwanie()
{
    // Thrown from a handler, this unwinds out of the insert, post, delete or column change under
    // way, and the empty text leaves nothing to show.
    throw EAbort(QString());
}

// The report module's post-error mode is silent (a duplicate classification refused without a
// word) for the length of a cell check, whatever ends it.
class CichyTrybPowtorzen {
public:
    // A null pointer is allowed for reports without such a mode, and the guard then does nothing.
    // The earlier value is kept, so nested guards restore correctly.
    explicit CichyTrybPowtorzen(short* tryb) : m_tryb(tryb), m_poprzedni(tryb ? *tryb : 0)
    {
        if (m_tryb)
            *m_tryb = 0;
    }
    ~CichyTrybPowtorzen()
    {
        if (m_tryb)
            *m_tryb = m_poprzedni;
    }
    // A copy would write the saved mode back a second time, possibly after someone else had
    // changed it.
    CichyTrybPowtorzen(const CichyTrybPowtorzen&) = delete;
    CichyTrybPowtorzen& operator=(const CichyTrybPowtorzen&) = delete;

private:
    short* m_tryb;
    short m_poprzedni;
};

} // namespace

// The four dictionary sources are children of this object and go with it. The grid and the lists
// are only borrowed, and the code accepts null for each of them here.
TSiatkaKlasyfikacji::TSiatkaKlasyfikacji(const UstawieniaSiatki& ustawienia, ui::DataGrid* grid, ui::LookupList* look1,
                                         ui::LookupList* look2, QObject* parent)
    : QObject(parent),
      m_u(ustawienia),
      m_grid(grid),
      m_look1(look1),
      m_look2(look2),
      m_zrodloDzialow(new db::DataSource(ustawienia.Dzialy, this)),
      m_zrodloRozdzialow(new db::DataSource(ustawienia.Rozdzialy, this)),
      m_zrodloParagrafow(new db::DataSource(ustawienia.Paragrafy, this)),
      m_zrodloCzwartych(new db::DataSource(ustawienia.Czwarte, this))
{
    for (ui::LookupList* l : {m_look1, m_look2}) {
        if (!l)
            continue;
        l->hide();
        l->OnCloseUp = [this](ui::LookupList& lista, bool przyjeta) { LookCloseUp(lista, przyjeta); };
        l->OnKeyDown = [this](ui::LookupList& lista, int& klawisz, Qt::KeyboardModifiers) {
            if (klawisz == Qt::Key_Escape)
                LookEscape(lista);
        };
    }
}

TSiatkaKlasyfikacji::~TSiatkaKlasyfikacji()
{
    // The handlers capture this object, so they must come off the tables and the grid before it is
    // gone.
    Odlacz();
}

void TSiatkaKlasyfikacji::UstawObslugeZmian(bool wlaczona)
{
    // Turned off for changes made by code: most table handlers then return at once, and a post
    // only fills empty fields. The amount check of dtmInpQV follows the same flag so that both
    // stay in step.
    m_obslugaZmian = wlaczona;
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = wlaczona;
}

// ---- events ----------------------------------------------------------------------------------

void TSiatkaKlasyfikacji::Podlacz()
{
    // A second call changes nothing, which keeps the dataChange connection from being made twice.
    if (m_podlaczona || !m_u.Wiersze)
        return;
    m_podlaczona = true;
    db::MemTable& w = *m_u.Wiersze;
    w.BeforeInsert = [this](db::DataSet&) {
        if (!m_obslugaZmian)
            return;
        // State 2 means the user chose to leave the report empty. Adding a row then needs a yes,
        // which moves the state to 1; a no stops the insert before a row exists.
        if (StanPustego == 2) {
            if (!Tak(kNegatywne, 0x8))
                CichePrzerwanie();
            StanPustego = 1;
        }
        if (m_grid)
            m_grid->setSelectedIndex(0);
        PrzewinDoLewej();
        // The codes must be read before the insert, while the current record is still the old row.
        // AfterInsert copies DZIAL from them and PodpowiedzRozdzial offers ROZDZIAL.
        OstatniDzial = Tekst(QStringLiteral("DZIAL"));
        OstatniRozdzial = Tekst(QStringLiteral("ROZDZIAL"));
        OstatniParagraf = Tekst(QStringLiteral("PAR"));
    };
    w.AfterInsert = [this](db::DataSet& ds) {
        if (!m_obslugaZmian)
            return;
        // Amounts of a new row start at 0 instead of null; names without a field in the table are
        // passed over.
        for (const QString& k : m_u.Kwoty)
            if (db::Field* f = ds.FindField(k))
                f->SetAsFloat(0);
        if (!OstatniDzial.isEmpty())
            ds.FieldByName(QStringLiteral("DZIAL")).SetAsString(OstatniDzial);
    };
    w.BeforePost = [this](db::DataSet& ds) { SprawdzWiersz(ds); };
    w.AfterPost = [this](db::DataSet&) {
        m_odmowaWiersza = false;
        ZmianaDanych();
    };
    w.BeforeDelete = [this](db::DataSet&) {
        // Deletion by the user is silently refused when Otwarta() is false; deletion by code with
        // the handling off goes through.
        if (m_obslugaZmian && !Otwarta())
            CichePrzerwanie();
    };
    w.AfterDelete = [this](db::DataSet&) {
        if (!m_obslugaZmian)
            return;
        ZmianaDanych();
        if (m_grid)
            m_grid->setSelectedIndex(0);
    };
    w.AfterCancel = [this](db::DataSet&) {
        m_odmowaWiersza = false;
        if (!m_obslugaZmian || !m_grid)
            return;
        m_grid->setSelectedIndex(0);
        PrzewinDoLewej();
    };
    if (m_u.Sumy)
        m_u.Sumy->AfterPost = [this](db::DataSet&) { ZmianaDanych(); };
    if (m_u.ZrodloWierszy)
        m_polaczenia << connect(m_u.ZrodloWierszy, &db::DataSource::dataChange, this, [this](db::Field* pole) {
            // A field the clerk changed may cure what the row check refused; a move to another row
            // leaves the refused one behind.
            m_odmowaWiersza = m_odmowaWiersza && !pole && WierszWEdycji();
            // A change of the whole row (a move, a post), not of one field being typed.
            if (pole || !m_obslugaZmian)
                return;
            const db::DataSetState s = m_u.Wiersze->State();
            // Sums are not recomputed while a row is still being typed; the change that follows
            // its post does that.
            if (s == db::DataSetState::Edit || s == db::DataSetState::Insert)
                return;
            if (m_u.Naglowek && m_u.Naglowek->Active() && Otwarta())
                PrzeliczRozdzial();
        });
    if (m_grid) {
        m_grid->OnColExit = [this](ui::DataGrid&) { GridColExit(); };
        m_grid->OnColEnter = [this](ui::DataGrid&, int poprzednia) { GridColEnter(poprzednia); };
        m_grid->OnExit = [this](ui::DataGrid&, QWidget* fokus) { GridExit(fokus); };
        m_grid->OnKeyDown = [this](ui::DataGrid&, int& klawisz, Qt::KeyboardModifiers m) { GridKeyDown(klawisz, m); };
        m_grid->OnKeyPress = [this](ui::DataGrid& g, QChar& ch) { FiltrujKlawiszGrida(&g, ch, true); };
    }
}

void TSiatkaKlasyfikacji::Odlacz()
{
    if (!m_podlaczona)
        return;
    m_podlaczona = false;
    if (m_u.Wiersze) {
        db::MemTable& w = *m_u.Wiersze;
        // Assigning null empties the handler slots whole, so a handler put there by other code
        // after Podlacz would be lost as well.
        w.BeforeInsert = w.AfterInsert = w.BeforePost = w.AfterPost = nullptr;
        w.BeforeDelete = w.AfterDelete = w.AfterCancel = nullptr;
    }
    if (m_u.Sumy)
        m_u.Sumy->AfterPost = nullptr;
    for (const QMetaObject::Connection& c : m_polaczenia)
        disconnect(c);
    m_polaczenia.clear();
    if (m_grid) {
        m_grid->OnColExit = nullptr;
        m_grid->OnColEnter = nullptr;
        m_grid->OnExit = nullptr;
        m_grid->OnKeyDown = nullptr;
        m_grid->OnKeyPress = nullptr;
    }
}

void TSiatkaKlasyfikacji::ZmianaDanych()
{
    if (m_obslugaZmian && OznaczZmiane)
        OznaczZmiane();
}

// ---- helpers ---------------------------------------------------------------------------------

bool TSiatkaKlasyfikacji::WierszWEdycji() const
{
    const db::DataSetState s = m_u.Wiersze->State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

QString TSiatkaKlasyfikacji::Tekst(const QString& pole) const
{
    const db::Field* f = m_u.Wiersze && m_u.Wiersze->Active() ? m_u.Wiersze->FindField(pole) : nullptr;
    // A closed table, a missing field and a blank value all read as empty text, so callers can ask
    // for PAR4 even where the table has no such field.
    return f ? f->AsString().trimmed() : QString();
}

void TSiatkaKlasyfikacji::UstawTekst(const QString& pole, const QString& tekst)
{
    // A field can be set only in a row under edit, so editing is started when needed. Empty text
    // is stored as null, not as an empty string.
    if (!WierszWEdycji())
        m_u.Wiersze->Edit();
    if (tekst.isEmpty())
        m_u.Wiersze->FieldByName(pole).Clear();
    else
        m_u.Wiersze->FieldByName(pole).SetAsString(tekst);
}

bool TSiatkaKlasyfikacji::PytajONegatywne()
{
    if (!Tak(kNegatywne, 0x8))
        return false;
    StanPustego = 1;
    return true;
}

bool TSiatkaKlasyfikacji::ZadnaListaRozwinieta() const
{
    return !(m_look1 && m_look1->isDroppedDown()) && !(m_look2 && m_look2->isDroppedDown());
}

bool TSiatkaKlasyfikacji::ListaMaFokus() const
{
    QWidget* f = QApplication::focusWidget();
    // The focus may sit in the list itself, in a child of it or in its drop-down view. The view is
    // tested apart because it need not be a child of the list.
    for (ui::LookupList* l : {m_look1, m_look2})
        if (l && f && (f == l || l->isAncestorOf(f) || (l->listView() && (f == l->listView() || l->listView()->isAncestorOf(f)))))
            return true;
    return false;
}

void TSiatkaKlasyfikacji::PrzewinDoLewej()
{
    if (m_grid)
        m_grid->scrollToLeftEdge();
}

void TSiatkaKlasyfikacji::PokazListe(ui::LookupList* lista, const QString& pole, db::DataSet* slownik, const QString& wyswietlane,
                                     bool strzalkaWDol)
{
    if (!lista || !m_grid)
        return;
    // The dictionary is recognised by its pointer; whatever is not one of the first three is taken
    // for the fourth-digit dictionary.
    db::DataSource* zrodlo = slownik == m_u.Dzialy       ? m_zrodloDzialow
                             : slownik == m_u.Rozdzialy  ? m_zrodloRozdzialow
                             : slownik == m_u.Paragrafy ? m_zrodloParagrafow
                                                        : m_zrodloCzwartych;
    lista->setDataSource(m_u.ZrodloWierszy);
    lista->setDataField(pole);
    lista->setListSource(zrodlo);
    lista->setKeyField(pole);
    lista->setDisplayFields(wyswietlane);
    // The place is taken from the selected column, so the cursor must still stand in the column
    // being checked when this is called.
    lista->placeOverHeader(m_grid, m_grid->selectedIndex());
    lista->show();
    lista->raise();
    lista->dropDown();
    lista->setFocus();
    if (strzalkaWDol)
        QCoreApplication::postEvent(lista, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

bool TSiatkaKlasyfikacji::OstatniaKolumnaKlasyfikacji(ui::LookupList& lista) const
{
    // The last code column is PAR4 where the fourth digit is kept and PAR elsewhere. LookCloseUp
    // posts the row only after a choice in that column.
    const QString ostatnie = m_u.CzwartaCyfra ? QStringLiteral("PAR4") : QStringLiteral("PAR");
    return lista.dataField().compare(ostatnie, Qt::CaseInsensitive) == 0;
}

// ---- the cell check --------------------------------------------------------------------------

bool TSiatkaKlasyfikacji::SprawdzPodzialke(bool Wymus)
{
    // The result is true only when a list has been opened. False covers a valid code, a column
    // without a dictionary, a report that may not be changed and an entry that was given up.
    if (ZBufora || !MozeModyfikowac || !m_u.Wiersze || !m_u.Wiersze->CanModify() || !m_grid)
        return false;
    const int kolumna = m_grid->selectedIndex();
    // A list left from the previous cell is hidden and cut off from its dictionary before the
    // checks below move the dictionary's cursor.
    if (kolumna < m_u.PierwszaKwota)
        for (ui::LookupList* l : {m_look1, m_look2})
            if (l) {
                l->hide();
                l->setListSource(nullptr);
            }
    CichyTrybPowtorzen cichy(m_u.TrybPowtorzen);
    // A forced check in a report left empty asks first. After a no the state stays 2, and the
    // column checks give up on an empty or unknown code.
    if (Wymus && StanPustego == 2)
        PytajONegatywne();
    if (kolumna == m_u.KolumnaDzialu)
        return SprawdzDzial(Wymus);
    if (kolumna == m_u.KolumnaRozdzialu)
        return SprawdzRozdzial(Wymus);
    if (kolumna == m_u.KolumnaParagrafu)
        return SprawdzParagraf(Wymus);
    if (m_u.CzwartaCyfra && kolumna == m_u.KolumnaCzwartej)
        return SprawdzCzwarta(Wymus);
    return false;
}

// The question of a classification column left empty in a report of no rows: Yes leaves the
// report empty (the row begun is dropped), No goes on asking for the code.
void TSiatkaKlasyfikacji::ZapytajOPustym(const QString& pytanie)
{
    db::MemTable& w = *m_u.Wiersze;
    if (!Tak(pytanie, 0x1)) {
        // State 0 keeps the ROZDZIAL and PAR checks from asking again, since they ask only in
        // state 1. SprawdzDzial may return to 1 when it finds DZIAL empty.
        StanPustego = 0;
        return;
    }
    StanPustego = 2;
    // Cancel drops only the row being typed. One row already stored may remain, and it is deleted
    // so that the table really ends with none.
    if (WierszWEdycji())
        w.Cancel();
    if (w.RecordCount() == 1) {
        w.First();
        w.Delete();
    }
}

bool TSiatkaKlasyfikacji::SprawdzDzial(bool Wymus)
{
    db::MemTable& w = *m_u.Wiersze;
    QString dzial = Tekst(QStringLiteral("DZIAL"));
    if (!dzial.isEmpty())
        StanPustego = 0;
    else if (MoznaPustePrzekazac())
        StanPustego = 1;
    // Only a forced check pads the code: with F5 "10" becomes "010" before the lookup, while "600"
    // is already full length. On leaving the column the text is looked up as typed.
    if (Wymus && !dzial.isEmpty() && WierszWEdycji()) {
        dzial = dzial.rightJustified(3, u'0');
        UstawTekst(QStringLiteral("DZIAL"), dzial);
    }
    const bool jest = !dzial.isEmpty() && m_u.Dzialy && m_u.Dzialy->Locate(QStringLiteral("DZIAL"), dzial);
    if (!Wymus && jest)
        return false;
    // The list writes its choice into a row, so an empty table gets one first, unless the report
    // was chosen to stay empty.
    if (StanPustego != 2 && w.IsEmpty() && w.State() != db::DataSetState::Insert)
        w.Append();
    // The code is remembered before a dictionary value replaces it below; LookEscape puts this
    // text back.
    ZapamietanyTekst = dzial;
    if (!jest) {
        if (!dzial.isEmpty())
            PokazKomunikat(m_u.BrakDzialu.isEmpty() ? kBrakPodzialki : m_u.BrakDzialu, 0x2);
        // The question comes only on leaving the column, with no code typed and at most one row,
        // so a report already holding several rows is never offered for emptying here.
        if (!Wymus && StanPustego == 1 && dzial.isEmpty() && w.RecordCount() <= 1) {
            ZapytajOPustym(QStringLiteral("Dział pusty! Czy chcesz pozostawić sprawozdanie pustym?"));
        }
        if (StanPustego == 2)
            return false;
        if (m_u.Dzialy && m_u.Dzialy->Active() && !m_u.Dzialy->IsEmpty()) {
            m_u.Dzialy->First();
            // The first dictionary code is written into the cell, so the list opens on an existing
            // entry. UstawTekst starts the editing by itself; the branch below starts it when
            // there is no code to write.
            UstawTekst(QStringLiteral("DZIAL"), m_u.Dzialy->FieldByName(QStringLiteral("DZIAL")).AsString().trimmed());
        } else if (!WierszWEdycji()) {
            w.Edit();
        }
    }
    PokazListe(m_look1, QStringLiteral("DZIAL"), m_u.Dzialy, QStringLiteral("DZIAL;NAZWA"), false);
    return true;
}

bool TSiatkaKlasyfikacji::SprawdzRozdzial(bool Wymus)
{
    db::MemTable& w = *m_u.Wiersze;
    const QString dzial = Tekst(QStringLiteral("DZIAL"));
    // The dictionary of ROZDZIAL is prepared for the row's DZIAL before it is searched, so the
    // order of these steps matters.
    if (m_u.OtworzRozdzialy)
        m_u.OtworzRozdzialy(dzial);
    // A ROZDZIAL cannot be checked without its DZIAL, so the cursor is sent back to that column
    // and no list is opened.
    if (dzial.isEmpty()) {
        m_grid->setSelectedIndex(m_u.KolumnaDzialu);
        return false;
    }
    const QString rozdzial = Tekst(QStringLiteral("ROZDZIAL"));
    ZapamietanyTekst = rozdzial;
    // The search uses both codes, because a ROZDZIAL that exists under another DZIAL must not
    // pass.
    const bool jest = !rozdzial.isEmpty() && m_u.Rozdzialy &&
                      m_u.Rozdzialy->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial, rozdzial});
    if (!Wymus && jest)
        return false;
    if (m_u.Dzialy)
        m_u.Dzialy->Locate(QStringLiteral("DZIAL"), dzial);
    if (!jest) {
        if (!rozdzial.isEmpty())
            PokazKomunikat(kBrakPodzialki, 0x2);
        if (!Wymus && StanPustego == 1 && rozdzial.isEmpty() && w.RecordCount() <= 1) {
            ZapytajOPustym(QStringLiteral("Rozdział pusty! Czy chcesz pozostawić sprawozdanie pustym?"));
        }
        if (StanPustego == 2)
            return false;
        if (m_u.Rozdzialy && m_u.Rozdzialy->Active() && !m_u.Rozdzialy->IsEmpty()) {
            m_u.Rozdzialy->First();
            UstawTekst(QStringLiteral("ROZDZIAL"), m_u.Rozdzialy->FieldByName(QStringLiteral("ROZDZIAL")).AsString().trimmed());
        }
    }
    PokazListe(m_look1, QStringLiteral("ROZDZIAL"), m_u.Rozdzialy, QStringLiteral("ROZDZIAL;NAZWA"), false);
    return true;
}

bool TSiatkaKlasyfikacji::SprawdzParagraf(bool Wymus)
{
    db::MemTable& w = *m_u.Wiersze;
    QString par = Tekst(QStringLiteral("PAR"));
    ZapamietanyTekst = par;
    // Short codes are padded on an ordinary check too, but only in a row under edit: "20" becomes
    // "020". Longer text is left alone.
    if (!par.isEmpty() && WierszWEdycji() && par.size() < 3) {
        par = par.rightJustified(3, u'0');
        UstawTekst(QStringLiteral("PAR"), par);
    }
    // A doubled position keeps its suffix ("091_1") and is never valid here.
    const bool jest = !par.isEmpty() && par.size() <= 3 && m_u.Paragrafy && m_u.Paragrafy->Locate(QStringLiteral("PAR"), par);
    if (!Wymus && jest)
        return false;
    if (!jest) {
        if (!par.isEmpty())
            PokazKomunikat(kBrakPodzialki, 0x2);
        // A single row counts as an empty report here only in the Edit state; the DZIAL and
        // ROZDZIAL checks accept a record count up to 1 in any state.
        const bool pustaTabela = w.IsEmpty() || (w.RecordCount() == 1 && w.State() == db::DataSetState::Edit);
        if (!Wymus && StanPustego == 1 && par.isEmpty() && pustaTabela) {
            ZapytajOPustym(QStringLiteral("Paragraf pusty! Czy chcesz pozostawić sprawozdanie pustym?"));
        }
        if (StanPustego == 2)
            return false;
        if (m_u.Paragrafy && m_u.Paragrafy->Active() && !m_u.Paragrafy->IsEmpty()) {
            m_u.Paragrafy->First();
            UstawTekst(QStringLiteral("PAR"), m_u.Paragrafy->FieldByName(QStringLiteral("PAR")).AsString().trimmed());
        }
    }
    // The last code column uses the second list. With a fourth digit that is PAR4, so PAR takes
    // the first list; without it PAR is last and takes the second.
    PokazListe(m_u.CzwartaCyfra ? m_look1 : m_look2, QStringLiteral("PAR"), m_u.Paragrafy, QStringLiteral("PAR;NAZWA"), false);
    return true;
}

bool TSiatkaKlasyfikacji::SprawdzCzwarta(bool Wymus)
{
    const QString cyfra = Tekst(QStringLiteral("PAR4"));
    ZapamietanyTekst = cyfra;
    const bool jest = !cyfra.isEmpty() && m_u.Czwarte && m_u.Czwarte->Locate(QStringLiteral("PAR4"), cyfra);
    if (!Wymus && jest)
        return false;
    if (!jest) {
        if (!cyfra.isEmpty())
            PokazKomunikat(kBrakPodzialki, 0x2);
        // Unlike the other checks, this one only moves the dictionary to its first entry and
        // writes nothing into the cell. The list is opened with a Down key posted to it.
        if (m_u.Czwarte && m_u.Czwarte->Active())
            m_u.Czwarte->First();
        if (StanPustego == 2)
            return false;
        if (!WierszWEdycji())
            m_u.Wiersze->Edit();
    }
    PokazListe(m_look2, QStringLiteral("PAR4"), m_u.Czwarte, QStringLiteral("PAR4;NAZWA"), true);
    return true;
}

// ---- the row check ---------------------------------------------------------------------------

bool TSiatkaKlasyfikacji::WierszPoprawny()
{
    // The codes are tested from DZIAL downwards because the ROZDZIAL dictionary depends on the one
    // before. The test moves the dictionaries' cursors, so it is not free of side effects.
    const QString dzial = Tekst(QStringLiteral("DZIAL"));
    const QString rozdzial = Tekst(QStringLiteral("ROZDZIAL"));
    const QString par = Tekst(QStringLiteral("PAR"));
    const QString cyfra = Tekst(QStringLiteral("PAR4"));
    if (dzial.isEmpty() || !m_u.Dzialy || !m_u.Dzialy->Locate(QStringLiteral("DZIAL"), dzial))
        return false;
    if (m_u.OtworzRozdzialy)
        m_u.OtworzRozdzialy(dzial);
    if (rozdzial.isEmpty() || !m_u.Rozdzialy ||
        !m_u.Rozdzialy->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial, rozdzial}))
        return false;
    // A doubled position such as "091_1" has five characters and fails on length, before the
    // dictionary is searched.
    if (par.isEmpty() || par.size() > 3 || !m_u.Paragrafy || !m_u.Paragrafy->Locate(QStringLiteral("PAR"), par))
        return false;
    if (m_u.CzwartaCyfra && (cyfra.isEmpty() || !m_u.Czwarte || !m_u.Czwarte->Locate(QStringLiteral("PAR4"), cyfra)))
        return false;
    return true;
}

bool TSiatkaKlasyfikacji::KlasyfikacjaKompletna() const
{
    // Only presence is tested here, not validity. A negative KolumnaParagrafu marks a grid without
    // PAR, and PAR4 is required only where the fourth digit is kept.
    return !Tekst(QStringLiteral("DZIAL")).isEmpty() && !Tekst(QStringLiteral("ROZDZIAL")).isEmpty() &&
           (m_u.KolumnaParagrafu < 0 || !Tekst(QStringLiteral("PAR")).isEmpty()) && (!m_u.CzwartaCyfra || !Tekst(QStringLiteral("PAR4")).isEmpty());
}

void TSiatkaKlasyfikacji::SprawdzWiersz(db::DataSet& ds)
{
    if (!m_obslugaZmian) {
        // Rows posted by code are not checked against the dictionaries; only their empty fields
        // are filled.
        ZerujPustePola(&ds);
        return;
    }
    // A new row with a code still missing is refused without a message, and the cursor returns to
    // the first column, where the codes begin to be typed.
    if (!KlasyfikacjaKompletna() && ds.State() == db::DataSetState::Insert) {
        if (m_grid)
            m_grid->setSelectedIndex(0);
        CichePrzerwanie();
    }
    // The message appears only when the cursor is past the first column. From an amount column it
    // moves back to column 0; from a code column it stays where it is.
    if (!WierszPoprawny() && m_grid && m_grid->selectedIndex() > 0) {
        PokazKomunikat(kNiepelne, 0x2);
        if (m_grid->selectedIndex() >= m_u.PierwszaKwota)
            m_grid->setSelectedIndex(0);
        CichePrzerwanie();
    }
    ZerujPustePola(&ds);
}

// ---- moving between columns ------------------------------------------------------------------

void TSiatkaKlasyfikacji::GridColExit()
{
    const int kolumna = m_grid->selectedIndex();
    // Stored before any early return, since GridColEnter needs it to tell the direction of the
    // move and where to go back to.
    PoprzedniaKolumna = kolumna;
    if (ZBufora || !Otwarta())
        return;
    // A click on another cell is the clerk's choice of where to type next: an empty code cell is
    // left as it is, for the row check asks for the whole classification when the row is posted.
    // Dropping the cell's list instead would take the keys meant for the clicked cell as a code.
    if (m_grid->movingByMouse() && CzyKolumnaKlasyfikacji(kolumna))
        if (const db::Field* f = m_grid->columnField(kolumna); f && f->AsString().trimmed().isEmpty())
            return;
    SprawdzPodzialke(false);
    if (CzyKolumnaKlasyfikacji(kolumna)) {
        const db::Field* f = m_grid->columnField(kolumna);
        // The check may have filled the cell with the first dictionary code. If it is still empty,
        // the move is stopped and the cursor stays in the column.
        if (f && f->AsString().trimmed().isEmpty())
            CichePrzerwanie();
    }
    // Leaving an amount column recomputes the sums, but not while a list is down, because the
    // row's code is then still being chosen.
    if (m_obslugaZmian && ZadnaListaRozwinieta() && kolumna >= m_u.PierwszaKwota && m_u.Naglowek && m_u.Naglowek->Active())
        PrzeliczRozdzial();
}

void TSiatkaKlasyfikacji::GridColEnter(int)
{
    const int kolumna = m_grid->selectedIndex();
    // Columns below 6 show the left edge, columns above 9 the stored scroll position, and columns
    // 6 to 9 leave the view as it is.
    PrzewinDoKolumny(kolumna, 6, 9);

    // A row whose classification a click left incomplete is posted once it is complete.
    if (kolumna >= m_u.PierwszaKwota && WierszWEdycji() && !m_odmowaWiersza && !(m_grid->movingByMouse() && !KlasyfikacjaKompletna())) {
        try {
            // Posting on entry to an amount column checks the codes before any amount is typed, so
            // a refused row is caught early.
            ZapiszRekord(m_u.Wiersze, true, true);
        } catch (...) {
            // The column is copied first because GridColExit overwrites PoprzedniaKolumna, and
            // moving the cursor below may bring that about.
            const int wstecz = PoprzedniaKolumna;
            if (CzyKolumnaKlasyfikacji(wstecz) && WierszWEdycji())
                if (db::Field* f = m_grid->columnField(wstecz))
                    f->SetAsString(ZapamietanyTekst);
            // Set before the cursor moves, so that another column entry does not try to post the
            // same refused row again. A changed field, another row, a post or a cancel clears it.
            m_odmowaWiersza = WierszWEdycji();
            m_grid->setSelectedIndex(wstecz);
            CichePrzerwanie();
        }
    }

    if (KolumnaDoOminiecia(kolumna)) {
        PrzejdzDoEdytowalnej(kolumna);
        return;
    }
    PodpowiedzRozdzial(kolumna);
}

void TSiatkaKlasyfikacji::PrzewinDoKolumny(int kolumna, int przedKolumna, int zaKolumna)
{
    if (kolumna < przedKolumna)
        PrzewinDoLewej();
    else if (kolumna > zaKolumna && m_grid->horizontalPosition() != m_u.PozycjaPrzewiniecia)
        m_grid->scrollToPosition(m_u.PozycjaPrzewiniecia);
}

bool TSiatkaKlasyfikacji::KolumnaDoOminiecia(int kolumna) const
{
    // In a grid that is read-only as a whole no column is skipped, so the user can still walk
    // through all the cells.
    const bool edytowalna = m_grid->options().testFlag(ui::GridOption::Editing) && m_u.Wiersze->CanModify();
    return edytowalna && !m_grid->columnEditable(kolumna);
}

void TSiatkaKlasyfikacji::PrzejdzDoEdytowalnej(int kolumna)
{
    // The search goes on in the direction of the move: coming from column 5 to a locked column 6
    // it tries 7 next, and coming from 7 it tries 5.
    const int krok = PoprzedniaKolumna < kolumna ? 1 : -1;
    const int ostatnia = m_grid->columnCount() - 1;
    int k = kolumna;
    while (k > 0 && k < ostatnia && !(m_grid->column(k).visible && m_grid->columnEditable(k)))
        k += krok;
    // The loop also stops at either end of the grid, where the column may be hidden or locked, so
    // it is tested once more. If it fails, a move to the first column of the next row is queued.
    if (m_grid->column(k).visible && m_grid->columnEditable(k))
        m_grid->setSelectedIndex(k);
    else
        m_grid->queueNextRowFirstColumn();
}

void TSiatkaKlasyfikacji::PodpowiedzRozdzial(int kolumna)
{
    // The earlier ROZDZIAL is offered only in a new row whose DZIAL is still the copied one; under
    // another DZIAL it could be a wrong code.
    if (kolumna == m_u.KolumnaRozdzialu && m_u.Wiersze->State() == db::DataSetState::Insert &&
        Tekst(QStringLiteral("DZIAL")) == OstatniDzial && !OstatniRozdzial.isEmpty())
        m_u.Wiersze->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(OstatniRozdzial);
}

void TSiatkaKlasyfikacji::GridExit(QWidget* nowyFokus)
{
    if (ZBufora || !Otwarta())
        return;
    // Focus passing to one of the grid's own lists is still part of typing the cell, so the row is
    // neither checked nor posted.
    for (ui::LookupList* l : {m_look1, m_look2})
        if (l && nowyFokus && (nowyFokus == l || l->isAncestorOf(nowyFokus) || nowyFokus == l->listView()))
            return;
    try {
        SprawdzPodzialke(false);
        if (ZadnaListaRozwinieta() && CzyKolumnaKlasyfikacji(m_grid->selectedIndex())) {
            ZapiszRekord(m_u.Wiersze, false, true);
            // After the post the current cell is checked again, unless a list has taken the focus
            // or the report was left empty.
            if (!ListaMaFokus() && StanPustego != 2)
                SprawdzPodzialke(false);
        }
    } catch (...) {
        // The focus is brought back to the refused row before the error is passed on to the
        // caller.
        m_grid->setFocus();
        throw;
    }
}

void TSiatkaKlasyfikacji::GridKeyDown(int& klawisz, Qt::KeyboardModifiers modyfikatory)
{
    if (ZBufora || !Otwarta())
        return;
    if (klawisz == Qt::Key_F5) {
        // Zeroing the key marks it as used, so the grid does not act on it as well.
        klawisz = 0;
        SprawdzPodzialke(true);
    } else if (klawisz == Qt::Key_Delete && modyfikatory == Qt::ShiftModifier) {
        klawisz = 0;
        db::Field* f = m_grid->selectedField();
        if (!f || !m_u.Wiersze->CanModify() || m_u.Wiersze->IsEmpty())
            return;
        // The selected field can be changed only in a row under edit, and a browsed row is not.
        if (m_u.Wiersze->State() == db::DataSetState::Browse)
            m_u.Wiersze->Edit();
        // A code is cleared to null so that the checks see it as missing, while an amount becomes
        // 0, as in a new row.
        if (CzyKolumnaKlasyfikacji(m_grid->selectedIndex()))
            f->Clear();
        else
            f->SetAsFloat(0);
    }
}

void TSiatkaKlasyfikacji::LookCloseUp(ui::LookupList& lista, bool przyjeta)
{
    // Both lists are hidden and the grid gets the focus before the post below, so a refused post
    // leaves the user in the grid.
    for (ui::LookupList* l : {m_look1, m_look2})
        if (l)
            l->hide();
    m_grid->setFocus();
    if (!przyjeta || !OstatniaKolumnaKlasyfikacji(lista) || !WierszWEdycji())
        return;
    try {
        ZapiszRekord(m_u.Wiersze, true, true);
    } catch (...) {
        // When the post is refused, the remembered code replaces the choice and the cursor goes
        // back. The error ends here and is not passed on.
        if (WierszWEdycji())
            UstawTekst(lista.dataField(), ZapamietanyTekst);
        m_grid->setSelectedIndex(PoprzedniaKolumna);
    }
}

void TSiatkaKlasyfikacji::LookEscape(ui::LookupList& lista)
{
    // The cell gets back the text it had before the list opened: if it was empty and the check put
    // the first dictionary code there, Escape clears it again.
    UstawTekst(lista.dataField(), ZapamietanyTekst);
    m_grid->setSelectedIndex(PoprzedniaKolumna);
    if (PoprzedniaKolumna < 6)
        PrzewinDoLewej();
}
