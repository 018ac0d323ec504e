// The change of the current year and period, the unit search and filter, and the change of tab.

#include "MainForm.h"

#include "core/services/Konfiguracja.h"
#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

// Moves the window between years, periods, units and tabs. A choice in the header lists, or a
// change already made in the state by another module, ends in PrzejdzDoOkresu, which updates
// MemMain, refreshes the lists and sets the buttons again. The unit search only moves the cursor
// of the unit list, while the filter changes its contents through Listy. A change of tab takes
// over the chosen unit, then saves and reloads the supervising unit's fields, using
// m_zakladkaPoprzednia to know which tab was left.
void TMainForm::lcRokClick(bool zmianaRoku)
{
    db::MemTable* m = m_dane.MemMain;
    if (m_wypelnianie || !m)
        return;
    const QString wybrany = (zmianaRoku ? lcRok : lcOkres)->currentData().toString();
    const QString biezacy = m->FieldByName(zmianaRoku ? QStringLiteral("ROK") : QStringLiteral("OkresOkres2")).AsString();
    if (wybrany.isEmpty() || wybrany == biezacy)
        return;
    PrzejdzDoOkresu(zmianaRoku, wybrany);
}

// Goes straight to PrzejdzDoOkresu, because the state already holds the new value and lcRokClick
// would see no difference and return.
void TMainForm::PrzyjmijOkresZeStanu(bool zmianaRoku)
{
    db::MemTable* m = m_dane.MemMain;
    if (!m)
        return;
    PrzejdzDoOkresu(zmianaRoku, m->FieldByName(zmianaRoku ? QStringLiteral("ROK") : QStringLiteral("OkresOkres2")).AsString());
}

void TMainForm::PrzejdzDoOkresu(bool zmianaRoku, const QString& wartosc)
{
    db::MemTable* m = m_dane.MemMain;
    db::SqlQuery* okresy = m_dane.rxqrOkresD;
    if (!m || !okresy || wartosc.isEmpty())
        return;
    try {
        if (zmianaRoku) {
            // When the change came from the state itself, ROK is already equal and no edit is
            // made; the list of periods is still reloaded.
            if (m->FieldByName(QStringLiteral("ROK")).AsString() != wartosc) {
                m->Edit();
                m->FieldByName(QStringLiteral("ROK")).SetAsString(wartosc);
                m->Post();
            }
            // A new year starts at its first period.
            okresy->Close();
            okresy->ParamByName(QStringLiteral("ROK")).SetAsString(wartosc);
            okresy->Open();
            okresy->First();
            if (!okresy->IsEmpty())
                UstawOkresZWiersza(*m, *okresy);
        } else {
            // The period is looked up among the periods already loaded. An unknown key returns at
            // once, leaving the state, the lists and the buttons as they were.
            if (!okresy->Locate(QStringLiteral("OpZam"), wartosc))
                return;
            UstawOkresZWiersza(*m, *okresy);
        }
        OdswiezListy();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.lcRokClick"));
    }
    // Reached after an exception too, so the buttons are set for whatever period the state now
    // holds.
    ZablokujPrzyciski();
    UstawPrzyciskiWgUprawnien();
}

// An empty text returns to the first unit. The id field needs a whole number: " 12 " is trimmed
// and looks for ID_QV 12, while "12a" shows the message and leaves the cursor in place. The other
// two fields search by name or REGON, ignoring case and accepting a partial value.
void TMainForm::SzukajJednostki(QLineEdit* edycja)
{
    db::SqlQuery* qv = rxqrQVObs();
    if (!qv || !qv->Active())
        return;
    const QString tekst = edycja->text();
    if (tekst.isEmpty()) {
        qv->First();
        return;
    }
    if (edycja == edLocQVid) {
        bool liczba = false;
        const int id = tekst.trimmed().toInt(&liczba);
        if (!liczba) {
            PokazKomunikat(QStringLiteral("Błąd wyszukiwania. Spróbuj ponownie! "), 0x12);
            return;
        }
        qv->Locate(QStringLiteral("ID_QV"), id);
        return;
    }
    const QString pole = edycja == edLocQV ? QStringLiteral("NAZWA") : QStringLiteral("REGON");
    qv->Locate(pole, tekst, db::CaseInsensitive | db::PartialKey);
}

