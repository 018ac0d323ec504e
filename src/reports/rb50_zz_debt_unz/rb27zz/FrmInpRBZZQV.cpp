// The Rb-27ZZ window: its controls and tables, filling them from the module's rows and writing them
// back, and the opener.

#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"

#include "reports/rb50_zz_debt_unz/rb27zz/PomocnikiRBZZ.h"
#include "reports/rb50_zz_debt_unz/rb27zz/SiatkiRBZZ.h"

#include "reports/rb3x/ElementyOknaRb3x.h"
#include "reports/rb3x/OtwieraczRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HeadingBand.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Edits a Rb-27ZZ report on three tabs: the classification rows with their chapter sums, and two
// supplementary parts whose tables belong to dtmInpRBZZQV. WypelnijZakladki divides the stored
// rows between InpRBZZ and InpRBZZSUM by STATUS and sets aside those it cannot show;
// PrzepiszZakladki joins them again for saving. Gotowy, ObslugaZdarzen and m_wypelnianie keep
// filling by program from passing as the clerk's edits. The constructor must build tables, then
// layout, then events, since each step uses the one before. This pointer turns null by itself when
// the window is destroyed.
QPointer<TfrmInpRBZZQV> frmInpRBZZQV;

using rbzz::kKwoty;
using rbzz::Tekst;

