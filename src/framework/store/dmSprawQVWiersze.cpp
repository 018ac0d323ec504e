// Rows of a report version: loaded from a position table (or its buffer twin) into a memory table and
// saved by replacing the version's rows. Values are copied by field name; the lead columns come from
// the header and the unit's register row of the period, never from the memory rows.

#include "framework/store/dmSprawQV.h"

#include "framework/store/SymbolPlanu.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Okresy.h"
#include "core/services/TypySprawozdan.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/bulk/RowStream.h"


using sprawqv::Otworz;

namespace {

// A null porzadek means the code has no ordering column of its own, and the query then sorts by
// schema::PorzadekIdd of the table.
struct TabelaKodu {
    const char* tabela;
    const char* porzadek;
};

// The position table and the order of the rows of each table code.
bool TabelaWczytania(const QString& kod, QString* tabela, QString* porzadek, QString* warunek)
{
    // Built once, on the first call. Two codes may share a table: BILJ and BILL both read QVBILJ,
    // ZNZ and ZNN both read QVZN2.
    static const QHash<QString, TabelaKodu> tabele = {
        {"F", {"QVF2", nullptr}},           {"Z", {"QVZ2", nullptr}},         {"ZKZ", {"QVZ2KZ", nullptr}},
        {"ZPW", {"QVZ2PW", nullptr}},       {"ZKP", {"QVZ2KP", nullptr}},     {"ZJEDNOSTKI", {"QVZ2JEDNOSTKI", nullptr}},
        {"ZZB", {"QVZ2ZB", nullptr}},       {"P", {"QVP2", nullptr}},         {"U", {"QVU2", nullptr}},
        {"NB", {"QVN21B", "KOLEJ"}},        {"ZNZ", {"QVZN2", "KOLEJ"}},      {"ZNN", {"QVZN2", "KOLEJ"}},
        {"NWS", {"QVNWS", nullptr}},        {"RB30", {"QVRB30", nullptr}},    {"RB31", {"QVRB31", nullptr}},
        {"RB32", {"QVRB32", nullptr}},      {"RB33", {"QVRB33", nullptr}},    {"RB34", {"QVRB34", nullptr}},
        {"RB50", {"QVRB50", nullptr}},      {"RBZZ", {"QVRBZZ", nullptr}},    {"RBZZDU", {"QVRBZZDU", nullptr}},
        {"BILJ", {"QVBILJ", nullptr}},      {"BILL", {"QVBILJ", nullptr}},    {"PRBN", {"QVPRBN", nullptr}},
        {"PRBZE", {"QVPRBZE", nullptr}},    {"PRBZF", {"QVPRBZF", nullptr}},  {"PRBZK", {"QVPRBZK", nullptr}},
        {"PRBZP", {"QVPRBZP", nullptr}},    {"ST", {"QVRBST", nullptr}},      {"ZS", {"QVZS", "KOLEJ"}},
        {"FJ", {"QVFJ", "KOLEJ"}},          {"WS", {"QVWS", "KOLEJ"}},        {"UN", {"QVUN", "KOLEJ"}},
        {"UZ", {"QVUZ", "KOLEJ"}},
    };
    // N is decided on every call because its table depends on CzyPostac2008; an entry in the
    // static hash would freeze the first answer. The newer table QVN21 is sorted by KOLEJ, QVN2 by
    // its default order.
    if (kod == QLatin1String("N")) {
        const bool postac2008 = CzyPostac2008(QStringLiteral("N"));
        *tabela = postac2008 ? QStringLiteral("QVN21") : QStringLiteral("QVN2");
        *porzadek = postac2008 ? QStringLiteral("KOLEJ") : QString();
        return true;
    }
    const auto it = tabele.constFind(kod);
    // An unknown code returns false with all three outputs untouched.
    if (it == tabele.cend())
        return false;
    *tabela = QString::fromLatin1(it->tabela);
    *porzadek = it->porzadek ? QString::fromLatin1(it->porzadek) : QString();
    // ZNZ and ZNN live in the same table, so without this condition each would load the other's
    // rows too. For the remaining codes warunek is not written, so the caller has to pass it in
    // empty.
    if (kod == QLatin1String("ZNZ") || kod == QLatin1String("ZNN"))
        *warunek = QStringLiteral(" AND PODTYPSPR = '%1'").arg(kod);
    return true;
}

// Insert parameters with these names are not looked up in the memory table; ZapiszWierszeTabeli
// fills them from the header and the unit's codes. A column added here must therefore get its
// value there as well.
const QStringList kProwadzace{"IDSPRAW", "ID_VEK", "ID_QV", "REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL",
                              "DAT_SKW"};
// The public debt variant lacks WK, PK, GK and GT, so an insert that has such a parameter takes it
// from the memory row and needs a field of that name.
const QStringList kProwadzacePRB{"IDSPRAW", "ID_VEK", "ID_QV", "REGON", "REGON_2", "PT", "ROK", "KWARTAL", "DAT_SKW"};

QString TekstPlanu(db::SqlQuery* plan, const char* pole)
{
    return plan->FieldByName(QString::fromLatin1(pole)).AsString();
}

} // namespace

