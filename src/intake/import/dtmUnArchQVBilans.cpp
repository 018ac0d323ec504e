// Balance positions on import. A balance-sheet row names its position by an id of the sender's
// database, so the sender's position list travels beside the sheet: reading gives each position a
// buffer id and translates the rows to it, classification pairs the buffered positions with this
// database's of the year, and loading a sheet creates the unit's own positions the database lacks
// and stores the rows under this database's ids. A row is never stored under an id that is not
// this database's position: such a sheet is refused, with the positions named.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVCzytnikiWspolne.h"
#include "dtmUnArchQVLadowanie.h"
#include "WstawZKluczem.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"
#include "core/services/uTekstyFlagi.h"
#include "core/ui/PokazKomunikat.h"
#include "reports/balance/dmBilPozQV.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <optional>

namespace pozycje_bilansu {
namespace {

const QString kId = QStringLiteral("ID_BILPOZ");
const QString kIdNowy = QStringLiteral("ID_BILPOZ_NEW");
const QString kBufor = QStringLiteral("BUF_QVBILPOZ");

// The columns of a sent position that reach the buffer; ID_S_BILPOZ travels cut to ten characters.
const char* const kKolumnyPozycji[] = {"ROK",   "OKRES",  "OKRES2", "TYP", "TYPSPR",     "STATUS",   "DPOCZ", "DKON",       "KOLEJ",
                                       "ID_VEK", "PARENT", "MAP",   "MOZNADODAC", "WIDOCZNE", "NAZWA", "ID_QV", "ID_S_BILPOZ"};

// The unit's positions are classified in this order. It matters because a child reads the status
// and pairing of its parent: a parent sorted earlier has already been settled when its child's
// turn comes.
const QString kPorzadek = QStringLiteral("ROK, OKRES, OKRES2, TYPSPR, TYP, KOLEJ, ID_BILPOZ");

// Looks an id up in a two-column map and gives its counterpart, or nothing when the id is null or
// not in the map. Locate moves the table's current record and the field is then read from that
// record, so the two must stay together.
std::optional<int> Zmapowana(db::MemTable& mapa, const QVariant& id)
{
    if (id.isNull() || !mapa.Locate(kId, id.toInt()))
        return std::nullopt;
    return mapa.FieldByName(kIdNowy).AsInteger();
}

// Adds a pair or overwrites the one already there, which keeps one row per id. A repeated id
// therefore ends up with the counterpart given last. The new value is held in the record being
// edited until Post.
void Mapuj(db::MemTable& mapa, int id, int nowy)
{
    if (mapa.Locate(kId, id)) {
        mapa.Edit();
    } else {
        mapa.Append();
        mapa.FieldByName(kId).SetAsInteger(id);
    }
    mapa.FieldByName(kIdNowy).SetAsInteger(nowy);
    mapa.Post();
}

db::MemTable* UtworzMape(QObject* wlasciciel, const QString& nazwa)
{
    auto* mapa = new db::MemTable(wlasciciel);
    mapa->SetName(nazwa);
    mapa->AddField(kId, db::FieldType::Integer);
    mapa->AddField(kIdNowy, db::FieldType::Integer);
    mapa->CreateTable();
    return mapa;
}

// A position as classification compares it, buffered or stored.
struct Pozycja {
    int id = 0;
    // Zero stands for no parent, and a NULL in the column reads as zero too.
    int parent = 0;
    int idQv = 0;
    int idSBilPoz = 0;
    QString nazwa, status, widoczne, moznaDodac;
};

// Trims the value so that padded text columns compare equal to the one-letter flags, and names to
// names.
QString Tekst(const QVariant& v)
{
    return v.toString().trimmed();
}

// Reads the columns by number, so any query passed here must select kKolumnyKlasyfikacji in
// exactly that order. The same reader serves QVBILPOZ and BUF_QVBILPOZ.
QList<Pozycja> Pozycje(QSqlQuery& q)
{
    QList<Pozycja> out;
    while (q.next())
        out << Pozycja{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                       Tekst(q.value(4)),  Tekst(q.value(5)), Tekst(q.value(6)), Tekst(q.value(7))};
    return out;
}

// Positional list: moving or inserting a column here means changing the indexes in Pozycje and the
// field order of the Pozycja struct as well.
const QString kKolumnyKlasyfikacji = QStringLiteral("ID_BILPOZ, PARENT, ID_QV, ID_S_BILPOZ, NAZWA, STATUS, WIDOCZNE, MOZNADODAC");

// Why a sheet row cannot be stored under a position of this database, by the buffered position.
QString PowodBraku(const QString& status)
{
    if (status == u"D")
        return QStringLiteral("pozycji słownika nie ma w wykazie pozycji bazy na ten rok");
    if (status == u"N")
        return QStringLiteral("pozycji jednostki nie można dodać (brak pozycji nadrzędnej albo nie przyjmuje ona podpozycji)");
    if (status == u"I")
        return QStringLiteral("pozycja nadrzędna jest nowa i nie ma jej jeszcze w bazie");
    return QStringLiteral("pozycja bez odpowiednika w bazie");
}

} // namespace
} // namespace pozycje_bilansu

