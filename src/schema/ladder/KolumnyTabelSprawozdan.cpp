/*
 * Builds lists of report columns with their positions and puts them into the program's table, the
 * sibling's table or their buffer copies. Every addition ends in DodajPolaDoTabeli, which passes
 * over server mode and missing tables and takes the first field as the sign that the whole list is
 * there. The pair functions make the table names from a stem and shift the positions for the
 * second table.
 */
#include "KolumnyTabelSprawozdan.h"

#include "KrokiDrabinyWspolne.h"

#include "platform/db/connection/Connection.h"

namespace {

using Pola = QList<std::pair<QString, int>>;

// The order of the list is kept, because its first entry serves as the presence test.
QList<PoleSprawozdania> Liczby(const Pola& pola)
{
    QList<PoleSprawozdania> out;
    for (const auto& [nazwa, pozycja] : pola)
        out << PoleSprawozdania{nazwa, fldFLOAT, 15, pozycja};
    return out;
}

// The E12 group of Rb-Z and its companions, named after the group's stem, at consecutive positions.
Pola GrupaE(const char* rdzen, int od)
{
    // The empty suffix gives the stem itself: GrupaE("E12", 64) yields E12 at 64, E12KO at 65 and
    // so on to E12ZF at 79.
    Pola out;
    for (const char* p : {"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"})
        out << std::pair{QString::fromLatin1(rdzen) + QLatin1String(p), od++};
    return out;
}

bool DodajPoleParze(KontekstAktualizacji& k, const QString& tabela, const QString& pole, quint16 typ, quint16 rozmiar,
                    int pozycja)
{
    return DodajPolaDoTabeli(k, tabela, {PoleSprawozdania{pole, typ, rozmiar, pozycja}});
}

} // namespace

// False means more than a failure: server mode, an empty list and a missing table give it too, so
// a caller cannot tell a skip from an error.
bool DodajPolaDoTabeli(KontekstAktualizacji& k, const QString& tabela, const QList<PoleSprawozdania>& pola,
                       int przesuniecie)
{
    db::Connection* c = k.DB_QV;
    if (k.JestInterbase || pola.isEmpty() || !drabina::MaTabele(c, tabela))
        return false;
    // True, not false, lets a pair function go on to the second table, so a pair left half done is
    // completed on a later run.
    if (drabina::MaKolumne(c, tabela, pola.first().nazwa))
        return true;
    try {
        QList<OpisPolaPdx> opisy;
        QList<int> pozycje;
        // Counted before anything is added, as the limit below starts from the table's present
        // width.
        const int kolumn = int(c->columns(tabela).size());
        for (const PoleSprawozdania& p : pola) {
            OpisPolaPdx o;
            o.nazwa = p.nazwa;
            o.typ = p.typ;
            o.rozmiar = p.rozmiar;
            // Added before the position is worked out, so the size already counts this field. In a
            // table of 20 columns a first field asked for at 25 gets min(25, 21) = 21, and a
            // second at 28 gets 22.
            opisy << o;
            // A position beyond the table's end appends the field.
            pozycje << std::min(p.pozycja + przesuniecie, kolumn + int(opisy.size()));
        }
        DodajPolaPdx(tabela, c, opisy, pozycje);
        return true;
    } catch (...) {
        return false;
    }
}

// The sibling's table is tried only once the program's table has the column. With UWAGI, offset -2
// and position 14, QVUWAGI takes the field at 14 and UWAGI at 12.
bool DodajPoleTabeliSprawozdania(KontekstAktualizacji& k, bool bufor, const QString& rdzen, int przesuniecie,
                                 quint16 rozmiar, quint16 typ, const QString& pole, int pozycja)
{
    const QString qv = (bufor ? QStringLiteral("BUF_QV") : QStringLiteral("QV")) + rdzen;
    bool ok = DodajPoleParze(k, qv, pole, typ, rozmiar, pozycja);
    if (ok && k.WspolnaInstalacja)
        ok = DodajPoleParze(k, (bufor ? QStringLiteral("BUF_") : QString()) + rdzen, pole, typ, rozmiar, pozycja + przesuniecie);
    return ok;
}

// Here the position belongs to the unprefixed table and the offset to the QV one, the reverse of
// DodajPoleTabeliSprawozdania. The shared installation is not asked about; the unprefixed table
// has to be there for the QV one to change.
bool DodajPoleDoParyTabel(KontekstAktualizacji& k, bool bufor, const QString& rdzen, int przesuniecie, quint16 rozmiar,
                          quint16 typ, const QString& pole, int pozycja)
{
    const QString przedrostek = bufor ? QStringLiteral("BUF_") : QString();
    // A failure on the sibling's table leaves the program's table unchanged too.
    if (!DodajPoleParze(k, przedrostek + rdzen, pole, typ, rozmiar, pozycja))
        return false;
    return DodajPoleParze(k, przedrostek + QStringLiteral("QV") + rdzen, pole, typ, rozmiar, pozycja + przesuniecie);
}

namespace {
// The program's table and, in the shared installation, the sibling's two places earlier.
void DodajDoPary(KontekstAktualizacji& k, bool bufor, const QString& rdzen, const QList<PoleSprawozdania>& pola)
{
    const QString przedrostek = bufor ? QStringLiteral("BUF_") : QString();
    if (DodajPolaDoTabeli(k, przedrostek + QStringLiteral("QV") + rdzen, pola) && k.WspolnaInstalacja)
        DodajPolaDoTabeli(k, przedrostek + rdzen, pola, -2);
}
} // namespace