// Builds the select for a table code; an empty string means the code is unknown. For NB the rows
// come from TabelaOdczytu("QVN21B"), filtered by IDSPRAW and the buffer condition and ordered by
// "KOLEJ, IDD". The caller binds IDSPRAW, and BUF_ID as well in buffer mode.
QString TdtmSprawQV::PodajZapytanieWczytania(const QString& kod) const
{
    QString tabela, porzadek, warunek;
    if (!TabelaWczytania(kod, &tabela, &porzadek, &warunek))
        return {};
    // IDD breaks ties between rows of equal KOLEJ, which keeps the order the same from one load to
    // the next. The default order is looked up by the position table's own name, not by the name
    // TabelaOdczytu returns.
    const QString kolejnosc = porzadek.isEmpty() ? schema::PorzadekIdd(tabela) : porzadek + QStringLiteral(", IDD");
    return QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(TabelaOdczytu(tabela)) + warunek + WarunekBufora() +
           QStringLiteral(" ORDER BY ") + kolejnosc;
}

bool TdtmSprawQV::WczytajTabele(int idSpraw, db::MemTable* pamiec, const QString& kod)
{
    return WczytajWiersze(idSpraw, pamiec, kod, false);
}

// Leaves exactly one record in pamiec: the first row found, or an appended record without copied
// values when the version has no rows.
bool TdtmSprawQV::WczytajWiersz(int idSpraw, db::MemTable* pamiec, const QString& kod)
{
    return WczytajWiersze(idSpraw, pamiec, kod, true);
}

// Loads a table that is named directly instead of by code. The empty code passed on means that LP
// is numbered only if the memory table is MemWS.
bool TdtmSprawQV::WczytajWierszeTabeli(int idSpraw, db::MemTable* pamiec, const QString& tabela, const QString& porzadek)
{
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(TabelaOdczytu(tabela)) + WarunekBufora() +
                        QStringLiteral(" ORDER BY ") + (porzadek.isEmpty() ? schema::PorzadekIdd(tabela) : porzadek + QStringLiteral(", IDD"));
    return WczytajWiersze(idSpraw, pamiec, sql, QString(), false);
}

// An unknown code throws before pamiec is touched, so its previous content survives. This differs
// from a failure during the load itself, which empties the table.
bool TdtmSprawQV::WczytajWiersze(int idSpraw, db::MemTable* pamiec, const QString& kod, bool jedenWiersz)
{
    const QString sql = PodajZapytanieWczytania(kod);
    if (sql.isEmpty())
        throw Exception(QStringLiteral("Nieznany kod tabeli sprawozdania: %1.").arg(kod));
    return WczytajWiersze(idSpraw, pamiec, sql, kod, jedenWiersz);
}

