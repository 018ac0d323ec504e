/*
 * Writes a table with a line per chapter, the lines of its sections below it and a totals line at
 * the end. D and DR supply the lines, while DPs and DRPs hold the sums per paragraph, found
 * through their indexes. OtworzQuery must succeed before the steps are counted or any line is
 * written, since both read the open queries. DopiszLiniePodRozdzialem is the point where a
 * subclass can add lines below a section.
 */
#include "MorvikDoSchowkaDR_d.h"

#include "MorvikDM.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/SqlQuery.h"

namespace morvik_do_schowka_dr {

const char* const kIdParametry = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B21}";
const char* const kIdKroki = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B22}";
const char* const kIdOtworz = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B23}";
const char* const kIdKolumny = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B24}";
const char* const kIdWiersze = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B25}";
const char* const kIdZamknij = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B26}";
const char* const kIdKwotyDzialu = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B27}";
const char* const kIdKwotyRozdzialu = "{2B7F0C94-5E18-4A3D-B6C2-8E1F4A7D9B28}";

} // namespace morvik_do_schowka_dr

TMorvikDoSchowkaDR::TMorvikDoSchowkaDR(TMorvikDane* dane) : TMorvikDoSchowka(dane)
{
    using namespace morvik_do_schowka_dr;
    const QString dz = QStringLiteral("B.DZIAL"), rz = QStringLiteral("B.ROZDZIAL"), par = QStringLiteral("B.PAR"), par4 = QStringLiteral("B.PAR4");
    D = NoweZapytanie(QStringLiteral("D"), OpisZapytania({dz}, false, {QStringLiteral("SD.NAZWA")}, ZlaczenieNazwyDzialu(), {dz, QStringLiteral("SD.NAZWA")}));
    // The summed queries are given no sort order: their rows are looked up by key, and the column
    // order comes from the paragraph list.
    DPs = NoweZapytanie(QStringLiteral("DPs"), OpisZapytania({dz, par, par4}, true));
    // DR is sorted by chapter first because Dzieci stops at the first row with another chapter; a
    // section sorted elsewhere would drop out of the table.
    DR = NoweZapytanie(QStringLiteral("DR"),
                       OpisZapytania({dz, rz}, false, {QStringLiteral("SR.NAZWA")}, ZlaczenieNazwyRozdzialu(), {dz, rz, QStringLiteral("SR.NAZWA")}));
    DRPs = NoweZapytanie(QStringLiteral("DRPs"), OpisZapytania({dz, rz, par, par4}, true));
}

void TMorvikDoSchowkaDR::UstawParametry()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdParametry, [&] { TMorvikDoSchowka::UstawParametry(); });
}

int TMorvikDoSchowkaDR::PodajLiczbeKrokow()
{
    int n = 0;
    // Matches the Krok calls: one per chapter, one per section and the base's share for the totals
    // line. With 30 paragraphs, 2 chapters and 5 sections that is 37.
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdKroki, [&] { n = TMorvikDoSchowka::PodajLiczbeKrokow() + D->RecordCount() + DR->RecordCount(); });
    return n;
}

bool TMorvikDoSchowkaDR::OtworzQuery()
{
    // The base prepares all the queries, these four included, before it opens its own.
    if (!TMorvikDoSchowka::OtworzQuery())
        return false;
    try {
        D->Open();
        DPs->Open();
        DR->Open();
        DRPs->Open();
        // The line's own fields come first and PAR, PAR4 last, the order in which DopiszKwoty puts
        // its key together.
        Indeksuj(DPs, m_indeksDPs, {QStringLiteral("DZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")});
        Indeksuj(DRPs, m_indeksDRPs, {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")});
        IndeksujDzieci(DR, 1);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDoSchowkaDR.OtworzQuery"), QStringLiteral("Błąd w trakcie dostępu do danych."), false,
                  QLatin1String(morvik_do_schowka_dr::kIdOtworz), true);
        // Queries opened before the failure stay open here; Skopiuj closes them, as it calls
        // ZamknijQuery whatever the result.
        return false;
    }
}

void TMorvikDoSchowkaDR::DopiszKolumnyOpisowe()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdKolumny, [&] {
        for (const char* t : {"Lp.", "Wyszczególnienie", "Opis"})
            KolumnaOpisowa(QString::fromUtf8(t));
    });
}

void TMorvikDoSchowkaDR::DopiszKwotyDzialu(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdKwotyDzialu,
                           [&] { DopiszKwoty(DPs, m_indeksDPs, {Tekst(D, wiersz, Pole(D, "DZIAL"))}); });
}

void TMorvikDoSchowkaDR::DopiszKwotyRozdzialu(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdKwotyRozdzialu, [&] {
        DopiszKwoty(DRPs, m_indeksDRPs, {Tekst(DR, wiersz, Pole(DR, "DZIAL")), Tekst(DR, wiersz, Pole(DR, "ROZDZIAL"))});
    });
}

// An override must end each line it writes and count its steps in PodajLiczbeKrokow.
void TMorvikDoSchowkaDR::DopiszLiniePodRozdzialem(int) {}

void TMorvikDoSchowkaDR::DopiszWiersze()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdWiersze, [&] {
        const int dz = Pole(D, "DZIAL"), nazwa = Pole(D, "NAZWA");
        const int rz = Pole(DR, "ROZDZIAL"), nazwaR = Pole(DR, "NAZWA");
        for (int d = 0; d < D->RecordCount(); ++d) {
            const QString dzial = Tekst(D, d, dz);
            // Chapter lines carry no number; only the lines below them advance m_lp.
            Komorka(QString());
            Komorka(dzial);
            Komorka(Tekst(D, d, nazwa));
            DopiszKwotyDzialu(d);
            for (int r : Dzieci(DR, {dzial})) {
                Komorka(QString::number(++m_lp));
                Komorka(Tekst(DR, r, rz));
                Komorka(Tekst(DR, r, nazwaR));
                DopiszKwotyRozdzialu(r);
                // Comes after DopiszKwotyRozdzialu, which ends the section's line, so that added
                // lines start on a new one.
                DopiszLiniePodRozdzialem(r);
                Krok();
            }
            // The chapter steps after its sections. Every step falls at the end of a line, so an
            // aborted copy holds whole lines only.
            Krok();
        }
        // Two empty cells and the label fill the three leading columns, which keeps the totals
        // under their paragraphs.
        Komorka(QString());
        Komorka(QString());
        Komorka(QStringLiteral("RAZEM PARAGRAF:"));
        DopiszRazem();
    });
}

void TMorvikDoSchowkaDR::ZamknijQuery()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_dr::kIdZamknij, [&] {
        // Also runs before the first opening, by way of UstawParametry, so it has to work on
        // queries that are not open yet.
        for (db::SqlQuery* q : {D, DPs, DR, DRPs})
            q->Close();
        m_indeksDPs.Wyczysc();
        m_indeksDRPs.Wyczysc();
        TMorvikDoSchowka::ZamknijQuery();
    });
}