namespace {

// What a main row carries between MemRBZZ and the form's tables.
const QStringList kPolaGlowne{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "UWAGI", "R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"};

// Told once at opening when stored rows repeat a classification; %1 the classifications.
const QString kPowtorzoneKlasyfikacje =
    QStringLiteral("Sprawozdanie zawiera powtórzone klasyfikacje: %1. Powtórzone wiersze nie są wyświetlane i zostaną zapisane bez zmian.");

// Both InpRBZZ and InpRBZZSUM start from these fields, so the fields of kPolaGlowne can be copied
// by name to and from either. STATUS is "0" in a classification row and "1" in a chapter's sum
// row.
void DodajPolaWiersza(db::MemTable& t)
{
    t.AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    t.AddField(QStringLiteral("CZESC"), db::FieldType::String, 5);
    t.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    t.AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    t.AddField(QStringLiteral("STATUS"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
    t.AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    for (const QString& k : kKwoty)
        t.AddField(k, db::FieldType::Float);
    t.AddField(QStringLiteral("JESTU"), db::FieldType::String, 1);
}

} // namespace

TfrmInpRBZZQV::TfrmInpRBZZQV(QWidget* parent)
    : TfrmInpRb3xQV(QStringLiteral("RBZZ"),
                    CzyOkresOd20140101() ? QStringLiteral("qv_frSprRBZZ.frf") : QStringLiteral("qv_frSprRBZZ_5.frf"),
                    CzyOkresOd20140101() ? QStringLiteral("qv_frSprRBZZ_epodpis.frf") : QStringLiteral("qv_frSprRBZZ_5_epodpis.frf"), parent)
{
    setObjectName(QStringLiteral("frmInpRBZZQV"));
    SzablonBezWersji = true;
    SzerokosciArkusza = {5, 5, 20, 20, 20, 20, 20, 20, 20, 20, 20};
    // The group's own question and sums are the form's (LiczZbiorcze).
    SumyGrupy = false;
    // Both flags must be set before UtworzTabele and UtworzUklad, which take index keys, column
    // widths and visible tabs from them; a later change would not rebuild any of these.
    CzwartaCyfra = CzyRokOd2004();
    Uzupelniajace = CzyOkresOd20060601();
    PodstawaTytulu = TytulCzesci();
    TekstTytulu = PodstawaTytulu;
    UstawZmiany(Zmieniony);
    // An existing module is reused. Only one made here gets this window as its parent, and the
    // destructor looks at that parent to decide whether the module is its own to delete.
    if (!dtmInpRBZZQV)
        dtmInpRBZZQV = new TdtmInpRBZZQV(this);
    dtmInpRBZZQV->Forma = this;
    UtworzTabele();
    UtworzUklad();
    PodlaczZdarzenia();
    resize(1000, 680);
}

TfrmInpRBZZQV::~TfrmInpRBZZQV()
{
    // The grids work on the module's tables and sources, so they are detached before the module
    // goes. A grid may still be null if construction did not get that far.
    for (TSiatkaKlasyfikacji* s : {Siatka, SiatkaA, SiatkaB})
        if (s)
            s->Odlacz();
    // Deleted here and not left to the QObject parent, which removes its children only after this
    // class's own members are gone.
    if (dtmInpRBZZQV && dtmInpRBZZQV->parent() == this)
        delete dtmInpRBZZQV.data();
    silenceChildren();
}

void TfrmInpRBZZQV::UtworzTabele()
{
    InpRBZZ = new db::MemTable(this);
    InpRBZZ->SetName(QStringLiteral("InpRBZZ"));
    DodajPolaWiersza(*InpRBZZ);
    // The unique key is what refuses a second row of the same classification; InpRBZZPostError
    // then handles the refusal. With the fourth digit in use PAR4 is part of the key, so two rows
    // that differ only in that digit are both accepted.
    InpRBZZ->AddIndex(QStringLiteral("PrimIndex"), CzwartaCyfra ? QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4;STATUS") : QStringLiteral("DZIAL;ROZDZIAL;PAR;STATUS"),
                      db::UniqueIndex);
    // The same fields as PrimIndex in another order, so sorting by paragraph changes the display
    // but not which rows count as repeats.
    InpRBZZ->AddIndex(QStringLiteral("ParIndex"), CzwartaCyfra ? QStringLiteral("PAR;PAR4;DZIAL;ROZDZIAL;STATUS") : QStringLiteral("PAR;DZIAL;ROZDZIAL;STATUS"),
                      db::UniqueIndex);
    InpRBZZ->CreateTable();
    InpRBZZ->SetIndexName(QStringLiteral("PrimIndex"));

    InpRBZZSUM = new db::MemTable(this);
    InpRBZZSUM->SetName(QStringLiteral("InpRBZZSUM"));
    DodajPolaWiersza(*InpRBZZSUM);
    InpRBZZSUM->AddField(QStringLiteral("KODN"), db::FieldType::String, 1);
    InpRBZZSUM->AddField(QStringLiteral("APAR"), db::FieldType::String, 7);
    // Each typed sum has a computed twin with "A" in front: R1 and AR1, and for the control number
    // PAR and APAR. The two lines under the grid show them side by side for comparison.
    for (const QString& k : kKwoty)
        InpRBZZSUM->AddField(u'A' + k, db::FieldType::Float);
    // At most one sum row per chapter, which lets PrzepiszZakladki find it by DZIAL and ROZDZIAL
    // alone.
    InpRBZZSUM->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL"), db::UniqueIndex);
    InpRBZZSUM->CreateTable();
    InpRBZZSUM->SetIndexName(QStringLiteral("PrimIndex"));
    // The sum table follows the current main row and shows the sums of its chapter. Code that has
    // to reach the sums of all chapters must take this link off first and restore it afterwards,
    // as WypelnijZakladki and PrzepiszZakladki do.
    InpRBZZSUM->SetMasterSource(InpRBZZ, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));

    DSInpRBZZ = new db::DataSource(InpRBZZ, this);
    DSInpRBZZSUM = new db::DataSource(InpRBZZSUM, this);
    for (db::MemTable* t : {InpRBZZ, InpRBZZSUM})
        UstawFormatyPol(t, true, 0, true);
}

void TfrmInpRBZZQV::UtworzUklad()
{
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* gora = new QHBoxLayout;
    DodajNazweCzesci(gora, PanelDanych);
    uklad->addLayout(gora);

    PC = new QTabWidget(PanelDanych);
    PC->setObjectName(QStringLiteral("PC"));
    uklad->addWidget(PC, 1);

    // ---- tab 1 ----
    auto* dane = new QWidget(PC);
    auto* u1 = new QVBoxLayout(dane);
    auto* sortowanie = new QHBoxLayout;
    sortowanie->addStretch(1);
    rb3x::UtworzPrzyciskiSortowania(dane, BtnSortD, BtnSortP);
    sortowanie->addWidget(BtnSortD);
    sortowanie->addWidget(BtnSortP);
    u1->addLayout(sortowanie);

    GridPD = new ui::DataGrid(dane);
    GridPD->setObjectName(QStringLiteral("GridPD"));
    GridPD->setDataSource(DSInpRBZZ);
    QList<ui::GridColumn> kolumny{ui::GridColumn::of(QStringLiteral("DZIAL"), QStringLiteral("1"), 40),
                                  ui::GridColumn::of(QStringLiteral("ROZDZIAL"), QStringLiteral("2"), 50),
                                  ui::GridColumn::of(QStringLiteral("PAR"), QStringLiteral("3"), CzwartaCyfra ? 39 : 50),
                                  ui::GridColumn::of(QStringLiteral("PAR4"), QStringLiteral(" "), 20)};
    // The captions carry the form's column numbers, which go on after the three of the
    // classification: i = 0 gives "4" and i = 7 gives "11".
    for (int i = 0; i < kKwoty.size(); ++i)
        kolumny << ui::GridColumn::of(kKwoty[i], QString::number(i + 4), 100);
    GridPD->setColumns(kolumny);
    // The fourth digit's column is hidden, not left out, so the amounts begin at grid column 4 in
    // either case. The heading spans, the sum lines and PierwszaKwota all count on that.
    GridPD->setColumnVisible(3, CzwartaCyfra);
    // The captions stand over their columns and follow them (the paragraph's over the fourth
    // digit's column too): columns 0-3 the classification, 4-11 the eight amounts.
    NaglowekPD = new ui::HeadingBand(GridPD, dane);
    NaglowekPD->setObjectName(QStringLiteral("NaglowekPD"));
    NaglowekPD->addHeading(QStringLiteral("Dział"), 0, 0, 0, 3);
    NaglowekPD->addHeading(QStringLiteral("Rozdział"), 1, 1, 0, 3);
    NaglowekPD->addHeading(QStringLiteral("Paragraf"), 2, 3, 0, 3);
    NaglowekPD->addHeading(QStringLiteral("Plan \r\n(po zmianach)"), 4, 4, 0, 3);
    NaglowekPD->addHeading(QStringLiteral("Należności\r\n(saldo \r\npoczątkowe \r\nplus przypisy\r\nminus odpisy)"), 5, 5, 0, 3);
    NaglowekPD->addHeading(QStringLiteral("Dochody wykonane"), 6, 7);
    NaglowekPD->addHeading(QStringLiteral("Ogółem"), 6, 6, 1, 2);
    NaglowekPD->addHeading(QStringLiteral("w tym"), 7, 7, 1);
    LblKolumna7 = NaglowekPD->addHeading(NowyWzor2010(TypSpr) ? QStringLiteral("potrącone\r\nna rzecz\r\njednostek ST")
                                                               : QStringLiteral("należne jedn.\r\nsamorządu\r\nterytorialnego"),
                                         7, 7, 2);
    LblKolumna7->setObjectName(QStringLiteral("LblKolumna7"));
    NaglowekPD->addHeading(QStringLiteral("Dochody\r\nprzekazane"), 8, 8, 0, 3);
    NaglowekPD->addHeading(QStringLiteral("Saldo końcowe"), 9, 11);
    NaglowekPD->addHeading(QStringLiteral("Należn. pozostałe do zapł."), 9, 10, 1);
    NaglowekPD->addHeading(QStringLiteral("Ogółem"), 9, 9, 2);
    NaglowekPD->addHeading(QStringLiteral("w tym\r\nzaległości"), 10, 10, 2);
    NaglowekPD->addHeading(QStringLiteral("Nadpłaty"), 11, 11, 1, 2);
    u1->addWidget(NaglowekPD);
    u1->addWidget(GridPD, 1);
    RXLook1 = new ui::LookupList(GridPD);
    RXLook1->setObjectName(QStringLiteral("RXLook1"));
    RXLook2 = new ui::LookupList(GridPD);
    RXLook2->setObjectName(QStringLiteral("RXLook2"));

    // The typed line of manual mode and the computed line stand under the columns they sum.
    auto* reczne = new ui::HeadingBand(GridPD, dane);
    Panel6 = reczne;
    Panel6->setObjectName(QStringLiteral("Panel6"));
    RxSpeedButton2 = rb3x::UtworzPrzyciskKopiowania(Panel6);
    reczne->addSection(RxSpeedButton2, 0, 1);
    auto* wyliczone = new ui::HeadingBand(GridPD, dane);
    wyliczone->setObjectName(QStringLiteral("LiniaWyliczona"));
    RxSwitch1 = rb3x::UtworzPrzelacznikSum(dane);
    sortowanie->insertWidget(0, RxSwitch1);
    const QStringList pola = QStringList{"PAR"} + kKwoty;
    // PAR comes first, so index 0 is the control number and 1 to 8 are the amounts; eventFilter
    // relies on this order in EdSum. The amount i = 1 stands under grid column 4, i = 8 under
    // column 11.
    for (int i = 0; i < pola.size(); ++i) {
        const QString podpowiedz = i == 0 ? QStringLiteral("Liczba kontrolna rozdziału") : QStringLiteral("Suma rozdziału");
        // The control number under the paragraph's columns, each sum under its amount.
        const int od = i == 0 ? 2 : i + 3, doKolumny = i == 0 ? 3 : i + 3;
        auto* typowane = rb3x::PoleSumy(Panel6, QStringLiteral("EdSum_") + pola[i], false, podpowiedz);
        typowane->bind(DSInpRBZZSUM, pola[i]);
        reczne->addSection(typowane, od, doKolumny);
        EdSum << typowane;
        auto* liczone = rb3x::PoleSumy(dane, QStringLiteral("Ed_A") + pola[i], true, podpowiedz);
        liczone->bind(DSInpRBZZSUM, u'A' + pola[i]);
        wyliczone->addSection(liczone, od, doKolumny);
        EdA << liczone;
    }
    Panel6->hide();
    u1->addWidget(Panel6);
    u1->addWidget(wyliczone);

    auto* biezacy = new QGridLayout;
    auto* etykieta = new QLabel(QStringLiteral("Bieżący wiersz"), dane);
    // The map holds the tab a control belongs to: 0 the main rows, 1 part A, 2 part B. eventFilter
    // picks the table to describe from this number.
    m_opisyWiersza.insert(etykieta, 0);
    biezacy->addWidget(etykieta, 0, 0);
    int k = 1;
    for (const char* pole : {"DZIAL", "ROZDZIAL", "PAR", "PAR4"}) {
        auto* e = rb3x::PoleSumy(dane, QStringLiteral("Ed") + QString::fromLatin1(pole), true, QString());
        e->bind(DSInpRBZZ, QString::fromLatin1(pole));
        m_opisyWiersza.insert(e, 0);
        biezacy->addWidget(e, 0, k++);
    }
    btnIsU = rb3x::UtworzPrzyciskUwagi(dane, QStringLiteral("btnIsU"));
    biezacy->addWidget(btnIsU, 0, k);
    Uwagi = new ui::FieldMemo(dane);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setMaximumHeight(44);
    Uwagi->bind(DSInpRBZZ, QStringLiteral("UWAGI"));
    biezacy->addWidget(Uwagi, 1, 0, 1, k + 1);
    u1->addLayout(biezacy);
    PC->addTab(dane, QStringLiteral("&1. Dane"));

    // Both tabs must be built before the TSiatkaDU objects below, because they create the grids
    // and lists passed to them.
    PC->addTab(UtworzZakladkeUzupelniajaca(u'A'), QStringLiteral("&2. Dane uzupełniające A"));
    PC->addTab(UtworzZakladkeUzupelniajaca(u'B'), QStringLiteral("&3. Dane uzupełniające B"));
    // Hidden tabs keep their place, so the numbers 1 and 2 tested when the page changes stay
    // right, and the controls of both parts exist in every period.
    PC->setTabVisible(1, Uzupelniajace);
    PC->setTabVisible(2, Uzupelniajace);
    PC->setCurrentIndex(0);
    Przyciski->DBNavigator1->setDataSource(DSInpRBZZ);

    UstawieniaSiatki u;
    u.Typ = TypSpr;
    u.Wiersze = InpRBZZ;
    u.ZrodloWierszy = DSInpRBZZ;
    u.Sumy = InpRBZZSUM;
    u.Naglowek = Wersje;
    // Without the report module the grid is built with no dictionary tables set here. The callback
    // keeps the plain pointer m, so the module has to outlive every use of the grid.
    if (TdtmSprawQV_RB* m = dtmSprawQV_RB) {
        u.Dzialy = m->rxqrS_Dzial;
        u.Rozdzialy = m->rxqrS_Rozdz;
        u.Paragrafy = m->rxqrS_ParD;
        u.Czwarte = m->rxqrS_ParD4;
        u.OtworzRozdzialy = [m](const QString& dzial) { m->OtworzRozdzialyDzialu(dzial); };
    }
    u.Kwoty = kKwoty;
    u.PierwszaKwota = 4;
    u.CzwartaCyfra = CzwartaCyfra;
    // -1 stands for a column the grid does not have.
    u.KolumnaCzwartej = CzwartaCyfra ? 3 : -1;
    u.IndeksGlowny = QStringLiteral("PrimIndex");
    // Asked through a callback, so switching between typed and automatic sums works without
    // building the grid again.
    u.SumyAutomatyczne = [this] { return !SumyReczne(); };
    Siatka = new TSiatkaRBZZ(*this, u, GridPD, RXLook1, RXLook2, this);
    for (QChar czesc : {QChar(u'A'), QChar(u'B')}) {
        // A copy of the main settings with the differences set below. The supplementary rows have
        // no paragraph, so their amounts begin at column 2, right after DZIAL and ROZDZIAL, and no
        // sum table is given.
        UstawieniaSiatki d = u;
        d.Wiersze = dtmInpRBZZQV->Tabela(czesc);
        d.ZrodloWierszy = dtmInpRBZZQV->Zrodlo(czesc);
        d.Sumy = nullptr;
        d.Paragrafy = nullptr;
        d.Czwarte = nullptr;
        d.Kwoty = QStringList{"R2", "R5", "R6"};
        d.PierwszaKwota = 2;
        d.KolumnaParagrafu = -1;
        d.KolumnaCzwartej = -1;
        d.CzwartaCyfra = false;
        d.BrakDzialu = QStringLiteral("Nie ma takiej klasyfikacji budżetowej.");
        auto* s = new TSiatkaDU(*this, czesc, d, SiatkaCzesci(czesc), czesc == u'B' ? dblcDUB : dblcDUA, this);
        (czesc == u'B' ? SiatkaB : SiatkaA) = s;
    }
}

QWidget* TfrmInpRBZZQV::UtworzZakladkeUzupelniajaca(QChar czesc)
{
    // Both supplementary tabs come from this one method. Conditional expressions used as
    // assignment targets, such as (b ? GridPDB : GridPDA), store each control in the member of its
    // own part, so a control added here needs a member for A and one for B.
    const bool b = czesc == u'B';
    const QString budzet = b ? QStringLiteral("budżetu vek.)") : QStringLiteral("budżetu państwa)");
    auto* z = new QWidget(PC);
    auto* u = new QVBoxLayout(z);
    auto* naglowek = new QHBoxLayout;
    for (const QString& t : {QStringLiteral("Dział"), QStringLiteral("Rozdział"),
                             QStringLiteral("Należności\r\n(z kol. 5 Rb-27ZZ \r\nw części dot. \r\n") + budzet,
                             QStringLiteral("Zaległości\r\n(z kol. 10 Rb-27ZZ \r\nw części dot. \r\n") + budzet,
                             QStringLiteral("Nadpłaty\r\n(z kol. 11 Rb-27ZZ \r\nw części dot. \r\nbudżetu państwa)")})
        naglowek->addWidget(new QLabel(t, z), 1);
    u->addLayout(naglowek);
    auto* grid = new ui::DataGrid(z);
    grid->setObjectName(b ? QStringLiteral("GridPDB") : QStringLiteral("GridPDA"));
    grid->setDataSource(dtmInpRBZZQV->Zrodlo(czesc));
    grid->setColumns({ui::GridColumn::of(QStringLiteral("DZIAL"), QStringLiteral("1"), 60),
                      ui::GridColumn::of(QStringLiteral("ROZDZIAL"), QStringLiteral("2"), 70),
                      ui::GridColumn::of(QStringLiteral("R2"), QStringLiteral("3"), 150),
                      ui::GridColumn::of(QStringLiteral("R5"), QStringLiteral("4"), 150),
                      ui::GridColumn::of(QStringLiteral("R6"), QStringLiteral("5"), 150)});
    u->addWidget(grid, 1);
    auto* lista = new ui::LookupList(grid);
    lista->setObjectName(b ? QStringLiteral("dblcDUB") : QStringLiteral("dblcDUA"));
    (b ? GridPDB : GridPDA) = grid;
    (b ? dblcDUB : dblcDUA) = lista;

    // The dział's computed control number and sums.
    auto* sumy = new QHBoxLayout;
    sumy->addWidget(new QLabel(QStringLiteral("Dział:"), z));
    // Must be a reference: the edits appended below have to land in the member list and not in a
    // copy.
    QList<ui::FieldLineEdit*>& edycje = b ? EdSumB : EdSumA;
    db::DataSource* zrodloSum = b ? dtmInpRBZZQV->dsrDUBsum : dtmInpRBZZQV->dsrDUAsum;
    for (const char* pole : {"AROZDZIAL", "AR2", "AR5", "AR6"}) {
        // The part's letter goes between "Ed" and the field: part A with AR2 gives "EdAAR2". The
        // current-row edits further down follow the same pattern, for example "EdADZIAL".
        auto* e = rb3x::PoleSumy(z, QStringLiteral("Ed") + QChar(czesc) + QString::fromLatin1(pole), true,
                           QString::fromLatin1(pole) == QLatin1String("AROZDZIAL") ? QStringLiteral("Liczba kontrolna działu")
                                                                                  : QStringLiteral("Suma działu"));
        e->bind(zrodloSum, QString::fromLatin1(pole));
        sumy->addWidget(e, 1);
        edycje << e;
    }
    u->addLayout(sumy);

    auto* biezacy = new QGridLayout;
    auto* etykieta = new QLabel(QStringLiteral("Bieżący wiersz"), z);
    m_opisyWiersza.insert(etykieta, b ? 2 : 1);
    biezacy->addWidget(etykieta, 0, 0);
    int k = 1;
    for (const char* pole : {"DZIAL", "ROZDZIAL"}) {
        auto* e = rb3x::PoleSumy(z, QStringLiteral("Ed") + QChar(czesc) + QString::fromLatin1(pole), true, QString());
        e->bind(dtmInpRBZZQV->Zrodlo(czesc), QString::fromLatin1(pole));
        m_opisyWiersza.insert(e, b ? 2 : 1);
        biezacy->addWidget(e, 0, k++);
    }
    auto* przycisk = rb3x::UtworzPrzyciskUwagi(z, b ? QStringLiteral("btnIsUDUB") : QStringLiteral("btnIsUDUA"));
    biezacy->addWidget(przycisk, 0, k);
    (b ? btnIsUDUB : btnIsUDUA) = przycisk;
    auto* memo = new ui::FieldMemo(z);
    memo->setObjectName(b ? QStringLiteral("dbmUwagiB") : QStringLiteral("dbmUwagiA"));
    memo->setMaximumHeight(44);
    memo->bind(dtmInpRBZZQV->Zrodlo(czesc), QStringLiteral("UWAGI"));
    biezacy->addWidget(memo, 1, 0, 1, k + 1);
    (b ? dbmUwagiB : dbmUwagiA) = memo;
    u->addLayout(biezacy);
    return z;
}

void TfrmInpRBZZQV::PodlaczZdarzenia()
{
    // The callbacks are set before Podlacz is called on any grid, so they are in place when the
    // grids start to react. WersjaOtwarta reads Edytowalne at each call, so a change of the
    // version's state is seen at once.
    Siatka->OznaczZmiane = [this] { OznaczZmiane(); };
    Siatka->WersjaOtwarta = [this] { return Edytowalne; };
    for (TSiatkaKlasyfikacji* s : {SiatkaA, SiatkaB}) {
        s->OznaczZmiane = [this] { OznaczZmiane(); };
        s->WersjaOtwarta = [this] { return Edytowalne; };
    }
    // Labels and read-only edits have no click signal of their own here, so the event filter
    // watches for the mouse release on them.
    for (auto it = m_opisyWiersza.cbegin(); it != m_opisyWiersza.cend(); ++it)
        it.key()->installEventFilter(this);
    for (ui::FieldLineEdit* e : EdSum)
        e->installEventFilter(this);
    // The print menu's one item of this report stays hidden and does nothing.
    auto* otago = new QAction(QStringLiteral("Eksportuj w formacie OTAGO"), this);
    otago->setObjectName(QStringLiteral("EksportOTAGOmenu"));
    otago->setVisible(false);
    PrintMenu->addAction(otago);
    // No template of 2009 for this report.
    Podgldwydruku_konga->setVisible(false);
    Siatka->Podlacz();
    for (TSiatkaKlasyfikacji* s : {SiatkaA, SiatkaB})
        s->Podlacz();
    // The module's own row events after the grid's: the part's letter and status, its checks.
    dtmInpRBZZQV->PodlaczDoSiatek();

    InpRBZZ->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return InpRBZZPostError(ds, e); };
    // A chapter row appended in manual mode starts with the control number "0" and zero sums.
    InpRBZZSUM->AfterInsert = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("1"));
        ds.FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("0"));
        for (const QString& k : kKwoty)
            ds.FieldByName(k).SetAsFloat(0);
    };
    // Only a change that names a field, in a row being inserted or edited, counts as the clerk's
    // work. The other tests keep out changes made while the window is being filled or while its
    // own handlers write the sums.
    connect(DSInpRBZZSUM, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (pole && Gotowy && ObslugaZdarzen && !Straznik && InpRBZZSUM->State() != db::DataSetState::Browse)
            UstawZmiany(true);
    });
    // The test is the reverse of the one above: the remark button is refreshed when the signal
    // names no single field. The two supplementary sources below do the same for their own
    // buttons.
    connect(DSInpRBZZ, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole)
            rb3x::OznaczUwage(btnIsU, *InpRBZZ);
    });
    connect(dtmInpRBZZQV->dsrDUA, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole)
            rb3x::OznaczUwage(btnIsUDUA, *dtmInpRBZZQV->mtbDUA);
    });
    connect(dtmInpRBZZQV->dsrDUB, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole)
            rb3x::OznaczUwage(btnIsUDUB, *dtmInpRBZZQV->mtbDUB);
    });
    connect(RxSwitch1, &QCheckBox::toggled, this, [this](bool r) { WykonajAkcjeOkna([this, r] { r ? RxSwitch1On() : RxSwitch1Off(); }); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { RxSpeedButton2Click(); }); });
    connect(BtnSortD, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortDClick(); }); });
    connect(BtnSortP, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnSortPClick(); }); });
    for (QToolButton* b : {btnIsU, btnIsUDUA, btnIsUDUB})
        connect(b, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { UwagaWiersza(); }); });
    // The navigator must follow the page, or its buttons would act on the table of a tab out of
    // sight. Focus goes to the grid only when the window is visible.
    connect(PC, &QTabWidget::currentChanged, this, [this](int strona) {
        db::DataSource* z = strona == 1 ? dtmInpRBZZQV->dsrDUA : strona == 2 ? dtmInpRBZZQV->dsrDUB : DSInpRBZZ;
        Przyciski->DBNavigator1->setDataSource(z);
        if (isVisible())
            UaktywnijGrid(strona == 1 ? GridPDA : strona == 2 ? GridPDB : GridPD);
    });
}

