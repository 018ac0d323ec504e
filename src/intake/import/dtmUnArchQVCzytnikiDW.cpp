// The reader of Rb-27S and Rb-28S members: each row written by one prepared insert, the amounts a
// member of an older structure lacks written as 0 (after asking, for the periods that need them),
// the paragraph of a position row split into PAR and PAR4.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVCzytnikiWspolne.h"
#include "CofnijWBuforze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/BoundValue.h"
#include "platform/db/bulk/MultiRowInsert.h"
#include "platform/db/bulk/RowInserter.h"

#include <QHash>

#include <utility>

namespace {

// Where each inserted column takes its value from.
enum class ZrodloDW {
    BufId,
    Jednostka,   // ID_QV of the unit row
    Naglowek,    // IDSPRAW
    Vek,         // ID_VEK of the unit row
    Czlon,       // the member's column, which must exist
    Zero,        // the member's column, 0 when the member lacks it
    Pusta,       // the member's column, null when the member lacks it
    Par,
    Par4,
};

struct KolumnaDW {
    const char* nazwa;
    ZrodloDW zrodlo;
};

// The columns of the insert in their order.
const std::vector<KolumnaDW>& KolumnyDW(bool dochody)
{
    using enum ZrodloDW;
    static const std::vector<KolumnaDW> prowadzace{
        {"BUF_ID", BufId},   {"ID_QV", Jednostka}, {"IDSPRAW", Naglowek}, {"ID_VEK", Vek},    {"REGON", Czlon},
        {"REGON_2", Czlon},  {"WK", Czlon},        {"PK", Czlon},         {"GK", Czlon},      {"GT", Czlon},
        {"PT", Czlon},       {"ROK", Czlon},       {"KWARTAL", Czlon},    {"DAT_SKW", Czlon}, {"UWAGI", Czlon},
        {"DZIAL", Czlon},    {"ROZDZIAL", Czlon},  {"STATUS", Czlon}};
    static const auto z = [](std::vector<KolumnaDW> dalsze) {
        std::vector<KolumnaDW> k = prowadzace;
        k.insert(k.end(), dalsze.begin(), dalsze.end());
        return k;
    };
    static const std::vector<KolumnaDW> d = z({{"PAR", Par},   {"PAR4", Par4}, {"R1", Czlon},  {"R2", Czlon},   {"R3", Czlon},
                                               {"R4", Czlon},  {"R9", Czlon},  {"R10", Czlon}, {"R5", Czlon},   {"R6", Czlon},
                                               {"R7", Czlon},  {"R8", Czlon},  {"R11", Zero},  {"R11Z", Zero},  {"R11R", Zero}});
    static const std::vector<KolumnaDW> w = z({{"KOD_GRPAR", Pusta}, {"PAR", Par},   {"PAR4", Par4}, {"R1", Czlon},  {"R10", Czlon},
                                               {"R4", Czlon},        {"R11", Czlon}, {"R12", Czlon}, {"R9", Czlon},  {"R12U", Zero},
                                               {"R12B", Zero},       {"R14", Zero}});
    return dochody ? d : w;
}

// Rows written by one statement on the embedded engine.
constexpr int kWierszeNaraz = 16;

// The columns whose absence makes the member one of the structure before the fourth quarter of 2010.
const QStringList& KolumnyStrukturyDW(bool dochody)
{
    static const QStringList d{"R11Z", "R11R"};
    static const QStringList w{"R12U", "R12B", "R14"};
    return dochody ? d : w;
}

// The insert of so many rows of the columns into the table, each text made once: a run's text is
// some ten thousand characters, and every member of a kind asks for the same ones.
QString TekstWstawiania(const QString& tabela, const QStringList& kolumny, int wiersze)
{
    static QHash<std::pair<QString, std::pair<QStringList, int>>, QString> teksty;
    QString& tekst = teksty[{tabela, {kolumny, wiersze}}];
    if (tekst.isEmpty())
        tekst = db::multiRowInsertSql(tabela, kolumny, wiersze);
    return tekst;
}

} // namespace

