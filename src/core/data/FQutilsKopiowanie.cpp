/*
 * Moves field values between the current records of two data sets, either over a range of equally
 * named fields or one field at a time. One rename table, read in both directions, translates
 * between a database column and its dBASE name. A single-field copy takes the driving field by
 * index, derives the other side's name from it and lets Partner find the counterpart. These copies
 * log a failure and rethrow it, while PrzypiszPolaWgNazw ends it as false. No data set is opened,
 * put in edit or posted here, so the caller must have the target record ready for writing.
 */
#include "FQutilsKopiowanie.h"

#include "FQutilsTransakcje.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/uTekstyFlagi.h"

#include "platform/db/datasets/DataSet.h"

#include <iterator>

namespace {

// The values double as array indexes in RegulyNazwPolaDBF, so they must run from 0 without gaps,
// and a new one must also be added to rodzaje there and to the switch in WierszDotyczy.
enum class Dotyczy { Kazdej, Kontr, F2Postac2005, F2 };

// The names with their lengths, known when compiled: the readers ask for every column of every
// member.
struct Przemianowanie {
    QLatin1StringView baza;
    QLatin1StringView dbf;
    Dotyczy dotyczy;
};

// A row's position is its bit number in RegulyNazwPolaDBF, so moving a row changes what the masks
// mean. Both lookups take the first row that matches the name and applies to the file.
constexpr Przemianowanie kPrzemianowania[] = {
    {QLatin1StringView("DATAWYSLANIA"), QLatin1StringView("DATAWYSLAN"), Dotyczy::Kazdej},
    {QLatin1StringView("ID_S_BILPOZ"), QLatin1StringView("ID_S_BILPO"), Dotyczy::Kazdej},
    {QLatin1StringView("WOJEWODZTWO"), QLatin1StringView("WOJEWODZTW"), Dotyczy::Kazdej},
    {QLatin1StringView("OKRES"), QLatin1StringView("KWARTAL"), Dotyczy::Kontr},
    {QLatin1StringView("B1P"), QLatin1StringView("B2P"), Dotyczy::F2Postac2005},
    {QLatin1StringView("B1W"), QLatin1StringView("B2W"), Dotyczy::F2Postac2005},
    {QLatin1StringView("D112P"), QLatin1StringView("D1111P"), Dotyczy::F2},
    {QLatin1StringView("D112W"), QLatin1StringView("D1111W"), Dotyczy::F2},
    {QLatin1StringView("D212P"), QLatin1StringView("D2111P"), Dotyczy::F2},
    {QLatin1StringView("D212W"), QLatin1StringView("D2111W"), Dotyczy::F2},
};

// The member's file name without a folder, should the caller give a path.
QString NazwaPlikuCzlonu(const QString& plik)
{
    // Either kind of slash is accepted. With neither, both searches give -1 and mid(0) returns the
    // whole text; in "C:\x\F2A.DBF" the last one is at 4, so mid(5) gives "F2A.DBF".
    const qsizetype ukosnik = qMax(plik.lastIndexOf(u'/'), plik.lastIndexOf(u'\\'));
    return plik.mid(ukosnik + 1);
}

bool JestF2(const QString& plik)
{
    return NazwaPlikuCzlonu(plik).startsWith(QStringLiteral("F2"), Qt::CaseInsensitive);
}

bool WierszDotyczy(Dotyczy d, const QString& plik, bool postac2005)
{
    switch (d) {
    case Dotyczy::Kazdej: return true;
    case Dotyczy::Kontr: return NazwaPlikuCzlonu(plik).compare(QStringLiteral("KONTR.DBF"), Qt::CaseInsensitive) == 0;
    case Dotyczy::F2Postac2005: return postac2005 && JestF2(plik);
    case Dotyczy::F2: return JestF2(plik);
    }
    return false;
}

// The form of the current period matters only to the "F2…" members.
bool Postac2005Dla(const db::DataSet& dbf)
{
    // The name is tested first, so CzyPostac2005 is not called for other members.
    return JestF2(dbf.Name()) && CzyPostac2005(QString());
}

// A logical member field holds a flag; the database keeps it as "T" or "N".
bool JestLogiczne(const db::Field& pole)
{
    return pole.DataType() == db::FieldType::Boolean;
}

QVariant WartoscDoBazy(const db::Field& zrodlo)
{
    return JestLogiczne(zrodlo) ? QVariant(FlagaTN(zrodlo.AsBoolean())) : zrodlo.Value();
}

int DrugiIndeks(int pierwszy, int drugi)
{
    return drugi == -1 ? pierwszy : drugi;
}

QString InfoBledu(const db::DataSet& pierwszy, const db::DataSet& drugi)
{
    return pierwszy.Name() + QLatin1Char(',') + drugi.Name() + QStringLiteral(";raised");
}

// The partner of a field: on the server the field of the name when the data set has one, otherwise
// (and always in the embedded mode) the field of the index.
db::Field& Partner(const db::DataSet& zbior, const QString& nazwa, int indeks)
{
    // A name that is not found is no error: the field at the index is taken silently. The index
    // must therefore be valid in this data set on the server too.
    db::Field* pole = JestInterbase() ? zbior.FindField(nazwa) : nullptr;
    return pole ? *pole : zbior.Fields(indeks);
}

// Runs one single-field copy; a failure is logged with the names of both data sets and passed on.
template <typename Kopia>
auto ZglaszajIPonawiaj(const char* funkcja, const db::DataSet& pierwszy, const db::DataSet& drugi, Kopia kopia)
    -> decltype(kopia())
{
    try {
        return kopia();
    } catch (...) {
        // The bare throw below keeps the original exception and its type for the caller.
        ZglosBladSzczegoly(InfoBledu(pierwszy, drugi), QString(), QString::fromLatin1(funkcja));
        throw;
    }
}

} // namespace

