// The automatic sums of the Rb-31 window in whole grosze: the control numbers and totals of A and
// B, the financial result of C (not while the tab is locked) and the working capital W070 of E.

#include "reports/rb3x/rb31_32/FrmInpRB31QV.h"

#include "platform/db/datasets/MemTable.h"

#include <QLineEdit>

void TfrmInpRB31QV::PrzeliczA()
{
    // (I, 110) adds its plan and execution only.
    static const rb3x::RegulySekcji reguly{
        {{"I", "110", true, true, false}, {"K", "100", true, true, true}}, QStringLiteral("H"), {}, QString(), QString()};
    PrzeliczSekcje(TblA, TblA1, editH, reguly);
}

void TfrmInpRB31QV::PrzeliczB()
{
    static const rb3x::RegulySekcji reguly{
        {{"I", "100", true, true, false}, {"P", "100", true, true, true}}, QStringLiteral("N"), {}, QString(), QString()};
    PrzeliczSekcje(TblB, TblB1, editN, reguly);
}

void TfrmInpRB31QV::PrzeliczC()
{
    if (ZakladkaCZablokowana() || !MoznaPrzeliczac({TblA1, TblB1, TblC}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    rb3x::PozycjeTabel pozycje{TblA1, TblB1, TblC};
    rb3x::Sumy wynik;
    rb3x::DodajWiersz(*TblA1, {"H", "", true, true, true}, wynik);
    rb3x::Sumy odjac;
    rb3x::DodajWiersz(*TblB1, {"N", "", true, true, true}, odjac);
    for (int i = 0; i < 3; ++i)
        wynik.r[i] -= odjac.r[i];
    WpiszKwoty(TblC, QStringLiteral("S"), QString(), wynik);
    // The exemption (Q, 111) is a part of (Q, 110), not a further charge.
    rb3x::Sumy obciazenia;
    for (const char* par : {"110", "120"})
        rb3x::DodajWiersz(*TblC, {"Q", par, true, true, true}, obciazenia);
    for (int i = 0; i < 3; ++i)
        wynik.r[i] -= obciazenia.r[i];
    WpiszKwoty(TblC, QStringLiteral("R"), QStringLiteral("200"), wynik);
}

void TfrmInpRB31QV::PrzeliczE()
{
    PrzeliczStanNetto(TblE, "040");
}

void TfrmInpRB31QV::PrzeliczABC()
{
    if (!MoznaPrzeliczac({TblA, TblA1, TblB, TblB1, TblC}))
        return;
    PrzeliczA();
    PrzeliczB();
    PrzeliczC();
}

void TfrmInpRB31QV::PrzeliczWszystko()
{
    // Opening the form computes A to C; the working capital waits for the clerk's first change.
    PrzeliczABC();
}

void TfrmInpRB31QV::btnSumyClick(bool wlaczone)
{
    TfrmInpRb3xCialo::btnSumyClick(wlaczone);
    if (wlaczone)
        PrzeliczE();
}

void TfrmInpRB31QV::PrzeliczPoSumach()
{
    PrzeliczJakEdytowalne([this] { PrzeliczABC(); });
}