using namespace pozycje_bilansu;

// The first map changes meaning during an import. Reading fills it with sender's id to buffer id;
// classification empties it and fills it with buffer id to database id. The second holds buffer id
// to database id for the positions added while one sheet is loaded. Both must exist before any of
// the reading or loading methods runs, as these use the pointers unchecked.
void TdtmUnArchQV::UtworzMapyPozycji()
{
    MemBilPoz_Slownik = UtworzMape(this, QStringLiteral("MemBilPoz_Slownik"));
    memBilPoz_ = UtworzMape(this, QStringLiteral("memBilPoz_"));
}

// ---- Reading -----------------------------------------------------------------------------------

bool TdtmUnArchQV::WczytajPozycjeBilansowe()
{
    // Copies the sent positions to the buffer in two passes: first the rows, each noted in the map
    // under the sender's id, then the parents. Two passes are needed because a parent may come
    // later in the sent list than its child. Gives false when there is no position list or it
    // cannot be opened.
    const QString plik = czytniki::PlikCzlonu(TabelaDbf(QStringLiteral("BILPOZ")));
    if (plik.isEmpty())
        return false;
    std::unique_ptr<czytniki::Czlon> czlon;
    try {
        czlon = std::make_unique<czytniki::Czlon>(plik);
    } catch (const dbf::Error&) {
        return false;
    }
    // Pairs left from an earlier import or classification would otherwise translate this sender's
    // ids to unrelated positions.
    MemBilPoz_Slownik->EmptyTable();

    const schema::Tabela* tabela = schema::Katalog::Biezacy().TabelaONazwie(kBufor);
    if (!tabela)
        throw db::Error(QStringLiteral("Brak tabeli bufora %1.").arg(kBufor));
    struct Kolumna {
        const schema::Kolumna* opis;
        int pole;
    };
    // Pairs each wanted column with its catalogue description and its field in the sent file. A
    // column the catalogue lacks is left out of both the name list and this vector, so names,
    // placeholders and values keep the same count.
    std::vector<Kolumna> kolumny;
    QStringList nazwy{QStringLiteral("BUF_ID")};
    for (const char* nazwa : kKolumnyPozycji) {
        for (const schema::Kolumna& k : tabela->kolumny)
            if (k.nazwa.compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0) {
                kolumny.push_back({&k, czlon->Pole(k.nazwa)});
                nazwy << k.nazwa;
            }
    }
    // One placeholder for BUF_ID plus one for each column found: with all 17 columns of
    // kKolumnyPozycji in the catalogue the statement has 18.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?%3)")
                            .arg(kBufor, nazwy.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(int(kolumny.size())));
    const int poleRok = czlon->Pole(QStringLiteral("ROK"));
    const int poleOkres = czlon->Pole(QStringLiteral("OKRES"));
    const int poleId = czlon->Pole(kId);
    const int poleParent = czlon->Pole(QStringLiteral("PARENT"));

    // Buffer id -> the sender's parent.
    QList<std::pair<int, QVariant>> rodzice;
    // Only rows of the file's own year and period are taken. A skipped row gets no entry in the
    // map, so a sheet row or a child naming it finds no counterpart.
    for (int w = 0; w < czlon->IleWierszy(); ++w) {
        if (czlon->Tekst(w, poleRok).trimmed() != RokPliku.trimmed() || czlon->Tekst(w, poleOkres).trimmed() != OkresPliku.trimmed())
            continue;
        // BUF_ID goes first, matching its place in the name list; the rest follow in the order of
        // the columns vector. A value that cannot be turned into the column's type is stored as
        // NULL.
        QVariantList wartosci{m_bufId};
        for (const Kolumna& k : kolumny)
            wartosci << czytniki::WartoscKolumny(czlon->Wartosc(w, k.pole), *k.opis).value_or(QVariant());
        // The key the buffer gave this row, rather than a search by its columns, which several
        // sent positions may share.
        const int id = WstawZKluczem(m_dbi, sql, wartosci, kId).toInt();
        const QVariant wyslany = czlon->Wartosc(w, poleId);
        if (!wyslany.isNull())
            Mapuj(*MemBilPoz_Slownik, wyslany.toInt(), id);
        rodzice << std::make_pair(id, czlon->Wartosc(w, poleParent));
    }
    // Each read position once, so that a parent already turned into a buffer id is never taken
    // for a sender's id.
    for (const auto& [id, wyslany] : rodzice) {
        if (wyslany.toInt() == 0)
            continue;
        // For example, sent positions 7 and 12, where 12 has parent 7, may get buffer ids 500 and
        // 501; row 501 is then updated to PARENT 500.
        if (const std::optional<int> rodzic = Zmapowana(*MemBilPoz_Slownik, wyslany))
            m_dbi->exec(QStringLiteral("UPDATE BUF_QVBILPOZ SET PARENT = ? WHERE ID_BILPOZ = ? AND BUF_ID = ?"), {*rodzic, id, m_bufId});
    }
    czytniki::OdswiezTabele(*this, kBufor);
    return true;
}

