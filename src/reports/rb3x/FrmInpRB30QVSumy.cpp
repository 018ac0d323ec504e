// The automatic sums of the Rb-30 window: the control numbers and totals of sections A and B, the
// working capital of section C and the investment sources of D.1, all in whole grosze.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "reports/rb3x/dmSprawQV_RB.h"

#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"

#include <QLineEdit>

namespace {

// Positions of the tables restored, their controls quiet, however a recomputation ends.
class PozycjeTabel {
public:
    explicit PozycjeTabel(std::initializer_list<db::MemTable*> tabele)
    {
        for (db::MemTable* t : tabele) {
            t->DisableControls();
            m_tabele.append({t, t->GetBookmark()});
        }
    }
    ~PozycjeTabel()
    {
        for (auto& [t, miejsce] : m_tabele) {
            if (t->BookmarkValid(miejsce))
                t->GotoBookmark(miejsce);
            t->EnableControls();
        }
    }

private:
    QList<QPair<db::MemTable*, db::Bookmark>> m_tabele;
};

// Sets the amounts (and the control number) of the current row, the table made writable meanwhile.
void Zapisz(db::MemTable* t, const rb3x::Sumy& s, const QString* par = nullptr)
{
    const bool tylkoDoOdczytu = !t->CanModify();
    t->SetReadOnly(false);
    t->Edit();
    rb3x::UstawKwoty(*t, s);
    if (par)
        t->FieldByName(QStringLiteral("PAR")).SetAsString(*par);
    t->Post();
    t->SetReadOnly(tylkoDoOdczytu);
}

} // namespace

bool TfrmInpRB30QV::MoznaPrzeliczac(std::initializer_list<db::MemTable*> tabele)
{
    if (!MozeModyfikowac || !MozePrzeliczac || !AutoSum || !ObslugaZdarzen)
        return false;
    try {
        for (db::MemTable* t : tabele)
            if (t->State() != db::DataSetState::Browse)
                t->Post();
    } catch (...) {
        return false;
    }
    for (db::MemTable* t : tabele)
        if (t->State() != db::DataSetState::Browse)
            return false;
    return true;
}

void TfrmInpRB30QV::PrzeliczSekcje(db::MemTable* wolne, db::MemTable* stale, QLineEdit* edycja, const rb3x::RegulySekcji& reguly)
{
    BezObslugiZdarzen wylaczone(*this);
    PozycjeTabel pozycje{wolne, stale};
    qint64 n = 0;
    if (Modul && Modul->rxqrQVSprawPlan->Active() && !Modul->rxqrQVSprawPlan->IsEmpty())
        for (const char* pole : {"VAL1", "DZIAL", "ROZDZIAL"})
            n += rb3x::Liczba(Modul->rxqrQVSprawPlan->FieldByName(QString::fromLatin1(pole)).AsString());
    for (wolne->First(); !wolne->Eof(); wolne->Next())
        n += rb3x::Liczba(wolne->FieldByName(QStringLiteral("PAR")).AsString().trimmed() +
                          wolne->FieldByName(QStringLiteral("PAR4")).AsString().trimmed());
    rb3x::Sumy s = rb3x::SumujWiersze(*wolne);
    for (const rb3x::Dodatek& d : reguly.przed)
        rb3x::DodajWiersz(*stale, d, s);
    const QString kontrolna = QString::number(n);
    if (rb3x::ZnajdzWiersz(*stale, reguly.kodKontrolny, QString()))
        Zapisz(stale, s, &kontrolna);
    edycja->setText(kontrolna);
    for (const rb3x::Dodatek& d : reguly.po)
        rb3x::DodajWiersz(*stale, d, s);
    if (rb3x::ZnajdzWiersz(*stale, reguly.kodSumy, reguly.parSumy))
        Zapisz(stale, s);
}

void TfrmInpRB30QV::PrzeliczA()
{
    if (!MoznaPrzeliczac({TblA, TblA1}))
        return;
    static const rb3x::RegulySekcji reguly{
        {{"I", "110", true, true, false}, {"K", "100", true, true, true}}, QStringLiteral("H"), {{"K", "110", true, true, true}},
        QStringLiteral("L"), QStringLiteral("190")};
    PrzeliczSekcje(TblA, TblA1, editH, reguly);
}

void TfrmInpRB30QV::PrzeliczB()
{
    if (!MoznaPrzeliczac({TblB, TblB1}))
        return;
    // (T, 140) takes no part.
    static const rb3x::RegulySekcji reguly{
        {{"J", "100", false, true, false}, {"I", "100", true, true, false}, {"P", "100", true, true, true}},
        QStringLiteral("N"),
        {{"P", "110", true, true, true}, {"P", "120", true, true, true}, {"P", "130", true, true, true}},
        QStringLiteral("S"),
        QStringLiteral("190")};
    PrzeliczSekcje(TblB, TblB1, editN, reguly);
}

void TfrmInpRB30QV::PrzeliczC()
{
    if (!MoznaPrzeliczac({TblC}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    PozycjeTabel pozycje{TblC};
    rb3x::Sumy s;
    for (const char* par : {"010", "020", "030"})
        rb3x::DodajWiersz(*TblC, {"W", par, true, true, true}, s);
    rb3x::Sumy minus;
    rb3x::DodajWiersz(*TblC, {"W", Postac2005 ? "040" : "050", true, true, true}, minus);
    for (int i = 0; i < 3; ++i)
        s.r[i] -= minus.r[i];
    if (rb3x::ZnajdzWiersz(*TblC, QStringLiteral("W"), QStringLiteral("070")))
        Zapisz(TblC, s);
}

void TfrmInpRB30QV::PrzeliczD1()
{
    if (!MoznaPrzeliczac({TblD1}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    PozycjeTabel pozycje{TblD1};
    rb3x::Sumy s;
    for (const char* par : {"201", "202", "203", "204"})
        rb3x::DodajWiersz(*TblD1, {"U", par, true, true, false}, s);
    if (!rb3x::ZnajdzWiersz(*TblD1, QStringLiteral("U"), QStringLiteral("100")))
        return;
    // Only R1 and R4 are the sources' sums; the row's R5 stays.
    s.r[2] = rb3x::Grosze(TblD1->FieldByName(QStringLiteral("R5")).Value());
    Zapisz(TblD1, s);
}

void TfrmInpRB30QV::PrzeliczWszystko()
{
    PrzeliczA();
    PrzeliczB();
    PrzeliczC();
    PrzeliczD1();
}

void TfrmInpRB30QV::PrzeliczPoSumach()
{
    // The summed rows are recomputed with their totals writable; D.1 stays as summed.
    const bool byly = Edytowalne;
    Edytowalne = true;
    const bool autoSum = AutoSum;
    AutoSum = true;
    const bool mozeModyfikowac = MozeModyfikowac;
    MozeModyfikowac = true;
    struct Przywroc {
        TfrmInpRB30QV& f;
        bool e, a, m;
        ~Przywroc()
        {
            f.Edytowalne = e;
            f.AutoSum = a;
            f.MozeModyfikowac = m;
        }
    } przywroc{*this, byly, autoSum, mozeModyfikowac};
    PrzeliczA();
    PrzeliczB();
    PrzeliczC();
}

void TfrmInpRB30QV::btnSumyClick(bool wlaczone)
{
    UstawAutoSum(wlaczone);
    UstawEdycjeZakladek(Edytowalne);
    if (!wlaczone)
        return;
    PrzeliczWszystko();
    UstawZmiany(true);
}