void DodajPolePAR4(KontekstAktualizacji& k, bool bufor, const QString& rdzen, int pozycja)
{
    DodajDoPary(k, bufor, rdzen, {PoleSprawozdania{QStringLiteral("PAR4"), fldZSTRING, 1, pozycja}});
}

void DodajPolaU6U7(KontekstAktualizacji& k, bool bufor)
{
    // QVP2 takes the fields at 28 and 31, P2 at 26 and 29.
    DodajDoPary(k, bufor, QStringLiteral("P2"), Liczby({{"U6", 28}, {"U7", 31}}));
}

void DodajPoleG9(KontekstAktualizacji& k, bool bufor)
{
    DodajDoPary(k, bufor, QStringLiteral("U2"), Liczby({{"G9", 25}}));
}

void DodajPolaF2(KontekstAktualizacji& k, bool bufor)
{
    // F2 has no QV counterpart here, so the positions are used as they stand. D111P is the
    // presence test for all 24 fields.
    const QList<PoleSprawozdania> lista = Liczby({{"D111P", 30}, {"D111W", 31}, {"D112P", 32}, {"D112W", 33},
                                                  {"D141P", 42}, {"D141W", 43}, {"D142P", 44}, {"D142W", 45},
                                                  {"D151P", 48}, {"D151W", 49}, {"D152P", 50}, {"D152W", 51},
                                                  {"D211P", 62}, {"D211W", 63}, {"D212P", 64}, {"D212W", 65},
                                                  {"D241P", 72}, {"D241W", 73}, {"D242P", 74}, {"D242W", 75},
                                                  {"D251P", 78}, {"D251W", 79}, {"D252P", 80}, {"D252W", 81}});
    DodajPolaDoTabeli(k, bufor ? QStringLiteral("BUF_F2") : QStringLiteral("F2"), lista);
}

// The upgrade steps also build their zeroing UPDATE from this list, so a name changed here changes
// both the structure and that statement.
QList<PoleSprawozdania> ListaPolUUU()
{
    return Liczby({{"UUU1P", 19}, {"UUU4", 25}, {"UUU5", 29}, {"UUU6", 33}, {"UUU7", 37}, {"UUU8", 40}, {"UUU9", 43},
                   {"UUU10", 46}, {"UUU11", 49}, {"UUU111", 52}});
}

QList<PoleSprawozdania> ListaPolUUUZR()
{
    return Liczby({{"UUU1PZ", 20}, {"UUU1PR", 21}, {"UUU4Z", 28}, {"UUU4R", 29}, {"UUU5Z", 34}, {"UUU5R", 35},
                   {"UUU6Z", 40}, {"UUU6R", 41}, {"UUU7Z", 46}, {"UUU7R", 47}, {"UUU8Z", 51}, {"UUU8R", 52},
                   {"UUU9Z", 56}, {"UUU9R", 57}, {"UUU10Z", 61}, {"UUU10R", 62}, {"UUU11Z", 66}, {"UUU11R", 67},
                   {"UUU111Z", 71}, {"UUU111R", 72}});
}

QList<PoleSprawozdania> ListaPolZ2E()
{
    // The parts add up to 12 + 16 + 8 + 16 + 12 + 16 + 3 = 83 fields. The groups fill 64 to 79,
    // 112 to 127 and 176 to 191, so the entries written by hand must keep out of those ranges.
    Pola p{{"EKI", 25},   {"EKB", 26},   {"EKG", 27},   {"EKD", 28},
                                         {"E1KI", 41},  {"E1KB", 42},  {"E1KG", 43},  {"E1KD", 44},
                                         {"E11KI", 57}, {"E11KB", 58}, {"E11KG", 59}, {"E11KD", 60}};
    p += GrupaE("E12", 64);
    p += Pola{{"E2KI", 89}, {"E2KB", 90}, {"E2KG", 91}, {"E2KD", 92}, {"E21KI", 105}, {"E21KB", 106}, {"E21KG", 107},
          {"E21KD", 108}};
    p += GrupaE("E22", 112);
    p += Pola{{"E3KI", 137},  {"E3KB", 138},  {"E3KG", 139},  {"E3KD", 140},  {"E4KI", 153},  {"E4KB", 154},
          {"E4KG", 155},  {"E4KD", 156},  {"E41KI", 169}, {"E41KB", 170}, {"E41KG", 171}, {"E41KD", 172}};
    p += GrupaE("E42", 176);
    p += Pola{{"F2I", 198}, {"F8I", 211}, {"F12I", 236}};
    return Liczby(p);
}

void DodajPolaUUU(KontekstAktualizacji& k, bool bufor)
{
    DodajDoPary(k, bufor, QStringLiteral("P2"), ListaPolUUU());
}

void DodajPolaUUUZR(KontekstAktualizacji& k, bool bufor)
{
    DodajDoPary(k, bufor, QStringLiteral("P2"), ListaPolUUUZR());
}

void DodajPolaZ2E(KontekstAktualizacji& k, bool bufor)
{
    DodajDoPary(k, bufor, QStringLiteral("Z2"), ListaPolZ2E());
}

void DodajPolaF2D231(KontekstAktualizacji& k, bool bufor)
{
    // The shared installation is tested here, while DodajPolaF2 leaves that to its caller.
    if (k.WspolnaInstalacja)
        DodajPolaDoTabeli(k, bufor ? QStringLiteral("BUF_F2") : QStringLiteral("F2"), Liczby({{"D231P", 70}, {"D231W", 71}}));
}