// Reads the rows of one sheet and puts buffer ids in place of the sender's position ids. It must
// run after WczytajPozycjeBilansowe and before classification, since only in between does the map
// go from sender's id to buffer id. A package without the sheet or without the position list
// counts as success with nothing read.
bool TdtmUnArchQV::WczytajBilans(const QString& typ)
{
    const QString plik = czytniki::PlikCzlonu(TabelaDbf(typ));
    if (plik.isEmpty() || czytniki::PlikCzlonu(TabelaDbf(QStringLiteral("BILPOZ"))).isEmpty())
        return true;
    return WczytajKopiowaniem(QStringLiteral("BILJ"), 0, plik, typ,
                              [this](czytniki::KopiaWiersza& kopia, const czytniki::Czlon& czlon, int wiersz) {
                                  // A position the sent list lacks stays empty: the sender's id
                                  // could be some other position's buffer id.
                                  const std::optional<int> id = Zmapowana(*MemBilPoz_Slownik, czlon.Wartosc(wiersz, czlon.Pole(kId)));
                                  kopia.Ustaw(kId, id ? QVariant(*id) : QVariant());
                              });
}

// ---- Classification ----------------------------------------------------------------------------

bool TdtmUnArchQV::PrzygotujPozycjeBilansowe(const QString& rok, const QString& okres)
{
    // Synchronisation comes first because it may change the database's positions, and
    // classification pairs against what is stored at that moment. Any exception from either step
    // is reported here and turned into false.
    try {
        return SynchronizujPozycjeBazy(rok, okres) && KlasyfikujPozycjeBufora(rok, okres);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TdtmUnArchQV.PrzygotujPozycjeBilansowe"));
        return false;
    }
}

// Brings the database's position trees up to date for each balance sheet waiting in the buffer,
// one call per pair of ID_VEK and sheet type.
bool TdtmUnArchQV::SynchronizujPozycjeBazy(const QString& rok, const QString& okres)
{
    // The module tells its own failure; the positions then stay as they are.
    if (!UtworzModulBilPoz())
        return true;
    // Releases the module on every way out of the method, an exception from a query or from the
    // synchronisation included.
    const auto zwolnij = qScopeGuard([] { ZwolnijModulBilPoz(); });
    UstawRokIOkres(rok, okres);
    QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT DISTINCT ID_VEK, TYPSPR FROM BUF_QVSPRAWOZD WHERE BUF_ID = ?"), {m_bufId});
    QList<std::pair<int, QString>> drzewa;
    while (q.next()) {
        QString typ = Tekst(q.value(1));
        // BILL shares the tree of BILJ. DISTINCT still returns the two as separate rows, so the
        // contains check below is what stops the same tree from being synchronised twice.
        if (typ == u"BILL")
            typ = QStringLiteral("BILJ");
        // Only balance sheets have position trees.
        const std::pair<int, QString> drzewo(q.value(0).toInt(), typ);
        if (CzyBilans(typ) && !drzewa.contains(drzewo))
            drzewa << drzewo;
    }
    q.finish();
    for (const auto& [idVek, typ] : drzewa) {
        // SynchronizujZeSlownikiem takes no arguments, so these fields have to be set afresh for
        // each tree before the call.
        dtmBilPozQV->FRok = rok;
        dtmBilPozQV->FOkres = okres;
        dtmBilPozQV->FTypSpr = typ;
        dtmBilPozQV->FIdVek = idVek;
        dtmBilPozQV->FIdQv = 0;
        dtmBilPozQV->SynchronizujZeSlownikiem();
    }
    return true;
}