QString NazwaPolaDBF(const QString& kolumnaBazy, const QString& plikDBF, bool postac2005)
{
    const QString nazwa = kolumnaBazy.toUpper();
    for (const Przemianowanie& p : kPrzemianowania)
        if (nazwa == p.baza && WierszDotyczy(p.dotyczy, plikDBF, postac2005))
            return p.dbf.toString();
    return nazwa;
}

QString NazwaPolaBazy(const QString& poleDBF, const QString& plikDBF, bool postac2005)
{
    const QString nazwa = poleDBF.toUpper();
    // Searching by the dBASE name, "KWARTAL" gives "OKRES" for KONTR.DBF, but stays "KWARTAL" for
    // another member because its row does not apply there.
    for (const Przemianowanie& p : kPrzemianowania)
        if (nazwa == p.dbf && WierszDotyczy(p.dotyczy, plikDBF, postac2005))
            return p.baza.toString();
    return nazwa;
}

quint32 RegulyNazwPolaDBF(const QString& plikDBF, bool postac2005)
{
    // Each row needs its own bit of the quint32; a 33rd row would shift past the type's width, so
    // the build stops instead.
    static_assert(std::size(kPrzemianowania) <= 32);
    // Each kind of row is asked of the file once.
    const Dotyczy rodzaje[] = {Dotyczy::Kazdej, Dotyczy::Kontr, Dotyczy::F2Postac2005, Dotyczy::F2};
    bool dotyczy[std::size(rodzaje)] = {};
    for (const Dotyczy d : rodzaje)
        dotyczy[size_t(d)] = WierszDotyczy(d, plikDBF, postac2005);
    quint32 reguly = 0;
    // An ordinary member gets rows 0 to 2, mask 7; KONTR.DBF adds row 3, giving 15. An F2 member
    // gets rows 0 to 2 and 6 to 9, giving 967, and the 2005 form adds rows 4 and 5, giving 1015.
    for (size_t i = 0; i < std::size(kPrzemianowania); ++i)
        if (dotyczy[size_t(kPrzemianowania[i].dotyczy)])
            reguly |= quint32(1) << i;
    return reguly;
}