bool TdtmUnArchQV::WczytajWstawianiem(const QString& typ, int podtyp, const QString& plik)
{
    const bool dochody = typ == QLatin1String("D");
    const czytniki::Czlon czlon(plik);
    const std::vector<KolumnaDW>& kolumnyDW = KolumnyDW(dochody);

    std::vector<int> pola;
    QStringList kolumny;
    for (const KolumnaDW& k : kolumnyDW) {
        const QString nazwa = QLatin1String(k.nazwa);
        pola.push_back(czlon.Pole(nazwa));
        if (k.zrodlo == ZrodloDW::Czlon && pola.back() < 0)
            throw db::Error(QStringLiteral("W pliku \"%1\" brak pola %2.").arg(czlon.NazwaPliku(), nazwa));
        kolumny << nazwa;
    }
    const int poleStatus = czlon.Pole(QStringLiteral("STATUS"));
    const int polePar = czlon.Pole(QStringLiteral("PAR"));

    bool staraStruktura = false;
    for (const QString& k : KolumnyStrukturyDW(dochody))
        staraStruktura = staraStruktura || czlon.Pole(k) < 0;
    if (staraStruktura && czlon.IleWierszy() > 0
        && NowyWzor2010Q4(czlon.Tekst(0, czlon.Pole(QStringLiteral("ROK"))), czlon.Tekst(0, czlon.Pole(QStringLiteral("KWARTAL"))))) {
        const QString pytanie =
            dochody ? QStringLiteral("Importowane sprawozdanie o dochodach ma nieaktualną wersję struktury (nie posiada wszystkich "
                                     "pól). Czy kontynuować wczytywanie tego sprawozdania?")
                    : QStringLiteral("Importowane sprawozdanie o wydatkach ma nieaktualną wersję struktury (nie posiada wszystkich "
                                     "pól). Czy kontynuować wczytywanie tego sprawozdania?");
        if (PokazKomunikat(pytanie, 0x1 | 0x20, QStringLiteral("OSTRZEŻENIE")) != mrTak) {
            // Every buffered report of the type goes with its errors, not only the first: the others
            // would stay without rows and be loaded as empty reports.
            std::unique_ptr<TCofnijWBuforze> cofnij;
            if (dochody)
                cofnij = std::make_unique<TCofnijWBuforzeD>(this);
            else
                cofnij = std::make_unique<TCofnijWBuforzeW>(this);
            cofnij->BufId = m_bufId;
            while (cofnij->ZnajdzSprawozdanie())
                cofnij->Cofnij();
            return false;
        }
    }

    const QString tabela = TabelaBufora(typ);
    // The rows go in by runs of kWierszeNaraz in one statement on the embedded engine (each run of
    // an insert pays the table's key sequence and the statement's start once); the rows left over,
    // and every row on the server, which takes one row a statement, one by one. Same rows, same
    // order, same keys.
    const int naraz = m_dbi->engine() == db::Engine::Sqlite ? int(db::rowsPerStatement(kWierszeNaraz, kolumny.size())) : 1;
    const auto polecenie = [&](int wiersze) -> db::RowInserter& { return *PolecenieBufora(TekstWstawiania(tabela, kolumny, wiersze)); };
    db::RowInserter& poJednym = polecenie(1);
    db::RowInserter* wieloma = naraz > 1 ? &polecenie(naraz) : nullptr;
    const int wWieloma = wieloma ? czlon.IleWierszy() - czlon.IleWierszy() % naraz : 0;
    czytniki::Odczyt odczyt(*this, typ, czlon);
    // A member repeats most of its values row after row (the unit's columns, the zero amounts): a
    // cell of the bytes the column had in the row before written at the same place of the same
    // statement is that value again, already bound, which the statement keeps; a value of the bytes
    // the column had in the row just before is the value decoded then. The bytes are pointers into
    // the member, open for the whole read. Places 0 .. naraz - 1: the runs; naraz: one by one.
    const size_t ileKolumn = kolumnyDW.size();
    const size_t ileMiejsc = size_t(naraz + 1);
    // The columns by where their values come from: a field of the member (where its bytes stand in
    // the row; amounts go to the statement as doubles and texts of plain ASCII as their bytes, with
    // no QVariant between), a value the member lacks (the same in every row), or one of the read's
    // own.
    struct KolumnaCzlonu {
        int parametr;   // in the first place
        int pole;
        qsizetype od;
        size_t dlugosc;
        bool kwota;
        bool tekst;
    };
    std::vector<KolumnaCzlonu> zCzlonu;
    std::vector<std::pair<int, QVariant>> stale;
    std::vector<std::pair<int, ZrodloDW>> wlasneKolumny;
    for (size_t i = 0; i < ileKolumn; ++i) {
        const ZrodloDW zrodlo = kolumnyDW[i].zrodlo;
        if (zrodlo != ZrodloDW::Czlon && zrodlo != ZrodloDW::Pusta && zrodlo != ZrodloDW::Zero) {
            wlasneKolumny.emplace_back(int(i), zrodlo);
        } else if (pola[i] >= 0) {
            const dbf::Field& f = czlon.PolaCzlonu()[size_t(pola[i])];
            zCzlonu.push_back({int(i), pola[i], f.offset, size_t(f.length), czlon.PoleKwoty(pola[i]), f.type == 'C'});
        } else {
            stale.emplace_back(int(i), zrodlo == ZrodloDW::Zero ? QVariant(0.0) : QVariant());
        }
    }
    const size_t ilePol = zCzlonu.size();
    // By place and member column: the bytes bound there (nullptr before the first); by member
    // column: the bytes last decoded and their value (a text as its UTF-8 where that is its bytes,
    // else decoded).
    std::vector<const char*> bajty(ilePol * ileMiejsc, nullptr);
    std::vector<const char*> bajtyOstatnie(ilePol, nullptr);
    std::vector<QVariant> ostatnie(ilePol);
    std::vector<std::optional<double>> ostatnieKwoty(ilePol);
    std::vector<std::optional<QByteArrayView>> ostatnieTeksty(ilePol);
    // The read's own values each place holds: the unit's keys and header, and which PAR and PAR4.
    struct WlasneMiejsca {
        bool znane = false;
        int idQv = 0, idSpraw = 0, teksty = 0;
        QVariant idVek;
    };
    std::vector<WlasneMiejsca> wlasne(ileMiejsc);
    QByteArrayView bajtyStatusu, bajtyPar;
    int teksty = 0;   // how many times PAR and PAR4 were made
    QVariant wartoscPar, wartoscPar4;
    // Every member row is written (the subtype is the reader's own), in member order: a row's
    // number tells its statement and place.
    odczyt.KazdyWiersz([podtyp](int) { return std::optional<int>(podtyp); },
                       [&](int wiersz, bool) {
                           const czytniki::JednostkaBufora& j = odczyt.Biezaca();
                           const bool wRunie = wiersz < wWieloma;
                           db::RowInserter& wstaw = wRunie ? *wieloma : poJednym;
                           const size_t miejsce = wRunie ? size_t(wiersz % naraz) : size_t(naraz);
                           const int przesuniecie = wRunie ? int(miejsce * ileKolumn) : 0;
                           // PAR and PAR4 from STATUS and PAR, again only when their bytes changed.
                           if (teksty == 0 || !dbf::sameBytes(czlon.Bajty(wiersz, poleStatus), bajtyStatusu)
                               || (polePar >= 0 && !dbf::sameBytes(czlon.Bajty(wiersz, polePar), bajtyPar))) {
                               bajtyStatusu = czlon.Bajty(wiersz, poleStatus);
                               bajtyPar = polePar >= 0 ? czlon.Bajty(wiersz, polePar) : QByteArrayView();
                               const bool pozycja = czlon.Tekst(wiersz, poleStatus) == QLatin1String("0");
                               const QString par = czlon.Tekst(wiersz, polePar);
                               wartoscPar = pozycja ? par.left(3) : par;
                               wartoscPar4 = pozycja && par.size() > 3 ? par.mid(3, 4) : QStringLiteral("");
                               ++teksty;
                           }
                           const char* const rekord = czlon.BajtyWiersza(wiersz).data();
                           const char** const bajtyMiejsca = bajty.data() + miejsce * ilePol;
                           for (size_t c = 0; c < ilePol; ++c) {
                               const KolumnaCzlonu& kolumna = zCzlonu[c];
                               const char* const b = rekord + kolumna.od;
                               if (bajtyMiejsca[c] && dbf::sameBytes(b, bajtyMiejsca[c], kolumna.dlugosc))
                                   continue;
                               bajtyMiejsca[c] = b;
                               const bool nowe = !bajtyOstatnie[c] || !dbf::sameBytes(b, bajtyOstatnie[c], kolumna.dlugosc);
                               const int parametr = przesuniecie + kolumna.parametr;
                               if (kolumna.kwota) {
                                   if (nowe)
                                       ostatnieKwoty[c] = czlon.Kwota(wiersz, kolumna.pole);
                                   if (ostatnieKwoty[c])
                                       wstaw.setDouble(parametr, *ostatnieKwoty[c]);
                                   else
                                       wstaw.setValue(parametr, QVariant());
                               } else {
                                   if (nowe) {
                                       ostatnieTeksty[c] = kolumna.tekst ? czlon.TekstUtf8(wiersz, kolumna.pole) : std::nullopt;
                                       if (!ostatnieTeksty[c])
                                           ostatnie[c] = czlon.Wartosc(wiersz, kolumna.pole);
                                   }
                                   if (!ostatnieTeksty[c])
                                       wstaw.setValue(parametr, ostatnie[c]);
                                   else if (ostatnieTeksty[c]->isEmpty())
                                       wstaw.setValue(parametr, QVariant());
                                   else
                                       wstaw.setUtf8Text(parametr, *ostatnieTeksty[c]);
                               }
                               bajtyOstatnie[c] = b;
                           }
                           WlasneMiejsca& swoje = wlasne[miejsce];
                           const bool noweSwoje = !swoje.znane;
                           const bool nowaJednostka = noweSwoje || swoje.idQv != j.idQv || !db::sameBoundValue(swoje.idVek, j.idVek);
                           const bool nowyNaglowek = noweSwoje || swoje.idSpraw != odczyt.IdSpraw();
                           const bool noweTeksty = noweSwoje || swoje.teksty != teksty;
                           if (nowaJednostka || nowyNaglowek || noweTeksty) {
                               swoje = {true, j.idQv, odczyt.IdSpraw(), teksty, j.idVek};
                               // The values the member lacks, once at each place.
                               if (noweSwoje)
                                   for (const auto& [kolumna, wartosc] : stale)
                                       wstaw.setValue(przesuniecie + kolumna, wartosc);
                               // Bound again only when the place's value changed.
                               for (const auto& [kolumna, zrodlo] : wlasneKolumny) {
                                   const int parametr = przesuniecie + kolumna;
                                   switch (zrodlo) {
                                   case ZrodloDW::BufId:
                                       if (noweSwoje)
                                           wstaw.setValue(parametr, m_bufId);
                                       break;
                                   case ZrodloDW::Jednostka:
                                       if (nowaJednostka)
                                           wstaw.setValue(parametr, j.idQv);
                                       break;
                                   case ZrodloDW::Vek:
                                       if (nowaJednostka)
                                           wstaw.setValue(parametr, j.idVek);
                                       break;
                                   case ZrodloDW::Naglowek:
                                       if (nowyNaglowek)
                                           wstaw.setValue(parametr, odczyt.IdSpraw());
                                       break;
                                   case ZrodloDW::Par:
                                       if (noweTeksty)
                                           wstaw.setValue(parametr, wartoscPar);
                                       break;
                                   case ZrodloDW::Par4:
                                       if (noweTeksty)
                                           wstaw.setValue(parametr, wartoscPar4);
                                       break;
                                   default: break;
                                   }
                               }
                           }
                           if (!wRunie || int(miejsce) == naraz - 1)
                               wstaw.exec();
                       });
    czytniki::OdswiezTabele(*this, tabela);
    return true;
}
