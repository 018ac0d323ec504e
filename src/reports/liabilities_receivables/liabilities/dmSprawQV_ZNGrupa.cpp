// The group report of a group unit (Rb-Z and the older Rb-N summed from the current versions of
// the members of the period), the annual unit list with its numbering, and the unit list carried
// over from the previous year.

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZNPomocnicze.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/SumyGrupy.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/values/Values.h"

#include <QHash>

#include <algorithm>
#include <compare>
#include <tuple>

namespace {

// The member rows of a table: versions current for the type, the year, the period and the
// supervising unit, of the units the group lists for the period.
QString WarunekCzlonkow(const QString& typ)
{
    return QStringLiteral(" WHERE T.ROK = :Rok AND T.KWARTAL = :Kwartal AND T.ID_VEK = :IdVEK"
                          " AND T.IDSPRAW IN (SELECT A.IDSPRAW FROM QVSPRAWAKT A WHERE A.TYPSPR = '%1' AND A.ROK = :Rok"
                          " AND A.OKRES = :Kwartal AND A.ID_VEK = :IdVEK)"
                          " AND T.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :GrupaQV"
                          " AND G.ROK || G.OKRES = :RokOkres)")
        .arg(typ);
}

QString ZapytanieSum(const db::Connection& baza, const QString& tabela, const QString& typ)
{
    QStringList sumy;
    for (const QString& k : KolumnyKwotTabeli(tabela))
        sumy << SumaGroszySql(baza, QStringLiteral("T.") + k) + QStringLiteral(" AS ") + k;
    return QStringLiteral("SELECT T.ID_VEK, %1 FROM %2 T").arg(sumy.join(QStringLiteral(", ")), tabela) + WarunekCzlonkow(typ) +
           QStringLiteral(" GROUP BY T.ID_VEK");
}

// The list tables the member-rows query may read, with the member's own numbering they follow.
const QHash<QString, QString>& ListyGrupy()
{
    static const QHash<QString, QString> listy{{QStringLiteral("QVZ2KZ"), QStringLiteral("LP")},
                                               {QStringLiteral("QVZ2PW"), QStringLiteral("LP")},
                                               {QStringLiteral("QVZ2ZB"), QStringLiteral("LP")},
                                               {QStringLiteral("QVZ2JEDNOSTKI"), QStringLiteral("NUMER")}};
    return listy;
}

// Runs a query's text (macros expanded) with the group's parameters, one row at a time.
std::unique_ptr<db::RowStream> Czytaj(db::SqlQuery* q, const QVariantMap& parametry)
{
    return std::make_unique<db::RowStream>(q->connection(), q->ExpandedSQL(), parametry);
}

// The memory fields of the stream's columns from `od` on (by name), as pairs of indexes.
QList<QPair<int, int>> PolaKolumn(const db::RowStream& wiersze, const db::MemTable& pamiec, const QString& od)
{
    QList<QPair<int, int>> pary;
    bool kopiuj = false;
    for (int i = 0; i < wiersze.columnNames().size(); ++i) {
        const QString& nazwa = wiersze.columnNames()[i];
        kopiuj = kopiuj || nazwa.compare(od, Qt::CaseInsensitive) == 0;
        if (!kopiuj)
            continue;
        if (const db::Field* f = pamiec.FindField(nazwa))
            pary.append({i, f->Index()});
    }
    return pary;
}

// One row of the unit list's tree, in the order of PARENT, then NUMER.
struct WierszDrzewa {
    quint64 klucz;
    int rodzic;
    int numer;
};

// The tree's numbering: top rows 1, 2 ...; a top row's children k.1, k.2 ... by NUMER. A row whose
// parent is missing is not in the answer: it keeps its LP.
QHash<quint64, QString> NumeracjaDrzewa(const std::vector<WierszDrzewa>& wiersze)
{
    QHash<quint64, QString> lp;
    QHash<int, QString> rodzice;
    int k = 1;
    for (const WierszDrzewa& w : wiersze) {
        if (w.rodzic != 0)
            continue;
        const QString nr = QString::number(k++);
        lp.insert(w.klucz, nr);
        if (w.numer != 0)
            rodzice.insert(w.numer, nr);
    }
    QHash<int, int> dzieci;
    for (const WierszDrzewa& w : wiersze) {
        const auto it = w.rodzic == 0 ? rodzice.cend() : rodzice.constFind(w.rodzic);
        if (it != rodzice.cend())
            lp.insert(w.klucz, *it + u'.' + QString::number(++dzieci[w.rodzic]));
    }
    return lp;
}

// The rows of the unit list made in memory (laid out as the list's fields) in the order its tree
// index gives them: PARENT, then NUMER, compared as the index compares them (an empty value
// first), rows of equal keys as they stand; a row's key is its place.
std::vector<WierszDrzewa> WierszeDrzewa(const db::MemTable& lista, const std::vector<QVariantList>& rzedy, int fParent, int fNumer)
{
    // Both are whole-number fields: an empty value, then the numbers in their order.
    struct Wartosc {
        bool jest;
        double liczba;
        auto operator<=>(const Wartosc&) const = default;
    };
    struct Klucz {
        size_t wiersz;
        Wartosc rodzic, numer;
        int rodzicInt, numerInt;
    };
    const auto klucz = [&lista](const QVariantList& rzad, int pole) {
        const QVariant v = lista.Fields(pole).convert(rzad[pole]);
        return std::pair{db::values::isNull(v) ? Wartosc{false, 0} : Wartosc{true, db::values::asDouble(v)}, v.toInt()};
    };
    std::vector<Klucz> klucze;
    klucze.reserve(rzedy.size());
    for (size_t r = 0; r < rzedy.size(); ++r) {
        const auto [rodzic, rodzicInt] = klucz(rzedy[r], fParent);
        const auto [numer, numerInt] = klucz(rzedy[r], fNumer);
        klucze.push_back({r, rodzic, numer, rodzicInt, numerInt});
    }
    std::stable_sort(klucze.begin(), klucze.end(),
                     [](const Klucz& a, const Klucz& b) { return std::tie(a.rodzic, a.numer) < std::tie(b.rodzic, b.numer); });
    std::vector<WierszDrzewa> wiersze;
    wiersze.reserve(klucze.size());
    for (const Klucz& k : klucze)
        wiersze.push_back({quint64(k.wiersz), k.rodzicInt, k.numerInt});
    return wiersze;
}

void Oproznij(db::MemTable* t)
{
    if (!t->Active())
        t->Open();
    t->CheckBrowseMode();
    t->EmptyTable();
}

} // namespace

