// The automatic sums of the Rb-30 window: the control numbers and totals of sections A and B, the
// working capital of section C and the investment sources of D.1, all in whole grosze.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "reports/rb3x/dmSprawQV_RB.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

void TfrmInpRB30QV::PrzeliczA()
{
    static const rb3x::RegulySekcji reguly{
        {{"I", "110", true, true, false}, {"K", "100", true, true, true}}, QStringLiteral("H"), {{"K", "110", true, true, true}},
        QStringLiteral("L"), QStringLiteral("190")};
    PrzeliczSekcje(TblA, TblA1, editH, reguly);
}

void TfrmInpRB30QV::PrzeliczB()
{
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
    PrzeliczStanNetto(TblC, Postac2005 ? "040" : "050");
}

void TfrmInpRB30QV::PrzeliczD1()
{
    if (!MoznaPrzeliczac({TblD1}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    rb3x::PozycjeTabel pozycje{TblD1};
    rb3x::Sumy s;
    for (const char* par : {"201", "202", "203", "204"})
        rb3x::DodajWiersz(*TblD1, {"U", par, true, true, false}, s);
    // Only R1 and R4 are the sources' sums; the row's R5 stays.
    if (rb3x::ZnajdzWiersz(*TblD1, QStringLiteral("U"), QStringLiteral("100")))
        s.r[2] = rb3x::Grosze(TblD1->FieldByName(QStringLiteral("R5")).Value());
    WpiszKwoty(TblD1, QStringLiteral("U"), QStringLiteral("100"), s);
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
    PrzeliczJakEdytowalne([this] {
        PrzeliczA();
        PrzeliczB();
        PrzeliczC();
    });
}