bool TfrmInpRBZZQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    // A typed chapter sum takes "." and "," alike as the decimal separator.
    if (zdarzenie->type() == QEvent::KeyPress && EdSum.indexOf(static_cast<ui::FieldLineEdit*>(obiekt)) > 0) {
        // An index above 0 shuts out both other objects (-1) and the control number (0), so only
        // amount sums get here. The key is replaced by the locale's own separator, so with a
        // Polish locale a typed "." enters ",".
        const QString znak = static_cast<QKeyEvent*>(zdarzenie)->text();
        if (znak == QLatin1String(".") || znak == QLatin1String(",")) {
            static_cast<QLineEdit*>(obiekt)->insert(QLocale().decimalPoint());
            return true;
        }
    }
    // A click on "Bieżący wiersz" or a code of the current row shows the codes' descriptions: the
    // main row's four, a supplementary row's dział and rozdział.
    const auto opis = m_opisyWiersza.constFind(obiekt);
    // The release is consumed even when the table is closed or empty; in that case simply no
    // description is shown.
    if (zdarzenie->type() == QEvent::MouseButtonRelease && opis != m_opisyWiersza.cend()) {
        db::MemTable* t = *opis == 1 ? dtmInpRBZZQV->mtbDUA : *opis == 2 ? dtmInpRBZZQV->mtbDUB : InpRBZZ;
        if (t->Active() && !t->IsEmpty())
            WykonajAkcjeOkna([t] {
                PokazOpisKlasyfikacji(Tekst(*t, QStringLiteral("DZIAL")), Tekst(*t, QStringLiteral("ROZDZIAL")), Tekst(*t, QStringLiteral("PAR")),
                                      Tekst(*t, QStringLiteral("PAR4")));
            });
        return true;
    }
    return TfrmInpRb3xQV::eventFilter(obiekt, zdarzenie);
}

