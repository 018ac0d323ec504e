/*
 * Writes a three-level table: a line per unit, below it the unit's chapters, and below each
 * chapter its sections, closed by a totals line. Each level has a pair of queries, one for the
 * lines (J, JD, JDR) and one for the sums per paragraph (JPs, JDPs, JDRPs). The lines of a lower
 * level are found by the key of the line above, and the sums by the line's key plus the paragraph.
 * OtworzQuery has to open and index everything before the steps are counted and the lines written.
 */
#include "MorvikDoSchowkaJDR_d.h"

#include "MorvikDM.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/SqlQuery.h"

namespace morvik_do_schowka_jdr {

const char* const kIdParametry = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D41}";
const char* const kIdKroki = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D42}";
const char* const kIdOtworz = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D43}";
const char* const kIdKolumny = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D44}";
const char* const kIdWiersze = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D45}";
const char* const kIdZamknij = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D46}";
const char* const kIdKwotyJednostki = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D47}";
const char* const kIdKwotyDzialu = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D48}";
const char* const kIdKwotyRozdzialu = "{5F0D2C83-9A41-4B67-8E3D-C2A6B1F07D49}";

} // namespace morvik_do_schowka_jdr

TMorvikDoSchowkaJDR::TMorvikDoSchowkaJDR(TMorvikDane* dane) : TMorvikDoSchowka(dane)
{
    using namespace morvik_do_schowka_jdr;
    const QString id = QStringLiteral("B.ID_QV"), dz = QStringLiteral("B.DZIAL"), rz = QStringLiteral("B.ROZDZIAL");
    const QString par = QStringLiteral("B.PAR"), par4 = QStringLiteral("B.PAR4");
    // Units come in the order of their names here, unlike the print and the workbook.
    J = NoweZapytanie(QStringLiteral("J"), OpisZapytania({id}, false, {QStringLiteral("DP.URZAD")}, ZlaczenieNazwyJednostki(), {QStringLiteral("DP.URZAD"), id}));
    JPs = NoweZapytanie(QStringLiteral("JPs"), OpisZapytania({id, par, par4}, true));
    // JD and JDR are sorted by their key fields, unlike J. Dzieci needs the rows of one parent
    // side by side, but finds them by key, so the units may follow in any order.
    JD = NoweZapytanie(QStringLiteral("JD"), OpisZapytania({id, dz}, false, {QStringLiteral("SD.NAZWA")}, ZlaczenieNazwyDzialu(), {id, dz, QStringLiteral("SD.NAZWA")}));
    JDPs = NoweZapytanie(QStringLiteral("JDPs"), OpisZapytania({id, dz, par, par4}, true));
    JDR = NoweZapytanie(QStringLiteral("JDR"),
                        OpisZapytania({id, dz, rz}, false, {QStringLiteral("SR.NAZWA")}, ZlaczenieNazwyRozdzialu(), {id, dz, rz, QStringLiteral("SR.NAZWA")}));
    JDRPs = NoweZapytanie(QStringLiteral("JDRPs"), OpisZapytania({id, dz, rz, par, par4}, true));
}

void TMorvikDoSchowkaJDR::UstawParametry()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdParametry, [&] { TMorvikDoSchowka::UstawParametry(); });
}

int TMorvikDoSchowkaJDR::PodajLiczbeKrokow()
{
    int n = 0;
    // One step per line of each level plus the base's share: 30 paragraphs, 3 units, 8 chapter
    // lines and 20 section lines give 61.
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdKroki,
                           [&] { n = TMorvikDoSchowka::PodajLiczbeKrokow() + J->RecordCount() + JD->RecordCount() + JDR->RecordCount(); });
    return n;
}

bool TMorvikDoSchowkaJDR::OtworzQuery()
{
    // Runs first because the base prepares these six queries as well and fills the paragraph list
    // that sets the columns.
    if (!TMorvikDoSchowka::OtworzQuery())
        return false;
    try {
        for (db::SqlQuery* q : {J, JPs, JD, JDPs, JDR, JDRPs})
            q->Open();
        const QString id = QStringLiteral("ID_QV"), dz = QStringLiteral("DZIAL"), rz = QStringLiteral("ROZDZIAL");
        const QString par = QStringLiteral("PAR"), par4 = QStringLiteral("PAR4");
        // In each index the fields of the line's key precede PAR and PAR4; the DopiszKwoty...
        // methods below pass their key parts in the same order.
        Indeksuj(JPs, m_indeksJPs, {id, par, par4});
        Indeksuj(JDPs, m_indeksJDPs, {id, dz, par, par4});
        Indeksuj(JDRPs, m_indeksJDRPs, {id, dz, rz, par, par4});
        // Chapters are grouped by the first field, the unit, and sections by the first two, unit
        // and chapter. These counts must equal the number of key parts given to Dzieci in
        // DopiszWiersze.
        IndeksujDzieci(JD, 1);
        IndeksujDzieci(JDR, 2);
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TMorvikDoSchowkaJDR.OtworzQuery"), QStringLiteral("Błąd w trakcie dostępu do danych."), false,
                  QLatin1String(morvik_do_schowka_jdr::kIdOtworz), true);
        return false;
    }
}