// Common end of all the loads: replaces the content of pamiec with the rows of sql. It returns
// true or throws; there is no false result. The sql must name its parameter IDSPRAW, and BUF_ID
// when TrybBufora is set.
bool TdtmSprawQV::WczytajWiersze(int idSpraw, db::MemTable* pamiec, const QString& sql, const QString& kod, bool jedenWiersz)
{
    const bool numeruj = pamiec->Name() == QLatin1String("MemWS") || kod == QLatin1String("UN") || kod == QLatin1String("UZ");
    // The counter is raised before use, so MemWS rows are numbered 1, 2, 3, while UN and UZ rows
    // start at 2: three rows get 2, 3, 4.
    int licznik = (kod == QLatin1String("UN") || kod == QLatin1String("UZ")) ? 1 : 0;
    pamiec->DisableControls();
    try {
        if (!pamiec->Active())
            pamiec->Open();
        pamiec->EmptyTable();
        QVariantMap parametry{{"IDSPRAW", idSpraw}};
        if (TrybBufora)
            parametry.insert(QStringLiteral("BUF_ID"), IdBufora);
        // The rows go from the statement straight into the memory table: a version of thousands of
        // rows is not held twice, nor is every value converted twice.
        rxqrWczytanie->Close();
        db::RowStream wiersze(rxqrWczytanie->connection(), sql, parametry);
        // Columns of the same names, the slice's BUF_ID excepted.
        QList<QPair<int, int>> pary;
        // Column and field positions are matched once here, so the row loop copies by index
        // without searching names. A column with no field of its name in the memory table is
        // skipped.
        for (int i = 0; i < wiersze.columnNames().size(); ++i) {
            const QString& nazwa = wiersze.columnNames()[i];
            if (TrybBufora && nazwa.compare(QLatin1String("BUF_ID"), Qt::CaseInsensitive) == 0)
                continue;
            if (const db::Field* f = pamiec->FindField(nazwa))
                pary.append({i, f->Index()});
        }
        db::Field* jestU = pamiec->FindField(QStringLiteral("JESTU"));
        db::Field* uwagi = pamiec->FindField(QStringLiteral("UWAGI"));
        db::Field* lp = numeruj ? pamiec->FindField(QStringLiteral("LP")) : nullptr;
        const bool z2zb = pamiec->Name() == QLatin1String("MemZ2ZB");
        // Appends and posts one record. With zWiersza false nothing is copied, converted or
        // numbered, which gives the blank record of the single-row load.
        auto dopisz = [&](bool zWiersza) {
            pamiec->Append();
            if (zWiersza)
                for (const auto& [z, c] : pary)
                    pamiec->setFieldValue(c, wiersze.value(z));
            // Runs after the copy because it reads the loaded remark. A remark of blanks alone
            // does not count, and a JESTU value loaded from the table then stays as it was.
            if (jestU && uwagi && !uwagi->AsString().trimmed().isEmpty())
                jestU->SetAsString(QStringLiteral("U"));
            // The two flags are derived from integer columns: 1 gives true, any other number gives
            // false.
            if (z2zb && zWiersza) {
                pamiec->FieldByName(QStringLiteral("ZBAUX")).SetAsBoolean(pamiec->FieldByName(QStringLiteral("ZBAU")).AsInteger() == 1);
                pamiec->FieldByName(QStringLiteral("ZBBUX")).SetAsBoolean(pamiec->FieldByName(QStringLiteral("ZBBU")).AsInteger() == 1);
            }
            if (lp && zWiersza)
                lp->SetAsInteger(++licznik);
            pamiec->Post();
        };
        // The result of next() decides between a copied and a blank record; rows after the first
        // are not read.
        if (jedenWiersz) {
            dopisz(wiersze.next());
        } else {
            while (wiersze.next())
                dopisz(true);
        }
        pamiec->First();
    } catch (...) {
        // A load that failed half-way leaves no partial version behind: a later save would store it.
        try {
            // A record that was appended but not yet posted has to be cancelled before the table
            // is emptied. Errors of this cleanup are swallowed so that the rethrow below passes on
            // the original one.
            if (pamiec->Active() && pamiec->State() != db::DataSetState::Browse)
                pamiec->Cancel();
            pamiec->EmptyTable();
        } catch (...) {
        }
        pamiec->EnableControls();
        throw;
    }
    pamiec->EnableControls();
    return true;
}

// Rows come ordered by "IDU, IDD". A failure is thrown to the caller, while the two ZapiszUwagi
// methods report it and return false.
bool TdtmSprawQV::WczytajUwagi(int idSpraw)
{
    return WczytajWierszeTabeli(idSpraw, MemUwagi, QStringLiteral("QVUWAGI"), QStringLiteral("IDU"));
}

