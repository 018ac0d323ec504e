// The automatic sums of the Rb-33 window: the control numbers and totals of sections A and B, the
// working capital of section C and the totals of D1 and D2, all in whole grosze.

#include "reports/rb3x/rb33_34/FrmInpRB33QV.h"

#include "platform/db/datasets/MemTable.h"

void TfrmInpRB33QV::PrzeliczA()
{
    // (I, 110), a row of the 2005 layout, adds no R5.
    static const rb3x::RegulySekcji reguly{
        {{"I", "110", true, true, false}, {"K", "100", true, true, true}}, QStringLiteral("H"), {{"K", "110", true, true, true}},
        QStringLiteral("L"), QStringLiteral("190")};
    PrzeliczSekcje(TblA, TblA1, editH, reguly);
}

void TfrmInpRB33QV::PrzeliczB()
{
    static const rb3x::RegulySekcji reguly{
        {{"I", "100", true, true, false}, {"P", "100", true, true, true}}, QStringLiteral("N"), {{"P", "130", true, true, true}},
        QStringLiteral("S"), QStringLiteral("190")};
    PrzeliczSekcje(TblB, TblB1, editN, reguly);
}

void TfrmInpRB33QV::PrzeliczC()
{
    PrzeliczStanNetto(TblC, "040");
}

void TfrmInpRB33QV::PrzeliczD(db::MemTable* wolne, db::MemTable* stale, const QString& kod)
{
    if (!Postac2005 || !MoznaPrzeliczac({wolne, stale}))
        return;
    BezObslugiZdarzen wylaczone(*this);
    rb3x::PozycjeTabel pozycje{wolne, stale};
    rb3x::Sumy s;
    for (wolne->First(); !wolne->Eof(); wolne->Next()) {
        if (wolne->FieldByName(QStringLiteral("PAR")).AsString().trimmed().isEmpty())
            continue;
        s.r[0] += rb3x::Grosze(wolne->FieldByName(QStringLiteral("R1")).Value());
        s.r[1] += rb3x::Grosze(wolne->FieldByName(QStringLiteral("R4")).Value());
    }
    if (ZnajdzKodPar(*stale, kod, QStringLiteral("100"))) {
        s.r[0] += rb3x::Grosze(stale->FieldByName(QStringLiteral("R1")).Value());
        s.r[1] += rb3x::Grosze(stale->FieldByName(QStringLiteral("R4")).Value());
    }
    // The total row's R5 is loaded and saved, never computed.
    if (!ZnajdzKodPar(*stale, kod, QString()))
        return;
    s.r[2] = rb3x::Grosze(stale->FieldByName(QStringLiteral("R5")).Value());
    WpiszKwotyBiezacego(stale, s);
}

void TfrmInpRB33QV::PrzeliczD1()
{
    PrzeliczD(TblX, TblX1, QStringLiteral("X"));
}

void TfrmInpRB33QV::PrzeliczD2()
{
    PrzeliczD(TblY, TblY1, QStringLiteral("Y"));
}

void TfrmInpRB33QV::PrzeliczWszystko()
{
    PrzeliczA();
    PrzeliczB();
    PrzeliczC();
    PrzeliczD1();
    PrzeliczD2();
}

void TfrmInpRB33QV::PrzeliczPoSumach()
{
    PrzeliczJakEdytowalne([this] { PrzeliczWszystko(); });
}