void TMainForm::Button1Click()
{
    btnFiltry->setChecked(false);
    // The order is the index of the checked radio button, so the second one gives 1; with none
    // checked it stays 0.
    int porzadek = 0;
    for (int i = 0; i < 3; ++i)
        if (rbUporzadkowanie[i]->isChecked())
            porzadek = i;
    if (Konfiguracja) {
        Konfiguracja->ListaQVSort = porzadek;
        // File, section and entry are set before the value, since together they address where it
        // goes. The order is saved even when there are no unit lists to filter.
        Konfiguracja->Ini.SetFileName(Konfiguracja->PlikIni);
        Konfiguracja->Ini.SetSection(QStringLiteral("Settings"));
        Konfiguracja->Ini.SetEntry(QStringLiteral("ListaQVSort"));
        Konfiguracja->Ini.SetValue(porzadek);
    }
    if (!m_dane.Listy)
        return;
    FiltryJednostek filtry;
    filtry.WNazwie = cbWNazwie->isChecked();
    filtry.Nazwa = edWNazwie->text();
    filtry.WSkroconejNazwie = cbWSkroconejNazwie->isChecked();
    filtry.SkroconaNazwa = edWSkroconejNazwie->text();
    filtry.Uporzadkowanie = porzadek;
    // The filters must be in place before OdswiezListy, which brings the lists up to date with
    // them.
    m_dane.Listy->UstawFiltry(filtry);
    try {
        OdswiezListy();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.Button1Click"));
    }
}

void TMainForm::pgMainChange()
{
    QWidget* nowa = pgMain->currentWidget();
    try {
        if (m_dane.Listy) {
            // The tab is passed on by its caption, so Listy depends on the text shown on the tab.
            m_dane.Listy->UstawZakladke(pgMain->tabText(pgMain->currentIndex()));
            // Leaving the unit list makes its current unit the chosen one.
            if (m_zakladkaPoprzednia == TabSheet1 && nowa != TabSheet1)
                m_dane.Listy->UstawBiezacaJednostke();
        }
        if (nowa == tabZarz && m_dane.rxqrParams) {
            m_dane.rxqrParams->Close();
            m_dane.rxqrParams->Open();
        }
        // Called on each change of tab: with false it still saves an edited memo and closes the
        // query.
        OtworzVekDop(nowa == tabZarz);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.pgMainChange"));
    }
    // Set outside the try, so a failed change does not leave the wrong previous tab for the next
    // one.
    m_zakladkaPoprzednia = nowa;
    PokazUwagi();
    AktualizujAkcje();
}

// Saves the memo of the open row, then loads the row for the current ID_VEK or empties the fields.
// The save must come before Close, while the query still stands on the old row; only UWAGI is
// written back.
void TMainForm::OtworzVekDop(bool otworz)
{
    if (m_vekDop->Active() && !m_vekDop->IsEmpty() && memVekDopUwagi->document()->isModified()) {
        m_vekDop->Edit();
        m_vekDop->FieldByName(QStringLiteral("UWAGI")).SetAsString(memVekDopUwagi->toPlainText());
        m_vekDop->Post();
    }
    m_vekDop->Close();
    const bool jest = otworz && m_dane.MemMain && m_dane.MemMain->Active();
    if (jest) {
        m_vekDop->ParamByName(QStringLiteral("ID_VEK")).SetValue(m_dane.MemMain->FieldByName(QStringLiteral("ID_VEK")).Value());
        m_vekDop->Open();
    }
    // Without a row the fields are emptied and disabled, so nothing can be typed that has no row
    // to go to.
    const bool wiersz = jest && !m_vekDop->IsEmpty();
    for (QLineEdit* e : edVekDop) {
        // Each field carries its column name in the "pole" property, so a field added to edVekDop
        // needs that property.
        e->setText(wiersz ? m_vekDop->FieldByName(e->property("pole").toString()).AsString() : QString());
        e->setModified(false);
        e->setEnabled(wiersz);
    }
    memVekDopUwagi->setPlainText(wiersz ? m_vekDop->FieldByName(QStringLiteral("UWAGI")).AsString() : QString());
    // Loaded text counts as unmodified, so the next call writes only after a real edit.
    memVekDopUwagi->document()->setModified(false);
    memVekDopUwagi->setEnabled(wiersz);
}