TPrzypiszPolaWgNazw::TPrzypiszPolaWgNazw(db::DataSet* zrodlo, bool wgCelu, db::DataSet* cel)
{
    try {
        // Must precede the two setters: each sets DoPola only when its own data set is the walked
        // one, and they decide that from WgCelu.
        WgCelu = wgCelu;
        SetZrodlo(zrodlo);
        SetCel(cel);
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("FQutils.TPrzypiszPolaWgNazw.Create"));
        throw;
    }
}

void TPrzypiszPolaWgNazw::SetZrodlo(db::DataSet* zrodlo)
{
    // Setting the same data set again changes nothing, so a range and skip list already chosen
    // survive.
    if (zrodlo == m_zrodlo)
        return;
    m_zrodlo = zrodlo;
    OdPola = 0;
    if (!WgCelu)
        DoPola = zrodlo ? zrodlo->FieldCount() - 1 : -1;
    Pomijane.clear();
}

void TPrzypiszPolaWgNazw::SetCel(db::DataSet* cel)
{
    if (cel == m_cel)
        return;
    m_cel = cel;
    OdPola = 0;
    if (WgCelu)
        DoPola = cel ? cel->FieldCount() - 1 : -1;
    Pomijane.clear();
}

void TPrzypiszPolaWgNazw::PomijajPole(const QString& nazwa)
{
    // PrzypiszPola looks up upper-cased field names in this list, so a name stored in another case
    // would never match. Call this after the setters, because a changed data set empties the list.
    Pomijane.append(nazwa.toUpper());
}

bool TPrzypiszPolaWgNazw::PrzypiszPola()
{
    try {
        if (!m_zrodlo || !m_cel)
            return true;
        db::DataSet& przechodzony = *Przechodzony();
        db::DataSet& drugi = WgCelu ? *m_zrodlo : *m_cel;
        // The range is cut to the walked fields and stored back: with 5 fields, -3 to 99 becomes 0
        // to 4. When the start lies beyond the end, nothing is copied.
        OdPola = qMax(OdPola, 0);
        DoPola = qMin(DoPola, przechodzony.FieldCount() - 1);
        for (int i = OdPola; i <= DoPola; ++i) {
            db::Field& w = przechodzony.Fields(i);
            if (Pomijane.contains(w.FieldName().toUpper()))
                continue;
            db::Field* partner = drugi.FindField(w.FieldName());
            if (!partner)
                continue;
            db::Field& cel = WgCelu ? w : *partner;
            const db::Field& zrodlo = WgCelu ? *partner : w;
            // A calculated target field is skipped, whichever side drives the loop.
            if (!cel.Calculated())
                cel.SetValue(zrodlo.Value());
        }
        return true;
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString(), QStringLiteral("FQutils.TPrzypiszPolaWgNazw.PrzypiszPola"));
        throw;
    }
}

bool PrzypiszPolaWgNazw(db::DataSet* zrodlo, db::DataSet* cel, bool wgCelu, int odPola, int doPola)
{
    if (!zrodlo || !cel)
        return false;
    try {
        TPrzypiszPolaWgNazw kopia(zrodlo, wgCelu, cel);
        // The range can be narrowed only after construction, since the constructor's setters reset
        // it.
        if (odPola != -1)
            kopia.OdPola = odPola;
        if (doPola != -1)
            kopia.DoPola = doPola;
        return kopia.PrzypiszPola();
    } catch (...) {
        // The exception ends here. Fields copied before the failure keep their new values in the
        // target record.
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie przetwarzania danych."),
                           QStringLiteral("FQutils.PrzypiszPolaWgNazw"));
        return false;
    }
}

