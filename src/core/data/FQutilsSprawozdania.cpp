/*
 * Answers questions about financial statements: the stored version number, the permitted sign of
 * an amount, which form a period uses, and details of signatures, remarks and units. Where a year
 * or period is left empty, PoleStanu supplies it from the current record of the MemMain table. The
 * two public sign checks differ only in the statement and fields they hand to SprawdzZnak, which
 * aborts on a wrong sign. The version query and SprawozdPodpisyAppendEdit report failures and
 * return a code, whereas the other routines let exceptions through.
 */
#include "FQutilsSprawozdania.h"

#include "MemMain.h"
#include "dmMainQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

namespace {

QString PoleStanu(const char* nazwa)
{
    db::MemTable* m = BiezacyMemMain();
    // Without an open table and a record the answer is an empty text, which callers read as 0 for
    // a number or as an unknown period.
    if (!m || !m->Active() || m->IsEmpty())
        return {};
    return m->FieldByName(QString::fromLatin1(nazwa)).AsString();
}

QDate KoniecWskazanego(const QString& rok, const QString& okres)
{
    // Year and period fall back separately, so a given year can be combined with the current
    // period.
    return KoniecOkresu(rok.isEmpty() ? PoleStanu("ROK") : rok, okres.isEmpty() ? PoleStanu("OKRES") : okres);
}

// The allowed sign D of the current record's position, read by the given statement.
void SprawdzZnak(bool sprawdz, db::DataSet* dane, const QString& pole, const QString& opis, const QString& sql,
                 const QStringList& parametry, const QStringList& polaRekordu)
{
    if (!sprawdz || !dane)
        return;
    db::SqlQuery q(dtmMainQV->DB_QV(), dane->parent());
    q.SetSQL(sql);
    // The two lists run in parallel: parameter i takes its value from record field i, so they must
    // have the same order and length.
    for (int i = 0; i < parametry.size(); ++i)
        q.ParamByName(parametry[i]).SetValue(dane->FieldByName(polaRekordu[i]).Value());
    q.Open();
    // A position with no row counts as 0, which permits both signs. A zero amount passes in every
    // case: sign 1 refuses -5 but accepts 0 and 5.
    const int znak = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
    const double kwota = dane->FieldByName(pole).AsFloat();
    if ((znak > 0 && kwota < 0) || (znak < 0 && kwota > 0)) {
        // An empty description suppresses only the message; the abort below still happens.
        if (!opis.isEmpty())
            PokazKomunikat(QStringLiteral("Kwota wprowadzona w polu \"") + opis +
                               (znak > 0 ? QStringLiteral("\" powinna być dodatnia.") : QStringLiteral("\" powinna być ujemna.")),
                           0x1);
        RaiseAbort(QString());
    }
}

} // namespace

bool BilansLacznyDoPrzeliczenia = false;

int PodajNrWerSpr(int idVek, int idQv, const QString& rok, const QString& okres, int okres2, const QString& typ, int podtyp)
{
    try {
        db::SqlQuery q(dtmMainQV->DBi_QV());
        q.SetSQL(QStringLiteral("SELECT WERSJA FROM QVSPRAWAKT WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK "
                                "AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR AND PODTYP = :PODTYP"));
        q.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(idVek);
        q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        q.ParamByName(QStringLiteral("ROK")).SetAsString(rok);
        q.ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
        q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(okres2);
        q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
        q.ParamByName(QStringLiteral("PODTYP")).SetAsInteger(podtyp);
        q.Open();
        // -1 means that no version is stored and -2, below, that the query failed, so callers must
        // test for negative results before using the number.
        return q.IsEmpty() ? -1 : q.FieldByName(QStringLiteral("WERSJA")).AsInteger();
    } catch (...) {
        ZglosBlad(QStringLiteral("PodajNrWerSpr"), QStringLiteral("Błąd w trakcie sprawdzania numeru wersji sprawozdania"), true,
                  QString(), true);
        return -2;
    }
}

int PodajNrWerSpr(const QString& typ, int podtyp)
{
    return PodajNrWerSpr(PoleStanu("ID_VEK").toInt(), PoleStanu("ID_QV").toInt(), PoleStanu("ROK"), PoleStanu("OKRES"),
                         PoleStanu("Okres2").toInt(), typ, podtyp);
}

void SprawdzZnakKwoty(bool sprawdz, db::DataSet* dane, const QString& pole, const QString& opis)
{
    SprawdzZnak(sprawdz, dane, pole, opis, QStringLiteral("SELECT DOPUSZCZAZNAK FROM S_SPRPOZ WHERE ID_S_SPRPO = :ID_S_SPRPO"),
                {QStringLiteral("ID_S_SPRPO")}, {QStringLiteral("ID_S_SPRPO")});
}