void TMorvikDoSchowkaJDR::DopiszKolumnyOpisowe()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdKolumny, [&] {
        // Five leading columns, so the first paragraph's amounts start in column 6. Each line in
        // DopiszWiersze must write exactly five cells before its amounts.
        for (const char* t : {"Lp.", "Wyszczególnienie", "Dział", "Rozdział", "Opis"})
            KolumnaOpisowa(QString::fromUtf8(t));
    });
}

void TMorvikDoSchowkaJDR::DopiszKwotyJednostki(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdKwotyJednostki, [&] { DopiszKwoty(JPs, m_indeksJPs, {Tekst(J, wiersz, Pole(J, "ID_QV"))}); });
}

void TMorvikDoSchowkaJDR::DopiszKwotyDzialu(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdKwotyDzialu, [&] {
        // The unit belongs to the key because the same chapter can occur under several units, each
        // with its own sums.
        DopiszKwoty(JDPs, m_indeksJDPs, {Tekst(JD, wiersz, Pole(JD, "ID_QV")), Tekst(JD, wiersz, Pole(JD, "DZIAL"))});
    });
}

void TMorvikDoSchowkaJDR::DopiszKwotyRozdzialu(int wiersz)
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdKwotyRozdzialu, [&] {
        DopiszKwoty(JDRPs, m_indeksJDRPs,
                    {Tekst(JDR, wiersz, Pole(JDR, "ID_QV")), Tekst(JDR, wiersz, Pole(JDR, "DZIAL")), Tekst(JDR, wiersz, Pole(JDR, "ROZDZIAL"))});
    });
}

void TMorvikDoSchowkaJDR::DopiszWiersze()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdWiersze, [&] {
        // Field positions are looked up once, before the loops, and hold for all rows of the open
        // queries.
        const int id = Pole(J, "ID_QV"), urzad = Pole(J, "URZAD");
        const int dz = Pole(JD, "DZIAL"), nazwaD = Pole(JD, "NAZWA");
        const int rz = Pole(JDR, "ROZDZIAL"), nazwaR = Pole(JDR, "NAZWA");
        for (int j = 0; j < J->RecordCount(); ++j) {
            const QString jednostka = Tekst(J, j, id);
            // A unit line fills only the second of the five leading cells.
            Komorka(QString());
            Komorka(Tekst(J, j, urzad));
            Komorka(QString());
            Komorka(QString());
            Komorka(QString());
            DopiszKwotyJednostki(j);
            for (int d : Dzieci(JD, {jednostka})) {
                const QString dzial = Tekst(JD, d, dz);
                // A chapter line leaves the number and the unit's cell empty; its code goes to the
                // third cell and its name to the fifth.
                Komorka(QString());
                Komorka(QString());
                Komorka(dzial);
                Komorka(QString());
                Komorka(Tekst(JD, d, nazwaD));
                DopiszKwotyDzialu(d);
                // Both parts are needed: with the chapter alone the key would not match the
                // two-field hash built in OtworzQuery.
                for (int r : Dzieci(JDR, {jednostka, dzial})) {
                    // Only section lines are numbered, and the count runs on across units: if the
                    // first unit has three sections, the second unit's first section gets 4.
                    Komorka(QString::number(++m_lp));
                    Komorka(QString());
                    Komorka(QString());
                    Komorka(Tekst(JDR, r, rz));
                    Komorka(Tekst(JDR, r, nazwaR));
                    DopiszKwotyRozdzialu(r);
                    Krok();
                }
                Krok();
            }
            Krok();
        }
        // Four empty cells and the label make up the five leading columns.
        for (int i = 0; i < 4; ++i)
            Komorka(QString());
        Komorka(QStringLiteral("RAZEM PARAGRAF:"));
        DopiszRazem();
    });
}

void TMorvikDoSchowkaJDR::ZamknijQuery()
{
    morvik_miejsca::Oznacz(morvik_do_schowka_jdr::kIdZamknij, [&] {
        // The own queries and indexes go first, then the base's. UstawParametry reaches this
        // override too, so all levels are closed before new parameters are set.
        for (db::SqlQuery* q : {J, JPs, JD, JDPs, JDR, JDRPs})
            q->Close();
        m_indeksJPs.Wyczysc();
        m_indeksJDPs.Wyczysc();
        m_indeksJDRPs.Wyczysc();
        TMorvikDoSchowka::ZamknijQuery();
    });
}