// Replaces all remarks of the version with the rows of MemUwagi, inside the caller's transaction
// if one is running. When MemUwagi is closed or empty the delete is still committed, so the stored
// remarks disappear.
bool TdtmSprawQV::ZapiszUwagi(int idSpraw)
{
    try {
        db::Transaction transakcja(BazaSprawozdan(), db::Transaction::JoinRunning);
        db::SqlQuery q(BazaSprawozdan());
        sprawqv::Wykonaj(q, InstrukcjaUsunieciaWierszy(QStringLiteral("QVUWAGI")), {{"IDSPRAW", idSpraw}});
        if (MemUwagi->Active() && !MemUwagi->IsEmpty()) {
            MemUwagi->CheckBrowseMode();
            q.SetSQL(InstrukcjaWstawieniaWiersza(QStringLiteral("QVUWAGI")));
            for (MemUwagi->First(); !MemUwagi->Eof(); MemUwagi->Next()) {
                // Parameters are matched to memory fields by name; one without a field is written
                // as null.
                for (int i = 0; i < q.ParamCount(); ++i) {
                    db::Param& p = q.Params(i);
                    const db::Field* f = MemUwagi->FindField(p.Name());
                    p.SetValue(f ? f->Value() : QVariant());
                }
                // Set after the copy so that it overrides the IDSPRAW held in the memory row:
                // remarks loaded from one version can be saved under another.
                q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
                q.ExecSQL();
            }
        }
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszUwagi"), QStringLiteral("Nie zapisano uwag sprawozdania."), true, QString(), true);
        return false;
    }
}

// Unlike the shorter overload, this one stores a single row, the last of MemUwagi, and takes its
// lead columns from the arguments and the unit's codes.
bool TdtmSprawQV::ZapiszUwagi(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                              int okres2)
{
    // Nothing to save counts as success, and remarks already stored for the version are left in
    // place.
    if (!MemUwagi->Active() || MemUwagi->IsEmpty())
        return true;
    try {
        MemUwagi->CheckBrowseMode();
        db::Connection* baza = BazaSprawozdan();
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::SqlQuery q(baza);
        QVariantMap prowadzace = sprawqv::KodyJednostki(baza, idVek, idQv, rok, okres, okres2);
        // Inserting the map replaces equal keys, so the arguments win over anything KodyJednostki
        // returned under the same name. Keys must be upper case, since the lookup below raises the
        // parameter name to upper case.
        prowadzace.insert({{"IDSPRAW", idSpraw}, {"ID_QV", idQv}, {"ID_VEK", idVek}, {"ROK", rok}, {"KWARTAL", okres}, {"TYPSPR", typ}});
        // A failing delete fails the save: no second remarks row is ever left beside the first.
        sprawqv::Wykonaj(q, InstrukcjaUsunieciaWierszy(QStringLiteral("QVUWAGI")), {{"IDSPRAW", idSpraw}});
        MemUwagi->Last();
        q.SetSQL(InstrukcjaWstawieniaWiersza(QStringLiteral("QVUWAGI")));
        for (int i = 0; i < q.ParamCount(); ++i) {
            db::Param& p = q.Params(i);
            // The order of the branches is the rule: a lead value first, then the memory field of
            // that name, then null. Swapping the first two would let old identifiers from memory
            // into the new row.
            if (prowadzace.contains(p.Name().toUpper()))
                p.SetValue(prowadzace.value(p.Name().toUpper()));
            else if (const db::Field* f = MemUwagi->FindField(p.Name()))
                p.SetValue(f->Value());
            else
                p.SetValue(QVariant());
        }
        q.ExecSQL();
        transakcja.commit();
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszUwagi"), QStringLiteral("Nie zapisano uwag sprawozdania."), true, QString(), true);
        return false;
    }
}

// Saves every row of pamiec. The usun statement is given IDSPRAW alone, and the parameter names of
// wstaw decide which memory fields are needed.
bool TdtmSprawQV::ZapiszTabele(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                               int okres2, db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    return ZapiszWierszeTabeli(false, true, typ, idSpraw, idVek, idQv, rok, okres, okres2, pamiec, usun, wstaw, sumaKontrolna);
}

// Saves one row. The empty typ is enough because the type is consulted only when many rows are
// saved, so no plan values are stamped here.
bool TdtmSprawQV::ZapiszWiersz(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                               db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna)
{
    return ZapiszWierszeTabeli(false, false, QString(), idSpraw, idVek, idQv, rok, okres, okres2, pamiec, usun, wstaw,
                               sumaKontrolna);
}