bool TdtmUnArchQV::KlasyfikujPozycjeBufora(const QString& rok, const QString& okres)
{
    db::MemTable& mapa = *MemBilPoz_Slownik;
    // From here on the map is keyed by buffer id, and the sender's ids are gone. Sheets not read
    // before this point can no longer be translated.
    mapa.EmptyTable();
    QSqlQuery zBazy = dtmMainQV->DB_QV()->exec(
        QStringLiteral("SELECT %1 FROM QVBILPOZ WHERE ROK = ? AND OKRES = ? ORDER BY ID_BILPOZ").arg(kKolumnyKlasyfikacji), {rok, okres});
    const QList<Pozycja> baza = Pozycje(zBazy);
    QSqlQuery zBufora = m_dbi->exec(
        QStringLiteral("SELECT %1 FROM BUF_QVBILPOZ WHERE BUF_ID = ? ORDER BY %2").arg(kKolumnyKlasyfikacji, kPorzadek), {m_bufId});
    QList<Pozycja> bufor = Pozycje(zBufora);

    QHash<int, qsizetype> buforWgId;
    for (qsizetype i = 0; i < bufor.size(); ++i)
        buforWgId.insert(bufor[i].id, i);
    QHash<int, qsizetype> bazaWgId;
    QHash<int, qsizetype> bazaWgSlownika;
    QHash<QString, QList<qsizetype>> bazaWgNazwy;
    for (qsizetype i = 0; i < baza.size(); ++i) {
        bazaWgId.insert(baza[i].id, i);
        // Several database positions may carry the same dictionary id. The query sorts by
        // ID_BILPOZ, so the one with the lowest id is kept.
        if (!bazaWgSlownika.contains(baza[i].idSBilPoz))
            bazaWgSlownika.insert(baza[i].idSBilPoz, i);
        // Names repeat across the tree, hence a list for each name; the parent, unit and
        // visibility checks pick the right one later.
        bazaWgNazwy[baza[i].nazwa] << i;
    }

    // Writes the statuses that changed; a position taken as an existing one carries its id.
    QHash<int, int> przejete;   // buffer id -> ID_S_BILPOZ of the database position
    // Positions taken over are written even without comparing statuses, because their ID_S_BILPOZ
    // changes as well. For the others an unchanged status costs no update.
    const auto zapisz = [&](const QHash<int, QString>& przed) {
        for (const Pozycja& p : bufor) {
            if (przejete.contains(p.id))
                m_dbi->exec(QStringLiteral("UPDATE BUF_QVBILPOZ SET STATUS = ?, ID_S_BILPOZ = ? WHERE ID_BILPOZ = ? AND BUF_ID = ?"),
                            {p.status, przejete.value(p.id), p.id, m_bufId});
            else if (przed.value(p.id) != p.status)
                m_dbi->exec(QStringLiteral("UPDATE BUF_QVBILPOZ SET STATUS = ? WHERE ID_BILPOZ = ? AND BUF_ID = ?"), {p.status, p.id, m_bufId});
        }
        czytniki::OdswiezTabele(*this, kBufor);
    };
    // Snapshot of the statuses before the loops below alter them in place; zapisz compares against
    // it.
    QHash<int, QString> przed;
    for (const Pozycja& p : bufor)
        przed.insert(p.id, p.status);

    // With no positions for the year and period there is nothing to pair with. The map stays
    // empty, so DodajNowePozycje finds no parent for the new positions and a sheet that uses them
    // is refused.
    if (baza.isEmpty()) {
        for (Pozycja& p : bufor)
            if (p.status != u"B")
                p.status = QStringLiteral("I");
        zapisz(przed);
        return true;
    }

    // Dictionary positions: their counterpart by the dictionary id.
    for (Pozycja& p : bufor) {
        // This loop must finish before the next one, which looks up the parents of the unit's own
        // positions among the pairs made here.
        if (p.status != u"B")
            continue;
        if (const auto it = bazaWgSlownika.constFind(p.idSBilPoz); it != bazaWgSlownika.constEnd())
            Mapuj(mapa, p.id, baza[it.value()].id);
        else
            p.status = QStringLiteral("D");
    }

    // The unit's own positions.
    for (Pozycja& p : bufor) {
        if (p.status != u"I")
            continue;
        // The same position when the database has one of that name under the parent this
        // position's parent is paired with, of the same unit and shown: taken as it is, so that
        // a second load does not add it again.
        const std::optional<int> rodzicWBazie = p.parent != 0 ? Zmapowana(mapa, p.parent) : std::nullopt;
        bool przejeta = false;
        if (rodzicWBazie) {
            // Candidates come in ascending ID_BILPOZ order and the first that fits wins. The pair
            // is put in the map at once, so children handled later can be matched under this
            // position in turn.
            for (qsizetype i : bazaWgNazwy.value(p.nazwa)) {
                const Pozycja& b = baza[i];
                if (b.parent != 0 && b.parent == *rodzicWBazie && b.idQv == p.idQv && b.widoczne == u"T") {
                    Mapuj(mapa, p.id, b.id);
                    p.status = QStringLiteral("B");
                    // With status B and the database's own ID_S_BILPOZ in the buffer, the next
                    // classification pairs this position in the dictionary loop, without searching
                    // by name.
                    przejete.insert(p.id, b.idSBilPoz);
                    przejeta = true;
                    break;
                }
            }
        }
        if (przejeta)
            continue;
        // A unit's own position needs a parent in the sent list; without one there is no place in
        // the tree to add it.
        if (p.parent == 0 || !buforWgId.contains(p.parent)) {
            p.status = QStringLiteral("N");
            continue;
        }
        const Pozycja& rodzic = bufor[buforWgId.value(p.parent)];
        const std::optional<int> zmapowany = Zmapowana(mapa, rodzic.id);
        // A parent without a counterpart passes its state down: under a new parent (I) the child
        // is new too, under a missing or refused one (D or N) the child becomes N. With a paired
        // parent, the database's MOZNADODAC flag decides, not the flag the sender sent.
        if (!zmapowany)
            p.status = rodzic.status == u"I" ? QStringLiteral("I") : QStringLiteral("N");
        else if (!bazaWgId.contains(*zmapowany))
            p.status = QStringLiteral("I");
        else
            p.status = baza[bazaWgId.value(*zmapowany)].moznaDodac == u"T" ? QStringLiteral("I") : QStringLiteral("N");
    }
    zapisz(przed);
    return true;
}

