/*
 * Opens, closes and runs data sets, turning exceptions into log reports that carry the SQL or the
 * table name. A typical call goes through OtworzZapytanie: new SQL text, then macros, then
 * parameters, then OtworzTabele, which does the opening. Setting values closes the query, so that
 * it is opened again with the new ones, while a call that brings nothing new leaves an open query
 * alone. Most openers answer false on failure; OtworzDataSet by default and UruchomZapytanie
 * report and then pass the exception on. Error text and code return to the caller through the
 * options or error object.
 */
#include "FQutilsZapytania.h"

#include "FQutilsTransakcje.h"
#include "QueryVEK.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

namespace {

const QString kBladOtwarcia = QStringLiteral("Błąd otwarcia tabeli danych");

// Matches fragments anywhere in the name, in either case: "Password" and "HASLO" are both caught.
// A harmless name such as "PASEK" is masked as well, which costs only a detail in the log.
bool JestHaslem(const QString& nazwa)
{
    return nazwa.contains(QLatin1String("pas"), Qt::CaseInsensitive) ||
           nazwa.contains(QLatin1String("hasl"), Qt::CaseInsensitive);
}

// Text for a person reading the log, not for running again: quotes inside a string are not doubled
// and a date with time loses its time. 2 March 2024 is written as '03/02/2024'.
QString WartoscParametru(const db::Param& p)
{
    const QVariant& v = p.Value();
    // Tested before null, so the log does not even show whether a password was given.
    if (JestHaslem(p.Name()))
        return QStringLiteral("'***'");
    // Null leaves nothing between the separators: the values 5, null, 7 are written as "5;;7;".
    if (p.IsNull())
        return QString();
    switch (v.metaType().id()) {
    case QMetaType::QString: return QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
    case QMetaType::QDate: return QLatin1Char('\'') + v.toDate().toString(QStringLiteral("MM'/'dd'/'yyyy")) + QLatin1Char('\'');
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + v.toDateTime().date().toString(QStringLiteral("MM'/'dd'/'yyyy")) + QLatin1Char('\'');
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

QString KomunikatBleduOtwarcia(const QString& nazwaTabeli, bool duzeLitery)
{
    QString m = kBladOtwarcia;
    if (nazwaTabeli.isEmpty())
        m += QLatin1Char('.');
    else
        m += QStringLiteral(":\r\n") + (duzeLitery ? nazwaTabeli.toUpper() : nazwaTabeli);
    return m + QStringLiteral("\r\n(opis błędu logowany)");
}

// Empty for a query, which makes KomunikatBleduOtwarcia leave the name out of its message.
QString NazwaTabeli(db::DataSet* ds)
{
    auto* t = qobject_cast<db::SqlTable*>(ds);
    return t ? t->TableName() : QString();
}

// The current exception as the error record keeps it.
void ZapiszBlad(QString* tresc, int* kod)
{
    // Works only while a catch block is handling the exception; elsewhere there is no current
    // exception to describe.
    const OpisWyjatku opis = OpiszWyjatek(std::current_exception());
    if (tresc)
        *tresc = opis.tekst;
    // Code 0 does not mean success: it also stands for an error that did not come from the engine
    // and for an engine code that is not a number.
    if (kod)
        *kod = opis.bladSilnika ? opis.kodBledu.toInt() : 0;
}

// jestLista tells an empty list from no list at all. The setters by name depend on this: no list
// means nothing to set, an empty one is an error.
QVariantList JakoLista(const QVariant& v, bool* jestLista)
{
    *jestLista = true;
    if (v.metaType().id() == QMetaType::QVariantList)
        return v.toList();
    if (v.metaType().id() == QMetaType::QStringList) {
        QVariantList l;
        for (const QString& s : v.toStringList())
            l << s;
        return l;
    }
    *jestLista = false;
    return {};
}

} // namespace

// The closing bracket has no partner here: callers put the routine name with an opening bracket in
// front, as in "FQutils.OtworzTabele(".
QString PelnaNazwaKomponentu(db::DataSet* ds)
{
    QString nazwa;
    if (!ds->DatabaseName().isEmpty())
        nazwa += ds->DatabaseName() + QLatin1Char('.');
    if (ds->parent())
        nazwa += ds->OwnerName() + QLatin1Char('.');
    return nazwa + ds->Name() + QLatin1Char(')');
}

// Called while another error is being handled, so its own failure is caught and the text gathered
// so far is returned. Once that inner catch ends, the first exception is current again and can
// still be described or rethrown.
QString SqlText4Exception(db::SqlQuery* q)
{
    QString tekst = QStringLiteral("SQL:\r\n");
    try {
        tekst += q->ExpandedSQL();
        if (!tekst.endsWith(QLatin1Char('\n')))
            tekst += QStringLiteral("\r\n");
        if (q->ParamCount() > 0) {
            tekst += QStringLiteral("Params: ");
            for (int i = 0; i < q->ParamCount(); ++i)
                tekst += WartoscParametru(q->Params(i)) + QLatin1Char(';');
        }
    } catch (...) {
        ZglosWyjatek(QStringLiteral("FQutils.SqlText4Exception"));
    }
    return tekst;
}

// Answers false instead of raising. A data set already open returns true at once, and blad then
// keeps its earlier contents. Without blad the names are always adapted to the server; with it,
// only when ZamienNaDuze is set.
bool OtworzTabele(db::DataSet* ds, TBladOtwarcia* blad)
{
    if (!ds)
        return false;
    if (ds->Active())
        return true;
    if (blad) {
        blad->TrescBledu.clear();
        blad->KodBledu = 0;
    }
    auto* q = qobject_cast<db::SqlQuery*>(ds);
    try {
        if (!blad || blad->ZamienNaDuze) {
            try {
                if (auto* t = qobject_cast<db::SqlTable*>(ds))
                    ZamienTableNameNaDuzeLitery(t);
                else if (q)
                    ZamienSqlNaDuzeLitery(q);
            } catch (...) {
                // With blad a failed renaming is ignored and the opening is still tried; without
                // it the exception goes to the outer catch, which reports it and answers false.
                if (!blad)
                    throw;
            }
        }
        ds->Open();
        return ds->Active();
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.OtworzTabele(") + PelnaNazwaKomponentu(ds),
                  KomunikatBleduOtwarcia(NazwaTabeli(ds), true), false, q ? SqlText4Exception(q) : QString(), true);
        if (blad)
            ZapiszBlad(&blad->TrescBledu, &blad->KodBledu);
        return false;
    }
}

// Without opcje the defaults apply, and these rethrow a failed opening; only a caller that clears
// PonowWyjatek gets false instead. A null data set gives false in both cases.
bool OtworzDataSet(db::DataSet* ds, OpcjeOtwarcia* opcje)
{
    if (!ds)
        return false;
    OpcjeOtwarcia domyslne;
    // A reference, so the error text and code written to o reach the caller's own object.
    OpcjeOtwarcia& o = opcje ? *opcje : domyslne;
    if (ds->Active())
        return true;
    o.TrescBledu.clear();
    o.KodBledu = 0;
    auto* q = qobject_cast<db::SqlQuery*>(ds);
    try {
        if (o.ZamienNaDuze) {
            if (auto* t = qobject_cast<db::SqlTable*>(ds))
                ZamienTableNameNaDuzeLitery(t);
            else if (q)
                ZamienSqlNaDuzeLitery(q);
        }
        ds->Open();
        return ds->Active();
    } catch (...) {
        QString funkcja = o.Przedrostek.isEmpty() ? QString() : o.Przedrostek + QLatin1Char('.');
        funkcja += QStringLiteral("FQutils.OtworzDataSet(") + PelnaNazwaKomponentu(ds);
        QString info = q ? SqlText4Exception(q) : QStringLiteral("TableName: ") + NazwaTabeli(ds);
        QString komunikat = o.Komunikat.isEmpty() ? KomunikatBleduOtwarcia(NazwaTabeli(ds), false) : o.Komunikat;
        bool dopisz = o.DopiszWyjatek;
        // The exception goes on to the caller, so this report carries no message for the user,
        // only a mark that the error was raised further.
        if (o.PonowWyjatek) {
            info += QStringLiteral("\r\nEXCEPTION RAISED");
            komunikat.clear();
            dopisz = false;
        }
        ZglosBlad(funkcja, komunikat, dopisz, info, true);
        // Filled in before the rethrow, so a caller that catches the exception finds the details
        // in its options too.
        ZapiszBlad(&o.TrescBledu, &o.KodBledu);
        if (o.PonowWyjatek)
            throw;
        return false;
    }
}

// The report only adds the SQL and parameter values to the log; the exception always continues, so
// a caller need not check any result.
void UruchomZapytanie(db::SqlQuery* q)
{
    try {
        q->ExecSQL();
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.UruchomZapytanie(") + PelnaNazwaKomponentu(q), QString(), false,
                  QStringLiteral("*** ERROR RAISED ***\r\n") + SqlText4Exception(q), true);
        throw;
    }
}

// True with the query untouched, and still open if it was, when either argument is not a list.
// Otherwise the query is left closed with its new values. A name the query does not have is
// skipped without an error.
bool UstawParametryZapytania(db::SqlQuery* q, const QVariant& nazwy, const QVariant& wartosci)
{
    bool listaNazw = false, listaWartosci = false;
    const QVariantList n = JakoLista(nazwy, &listaNazw);
    const QVariantList w = JakoLista(wartosci, &listaWartosci);
    if (!listaNazw || !listaWartosci)
        return true;
    // Names and values pair up by index, so two names with one value are refused before anything
    // is changed.
    if (n.isEmpty() || n.size() != w.size()) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Niezgodność nazw i wartości parametrów w trakcie pobierania danych z bazy."),
                           QStringLiteral("FQutils.UstawParametryZapytania(") + q->Name() + QLatin1Char(')'));
        return false;
    }
    try {
        q->Close();
        for (int i = 0; i < n.size(); ++i)
            if (db::Param* p = q->FindParam(n[i].toString()))
                p->SetValue(w[i]);
        return true;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie ustawiania parametrów pobierania danych z bazy."),
                           QStringLiteral("FQutils.UstawParametryZapytania"));
        return false;
    }
}