db::PostErrorAction TfrmInpRBZZQV::InpRBZZPostError(db::DataSet&, const db::Error& blad)
{
    // Only a repeated key is handled here, recognised by its message text; every other error stays
    // an ordinary failure.
    if (blad.message() != db::KeyViolation().message())
        return db::PostErrorAction::Fail;
    // While rows are being loaded nothing is shown: the flag tells WypelnijZakladki, right after
    // its Post, that the row was a repeat. In normal editing the clerk gets the message and
    // BladZapisu is set.
    if (m_wypelnianie) {
        m_powtorzony = true;
        return db::PostErrorAction::Abort;
    }
    PokazKomunikat(rbzz::kPowtorzona, 0x2);
    BladZapisu = true;
    return db::PostErrorAction::Abort;
}

void TfrmInpRBZZQV::OznaczZmiane()
{
    // The grids call this for their changes. Until PokazZakladki has set Gotowy, or while event
    // handling is off, the report is not marked as modified.
    if (Gotowy && ObslugaZdarzen)
        UstawZmiany(true);
}

bool TfrmInpRBZZQV::ListaRozwinieta(QChar czesc) const
{
    const ui::LookupList* l = czesc == u'B' ? dblcDUB : dblcDUA;
    // The list pointer is null until its tab has been built, and that counts as not dropped down.
    return l && l->isDroppedDown();
}

