// The balance-sheet window's printouts: the print menu of the rounding modes and the dated
// variants, the e-signed print, the template editor's switch on the picture, the choice and loading
// of the template, and the print lines pairing assets with liabilities.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Holds the editor opener for the whole program. It is a function-local static, built on the first
// call, so a setter running early in start-up still finds it ready.
std::function<void(report::Report&)>& OtwieranieEdytora()
{
    static std::function<void(report::Report&)> otworz;
    return otworz;
}

// Uses the opener given to UstawOtwieranieEdytoraSzablonuBilansu, and PokazRaport when none was
// given or an empty one was set.
void OtworzEdytorSzablonu(report::Report& raport)
{
    if (OtwieranieEdytora())
        OtwieranieEdytora()(raport);
    else
        PokazRaport(raport, true, 1, raport.initialZoom(), false);
}

// The current row of a print source into one side ("_A" or "_P") of the print line being edited.
void PrzepiszStrone(const db::DataSet& zrodlo, db::MemTable& wydruk, const QString& strona, bool zFlaga)
{
    // A column the source lacks is left out, so the rounded tables and the print queries can both
    // feed this. The target must have each column found, with its suffix: NAZWA of an assets row
    // goes to NAZWA_A.
    for (const char* pole : {"ID_BILPOZ", "NAZWA", "SPOCZ", "SKON", "KOLEJ", "PARENT"})
        if (const db::Field* f = zrodlo.FindField(QString::fromLatin1(pole)))
            wydruk.FieldByName(QString::fromLatin1(pole) + strona).SetValue(f->Value());
    // These two columns have no suffix and are shared by both sides of the line. zFlaga false
    // keeps FLAG as the other side wrote it, and a null never overwrites a value already there.
    for (const char* pole : {"IDSPRAW", "FLAG"}) {
        if (!zFlaga && pole[0] == 'F')
            continue;
        if (const db::Field* f = zrodlo.FindField(QString::fromLatin1(pole)); f && !f->IsNull())
            wydruk.FieldByName(QString::fromLatin1(pole)).SetValue(f->Value());
    }
}

} // namespace

void UstawOtwieranieEdytoraSzablonuBilansu(std::function<void(report::Report&)> otworz)
{
    OtwieranieEdytora() = std::move(otworz);
}

// ---- the controls --------------------------------------------------------------------------------

void TFrmInpBilJQV::UtworzWydruki()
{
    TPasekPrzyciskow& p = *Przyciski;
    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    // Each entry sets the print mode just before it prints and passes its own action as the
    // sender, from which PrzygotujSzablon tells a dated print. Drukuj puts the mode back to 0 when
    // it ends, so no choice carries over to the next print.
    const auto pozycja = [this](const char* nazwa, const char* tekst, int tryb) {
        QAction* a = PrintMenu->addAction(QString::fromUtf8(tekst));
        a->setObjectName(QString::fromLatin1(nazwa));
        connect(a, &QAction::triggered, this, [this, a, tryb] {
            WykonajAkcjeOkna([this, a, tryb] {
                m_trybWydruku = tryb;
                Drukuj(a, 0);
            });
        });
        return a;
    };
    Drukujzaokrglajcdopenychzotych1 = pozycja("Drukujzaokrglajcdopenychzotych1", "Drukuj zaokrąglając do pełnych złotych", 1);
    Drukujzaokrglajcdotysicyzotych1 = pozycja("Drukujzaokrglajcdotysicyzotych1", "Drukuj zaokrąglając do tysięcy złotych", 2);
    drukujzdata = pozycja("drukujzdata", "Drukuj z datą sprawozdania", 0);
    drukujzdata1 = pozycja("drukujzdata1", "Drukuj z datą sprawozdania zaokrąglając do złotych", 1);
    drukujzdata2 = pozycja("drukujzdata2", "Drukuj z datą sprawozdania zaokrąglając do tysięcy", 2);
    p.BtnView->setMenu(PrintMenu);

    ActionPodpis = new QAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"), this);
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    EPodpisDrukButton = new QToolButton(this);
    EPodpisDrukButton->setObjectName(QStringLiteral("EPodpisDrukButton"));
    EPodpisDrukButton->setDefaultAction(ActionPodpis);
    EPodpisDrukButton->setText(QStringLiteral("E-Podpis"));
    EPodpisDrukButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(ActionPodpis, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { ActionPodpisExecute(); }); });

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(20, 20));
    // QLabel has no double-click signal, so the window watches the picture's events itself.
    Image1->installEventFilter(this);
    if (auto* pasek = qobject_cast<QBoxLayout*>(p.layout())) {
        pasek->addWidget(EPodpisDrukButton);
        pasek->addWidget(Image1);
    }
}