void PrzypiszDoDBF(db::DataSet& dbf, int pole, db::DataSet& zapytanie, int poleZapytania)
{
    ZglaszajIPonawiaj("FQutils.PrzypiszDoDBF", dbf, zapytanie, [&] {
        db::Field& cel = dbf.Fields(pole);
        const db::Field& zrodlo = Partner(zapytanie, NazwaPolaBazy(cel.FieldName(), dbf.Name(), Postac2005Dla(dbf)),
                                          DrugiIndeks(pole, poleZapytania));
        // A logical target needs a Boolean. A logical source gives one directly; any other is read
        // as a text flag, trimmed so that a padded "T  " counts like "T".
        if (!JestLogiczne(cel))
            cel.SetValue(zrodlo.Value());
        else if (JestLogiczne(zrodlo))
            cel.SetAsBoolean(zrodlo.AsBoolean());
        else
            cel.SetAsBoolean(JestTlubt(zrodlo.AsString().trimmed()));
    });
}

void Dbf2Db_PoPolachDB(db::DataSet& cel, int pole, db::DataSet& dbf, int poleDBF)
{
    ZglaszajIPonawiaj("FQutils.Dbf2Db_PoPolachDB", dbf, cel, [&] {
        db::Field& docelowe = cel.Fields(pole);
        const db::Field& zrodlo = Partner(dbf, NazwaPolaDBF(docelowe.FieldName(), dbf.Name(), Postac2005Dla(dbf)),
                                          DrugiIndeks(pole, poleDBF));
        docelowe.SetValue(WartoscDoBazy(zrodlo));
    });
}

void Dbf2Db_PoPolachDBF(db::DataSet& cel, int pole, db::DataSet& dbf, int poleDBF)
{
    ZglaszajIPonawiaj("FQutils.Dbf2Db_PoPolachDBF", dbf, cel, [&] {
        // Here the second index picks the driving field and the first is only the fallback for the
        // target: with pole 4 and poleDBF 6, member field 6 goes to the field of its name, or else
        // to target field 4.
        const db::Field& zrodlo = dbf.Fields(DrugiIndeks(pole, poleDBF));
        Partner(cel, NazwaPolaBazy(zrodlo.FieldName(), dbf.Name(), Postac2005Dla(dbf)), pole).SetValue(WartoscDoBazy(zrodlo));
    });
}

void Bufor2Db_PoPolachDB(db::DataSet& cel, int pole, db::DataSet& bufor, int poleBufora)
{
    ZglaszajIPonawiaj("FQutils.Bufor2Db_PoPolachDB", bufor, cel, [&] {
        db::Field& docelowe = cel.Fields(pole);
        docelowe.SetValue(Partner(bufor, docelowe.FieldName().toUpper(), DrugiIndeks(pole, poleBufora)).Value());
    });
}

bool BUFvsDB_PoPolachBUF(db::DataSet& bufor, int pole, db::DataSet& baza, int poleBazy)
{
    return ZglaszajIPonawiaj("FQutils.BUFvsDB_PoPolachBUF", bufor, baza, [&] {
        const db::Field& b = bufor.Fields(pole);
        const db::Field& d = Partner(baza, b.FieldName().toUpper(), DrugiIndeks(pole, poleBazy));
        // Nulls are settled before any values are compared: two nulls are equal, and a single null
        // is a difference.
        if (b.IsNull() || d.IsNull())
            return b.IsNull() != d.IsNull();
        const QVariant wb = b.Value();
        const QVariant wd = d.Value();
        if (wb == wd)
            return false;
        // For two numbers the comparison above is final. Converting to the buffer field's type
        // could drop a fraction and make 2 and 2.4 look equal.
        if (b.IsNumeric() && d.IsNumeric())
            return true;
        // Columns of other kinds may come back in different types (a date and a timestamp, a number
        // as text): the database value is taken in the buffer field's type.
        return wb != b.convert(wd);
    });
}