// Follows UstawParametryZapytania, except that an empty or uneven list gives false without a
// report, and values go in as text because a macro becomes part of the SQL.
bool UstawMakraZapytania(db::SqlQuery* q, const QVariant& nazwy, const QVariant& wartosci)
{
    bool listaNazw = false, listaWartosci = false;
    const QVariantList n = JakoLista(nazwy, &listaNazw);
    const QVariantList w = JakoLista(wartosci, &listaWartosci);
    if (!listaNazw || !listaWartosci)
        return true;
    if (n.isEmpty() || n.size() != w.size())
        return false;
    try {
        q->Close();
        for (int i = 0; i < n.size(); ++i)
            if (db::Macro* m = q->FindMacro(n[i].toString()))
                m->SetValue(w[i].toString());
        return true;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie ustawiania parametrów pobierania danych z bazy."),
                           QStringLiteral("FQutils.UstawMakraZapytania"));
        return false;
    }
}

// Macro and parameter lists matter only for a query; another kind of data set is simply opened.
// blad is filled only by the opening itself, not by a failure to set values.
bool OtworzZapytanie(db::DataSet* ds, const QVariant& nazwyParametrow, const QVariant& wartosciParametrow,
                     const QVariant& nazwyMakr, const QVariant& wartosciMakr, const QString& sql, TBladOtwarcia* blad)
{
    try {
        auto* q = qobject_cast<db::SqlQuery*>(ds);
        if (q && !sql.isEmpty()) {
            q->Close();
            q->SetSQL(sql);
        }
        if (q) {
            // Macros first: they may bring parameters of their own.
            if (q->MacroCount() > 0 && !UstawMakraZapytania(q, nazwyMakr, wartosciMakr))
                return false;
            if (!UstawParametryZapytania(q, nazwyParametrow, wartosciParametrow))
                return false;
        }
        // Reached with an open query only when neither new SQL nor a pair of lists closed it; its
        // current rows are then kept.
        if (ds->Active())
            return true;
        return OtworzTabele(ds, blad);
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie dostępu do danych."), QStringLiteral("FQutils.OtworzZapytanie"));
        return false;
    }
}