bool TdtmUnArchQV::SaNowePozycje()
{
    QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT COUNT(*) FROM BUF_QVBILPOZ WHERE BUF_ID = ? AND STATUS = 'I'"), {m_bufId});
    return q.next() && q.value(0).toInt() > 0;
}

// ---- Loading -----------------------------------------------------------------------------------

bool TdtmUnArchQV::DodajNowePozycje(const QString& typ, int idSpraw)
{
    // Adds to the database the unit's new positions that belong to the sheet being loaded, and
    // notes their ids in memBilPoz_. False means that a position could not be added and the sheet
    // must not be stored. A missing sheet header ends the work quietly, with nothing added.
    db::Connection* baza = dtmMainQV->DB_QV();
    QSqlQuery naglowek = baza->exec(QStringLiteral("SELECT ID_QV, ROK, OKRES, OKRES2 FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw});
    if (!naglowek.next())
        return true;
    const int idQv = naglowek.value(0).toInt();
    const QString rok = Tekst(naglowek.value(1));
    const QString okres = Tekst(naglowek.value(2));
    const int okres2 = naglowek.value(3).toInt();
    naglowek.finish();

    SynchronizujPozycjeBazy(rok, okres);
    KlasyfikujPozycjeBufora(rok, okres);
    // Keeps only the additions of the current sheet.
    memBilPoz_->EmptyTable();

    // Takes positions of this unit and those with no unit, where NULL and 0 count alike. Lower TYP
    // and KOLEJ come first, so positions are added in the sender's order.
    QSqlQuery nowe = m_dbi->exec(QStringLiteral("SELECT ID_BILPOZ, PARENT, NAZWA, TYP, TYPSPR, ID_VEK, ROK FROM BUF_QVBILPOZ "
                                                "WHERE BUF_ID = ? AND ROK = ? AND OKRES = ? AND OKRES2 = ? AND TYPSPR = ? "
                                                "AND (ID_QV = ? OR COALESCE(ID_QV, 0) = 0) AND STATUS = 'I' ORDER BY TYP, KOLEJ, ID_BILPOZ"),
                                 {m_bufId, rok, okres, okres2, typ, idQv});
    struct Nowa {
        int id, parent;
        QString nazwa, typ, typSpr, rok;
        QVariant idVek;
    };
    QList<Nowa> lista;
    // ROK is column 6 and ID_VEK column 5, but the struct keeps its texts together, so the two are
    // read in swapped order.
    while (nowe.next())
        lista << Nowa{nowe.value(0).toInt(), nowe.value(1).toInt(), Tekst(nowe.value(2)), Tekst(nowe.value(3)),
                      Tekst(nowe.value(4)),  Tekst(nowe.value(6)), nowe.value(5)};
    nowe.finish();

    const db::MemTable* main = dtmMainQV->MemMain();
    const QDate poczatek = PoczatekOkresu(main->FieldByName(QStringLiteral("ROK")).AsString(), main->FieldByName(QStringLiteral("OKRES")).AsString());
    // Eleven placeholders; the remaining five values are fixed. WIDOCZNE has to be T, because
    // classification takes over only shown positions, and MOZNADODAC T lets further positions be
    // added beneath.
    const QString wstaw = QStringLiteral("INSERT INTO QVBILPOZ (ROK, OKRES, OKRES2, TYP, TYPSPR, STATUS, DPOCZ, DKON, KOLEJ, ID_VEK, PARENT, "
                                         "MAP, MOZNADODAC, WIDOCZNE, NAZWA, ID_QV) VALUES (?, '4', 0, ?, ?, 'U', ?, ?, ?, ?, ?, ?, 'T', 'T', ?, ?)");
    for (const Nowa& p : lista) {
        // Under another new position: its parent has no id here yet.
        const std::optional<int> rodzic = Zmapowana(*MemBilPoz_Slownik, p.parent);
        // Parents are looked up only in MemBilPoz_Slownik, while additions go to memBilPoz_. So a
        // child of a position added in this very loop is skipped as well, and a sheet row that
        // uses it makes PrzepiszBilans refuse the sheet.
        if (!rodzic)
            continue;
        const int kolej = TdtmBilPozQV::PodajKolejPodpozycji(*rodzic, 0, typ, idQv, okres, rok);
        // A negative number means the parent has no free place left. The whole sheet is given up,
        // as its rows could not all be stored.
        if (kolej < 0) {
            PokazKomunikat(QStringLiteral("Nie można dodać pozycji bilansu \"%1\": pozycja nadrzędna ma już 99 podpozycji. Sprawozdanie nie "
                                          "zostało wczytane.")
                               .arg(p.nazwa),
                           0x2);
            return false;
        }
        const int id = WstawZKluczem(baza, wstaw,
                                     {p.rok, p.typ, p.typSpr, poczatek, QDate(2080, 12, 31), kolej, p.idVek, *rodzic, FlagaTN(false),
                                      p.nazwa, idQv},
                                     kId)
                           .toInt();
        // The value is built from the row's own key, which is known only after the insert, hence a
        // separate update.
        baza->exec(QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ? WHERE ID_BILPOZ = ?"), {id + BILPOZ_NIE_SLOWNIK, id});
        Mapuj(*memBilPoz_, p.id, id);
    }
    return true;
}

// Stores one buffered sheet as the rows of report idSpraw. It adds the new positions, translates
// every row, and only when all rows have a position replaces the stored ones. False means the
// sheet was refused with a message, or that PrzepiszUwagi failed.
bool TdtmUnArchQV::PrzepiszBilans(const QString& typ, int idSpraw)
{
    if (!DodajNowePozycje(typ, idSpraw))
        return false;
    const QString tabelaBufora = TabelaBufora(typ);
    const QString tabelaBazy = TabelaBazy(typ);
    if (tabelaBufora.isEmpty() || tabelaBazy.isEmpty())
        return true;
    db::Connection* baza = dtmMainQV->DB_QV();

    const QList<QVariantMap> wiersze = ladowanie::WierszeBufora(Polecenia(), m_dbi, tabelaBufora, m_bufId, QStringLiteral("IDSPRAW = ?"),
                                                                {PoleBufora("IDSPRAW")}, QStringLiteral("IDD"));
    // Each row's position here with its dictionary id; the buffered positions that have none.
    QHash<int, int> slownikowe;
    // Runs parallel to wiersze: entry i is the database id for row i. A row without a counterpart
    // gets 0 to keep the indexes aligned, and such a zero is never stored because the sheet is
    // then refused.
    QList<int> idBazy;
    QStringList brakujace;
    bool bezPozycji = false;
    QList<int> bezOdpowiednika;
    for (const QVariantMap& w : wiersze) {
        const QVariant idBufora = w.value(kId);
        // Positions added a moment ago are known only to memBilPoz_; those that existed before are
        // in MemBilPoz_Slownik.
        std::optional<int> id = Zmapowana(*memBilPoz_, idBufora);
        if (!id)
            id = Zmapowana(*MemBilPoz_Slownik, idBufora);
        if (!id) {
            // Rows with no position at all are reported by one common line, while an unmatched
            // position is listed once however many rows use it.
            if (idBufora.isNull())
                bezPozycji = true;
            else if (!bezOdpowiednika.contains(idBufora.toInt()))
                bezOdpowiednika << idBufora.toInt();
            idBazy << 0;
            continue;
        }
        idBazy << *id;
        // The dictionary id is fetched once per position, however many rows share it.
        if (!slownikowe.contains(*id)) {
            QSqlQuery q = baza->exec(QStringLiteral("SELECT ID_S_BILPOZ FROM QVBILPOZ WHERE ID_BILPOZ = ?"), {*id});
            slownikowe.insert(*id, q.next() ? q.value(0).toInt() : 0);
        }
    }
    // The check stands before UsunWierszeWersji, so a refused sheet leaves the rows already stored
    // for this report untouched.
    if (bezPozycji || !bezOdpowiednika.isEmpty()) {
        for (int id : bezOdpowiednika) {
            QSqlQuery q = m_dbi->exec(QStringLiteral("SELECT NAZWA, STATUS FROM BUF_QVBILPOZ WHERE ID_BILPOZ = ? AND BUF_ID = ?"), {id, m_bufId});
            if (q.next())
                brakujace << QStringLiteral("- \"%1\": %2").arg(Tekst(q.value(0)), PowodBraku(Tekst(q.value(1))));
            else
                brakujace << QStringLiteral("- pozycja nr %1: pozycji nie ma w wykazie pozycji jednostki").arg(id);
        }
        if (bezPozycji)
            brakujace << QStringLiteral("- wiersze bez pozycji z wykazu pozycji jednostki");
        const qsizetype ile = brakujace.size();
        // Keeps the message readable: with 23 missing entries the first 20 are shown, followed by
        // "... i 3 innych"; exactly 20 are shown in full.
        if (ile > 20) {
            brakujace = brakujace.mid(0, 20);
            brakujace << QStringLiteral("... i %1 innych").arg(ile - 20);
        }
        PokazKomunikat(QStringLiteral("Sprawozdanie \"%1\" nie zostało wczytane - pozycje bilansu bez odpowiednika w bazie:\n%2")
                           .arg(typ, brakujace.join(u'\n')),
                       0x2);
        return false;
    }

    UsunWierszeWersji(tabelaBazy, idSpraw);
    // Each row is copied with three columns replaced: the report id and both position ids now come
    // from this database, not from the buffer.
    for (qsizetype i = 0; i < wiersze.size(); ++i)
        ladowanie::WstawKopie(Polecenia(), baza, tabelaBazy, wiersze[i],
                              {{QStringLiteral("IDSPRAW"), idSpraw}, {kId, idBazy[i]}, {QStringLiteral("ID_S_BILPOZ"), slownikowe.value(idBazy[i])}});
    return PrzepiszUwagi(idSpraw);
}