QVariantMap TdtmSprawQV_ZN::ParametryGrupy() const
{
    const QString rok = sprawqv::PoleMemMain("ROK").toString();
    const QString okres = sprawqv::PoleMemMain("OKRES").toString();
    return {{"Rok", rok},
            {"Kwartal", okres},
            {"IdVEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
            {"GrupaQV", sprawqv::PoleMemMain("ID_QV").toInt()},
            {"RokOkres", rok + okres}};
}

// ---- group sums --------------------------------------------------------------------------------

bool TdtmSprawQV_ZN::LiczZbiorczeZ()
{
    return LiczZbiorcze(QStringLiteral("Z"));
}

bool TdtmSprawQV_ZN::LiczZbiorczeN()
{
    return LiczZbiorcze(QStringLiteral("N"));
}

bool TdtmSprawQV_ZN::LiczZbiorcze(const QString& typ)
{
    db::Connection* baza = BazaSprawozdan();
    const bool z = typ == QLatin1String("Z");
    const QList<db::MemTable*> tabele = z ? QList<db::MemTable*>{MemZ2, MemZ2KP, MemZ2ZB, MemZ2KZ, MemZ2PW, MemZ2Jednostki}
                                          : QList<db::MemTable*>{MemN2};
    for (db::MemTable* t : tabele)
        t->DisableControls();
    bool wynik = false;
    try {
        for (db::SqlQuery* q : {rxqrZbiorczoZ, rxqrZbiorczoZKP, rxqrZbiorczoZx, rxqrZbiorczoN})
            q->SetConnection(baza);
        if (z) {
            rxqrZbiorczoZ->SetSQL(ZapytanieSum(*baza, QStringLiteral("QVZ2"), typ));
            rxqrZbiorczoZKP->SetSQL(ZapytanieSum(*baza, QStringLiteral("QVZ2KP"), typ));
            ZastapSumami(rxqrZbiorczoZ, MemZ2);
            ZastapSumami(rxqrZbiorczoZKP, MemZ2KP);
            if (sprawqv::PoleMemMain("OKRES").toString() == QLatin1String("4"))
                ZbudujListeJednostekGrupy();
            for (const char* kod : {"KZ", "PW", "ZB"})
                KopiujListeGrupy(QString::fromLatin1(kod));
        } else {
            rxqrZbiorczoN->SetSQL(ZapytanieSum(*baza, QStringLiteral("QVN2"), typ));
            ZastapSumami(rxqrZbiorczoN, MemN2);
        }
        wynik = true;
    } catch (...) {
        for (db::MemTable* t : tabele) {
            try {
                if (t->Active() && t->State() != db::DataSetState::Browse)
                    t->Cancel();
            } catch (...) {
            }
        }
        ZglosBlad(QStringLiteral("TdtmSprawQV_ZN.LiczZbiorcze") + typ, QStringLiteral("Nie policzono sprawozdania zbiorczego."), true,
                  QString(), true);
    }
    for (db::MemTable* t : tabele) {
        if (t->Active() && !t->IsEmpty())
            t->First();
        t->EnableControls();
    }
    // After a failure the form shows the stored rows again, not a half-filled group report.
    if (!wynik && MemSprawozd->Active() && !MemSprawozd->IsEmpty())
        WczytajPozycje(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
    return wynik;
}

void TdtmSprawQV_ZN::ZastapSumami(db::SqlQuery* zapytanie, db::MemTable* pamiec)
{
    auto wiersze = Czytaj(zapytanie, ParametryGrupy());
    const QList<QPair<int, int>> pary = PolaKolumn(*wiersze, *pamiec, wiersze->columnNames().value(1));
    const bool jest = wiersze->next();
    if (!pamiec->Active())
        pamiec->Open();
    pamiec->CheckBrowseMode();
    // Only the summed columns change: the group's own remark and date stay with its row.
    if (pamiec->IsEmpty()) {
        pamiec->Append();
    } else {
        pamiec->First();
        pamiec->Edit();
    }
    for (const auto& [kolumna, pole] : pary) {
        const QVariant grosze = jest ? wiersze->value(kolumna) : QVariant();
        pamiec->Fields(pole).SetValue(double(grosze.isNull() ? 0 : grosze.toLongLong()) / 100.0);
    }
    pamiec->Post();
}

// ---- the members' lists --------------------------------------------------------------------------

void TdtmSprawQV_ZN::KopiujListeGrupy(const QString& kod)
{
    db::MemTable* pamiec = kod == QLatin1String("KZ")   ? MemZ2KZ
                           : kod == QLatin1String("PW") ? MemZ2PW
                           : kod == QLatin1String("ZB") ? MemZ2ZB
                                                        : nullptr;
    if (!pamiec)
        throw Exception(QStringLiteral("Nieznana lista sprawozdania: %1.").arg(kod));
    auto wiersze = CzytajListe(QStringLiteral("QVZ2") + kod);
    // From the remark on: the lead columns are the group's, filled when the report is saved.
    const QList<QPair<int, int>> pary = PolaKolumn(*wiersze, *pamiec, QStringLiteral("UWAGI"));
    Oproznij(pamiec);
    // The contracts' check boxes follow their flags.
    const bool umowy = pamiec == MemZ2ZB;
    db::Field* zbau = umowy ? &pamiec->FieldByName(QStringLiteral("ZBAU")) : nullptr;
    db::Field* zbbu = umowy ? &pamiec->FieldByName(QStringLiteral("ZBBU")) : nullptr;
    db::Field* zbaux = umowy ? &pamiec->FieldByName(QStringLiteral("ZBAUX")) : nullptr;
    db::Field* zbbux = umowy ? &pamiec->FieldByName(QStringLiteral("ZBBUX")) : nullptr;
    while (wiersze->next()) {
        pamiec->Append();
        for (const auto& [kolumna, pole] : pary)
            pamiec->setFieldValue(pole, wiersze->value(kolumna));
        if (umowy) {
            zbaux->SetAsBoolean(zbau->AsInteger() == 1);
            zbbux->SetAsBoolean(zbbu->AsInteger() == 1);
        }
        pamiec->Post();
    }
}

std::unique_ptr<db::RowStream> TdtmSprawQV_ZN::CzytajListe(const QString& tabela)
{
    const auto it = ListyGrupy().constFind(tabela);
    if (it == ListyGrupy().cend())
        throw Exception(QStringLiteral("Nieznana lista sprawozdania: %1.").arg(tabela));
    rxqrZbiorczoZx->SetConnection(BazaSprawozdan());
    // By member, then the member's own order of the list: two runs give the same list.
    if (rxqrZbiorczoZx->SQL().isEmpty())
        rxqrZbiorczoZx->SetSQL(QStringLiteral("SELECT T.* FROM %QVZ2Kx T") + WarunekCzlonkow(QStringLiteral("Z")) +
                               QStringLiteral(" ORDER BY T.ID_QV, T.%PorzadekKx, T.IDD"));
    rxqrZbiorczoZx->MacroByName(QStringLiteral("QVZ2Kx")).SetValue(tabela);
    rxqrZbiorczoZx->MacroByName(QStringLiteral("PorzadekKx")).SetValue(*it);
    return Czytaj(rxqrZbiorczoZx, ParametryGrupy());
}

void TdtmSprawQV_ZN::ZbudujListeJednostekGrupy()
{
    try {
        ZbudujListeJednostek();
    } catch (...) {
        // The list is shown in its order again whatever was left of it.
        MemZ2Jednostki->SetIndexName(zn::kIndeksSortu);
        throw;
    }
}

void TdtmSprawQV_ZN::ZbudujListeJednostek()
{
    db::MemTable* t = MemZ2Jednostki;
    if (!t->Active())
        t->Open();
    // The rows are made in memory, numbered there and loaded in one pass: the list's indexes and
    // its calculated sort key are kept once per row, and a new LP moves no row in the sort index.
    std::vector<QVariantList> rzedy;
    const int fIdQv = t->fieldIndex(QStringLiteral("ID_QV"));
    const int fIdJednostki = t->fieldIndex(QStringLiteral("ID_JEDNOSTKI"));
    const int fRegon = t->fieldIndex(QStringLiteral("QVREGON"));
    const int fRegon2 = t->fieldIndex(QStringLiteral("QVREGON_2"));
    const int fUrzad = t->fieldIndex(QStringLiteral("URZAD"));
    const int fLp = t->fieldIndex(QStringLiteral("LP"));
    const int fNumer = t->fieldIndex(QStringLiteral("NUMER"));
    const int fParent = t->fieldIndex(QStringLiteral("PARENT"));
    const QVariantList pusty(t->FieldCount());

    // The members' own lists, every column from ID_QV on: the member's identifier says whose
    // header the row goes under.
    auto wiersze = CzytajListe(QStringLiteral("QVZ2JEDNOSTKI"));
    QList<QPair<int, int>> pary = PolaKolumn(*wiersze, *t, QStringLiteral("ID_QV"));
    pary.removeIf([t](const QPair<int, int>& p) { return t->Fields(p.second).Calculated(); });
    int n = 1;
    while (wiersze->next()) {
        QVariantList rzad = pusty;
        for (const auto& [kolumna, pole] : pary)
            rzad[pole] = wiersze->value(kolumna);
        rzad[fNumer] = n++;
        rzedy.push_back(std::move(rzad));
    }
    wiersze.reset();

    // The members with a real current version get a header row and a row of their own.
    db::RowStream czlonkowie(
        BazaSprawozdan(),
        QStringLiteral("SELECT O.ID_QV, O.REGON, O.REGON_2, O.NAZWA FROM QVOBS O WHERE O.ROK = :Rok AND O.OKRES = :Kwartal"
                       " AND O.OKRES2 = 0 AND O.ID_VEK = :IdVEK"
                       " AND O.ID_QV IN (SELECT A.ID_QV FROM QVSPRAWAKT A WHERE A.TYPSPR = 'Z' AND A.ROK = :Rok"
                       " AND A.OKRES = :Kwartal AND A.ID_VEK = :IdVEK AND A.WERSJA >= 0)"
                       " AND O.ID_QV IN (SELECT G.ID_QV FROM QVGRUPS G WHERE G.ID_GRUPY = :GrupaQV AND G.ROK || G.OKRES = :RokOkres)"
                       " ORDER BY O.ID_QV"),
        ParametryGrupy());
    QHash<int, int> naglowki;   // member's ID_QV -> its header's NUMER
    auto dopisz = [&](const QVariant& idQv, const QVariant& idJednostki, int numer, int rodzic) {
        QVariantList rzad = pusty;
        rzad[fIdQv] = idQv;
        rzad[fIdJednostki] = idJednostki;
        rzad[fRegon] = czlonkowie.value(1);
        rzad[fRegon2] = czlonkowie.value(2);
        rzad[fUrzad] = czlonkowie.value(3);
        rzad[fNumer] = numer;
        rzad[fParent] = rodzic;
        rzedy.push_back(std::move(rzad));
    };
    while (czlonkowie.next()) {
        const int idQv = czlonkowie.value(0).toInt();
        const int naglowek = n++;
        dopisz(QVariant(), idQv, naglowek, 0);
        naglowki.insert(idQv, naglowek);
        dopisz(idQv, QVariant(), 0, naglowek);
    }
    // The rows of a member's list go under its header.
    for (QVariantList& rzad : rzedy) {
        const QVariant idQv = t->Fields(fIdQv).convert(rzad[fIdQv]);
        const auto it = db::values::isNull(idQv) ? naglowki.cend() : naglowki.constFind(idQv.toInt());
        if (it != naglowki.cend())
            rzad[fParent] = *it;
    }

    // A filtered list numbers only the rows it shows: it is numbered after the load, as the
    // button numbers it.
    const bool numerujTutaj = !t->Filtered();
    if (numerujTutaj) {
        const QHash<quint64, QString> lp = NumeracjaDrzewa(WierszeDrzewa(*t, rzedy, fParent, fNumer));
        for (auto it = lp.cbegin(); it != lp.cend(); ++it)
            rzedy[size_t(it.key())][fLp] = *it;
    }

    Oproznij(t);
    // Loaded in the order made, then shown in the list's order: the rows sorted once.
    t->SetIndexName(numerujTutaj ? zn::kIndeksSortu : QString());
    t->AppendRows(rzedy);
    if (!numerujTutaj)
        PrzenumerujJednostki();
}

// ---- numbering ---------------------------------------------------------------------------------

void TdtmSprawQV_ZN::PrzenumerujJednostki()
{
    db::MemTable* t = MemZ2Jednostki;
    if (!t->Active())
        t->Open();
    t->CheckBrowseMode();
    t->DisableControls();
    try {
        // In the order of PARENT, then NUMER: a new LP moves no row.
        t->SetIndexName(zn::kIndeksDrzewa);
        const int fParent = t->fieldIndex(QStringLiteral("PARENT"));
        const int fNumer = t->fieldIndex(QStringLiteral("NUMER"));
        const int fLp = t->fieldIndex(QStringLiteral("LP"));
        std::vector<WierszDrzewa> wiersze;
        wiersze.reserve(size_t(t->RecordCount()));
        for (t->First(); !t->Eof(); t->Next())
            wiersze.push_back({t->GetBookmark().id, t->Fields(fParent).AsInteger(), t->Fields(fNumer).AsInteger()});
        const QHash<quint64, QString> lp = NumeracjaDrzewa(wiersze);
        for (t->First(); !t->Eof(); t->Next()) {
            const auto it = lp.constFind(t->GetBookmark().id);
            if (it == lp.cend() || t->Fields(fLp).AsString() == *it)
                continue;
            t->Edit();
            t->Fields(fLp).SetAsString(*it);
            t->Post();
        }
    } catch (...) {
        t->SetIndexName(zn::kIndeksSortu);
        t->EnableControls();
        throw;
    }
    t->SetIndexName(zn::kIndeksSortu);
    t->First();
    t->EnableControls();
}

// ---- the previous year's list ----------------------------------------------------------------------

bool TdtmSprawQV_ZN::PrzepiszListeJednostek()
{
    try {
        const QString rok = sprawqv::PoleMemMain("ROK").toString();
        const QString poprzedni = QString::asprintf("%02d", rok.toInt() - 1);
        db::SqlQuery q(BazaSprawozdan());
        sprawqv::Otworz(q,
                        QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE TYPSPR = 'Z' AND CZAST = 0 AND PODTYP = 0 AND ID_VEK = :ID_VEK"
                                       " AND ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES ORDER BY IDSPRAW"),
                        {{"ID_VEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
                         {"ID_QV", sprawqv::PoleMemMain("ID_QV").toInt()},
                         {"ROK", poprzedni},
                         {"OKRES", sprawqv::PoleMemMain("OKRES").toString()}});
        if (q.IsEmpty())
            return true;
        q.Last();
        const int idSpraw = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        q.Close();
        return WczytajTabele(idSpraw, MemZ2Jednostki, QStringLiteral("ZJEDNOSTKI"));
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_ZN.PrzepiszListeJednostek"),
                  QStringLiteral("Nie przepisano listy jednostek z poprzedniego roku."), true, QString(), true);
        return false;
    }
}