// Pairs values with macros and parameters by position. The counts need not match: with three
// values and two parameters the third is ignored, and with one value the second parameter keeps
// what it had.
bool OtworzZapytanieWgPozycji(db::SqlQuery* q, const QVariant& wartosciParametrow, const QVariant& wartosciMakr,
                              const QString& sql, TBladOtwarcia* blad)
{
    try {
        bool listaParametrow = false, listaMakr = false;
        const QVariantList p = JakoLista(wartosciParametrow, &listaParametrow);
        const QVariantList m = JakoLista(wartosciMakr, &listaMakr);
        if (!sql.isEmpty()) {
            q->Close();
            q->SetSQL(sql);
        }
        if (!p.isEmpty())
            q->Close();
        if (q->Active() && !m.isEmpty())
            q->Close();
        // Still open means that no SQL and no values were given, so there is nothing to refresh.
        if (q->Active())
            return true;
        for (int i = 0; i < m.size() && i < q->MacroCount(); ++i)
            q->Macros(i).SetValue(m[i].toString());
        // ParamCount is read after the macros are set, so parameters that a macro brought in are
        // counted too.
        for (int i = 0; i < p.size() && i < q->ParamCount(); ++i) {
            db::Param& param = q->Params(i);
            const QVariant& v = p[i];
            // The value takes the type the parameter declares, not the one it came with: the text
            // "12" becomes the number 12 for an integer, and text that is no number becomes 0. A
            // parameter of unknown type gets the value unchanged.
            switch (param.DataType()) {
            case db::FieldType::String:
            case db::FieldType::Memo:
            case db::FieldType::Blob: param.SetValue(v.toString()); break;
            case db::FieldType::Integer:
            case db::FieldType::LargeInt:
            case db::FieldType::AutoInc: param.SetValue(v.toLongLong()); break;
            case db::FieldType::Boolean: param.SetValue(v.toBool()); break;
            case db::FieldType::Float: param.SetValue(v.toDouble()); break;
            case db::FieldType::Date:
            case db::FieldType::Time:
            case db::FieldType::DateTime: param.SetValue(v.toDateTime()); break;
            case db::FieldType::Unknown: param.SetValue(v); break;
            }
        }
        return OtworzTabele(q, blad);
    } catch (...) {
        return false;
    }
}