void SprawdzZnakKwotyBilansu(bool sprawdz, db::DataSet* dane, const QString& pole, const QString& opis)
{
    // The record keeps its period in KWARTAL while the table calls it OKRES, so the last entries
    // of the two lists differ.
    SprawdzZnak(sprawdz, dane, pole, opis,
                QStringLiteral("SELECT DOPUSZCZAZNAK FROM QVBILPOZ WHERE ID_BILPOZ = :ID_BILPOZ AND ID_VEK = :ID_VEK "
                               "AND ROK = :ROK AND OKRES = :OKRES"),
                {QStringLiteral("ID_BILPOZ"), QStringLiteral("ID_VEK"), QStringLiteral("ROK"), QStringLiteral("OKRES")},
                {QStringLiteral("ID_BILPOZ"), QStringLiteral("ID_VEK"), QStringLiteral("ROK"), QStringLiteral("KWARTAL")});
}

bool NowyWzor2008(const QString& rok, const QString& okres)
{
    const QDate koniec = KoniecWskazanego(rok, okres);
    // The end of the period decides: one ending on 2008-12-31 has the new form, one ending on
    // 2008-09-30 does not. An unrecognised period gives false.
    return koniec.isValid() && koniec >= QDate(2008, 10, 1);
}

bool NowyWzor2010(const QString& typ, const QString& rok, const QString& okres)
{
    // This type goes by the year number and the period code instead of a date: "10" with "4" or
    // "L" is true, while "09", or "10" with "3", is false. A year that is not a number gives
    // false.
    if (typ == QLatin1String("W")) {
        const QString r = rok.isEmpty() ? PoleStanu("ROK") : rok;
        const QString o = okres.isEmpty() ? PoleStanu("OKRES") : okres;
        bool liczba = false;
        const int numer = r.toInt(&liczba);
        return liczba && numer > 9 && (o == QLatin1String("4") || o == QLatin1String("L"));
    }
    const QDate koniec = KoniecWskazanego(rok, okres);
    return koniec.isValid() && koniec > QDate(2009, 12, 31);
}

bool NowyWzor2010Q4(const QString& rok, const QString& okres)
{
    const QDate koniec = KoniecWskazanego(rok, okres);
    // The limit comes from the same function as the tested date, so both follow one reading of
    // year and period codes.
    return koniec.isValid() && koniec >= KoniecOkresu(QStringLiteral("10"), QStringLiteral("4"));
}

bool SprawozdPodpisyAppendEdit(db::DataSet* podpisy, int idSpraw)
{
    try {
        // A found record becomes the current one and is opened for editing. A new one gets its key
        // at once, so that a later Locate can find it. Posting is left to the caller.
        if (podpisy->Locate(QStringLiteral("IDSPRAW"), idSpraw)) {
            podpisy->Edit();
        } else {
            podpisy->Append();
            podpisy->FieldByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        }
        return podpisy->State() == db::DataSetState::Edit || podpisy->State() == db::DataSetState::Insert;
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.SprawozdPodpisyAppendEdit"), QString(), true, QString(), true);
        return false;
    }
}

bool SaUwagi(db::MemTable* tabela)
{
    db::Field* uwagi = tabela->FindField(QStringLiteral("UWAGI"));
    if (!uwagi)
        return false;
    // Controls are enabled again at the end only if they were disabled here, so a caller that had
    // already disabled them keeps that state.
    const bool wlaczone = !tabela->ControlsDisabled();
    if (wlaczone)
        tabela->DisableControls();
    // The loop moves the current record, so the position is saved first and restored afterwards.
    // The field object is fetched once and reads whichever record is current.
    const db::Bookmark biezacy = tabela->GetBookmark();
    bool sa = false;
    for (tabela->First(); !tabela->Eof() && !sa; tabela->Next())
        sa = !uwagi->AsString().trimmed().isEmpty();
    if (tabela->BookmarkValid(biezacy))
        tabela->GotoBookmark(biezacy);
    if (wlaczone)
        tabela->EnableControls();
    return sa;
}

QString PodajTypJednostki(int idQv, db::DataSet* jednostki)
{
    if (!jednostki || !jednostki->Active() || jednostki->IsEmpty())
        return {};
    // The current record is tried first, which spares the search when it is already the wanted
    // unit.
    if (jednostki->FieldByName(QStringLiteral("ID_QV")).AsInteger() == idQv)
        return jednostki->FieldByName(QStringLiteral("TYP_QV")).AsString();
    const QVariant typ = jednostki->Lookup(QStringLiteral("ID_QV"), idQv, QStringLiteral("TYP_QV"));
    // A unit that is not found gives an empty text, the same answer as for an absent, closed or
    // empty data set.
    return typ.isNull() ? QString() : typ.toString();
}
