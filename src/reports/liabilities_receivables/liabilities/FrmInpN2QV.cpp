// The older Rb-N window: its cells, saving and reloading, the keys and the opener.

#include "reports/liabilities_receivables/liabilities/FrmInpN2QV.h"

#include "reports/liabilities_receivables/liabilities/TabelaKomorek.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QPushButton>
#include <QScrollArea>

namespace {

// Row and column codes are the parts of the field names: row "N41" and column "ZF" meet in
// "N41ZF", which KlawiszPola gives as the last cell. The 8 rows here must agree with the step in
// Nawigacja.
const QList<WierszKomorek> kWierszeN{
    {QStringLiteral("N"), QStringLiteral("N. Należności wg tytułów (N1+N2+N3+N4)")},
    {QStringLiteral("N1"), QStringLiteral("N1.  papiery wartościowe")},
    {QStringLiteral("N11"), QStringLiteral("N11.   długoterminowe")},
    {QStringLiteral("N2"), QStringLiteral("N2.  pożyczki")},
    {QStringLiteral("N21"), QStringLiteral("N21.    długoterminowe")},
    {QStringLiteral("N3"), QStringLiteral("N3.  depozyty")},
    {QStringLiteral("N4"), QStringLiteral("N4.  należności wymagalne")},
    {QStringLiteral("N41"), QStringLiteral("N41.   dostaw towarów i usług")},
};

const QList<KolumnaKomorek> kKolumnyN{
    {QString(), QStringLiteral("Należności\nogółem")},
    {QStringLiteral("KO"), QStringLiteral("z tego od dłużników krajowych\nogółem")},
    {QStringLiteral("KF"), QStringLiteral("w tym od:\nsektora finansów publicznych")},
    {QStringLiteral("KR"), QStringLiteral("z tego od jednostek należących do:\ngrupy I")},
    {QStringLiteral("KP"), QStringLiteral("w tym od:\nSkarbu Państwa")},
    {QStringLiteral("KS"), QStringLiteral("grupy II")},
    {QStringLiteral("KU"), QStringLiteral("grupy III")},
    {QStringLiteral("KC"), QStringLiteral("banku centralnego")},
    {QStringLiteral("KK"), QStringLiteral("banków komercyjnych")},
    {QStringLiteral("ZO"), QStringLiteral("od dłużników zagranicznych\nogółem")},
    {QStringLiteral("ZZ"), QStringLiteral("w tym od:\nrządów i agencji rządowych")},
    {QStringLiteral("ZF"), QStringLiteral("międzynarodowych instytucji finansowych")},
};

} // namespace

TFrmInpN2QV::TFrmInpN2QV(QWidget* parent) : TFrmInpZNPrzed2008QV(QStringLiteral("N"), parent)
{
    setObjectName(QStringLiteral("FrmInpN2QV"));
    // The type's full title from the dictionary; the form's own caption when it has none.
    if (windowTitle().trimmed().isEmpty())
        setWindowTitle(QStringLiteral("Sprawozdanie o stanie należności wg tytułów"));
    Przyciski->DopiszOstrzezeniaZapisu();
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    auto* obszar = new QWidget;
    // The table is built before the lines below ask it for its navigation list. The object belongs
    // to m_komorki, while the area it fills passes to the scroll area with setWidget.
    m_komorki = std::make_unique<TabelaKomorek>(obszar, kWierszeN, kKolumnyN, 74, 200);
    ScrollBox1->setWidget(obszar);
    ScrollBox1->setWidgetResizable(true);
    UlozOkno(ScrollBox1);
    // Row 0 holds the step of each area, counted from index 1, and row 1 the list of the only
    // area. The step is 8 because a column has 8 cells: order 3 plus 8 gives order 11, the same
    // row one column on.
    Nawigacja = {{0, 8}, m_komorki->ListaNawigacji()};
    resize(1160, 520);
    // Has to follow resize, since it freezes whatever size the window has at that moment.
    setFixedSize(size());
}

TFrmInpN2QV::~TFrmInpN2QV()
{
    // Runs while m_komorki and the child widgets still exist; both go only after this body ends.
    silenceChildren();
}