// ---- preparation, loading, saving ---------------------------------------------------------------

bool TfrmInpRBZZQV::Przygotuj(bool)
{
    // Stays false until PokazZakladki has finished, so opening dictionaries and filling tables
    // does not mark the report as modified.
    Gotowy = false;
    Straznik = false;
    if (TdtmSprawQV_RB* m = dtmSprawQV_RB) {
        m->OtworzDzialy();
        m->OtworzParagrafyDochodow(sprawqv::PoleMemMain("TYPVEK").toString().trimmed());
        m->OtworzParagrafyDochodow4();
    }
    // Remembered for PokazZakladki, which offers to recalculate a summary report only for a group
    // of units.
    Grupa = Modul && CzyGrupaJednostek(Modul->BazaSlownikow());
    return true;
}

void TfrmInpRBZZQV::WczytajDane()
{
    WczytajDaneDoZakladek(false);
}

void TfrmInpRBZZQV::WypelnijZakladki(db::DataSet& zrodlo)
{
    // The earlier value is kept because this method serves both the first filling, where Gotowy
    // must stay false, and a later refill, where it must become true again.
    const bool gotowy = Gotowy;
    Gotowy = false;
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    TSiatkaKlasyfikacji::BezObslugiZmian bezA(*SiatkaA);
    TSiatkaKlasyfikacji::BezObslugiZmian bezB(*SiatkaB);
    m_odlozone.clear();
    m_polaPamieci.clear();
    // Names of all the stored table's fields, including those the window has no column for, so
    // that a row set aside can be written back whole.
    if (const auto* pamiec = dynamic_cast<const db::MemTable*>(&zrodlo))
        for (const db::FieldDef& d : pamiec->FieldDefs())
            m_polaPamieci << d.name;
    InpRBZZ->DisableControls();
    InpRBZZSUM->DisableControls();
    // Runs on every way out, an exception included. It is declared after the three BezObslugiZmian
    // objects and so is destroyed before them, which means that First moves the row while the
    // grids' change handling is still off.
    struct Przywroc {
        TfrmInpRBZZQV& f;
        bool gotowy;
        ~Przywroc()
        {
            f.InpRBZZSUM->SetMasterSource(f.InpRBZZ, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
            f.InpRBZZ->First();
            f.InpRBZZSUM->EnableControls();
            f.InpRBZZ->EnableControls();
            f.Gotowy = gotowy;
        }
    } przywroc{*this, gotowy};
    // With the link on, the sum table would be tied to the current main row, while the loop below
    // adds sum rows for all chapters.
    InpRBZZSUM->SetMasterSource(nullptr, QString(), QString());
    for (db::MemTable* t : {InpRBZZ, InpRBZZSUM}) {
        t->SetReadOnly(false);
        t->CheckBrowseMode();
        t->EmptyTable();
    }
    // Values are kept in the order of m_polaPamieci, and PrzepiszZakladki matches them to the
    // names by position; neither list may change without the other.
    auto odloz = [this, &zrodlo] {
        QVariantList w;
        for (const QString& p : m_polaPamieci)
            w << zrodlo.FieldByName(p).Value();
        m_odlozone << w;
    };
    QStringList powtorzone;
    {
        // Turns InpRBZZPostError from telling the clerk to silent noting. The small struct resets
        // it even if a row throws, otherwise later repeats typed by the clerk would pass without a
        // message.
        m_wypelnianie = true;
        struct Koniec {
            bool& b;
            ~Koniec() { b = false; }
        } koniec{m_wypelnianie};
        for (zrodlo.First(); !zrodlo.Eof(); zrodlo.Next()) {
            const QString status = Tekst(zrodlo, QStringLiteral("STATUS"));
            if (status.isEmpty()) {
                odloz();
                continue;
            }
            // An empty status was set aside above, "0" is a classification row and any other
            // status goes to the chapter sums. Stored rows "1", "0", "0" therefore give one sum
            // row and two main rows.
            db::MemTable* t = status == QLatin1String("0") ? InpRBZZ : InpRBZZSUM;
            m_powtorzony = false;
            t->Append();
            for (const QString& p : kPolaGlowne)
                if (t == InpRBZZ || p != QLatin1String("PAR4"))
                    t->FieldByName(p).SetValue(zrodlo.FieldByName(p).Value());
            t->FieldByName(QStringLiteral("STATUS")).SetAsString(status);
            t->Post();
            // A Post that was aborted leaves the new row in insert state; it has to be dropped
            // before the next Append.
            if (t->State() != db::DataSetState::Browse)
                t->Cancel();
            if (m_powtorzony && t == InpRBZZ) {
                // The grid shows one row per classification; the repeat is kept as stored.
                odloz();
                // The fourth digit follows the paragraph without a space: 700, 70005, 047 and 0
                // give "700 70005 0470". A classification repeated several times is named once.
                const QString kod = Tekst(zrodlo, QStringLiteral("DZIAL")) + u' ' + Tekst(zrodlo, QStringLiteral("ROZDZIAL")) + u' ' +
                                    Tekst(zrodlo, QStringLiteral("PAR")) + (CzwartaCyfra ? Tekst(zrodlo, QStringLiteral("PAR4")) : QString());
                if (!powtorzone.contains(kod))
                    powtorzone << kod;
            }
        }
    }
    const QString zgloszenie = powtorzone.join(QStringLiteral(", "));
    // A refill that finds the same repeats stays quiet. When a filling finds none, the stored text
    // becomes empty, so a later return of the same repeats is told again.
    if (!zgloszenie.isEmpty() && zgloszenie != m_zgloszonePowtorzenia)
        PokazKomunikat(kPowtorzoneKlasyfikacje.arg(zgloszenie), 0x1);
    m_zgloszonePowtorzenia = zgloszenie;
    if (TdtmSprawQV_RB* m = ModulRB())
        dtmInpRBZZQV->WczytajRBZZdu(*m->MemRBZZdu);
    EdNazwaCzB->setText(NazwaCzesci());
    // The local copy is tested, because the member is still false until przywroc runs. On the
    // first filling it is false too, so the sums are not computed here.
    if (gotowy && Edytowalne)
        LiczSumy();
}

void TfrmInpRBZZQV::PrzepiszZakladki()
{
    // Rebuilds the report's memory table from the window: for each chapter its sum row and then
    // its classification rows, after them the rows set aside by WypelnijZakladki, and last the
    // supplementary rows. Nothing is touched when the module or the table is missing.
    TdtmSprawQV_RB* m = ModulRB();
    db::MemTable* pamiec = TabelaSprawozdania();
    if (!m || !pamiec)
        return;
    // A row still being edited must be posted first, or its values would be missing from the sums
    // and from the copy.
    ZapiszTabeleDanych(true);
    // Automatic sums are written as the rows stand now, whatever edit the clerk has not yet left.
    if (Edytowalne && !SumyReczne())
        LiczSumy();
    // The rows in chapter order whatever order is shown; each chapter's control row first.
    const QString indeks = InpRBZZ->IndexName();
    // The clerk's place and sort order are noted here, since the loop below needs its own order
    // and walks through the whole table.
    const db::Bookmark miejsce = InpRBZZ->GetBookmark();
    InpRBZZ->DisableControls();
    InpRBZZSUM->DisableControls();
    InpRBZZSUM->SetMasterSource(nullptr, QString(), QString());
    struct Przywroc {
        TfrmInpRBZZQV& f;
        QString indeks;
        db::Bookmark miejsce;
        ~Przywroc()
        {
            // A destructor must not let an exception out, so a failure to restore order or place
            // is swallowed. Enabling the controls stands outside the try, so it is done even then.
            try {
                f.InpRBZZ->SetIndexName(indeks);
                f.InpRBZZSUM->SetMasterSource(f.InpRBZZ, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
                if (miejsce.isValid() && f.InpRBZZ->BookmarkValid(miejsce))
                    f.InpRBZZ->GotoBookmark(miejsce);
            } catch (...) {
            }
            f.InpRBZZSUM->EnableControls();
            f.InpRBZZ->EnableControls();
        }
    } przywroc{*this, indeks, miejsce};
    // PrimIndex begins with DZIAL and ROZDZIAL and so keeps a chapter's rows together. In
    // paragraph order a chapter could come up several times, and its sum row would be written each
    // time.
    InpRBZZ->SetIndexName(QStringLiteral("PrimIndex"));
    pamiec->SetReadOnly(false);
    pamiec->CheckBrowseMode();
    pamiec->DisableControls();
    struct Wlacz {
        db::MemTable* t;
        ~Wlacz() { t->EnableControls(); }
    } wlacz{pamiec};
    pamiec->EmptyTable();
    // The status is given by the caller and not copied. A sum row leaves PAR4 unset, as
    // WypelnijZakladki does on the way in.
    auto dodaj = [pamiec](const db::DataSet& z, const char* status, bool zCzwarta) {
        pamiec->Append();
        for (const QString& p : kPolaGlowne)
            if (zCzwarta || p != QLatin1String("PAR4"))
                pamiec->FieldByName(p).SetValue(z.FieldByName(p).Value());
        pamiec->FieldByName(QStringLiteral("STATUS")).SetAsString(QString::fromLatin1(status));
        pamiec->Post();
    };
    // A group's sum row ahead of its first row; chapter and section are compared apart.
    QString poprzedniDzial, poprzedniRozdzial;
    // Needed for a first row whose DZIAL and ROZDZIAL are both empty: it would equal the empty
    // starting values, and its sum row would be skipped.
    bool pierwszy = true;
    for (InpRBZZ->First(); !InpRBZZ->Eof(); InpRBZZ->Next()) {
        const QString dzial = Tekst(*InpRBZZ, QStringLiteral("DZIAL"));
        const QString rozdzial = Tekst(*InpRBZZ, QStringLiteral("ROZDZIAL"));
        // Rows 700/70005, 700/70005 and 750/75011 are written with the statuses 1, 0, 0, 1, 0,
        // provided that both chapters have a sum row; a chapter without one gets only its own
        // rows.
        if (pierwszy || dzial != poprzedniDzial || rozdzial != poprzedniRozdzial) {
            if (InpRBZZSUM->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial, rozdzial}))
                dodaj(*InpRBZZSUM, "1", false);
            poprzedniDzial = dzial;
            poprzedniRozdzial = rozdzial;
            pierwszy = false;
        }
        dodaj(*InpRBZZ, "0", true);
    }
    // The rows kept aside return with all their stored values, their own STATUS included, in the
    // order in which they were read. A name no longer found in the table is passed over.
    for (const QVariantList& w : m_odlozone) {
        pamiec->Append();
        for (int i = 0; i < m_polaPamieci.size() && i < w.size(); ++i)
            if (db::Field* f = pamiec->FindField(m_polaPamieci[i]))
                f->SetValue(w[i]);
        pamiec->Post();
    }
    dtmInpRBZZQV->ZapiszRBZZdu(*m->MemRBZZdu);
}

