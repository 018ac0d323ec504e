// The group report of a group unit (Rb-Z and the older Rb-N summed from the current versions of
// the members of the period), the annual unit list with its numbering, and the unit list carried
// over from the previous year.

#include "reports/liabilities_receivables/dmSprawQV_ZN.h"
#include "reports/liabilities_receivables/dmSprawQV_ZNPomocnicze.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/SumyGrupy.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/RowStream.h"
#include "platform/db/SqlQuery.h"

#include <QHash>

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
    const bool umowy = pamiec == MemZ2ZB;
    Oproznij(pamiec);
    while (wiersze->next()) {
        pamiec->Append();
        for (const auto& [kolumna, pole] : pary)
            pamiec->setFieldValue(pole, wiersze->value(kolumna));
        if (umowy) {
            pamiec->FieldByName(QStringLiteral("ZBAUX")).SetAsBoolean(pamiec->FieldByName(QStringLiteral("ZBAU")).AsInteger() == 1);
            pamiec->FieldByName(QStringLiteral("ZBBUX")).SetAsBoolean(pamiec->FieldByName(QStringLiteral("ZBBU")).AsInteger() == 1);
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
    // The rows are made in a plain table of the same fields and loaded in one pass: the list's
    // indexes and its calculated sort key are kept once per row, not at every field set.
    db::MemTable rzedy;
    for (int i = 0; i < t->FieldCount(); ++i)
        if (!t->Fields(i).Calculated())
            rzedy.AddField(t->Fields(i).FieldName(), t->Fields(i).DataType(), t->Fields(i).Size());
    rzedy.CreateTable();
    const int fIdQv = rzedy.fieldIndex(QStringLiteral("ID_QV"));
    const int fIdJednostki = rzedy.fieldIndex(QStringLiteral("ID_JEDNOSTKI"));
    const int fRegon = rzedy.fieldIndex(QStringLiteral("QVREGON"));
    const int fRegon2 = rzedy.fieldIndex(QStringLiteral("QVREGON_2"));
    const int fUrzad = rzedy.fieldIndex(QStringLiteral("URZAD"));
    const int fLp = rzedy.fieldIndex(QStringLiteral("LP"));
    const int fNumer = rzedy.fieldIndex(QStringLiteral("NUMER"));
    const int fParent = rzedy.fieldIndex(QStringLiteral("PARENT"));

    // The members' own lists, every column from ID_QV on: the member's identifier says whose
    // header the row goes under.
    auto wiersze = CzytajListe(QStringLiteral("QVZ2JEDNOSTKI"));
    const QList<QPair<int, int>> pary = PolaKolumn(*wiersze, rzedy, QStringLiteral("ID_QV"));
    int n = 1;
    while (wiersze->next()) {
        rzedy.Append();
        for (const auto& [kolumna, pole] : pary)
            rzedy.setFieldValue(pole, wiersze->value(kolumna));
        rzedy.Fields(fNumer).SetAsInteger(n++);
        rzedy.Post();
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
        rzedy.Append();
        rzedy.Fields(fIdQv).SetValue(idQv);
        rzedy.Fields(fIdJednostki).SetValue(idJednostki);
        rzedy.Fields(fRegon).SetValue(czlonkowie.value(1));
        rzedy.Fields(fRegon2).SetValue(czlonkowie.value(2));
        rzedy.Fields(fUrzad).SetValue(czlonkowie.value(3));
        rzedy.Fields(fLp).SetAsString(QString());
        rzedy.Fields(fNumer).SetAsInteger(numer);
        rzedy.Fields(fParent).SetAsInteger(rodzic);
        rzedy.Post();
    };
    while (czlonkowie.next()) {
        const int idQv = czlonkowie.value(0).toInt();
        const int naglowek = n++;
        dopisz(QVariant(), idQv, naglowek, 0);
        naglowki.insert(idQv, naglowek);
        dopisz(idQv, QVariant(), 0, naglowek);
    }
    // The rows of a member's list go under its header.
    for (int r = 0; r < rzedy.RecordCount(); ++r) {
        const QVariant idQv = rzedy.valueAt(r, fIdQv);
        const auto it = idQv.isNull() ? naglowki.cend() : naglowki.constFind(idQv.toInt());
        if (it == naglowki.cend() || rzedy.valueAt(r, fParent).toInt() == *it)
            continue;
        rzedy.SetRecNo(r + 1);
        rzedy.Edit();
        rzedy.Fields(fParent).SetAsInteger(*it);
        rzedy.Post();
    }

    Oproznij(t);
    // Loaded in the order made; the numbering orders the list.
    t->SetIndexName(QString());
    std::vector<std::pair<int, int>> pola;
    for (int i = 0; i < rzedy.FieldCount(); ++i)
        pola.emplace_back(i, t->fieldIndex(rzedy.Fields(i).FieldName()));
    t->AppendRecordsFrom(rzedy, pola);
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
        struct Wiersz {
            quint64 id;
            int rodzic;
            int numer;
        };
        std::vector<Wiersz> wiersze;
        wiersze.reserve(size_t(t->RecordCount()));
        for (t->First(); !t->Eof(); t->Next())
            wiersze.push_back({t->GetBookmark().id, t->Fields(fParent).AsInteger(), t->Fields(fNumer).AsInteger()});
        // Top rows 1, 2 ...; a top row's children k.1, k.2 ... A row whose parent is missing keeps its LP.
        QHash<quint64, QString> lp;
        QHash<int, QString> rodzice;
        int k = 1;
        for (const Wiersz& w : wiersze) {
            if (w.rodzic != 0)
                continue;
            const QString nr = QString::number(k++);
            lp.insert(w.id, nr);
            if (w.numer != 0)
                rodzice.insert(w.numer, nr);
        }
        QHash<int, int> dzieci;
        for (const Wiersz& w : wiersze) {
            const auto it = w.rodzic == 0 ? rodzice.cend() : rodzice.constFind(w.rodzic);
            if (it != rodzice.cend())
                lp.insert(w.id, *it + u'.' + QString::number(++dzieci[w.rodzic]));
        }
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