ui::FieldLineEdit* TFrmInpN2QV::Pole(const QString& pole) const
{
    return m_komorki->Pole(pole);
}

db::MemTable* TFrmInpN2QV::TabelaDanych() const
{
    return Modul ? Modul->MemN2 : nullptr;
}

db::DataSource* TFrmInpN2QV::ZrodloDanych() const
{
    return Modul ? Modul->SrcN2 : nullptr;
}

QString TFrmInpN2QV::NazwaSzablonu() const
{
    return QStringLiteral("qv_frSprN.frf");
}

void TFrmInpN2QV::PodlaczTabele()
{
    m_komorki->Podlacz(Modul->SrcN2);
    Przyciski->DBNavigator1->setDataSource(Modul->SrcN2);
}

void TFrmInpN2QV::UstawFormatyIEdycje(bool edycja)
{
    UstawFormatyPol(Modul->MemN2, false, 0, true);
    // One flag drives both the table and the edits, so a cell open for typing is not refused by a
    // read-only table.
    Modul->MemN2->SetReadOnly(!edycja);
    m_komorki->UstawEdycje(edycja);
}

void TFrmInpN2QV::PostawPierwszePole()
{
    // In a read-only view the focus stays where it was.
    if (ui::FieldLineEdit* e = Pole(QStringLiteral("N")); e && !e->isReadOnly())
        e->setFocus();
}

// The pending record is posted first, even when the version turns out to be closed. The rights and
// the version are tested next, and only an open version has its row prepared and written.
void TFrmInpN2QV::ZapiszSprawozdanie(bool SumaKontrolna)
{
    if (!Modul)
        return;
    ZapiszRekord(Modul->MemN2, false, false);
    // An approved version keeps its stored rows: there is nothing to write.
    if (!MozeModyfikowac || !WersjaOtwarta())
        return;
    PrzygotujWiersz(Modul->MemN2, 16);
    // A refused write leaves as an exception without text, so a caller that does not catch it
    // skips the steps it had planned after the save.
    if (!Modul->ZapiszSprawozdanie(TypSpr, SumaKontrolna))
        throw EAbort(QString());
}

void TFrmInpN2QV::WczytajDane()
{
    if (Modul)
        Modul->WczytajSprawozdanie(TypSpr);
}

bool TFrmInpN2QV::LiczZbiorcze()
{
    return Modul->LiczZbiorczeN();
}

void TFrmInpN2QV::ZapiszDoUwag()
{
    ZapiszRekord(Modul->MemN2, true, true);
}

void TFrmInpN2QV::PodlaczZbioryWydruku(report::Report& raport)
{
    if (!dtmDrukQV)
        return;
    // Closing before opening makes the data set run again, so the report does not get the rows of
    // an earlier print.
    dtmDrukQV->frN->Close();
    dtmDrukQV->frN->Open();
    raport.registerDataSet(dtmDrukQV->frN->Name(), dtmDrukQV->frN);
}

// Only edits lying directly on the cell page are handled; other fields keep their usual keys.
// Enter goes through the routine that knows the last cell, the remaining keys through the
// navigation table. Setting klawisz to 0 tells the caller that the key has been used.
void TFrmInpN2QV::KlawiszPola(QWidget* pole, int& klawisz, Qt::KeyboardModifiers modyfikatory)
{
    if (pole->parentWidget() != m_komorki->Strona())
        return;
    if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
        PrzejdzDoNastepnegoPola(this, Pole(QStringLiteral("N41ZF")), klawisz);
        return;
    }
    // At the first and the last cell the keys do nothing and say nothing.
    if (NawigujPolaN(this, klawisz, Nawigacja, modyfikatory, 1) != 0)
        klawisz = 0;
}

void OtworzInpN2(bool ZBufora, int IdBufora)
{
    // The window is passed as a factory, so it is built only if and when the opener calls it.
    OtworzOknoZN2(QStringLiteral("N"), ZBufora, IdBufora, [] { return std::make_unique<TFrmInpN2QV>(); });
}