void TfrmInpRBZZQV::ZapiszRBZZ(bool zatwierdzanie)
{
    ZapiszSprawozdanie(zatwierdzanie);
}

void TfrmInpRBZZQV::ZapiszSprawozdanie(bool Sumuj)
{
    // A refused row has told its reason and marked the posting error; only the save's own
    // failures are reported here.
    ZapiszTabeleDanych(true);
    try {
        // An EAbort has already been explained to the clerk and goes on unchanged. Any other
        // exception becomes one report from ZapisNieudany, which itself ends in an abort, so the
        // lines after this block run only when nothing was thrown.
        TfrmInpRb3xQV::ZapiszSprawozdanie(Sumuj);
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZapisNieudany();
    }
    // Zmieniony still set means that the report was not stored, so the header's mark must stay for
    // the next attempt.
    if (!Zmieniony)
        NaglowekZmieniony = false;
}

void TfrmInpRBZZQV::done(int result)
{
    // True only while the base closes the window, so ZapisNieudany can name closing as the place
    // of a failed save. The rollback also works when done is left by an exception.
    const QScopedValueRollback<bool> zamykanie(m_zamykanie, true);
    TfrmInpRb3xQV::done(result);
}

void TfrmInpRBZZQV::ZapisNieudany()
{
    ZglosBlad(m_zamykanie ? QStringLiteral("TfrmInpRBZZ.FormClose") : QStringLiteral("TfrmInpRBZZQV.ZapiszRBZZ"),
              QStringLiteral("Sprawozdanie: \r\n") + PodstawaTytulu + QStringLiteral("\r\n\r\nBłąd w trakcie zapisu danych!"), true, QString(),
              false);
    // The edits stay on screen and the window open.
    RaiseAbort(QString());
}

void TfrmInpRBZZQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    ZapiszRekordTabeli(InpRBZZ, ZachowajBeforePost);
    // The sum row is posted with false whatever the caller asked; the three tables of
    // classification rows take the caller's choice.
    ZapiszRekordTabeli(InpRBZZSUM, false);
    ZapiszRekordTabeli(dtmInpRBZZQV->mtbDUA, ZachowajBeforePost);
    ZapiszRekordTabeli(dtmInpRBZZQV->mtbDUB, ZachowajBeforePost);
}

void TfrmInpRBZZQV::DisableTabele()
{
    for (db::MemTable* t : {InpRBZZ, InpRBZZSUM, dtmInpRBZZQV->mtbDUA, dtmInpRBZZQV->mtbDUB})
        t->DisableControls();
}

void TfrmInpRBZZQV::EnableTabele()
{
    // The same four tables as in DisableTabele, in reverse order. The two calls must stay paired,
    // and a table added to one belongs in the other.
    for (db::MemTable* t : {dtmInpRBZZQV->mtbDUB, dtmInpRBZZQV->mtbDUA, InpRBZZSUM, InpRBZZ})
        t->EnableControls();
}

void TfrmInpRBZZQV::UstawEdycjeZakladek(bool edycja)
{
    // The tables, grid options, typed sums and memos follow edycja alone. The classification
    // grids, the sum switch and the navigator below need MozeModyfikowac as well, so a version may
    // be editable while these stay locked.
    for (db::MemTable* t : {InpRBZZ, InpRBZZSUM, dtmInpRBZZQV->mtbDUA, dtmInpRBZZQV->mtbDUB})
        t->SetReadOnly(!edycja);
    for (ui::DataGrid* g : {GridPD, GridPDA, GridPDB})
        g->setOptions(rb3x::OpcjeSiatki(edycja));
    for (ui::FieldLineEdit* e : EdSum)
        e->setReadOnly(!edycja);
    Uwagi->setReadOnly(!edycja);
    dbmUwagiA->setReadOnly(!edycja);
    dbmUwagiB->setReadOnly(!edycja);
    for (TSiatkaKlasyfikacji* s : {Siatka, SiatkaA, SiatkaB}) {
        s->MozeModyfikowac = edycja && MozeModyfikowac;
        s->ZBufora = TrybBufora;
    }
    RxSwitch1->setEnabled(edycja && MozeModyfikowac);
    RxSpeedButton2->setEnabled(edycja);
    Przyciski->DBNavigator1->setEnabled(edycja && MozeModyfikowac);
    // In buffer mode the three buttons are only hidden, and nothing in this method shows them
    // again.
    if (TrybBufora)
        for (QPushButton* b : {Przyciski->btnUsunSpr, Przyciski->BtnKor, Przyciski->BtnZakoncz})
            b->setVisible(false);
}

