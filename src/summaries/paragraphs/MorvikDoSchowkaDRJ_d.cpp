/*
 * Puts a line for each unit under its section in the chapter and section table. The parent class
 * writes that table and calls DopiszLiniePodRozdzialem after each section line; DRJ then supplies
 * the section's units and DRJP, through m_indeksDRJP, their amounts per paragraph. Both queries
 * are prepared together with the parent's, opened after them and closed before them. The counter
 * m_lp is shared with the parent, so lines have to be produced in table order.
 */
#include "MorvikDoSchowkaDRJ_d.h"

#include "MorvikDM.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/SqlQuery.h"

namespace morvik_do_schowka_drj {

const char* const kIdParametry = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E31}";
const char* const kIdKroki = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E32}";
const char* const kIdOtworz = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E33}";
const char* const kIdKolumny = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E34}";
const char* const kIdWiersze = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E35}";
const char* const kIdZamknij = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E36}";
const char* const kIdKwotyJednostki = "{E3A58D17-0C6B-4F92-A4E8-3B7C1D9F5E37}";

} // namespace morvik_do_schowka_drj

TMorvikDoSchowkaDRJ::TMorvikDoSchowkaDRJ(TMorvikDane* dane) : TMorvikDoSchowkaDR(dane)
{
    const QString dz = QStringLiteral("B.DZIAL"), rz = QStringLiteral("B.ROZDZIAL"), id = QStringLiteral("B.ID_QV");
    OpisZapytaniaParagrafow o;
    // Chapter and section must stay the first two fields, as IndeksujDzieci takes them by
    // position, and must lead the sort order, as Dzieci reads a section's units as one unbroken
    // run of rows.
    o.Klucze = QStringList{dz, rz, id};
    o.Nazwy = QStringList{QStringLiteral("DP.URZAD")};
    o.Zlaczenie = ZlaczenieNazwyJednostki();
    o.Porzadek = QStringList{dz, rz, id, QStringLiteral("DP.URZAD")};
    DRJ = NoweZapytanie(QStringLiteral("DRJ"), o);
    // A unit line sums the unit's reports, as its section line does.
    OpisZapytaniaParagrafow s;
    s.Klucze = QStringList{dz, rz, id, QStringLiteral("B.PAR"), QStringLiteral("B.PAR4")};
    s.Sumowane = true;
    DRJP = NoweZapytanie(QStringLiteral("DRJP"), s);
}

void TMorvikDoSchowkaDRJ::UstawParametry()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_drj::kIdParametry, [&] { TMorvikDoSchowkaDR::UstawParametry(); });
}

int TMorvikDoSchowkaDRJ::PodajLiczbeKrokow()
{
    int n = 0;
    // Every unit line makes one step: 30 paragraphs, 2 chapters, 5 sections and 12 units give 49.
    morvik_miejsca::Oznacz(morvik_do_schowka_drj::kIdKroki, [&] { n = TMorvikDoSchowkaDR::PodajLiczbeKrokow() + DRJ->RecordCount(); });
    return n;
}

bool TMorvikDoSchowkaDRJ::OtworzQuery()
{
    // The parent's call also prepares DRJ and DRJP through the virtual UstawParametry, so they can
    // be opened only once it has succeeded.
    if (!TMorvikDoSchowkaDR::OtworzQuery())
        return false;
    try {
        DRJ->Open();
        DRJP->Open();
        Indeksuj(DRJP, m_indeksDRJP,
                 {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("ID_QV"), QStringLiteral("PAR"), QStringLiteral("PAR4")});
        IndeksujDzieci(DRJ, 2);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDoSchowkaDRJ.OtworzQuery"), QStringLiteral("Błąd w trakcie dostępu do danych."), false,
                  QLatin1String(morvik_do_schowka_drj::kIdOtworz), true);
        return false;
    }
}

void TMorvikDoSchowkaDRJ::DopiszKolumnyOpisowe()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_drj::kIdKolumny, [&] {
        // Three columns, because the parent's chapter, section and totals lines write three
        // leading cells.
        for (const char* t : {"Lp.", "Wyszczególnienie/Jednostka", "Opis"})
            KolumnaOpisowa(QString::fromUtf8(t));
    });
}

void TMorvikDoSchowkaDRJ::DopiszKwotyJednostki(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_drj::kIdKwotyJednostki, [&] {
        // The parts follow the first three fields of m_indeksDRJP; DopiszKwoty appends the
        // paragraph's two codes.
        DopiszKwoty(DRJP, m_indeksDRJP,
                    {Tekst(DRJ, wiersz, Pole(DRJ, "DZIAL")), Tekst(DRJ, wiersz, Pole(DRJ, "ROZDZIAL")), Tekst(DRJ, wiersz, Pole(DRJ, "ID_QV"))});
    });
}

// The section's units, one line each.
void TMorvikDoSchowkaDRJ::DopiszLiniePodRozdzialem(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_drj::kIdWiersze, [&] {
        const int urzad = Pole(DRJ, "URZAD");
        for (int j : Dzieci(DRJ, {Tekst(DR, wiersz, Pole(DR, "DZIAL")), Tekst(DR, wiersz, Pole(DR, "ROZDZIAL"))})) {
            // A section numbered 1 with two units is followed by 2 and 3, and the next section
            // gets 4.
            Komorka(QString::number(++m_lp));
            Komorka(Tekst(DRJ, j, urzad));
            Komorka(QString());
            DopiszKwotyJednostki(j);
            Krok();
        }
    });
}

void TMorvikDoSchowkaDRJ::ZamknijQuery()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_drj::kIdZamknij, [&] {
        DRJ->Close();
        DRJP->Close();
        m_indeksDRJP.Wyczysc();
        TMorvikDoSchowkaDR::ZamknijQuery();
    });
}