// Public debt variant: ROK is stored as PelnyRok(rok) and PT comes from VAL1 of the open plan, or
// is null when no plan row is open.
bool TdtmSprawQV::ZapiszTabelePRB(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                  const QString& okres, int okres2, db::MemTable* pamiec, const QString& usun,
                                  const QString& wstaw, bool sumaKontrolna)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    return ZapiszWierszeTabeli(true, true, typ, idSpraw, idVek, idQv, rok, okres, okres2, pamiec, usun, wstaw, sumaKontrolna);
}

bool TdtmSprawQV::ZapiszWierszPRB(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                                  db::MemTable* pamiec, const QString& usun, const QString& wstaw, bool sumaKontrolna)
{
    return ZapiszWierszeTabeli(true, false, QString(), idSpraw, idVek, idQv, rok, okres, okres2, pamiec, usun, wstaw,
                               sumaKontrolna);
}

// Common end of the four saves. The parameter matching and the symbol check come before the
// delete, so a mismatch is found while the stored rows are still intact. Delete and inserts share
// one transaction, and any exception before commit() is reported and turned into false.
bool TdtmSprawQV::ZapiszWierszeTabeli(bool publicznyDlug, bool wieleWierszy, const QString& typ, int idSpraw, int idVek,
                                      int idQv, const QString& rok, const QString& okres, int okres2, db::MemTable* pamiec,
                                      const QString& usun, const QString& wstaw, bool sumaKontrolna)
{
    pamiec->DisableControls();
    bool wynik = false;
    try {
        if (!pamiec->Active())
            pamiec->Open();
        pamiec->CheckBrowseMode();
        db::Connection* baza = BazaSprawozdan();
        // Prepared once, each row binding only what changed since the row before.
        db::RowInserter wstawienie(baza, wstaw);
        // Every parameter besides the lead takes the memory field of its name: a parameter without
        // one means the family's table and memory table are out of step, and nothing is written.
        const QStringList& prowadzace = publicznyDlug ? kProwadzacePRB : kProwadzace;
        QList<QPair<int, int>> pary;
        // Amount fields for the control sum are the Float fields whose parameters stand after
        // UWAGI in the insert. With parameters IDSPRAW, A, UWAGI, B, C, all but the first two
        // Float-or-text ones aside, only B and C can qualify; moving UWAGI in the statement
        // changes the sum.
        QList<int> kwoty;
        int parametrUwag = -1;
        bool poUwagach = false;
        for (int i = 0; i < wstawienie.parameterNames().size(); ++i) {
            const QString& nazwa = wstawienie.parameterNames()[i];
            if (prowadzace.contains(nazwa, Qt::CaseInsensitive))
                continue;
            const db::Field* f = pamiec->FindField(nazwa);
            if (!f)
                throw Exception(QStringLiteral("Pole %1 nie występuje w tabeli pamięci %2.").arg(nazwa, pamiec->Name()));
            pary.append({i, f->Index()});
            if (poUwagach && f->DataType() == db::FieldType::Float)
                kwoty << f->Index();
            if (nazwa.compare(QLatin1String("UWAGI"), Qt::CaseInsensitive) == 0) {
                poUwagach = true;
                parametrUwag = i;
            }
        }

        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::SqlQuery q(baza);
        Otworz(q, QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        // A version without a header row gets a null DAT_SKW instead of stopping the save.
        const QVariant dataSkw = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("DAT_SKW")).Value();
        QVariantMap prowadzaceWartosci = sprawqv::KodyJednostki(baza, idVek, idQv, rok, okres, okres2);
        // These values replace equal keys from KodyJednostki; ROK is added separately below
        // because the two families store it differently.
        prowadzaceWartosci.insert({{"IDSPRAW", idSpraw}, {"ID_VEK", idVek}, {"ID_QV", idQv}, {"KWARTAL", okres}, {"DAT_SKW", dataSkw}});
        const bool planOtwarty = rxqrQVSprawPlan->Active() && !rxqrQVSprawPlan->IsEmpty();
        if (publicznyDlug) {
            prowadzaceWartosci.insert(QStringLiteral("ROK"), PelnyRok(rok));
            prowadzaceWartosci.insert(QStringLiteral("PT"), planOtwarty ? QVariant(TekstPlanu(rxqrQVSprawPlan, "VAL1")) : QVariant());
        } else {
            prowadzaceWartosci.insert(QStringLiteral("ROK"), rok);
        }
        // Lead values are set once, before the first row, and stay in the inserter for all rows.
        // Names the insert does not use are passed over.
        for (auto it = prowadzaceWartosci.cbegin(); it != prowadzaceWartosci.cend(); ++it)
            if (const int p = wstawienie.indexOf(it.key()); p >= 0)
                wstawienie.setValue(p, it.value());
        // A plan symbol the rows cannot hold is refused before anything is deleted, in both modes.
        if (wieleWierszy && !publicznyDlug && planOtwarty)
            if (const QString zaDlugi = KomunikatZaDlugiegoSymbolu(typ, TekstPlanu(rxqrQVSprawPlan, "VAL1")); !zaDlugi.isEmpty())
                throw Exception(zaDlugi);

        // From here on the old rows are gone within the transaction, so anything that can refuse
        // the save belongs above this line.
        sprawqv::Wykonaj(q, usun, {{"IDSPRAW", idSpraw}});

        // What the list of reports fixes for every row of a report instance.
        QVariantMap zPlanu;
        // Only multi-row saves outside public debt take values from the plan. For RB34, SYMBOL
        // comes from VAL1, CZESC from VAL2, and STATUS is the constant 0. These parameters are not
        // lead names, so the memory table still needs fields for them even though their values are
        // overwritten.
        if (wieleWierszy && !publicznyDlug && planOtwarty) {
            if (CzyRB30do33(typ))
                zPlanu = {{"DZIAL", TekstPlanu(rxqrQVSprawPlan, "DZIAL")},
                          {"ROZDZIAL", TekstPlanu(rxqrQVSprawPlan, "ROZDZIAL")},
                          {"RODZ", TekstPlanu(rxqrQVSprawPlan, "VAL1")}};
            else if (CzyCzescBudzetu(typ))
                zPlanu = {{"CZESC", TekstPlanu(rxqrQVSprawPlan, "VAL1")}};
            else if (typ == QLatin1String("RB34"))
                zPlanu = {{"SYMBOL", TekstPlanu(rxqrQVSprawPlan, "VAL1")},
                          {"CZESC", TekstPlanu(rxqrQVSprawPlan, "VAL2")},
                          {"STATUS", QStringLiteral("0")}};
        }
        std::vector<std::pair<int, QVariant>> parametryPlanu;
        for (auto it = zPlanu.cbegin(); it != zPlanu.cend(); ++it)
            if (const int p = wstawienie.indexOf(it.key()); p >= 0)
                parametryPlanu.emplace_back(p, it.value());
        // An empty remark: NULL on the server, empty text in the embedded file.
        const QVariant pustaUwaga = baza->isServer() ? QVariant() : QVariant(QStringLiteral(""));
        // Writes one row. With zPamieci false the non-lead parameters are null, apart from any
        // plan values.
        auto wstawWiersz = [&](bool zPamieci) {
            for (const auto& [p, f] : pary) {
                QVariant v = zPamieci ? pamiec->Fields(f).Value() : QVariant();
                // Only multi-row saves normalise an empty remark; a single row keeps the value as
                // it is. When the insert has no UWAGI, parametrUwag stays -1 and matches no
                // parameter.
                if (wieleWierszy && p == parametrUwag && v.toString().isEmpty())
                    v = pustaUwaga;
                wstawienie.setValue(p, v);
            }
            // Must follow the memory values, because the plan overrides what the row holds in the
            // same columns.
            for (const auto& [p, v] : parametryPlanu)
                wstawienie.setValue(p, v);
            wstawienie.exec();
            // The row is added after exec() has returned, so a refused row does not enter the sum.
            if (sumaKontrolna && zPamieci)
                DodajDoSumyKontrolnej(*pamiec, kwoty);
        };
        if (wieleWierszy) {
            // An empty memory table gives no inserts, so the save amounts to deleting the
            // version's rows and still returns true.
            for (pamiec->First(); !pamiec->Eof(); pamiec->Next())
                wstawWiersz(true);
        } else {
            // Writes the record the cursor stands on, without moving it. An empty memory table
            // still produces one row, made of the lead values and nulls.
            wstawWiersz(!pamiec->IsEmpty());
        }
        transakcja.commit();
        wynik = true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZapiszTabele"), QStringLiteral("Nie zapisano wierszy sprawozdania do bazy danych."),
                  true, pamiec->Name(), true);
        wynik = false;
    }
    // Reached after success and after a reported failure alike, which keeps the DisableControls at
    // the top paired.
    pamiec->EnableControls();
    return wynik;
}