void TfrmInpRBZZQV::PokazZakladki()
{
    // The caption names the budget part: "Rb-ZZ - " and its name, " *" while modified.
    PodstawaTytulu = TytulCzesci();
    TekstTytulu = PodstawaTytulu;
    UstawZmiany(Zmieniony);
    const bool reczne = SumyReczne();
    {
        // Without the blocker setChecked would start the handler of the toggled signal as well,
        // and the mode would be set twice.
        const QSignalBlocker blokada(RxSwitch1);
        RxSwitch1->setChecked(reczne);
    }
    // Called directly because setChecked gives no signal when the state stays the same, yet the
    // lines under the grid must be brought into the right mode at every showing.
    reczne ? RxSwitch1On() : RxSwitch1Off();
    NaglowekZmieniony = true;
    // Set only after the switch has been handled, so that preparing the view does not count as a
    // change. The question below comes later still, so a recalculation runs in a window that is
    // already working.
    Gotowy = true;
    for (TSiatkaKlasyfikacji* s : {Siatka, SiatkaA, SiatkaB})
        s->UstawObslugeZmian(true);
    // Asked only for a group's report that can be edited and does not come from the buffer; any
    // answer but yes leaves the stored figures as they are.
    if (Grupa && Edytowalne && !TrybBufora &&
        PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
        LiczZbiorcze();
}

void TfrmInpRBZZQV::PrzeliczWszystko()
{
    LiczSumy();
}

// ---- opener -------------------------------------------------------------------------------------

void OtworzInpRBZZ(bool ZBufora, int Podtyp, int Kontekst)
{
    // The list of versions and the caption name the budget part while the window is open.
    struct NazwyCzesci {
        NazwyCzesci() = default;
        // Runs when the opener returns or throws, so the names are switched off in both cases. The
        // module is tested again because it may have been released by then.
        ~NazwyCzesci()
        {
            if (dtmSprawQV_RB)
                dtmSprawQV_RB->WylaczNazwyCzesci();
        }
    } nazwy;
    // The part names are switched on in the callback, before Przygotuj, and only if the module
    // exists at that moment. The guard object above must stay alive across this call, as its end
    // switches them off.
    OtworzOknoRb3x<TfrmInpRBZZQV>(QStringLiteral("RBZZ"), frmInpRBZZQV, ZBufora, Podtyp, Kontekst, true, [ZBufora](TfrmInpRBZZQV& f) {
        if (dtmSprawQV_RB)
            dtmSprawQV_RB->WlaczNazwyCzesci();
        return f.Przygotuj(ZBufora);
    });
}