void ZamknijZapytanie(db::SqlQuery* q)
{
    if (q)
        q->Close();
}

// Whether or not the closing succeeds, the data set gets back its filter function and its switch,
// so the next opening filters as before.
void ZamknijBezFiltra(db::DataSet* ds)
{
    if (!ds)
        return;
    const bool filtr = ds->Filtered();
    // Both settings must be read before they are cleared below, as przywroc restores them from
    // these copies.
    const db::FilterRecordEvent funkcja = ds->OnFilterRecord();
    auto przywroc = [&] {
        ds->SetOnFilterRecord(funkcja);
        ds->SetFiltered(filtr);
    };
    // Closing with the filter on would run it once more over records about to be dropped.
    ds->SetOnFilterRecord(nullptr);
    ds->SetFiltered(false);
    try {
        ds->Close();
    } catch (...) {
        przywroc();
        throw;
    }
    przywroc();
}

// The comparison is exact, so "rok" does not find "ROK". A null data set or an exception while
// reading the fields counts as "no such field".
bool CzyJestPole(db::DataSet* q, const QString& nazwa)
{
    if (!q)
        return false;
    try {
        for (int i = 0; i < q->FieldCount(); ++i)
            if (q->Fields(i).FieldName() == nazwa)
                return true;
    } catch (...) {
    }
    return false;
}

void WykonajWTransakcji(db::Connection* baza, db::SqlQuery* q, bool wTransakcji)
{
    if (!wTransakcji) {
        q->ExecSQL();
        return;
    }
    // If ExecSQL raises, commit is skipped and the exception leaves through the destructor of
    // transakcja, so the call must stay between these two lines.
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    q->ExecSQL();
    transakcja.commit();
}