void TFrmInpBilJQV::ActionPodpisUpdate()
{
    // A negative state hides the button, 0 shows it enabled, and a positive one shows it greyed
    // out. Without a main form the state counts as 0.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    ActionPodpis->setVisible(podpis >= 0);
    ActionPodpis->setEnabled(podpis == 0);
    EPodpisDrukButton->setVisible(podpis >= 0);
}

void TFrmInpBilJQV::Image1DblClick()
{
    // The click is counted whatever follows. The editor opens only when EdytorSzablonuWlaczony()
    // allows it and the report holds a template that is not empty.
    ++m_kliknieciaObrazka;
    if (EdytorSzablonuWlaczony() && !frReport1().templ().isEmpty())
        OtworzEdytorSzablonu(frReport1());
}

// ---- the template --------------------------------------------------------------------------------

QString TFrmInpBilJQV::NazwaSzablonu(int tryb, bool zData, bool epodpis)
{
    // Both rounding modes share the _ZL template, so the name alone does not tell złoty from
    // thousands. The suffix order is fixed: mode 2, dated and e-signed, gives
    // frSprBILJ_ZLa_epodpis.frf.
    QString nazwa = tryb == 0 ? QStringLiteral("frSprBILJ") : QStringLiteral("frSprBILJ_ZL");
    if (zData)
        nazwa += QLatin1Char('a');
    if (epodpis)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

QVariant TFrmInpBilJQV::frReport1GetValue(const QString& nazwa)
{
    // Answers the template's variables, ignoring letter case. ZbioryBibl is true only in remarks
    // layout B. Of UkladUwagA, UkladUwagB and UkladUwagC, just the one matching the current layout
    // is true, and other names go on to PodajZmiennaWydruku.
    if (nazwa.compare(QLatin1String("ZbioryBibl"), Qt::CaseInsensitive) == 0)
        return m_ukladUwag == u'B' && m_zbioryBibl;
    for (const QChar uklad : {u'A', u'B', u'C'})
        if (nazwa.compare(QStringLiteral("UkladUwag") + uklad, Qt::CaseInsensitive) == 0)
            return m_ukladUwag == uklad;
    return PodajZmiennaWydruku(nazwa, TypSpr);
}

// Sets up the report for one print: the rounded rows, the variables, the data sets, then the
// template. False stops the print, whether for want of the module, the template or an addressee
// result of 1.
bool TFrmInpBilJQV::PrzygotujSzablon(QObject* nadawca, int epodpis)
{
    if (!ModulBil)
        return false;
    // The null test matters: BtnViewClick passes no sender, and a null must not match an action
    // that has not been created.
    const bool zData = nadawca && (nadawca == drukujzdata || nadawca == drukujzdata1 || nadawca == drukujzdata2);
    // Fills the rounded tables in the print's mode, which may differ from the one on screen.
    // PrzygotujWydruk pairs these tables in modes 1 and 2, and Drukuj refills them afterwards.
    if (m_trybWydruku == 1 || m_trybWydruku == 2)
        WypelnijZaokraglone(m_trybWydruku);
    report::Report& r = frReport1();
    r.setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    if (dtmDrukQV)
        r.registerDataSet(QStringLiteral("frDBDataSet2"), dtmDrukQV->frBil);
    // Only the table object is registered here; PrzygotujWydruk fills that same object, so it must
    // not be replaced in between.
    r.registerDataSet(QStringLiteral("frDBDataSetUwagiBil"), UwagiWydruku());
    if (TypSpr == QLatin1String("BILL") && dtmSprLaczne)
        r.registerDataSet(QStringLiteral("frDBDataSetJL"), dtmSprLaczne->TblQVGrups);
    else
        r.unregisterDataSet(QStringLiteral("frDBDataSetJL"));
    // The version of the template valid on the period's last day; a file that does not load
    // leaves the report empty, so that no earlier template prints in its place.
    WczytanySzablon = WersjaObiektuNaDzien(ModulBil->BazaSlownikow(), NazwaSzablonu(m_trybWydruku, zData, epodpis != 0));
    if (!WczytajSzablonWydruku(r, WczytanySzablon))
        return false;
    return UstalAdresata() == 1;
}

void TFrmInpBilJQV::Drukuj(QObject* nadawca, int epodpis)
{
    // The grids' rows (and the member list's) are where the clerk left them after the print,
    // whatever happens; the print mode is the window's own again.
    db::DataSet* aktywa = GridAktywa->dataSet();
    db::DataSet* pasywa = GridPasywa->dataSet();
    db::DataSet* czlonkowie = TypSpr == QLatin1String("BILL") && dtmSprLaczne ? dtmSprLaczne->TblQVGrups : nullptr;
    // Runs on every way out of Drukuj, refused checks and exceptions included. If the window shows
    // thousands and the print was in złoty, the tables hold złoty at this point and are filled
    // again in thousands before the rows are restored.
    struct Przywroc {
        TFrmInpBilJQV& okno;
        QList<std::pair<db::DataSet*, int>> wiersze;
        ~Przywroc()
        {
            okno.m_trybWydruku = 0;
            // An exception must not leave a destructor, as that would end the program, so it is
            // reported here instead.
            try {
                if (okno.Dokladnosc() == 1 || okno.Dokladnosc() == 2)
                    okno.WypelnijZaokraglone(okno.Dokladnosc());
                // Refilling may have changed the number of rows, so a position past the end is
                // skipped.
                for (const auto& [t, nr] : wiersze)
                    if (t && t->Active() && nr > 0 && nr <= t->RecordCount())
                        t->SetRecNo(nr);
            } catch (...) {
                ZglosWyjatek(QStringLiteral("TFrmInpBilJQV.BtnViewClick"));
            }
            // Only the first two tabs take the focus back to a grid.
            if (okno.Zakladki->currentIndex() < 2)
                okno.AktywnaSiatka()->setFocus(Qt::OtherFocusReason);
        }
    } przywroc{*this, {}};
    // Positions are noted before SprawdzIPrzepisz and the rounding, since both may move the
    // cursors.
    for (db::DataSet* t : {aktywa, pasywa, czlonkowie})
        if (t && t->Active())
            przywroc.wiersze.append({t, t->RecNo()});
    // Typed values are stored before the template is prepared. If the first step refuses, the
    // second never runs.
    if (!SprawdzIPrzepisz() || !PrzygotujSzablon(nadawca, epodpis))
        return;
    // With the editor switched on, the template opens for editing before the print action runs.
    if (EdytorSzablonuWlaczony())
        OtworzEdytorSzablonu(frReport1());
    DrukPodgladAkcja();
}

void TFrmInpBilJQV::BtnViewClick()
{
    Drukuj(nullptr, 0);
}

void TFrmInpBilJQV::ActionPodpisExecute()
{
    Drukuj(ActionPodpis, 1);
}

// ---- the print data ------------------------------------------------------------------------------

void TFrmInpBilJQV::ParujStrony(db::DataSet& aktywa, db::DataSet& pasywa, db::MemTable& wydruk)
{
    if (!wydruk.Active())
        wydruk.CreateTable();
    wydruk.EmptyTable();
    // A closed side counts as empty. If both are empty the loop does not run, and just the blank
    // line and an empty totals line remain.
    const int a = aktywa.Active() ? aktywa.RecordCount() : 0;
    const int p = pasywa.Active() ? pasywa.RecordCount() : 0;
    const QString A = QStringLiteral("_A"), P = QStringLiteral("_P");
    if (a > 0)
        aktywa.First();
    if (p > 0)
        pasywa.First();
    // Stops before the last row of the longer side, because the last row of each side is its total
    // and is kept for the closing line.
    for (int i = 1; i <= std::max(a - 1, p - 1); ++i) {
        wydruk.Append();
        if (i < a) {
            PrzepiszStrone(aktywa, wydruk, A, true);
            aktywa.Next();
        }
        if (i < p) {
            // The assets row decides FLAG, and the liabilities row gives it only on lines that
            // have no assets row.
            PrzepiszStrone(pasywa, wydruk, P, i >= a);
            pasywa.Next();
        }
        wydruk.Post();
    }
    wydruk.Append();
    wydruk.Post();
    // The closing totals end each side in KOLEJ order.
    wydruk.Append();
    if (a > 0) {
        aktywa.Last();
        PrzepiszStrone(aktywa, wydruk, A, true);
    }
    if (p > 0) {
        pasywa.Last();
        PrzepiszStrone(pasywa, wydruk, P, a == 0);
    }
    wydruk.Post();
    wydruk.First();
}

// Created on first use and owned by the window, so the report's registration and the later filling
// share one table.
db::MemTable* TFrmInpBilJQV::UwagiWydruku()
{
    if (!m_uwagiWydruku) {
        m_uwagiWydruku = new db::MemTable(this);
        m_uwagiWydruku->SetName(QStringLiteral("frDBDataSetUwagiBil"));
    }
    return m_uwagiWydruku;
}

void TFrmInpBilJQV::PrzygotujWydruk()
{
    TFrmInpQV::PrzygotujWydruk();
    if (!dtmDrukQV || !ModulBil)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    const QString tabela = ModulBil->TrybBufora ? QStringLiteral("BUF_QVBILJ") : QStringLiteral("QVBILJ");
    db::SqlQuery* zapytania[] = {dtmDrukQV->qryBilA, dtmDrukQV->qryBilP};
    // Closes both queries on every way out. ParujStrony has copied their rows into frBil by then,
    // so the print does not need them open.
    struct Zamknij {
        db::SqlQuery* const* q;
        ~Zamknij()
        {
            for (int i = 0; i < 2; ++i)
                q[i]->Close();
        }
    } zamknij{zapytania};
    // Rounded prints take the window's calculated tables; the others read the stored rows again
    // from the database.
    if (m_trybWydruku == 1 || m_trybWydruku == 2) {
        ParujStrony(*MemAktywaCalc, *MemPasywaCalc, *dtmDrukQV->frBil);
    } else {
        // Without a version row the queries run for sheet number 0.
        const QVariant idSpraw =
            Wersje && Wersje->Active() && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("IDSPRAW")).Value() : QVariant(0);
        const char* typy[] = {"A", "P"};
        for (int i = 0; i < 2; ++i) {
            db::SqlQuery& q = *zapytania[i];
            q.Close();
            // A table name cannot be a bound parameter, so it goes in as a macro, and it has to be
            // set before the query opens.
            q.MacroByName(QStringLiteral("TABLE")).SetValue(tabela);
            q.ParamByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
            q.ParamByName(QStringLiteral("TYP")).SetValue(QString::fromLatin1(typy[i]));
            q.Open();
        }
        ParujStrony(*zapytania[0], *zapytania[1], *dtmDrukQV->frBil);
    }
    // The remarks' captions print even when no remark was typed: one row, the kept one's values.
    db::MemTable& uwagi = *UwagiWydruku();
    const db::MemTable* zapisane = ModulBil->MemUwagi;
    // The structure is rebuilt for each print, so it follows the columns of the kept remarks.
    // Calculated columns are left out, as they hold nothing stored.
    uwagi.Close();
    uwagi.ClearFields();
    for (int i = 0; zapisane && i < zapisane->FieldCount(); ++i)
        if (!zapisane->Fields(i).Calculated())
            uwagi.AddField(zapisane->Fields(i).FieldName(), zapisane->Fields(i).DataType(), zapisane->Fields(i).Size());
    uwagi.CreateTable();
    uwagi.Append();
    // With no kept remarks the appended row is posted with its fields unset, which still gives the
    // report one row to print.
    if (zapisane && zapisane->Active() && !zapisane->IsEmpty())
        for (int i = 0; i < uwagi.FieldCount(); ++i)
            uwagi.Fields(i).SetValue(zapisane->FieldByName(uwagi.Fields(i).FieldName()).Value());
    uwagi.Post();
    // The member list is the combined sheet's second page.
    report::Template& szablon = frReport1().templ();
    if (TypSpr == QLatin1String("BILJ"))
        if (report::PageSetup* strona = szablon.findPage(QStringLiteral("Jednostki")))
            strona->visible = false;
}
