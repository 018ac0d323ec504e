/*
 * Remembers which record of a data set is current and finds it again later. The constructor
 * settles the key fields and then stores their values and a bookmark; Przywroc looks the key up
 * and falls back to the bookmark, and the destructor does so if no restore was completed. Errors
 * are caught and clear the key, so a failure costs the position but does not stop the caller. The
 * two free functions move to a bookmark and test for the last record.
 */
#include "core/data/Zakladka.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/SqlTable.h"

namespace {

const QChar Separator = QLatin1Char(';');

// Types whose values compare reliably in a locate (no memo or binary fields).
bool TypProsty(db::FieldType typ)
{
    switch (typ) {
    case db::FieldType::String:
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::Float:
    case db::FieldType::Boolean:
    case db::FieldType::Date:
    case db::FieldType::Time:
    case db::FieldType::DateTime:
    case db::FieldType::AutoInc:
        return true;
    default:
        return false;
    }
}

} // namespace

TZakladka::TZakladka(db::DataSet* dataSet, bool tolerujBrakPol, const QString& polaKlucza)
    : DataSet(dataSet), TolerujBrakPol(tolerujBrakPol)
{
    // The key fields must be settled first, because Zapamietaj reads the values of the fields
    // named in PolaKlucza.
    SetPolaKlucza(polaKlucza);
    Zapamietaj();
}

TZakladka::~TZakladka()
{
    // PoPrzywroceniu stays false when Przywroc ended in an exception, so the destructor tries once
    // more. The key has been cleared by then, which leaves only the bookmark.
    if (!PoPrzywroceniu) {
        try {
            Przywroc();
        } catch (...) {
        }
    }
}

QString TZakladka::ZweryfikujPolaKlucza(const QString& nazwy)
{
    try {
        QStringList wynik;
        for (const QString& czesc : nazwy.split(Separator, Qt::SkipEmptyParts)) {
            const QString nazwa = czesc.trimmed();
            if (nazwa.isEmpty())
                continue;
            // With "A;B" and no field B, the result is "A" when missing fields are tolerated and
            // empty when they are not.
            if (DataSet && DataSet->FindField(nazwa))
                wynik << nazwa;
            else if (!TolerujBrakPol)
                return {};
        }
        return wynik.join(Separator);
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TZakladka.ZweryfikujPolaKlucza"));
        return {};
    }
}

bool TZakladka::KluczZIndeksu()
{
    auto* tabela = qobject_cast<db::SqlTable*>(DataSet.data());
    if (!tabela)
        return false;
    const bool tolerowal = TolerujBrakPol;
    // Tolerance is switched off while indexes are checked: an index short of one field could match
    // several records. The caller's setting is put back on both ways out.
    TolerujBrakPol = false;
    bool znaleziono = false;
    try {
        // The primary key is tried before the unique indexes. A table without one contributes an
        // empty name list, which verifies to an empty key and is passed over.
        QList<QStringList> indeksy{tabela->PrimaryKey()};
        indeksy += tabela->UniqueIndexes();
        for (const QStringList& pola : indeksy) {
            const QString klucz = ZweryfikujPolaKlucza(pola.join(Separator));
            if (!klucz.isEmpty()) {
                PolaKlucza = klucz;
                znaleziono = true;
                break;
            }
        }
    } catch (...) {
        TolerujBrakPol = tolerowal;
        throw;
    }
    TolerujBrakPol = tolerowal;
    return znaleziono;
}

void TZakladka::SetPolaKlucza(const QString& nazwy)
{
    try {
        if (nazwy == QLatin1String("*")) {
            if (!KluczZIndeksu()) {
                QStringList pola;
                // A null DataSet ends the loop at once and leaves the key empty.
                for (int i = 0; DataSet && i < DataSet->FieldCount(); ++i)
                    if (TypProsty(DataSet->Fields(i).DataType()))
                        pola << DataSet->Fields(i).FieldName();
                PolaKlucza = pola.join(Separator);
            }
        } else if (nazwy.isEmpty() && qobject_cast<db::SqlTable*>(DataSet.data())) {
            if (!KluczZIndeksu())
                PolaKlucza.clear();
        } else if (nazwy != PolaKlucza) {
            PolaKlucza = ZweryfikujPolaKlucza(nazwy);
        }
    } catch (...) {
        PolaKlucza.clear();
        WartosciKlucza = QVariant();
        ZglosWyjatek(QStringLiteral("TZakladka.SetPolaKlucza"));
    }
}

bool TZakladka::Zapamietaj()
{
    try {
        Zakladka = DataSet ? DataSet->GetBookmark() : db::Bookmark();
        WartosciKlucza = QVariant();
        if (MaPolaKlucza() && DataSet) {
            QVariantList wartosci;
            for (const QString& nazwa : PolaKlucza.split(Separator, Qt::SkipEmptyParts))
                wartosci << DataSet->FieldByName(nazwa).Value();
            // The value's shape has to follow the number of key fields: "A" stores the plain
            // value, "A;B" a list of two in the same order.
            WartosciKlucza = wartosci.size() == 1 ? wartosci.first() : QVariant(wartosci);
        }
        return true;
    } catch (...) {
        // Without its values the key is useless, so it is cleared and a later Przywroc goes
        // straight to the bookmark.
        PolaKlucza.clear();
        WartosciKlucza = QVariant();
        ZglosWyjatek(QStringLiteral("TZakladka.Zapamietaj"));
        return false;
    }
}

bool TZakladka::Przywroc()
{
    try {
        bool wynik = false;
        if (MaPolaKlucza() && DataSet)
            wynik = DataSet->Locate(PolaKlucza, WartosciKlucza);
        // Also reached when the key was not found, for example because the record was deleted.
        if (!wynik)
            wynik = IdzDoZakladki(DataSet, Zakladka);
        Przywrocono = wynik;
        // Set even when nothing was found, so the destructor does not search again and move a
        // position the caller has chosen since.
        PoPrzywroceniu = true;
        return wynik;
    } catch (...) {
        PolaKlucza.clear();
        WartosciKlucza = QVariant();
        Przywrocono = false;
        ZglosWyjatek(QStringLiteral("TZakladka.Przywroc"));
        return false;
    }
}

bool IdzDoZakladki(db::DataSet* dataSet, const db::Bookmark& zakladka)
{
    try {
        // All three checks come before GotoBookmark, so a stale bookmark gives false and leaves
        // the position alone.
        if (!dataSet || !zakladka.isValid() || !dataSet->BookmarkValid(zakladka))
            return false;
        dataSet->GotoBookmark(zakladka);
        return true;
    } catch (...) {
        return false;
    }
}

bool JestOstatniRekord(db::DataSet* zapytanie)
{
    if (!zapytanie)
        return false;
    bool wynik = false;
    try {
        if (zapytanie->Eof())
            return true;
        const db::Bookmark tutaj = zapytanie->GetBookmark();
        // The only test is to step forward and look: on row 3 of 3 the step reaches the end and
        // gives true, on row 2 of 3 it gives false. The bookmark then leads back.
        zapytanie->Next();
        wynik = zapytanie->Eof();
        IdzDoZakladki(zapytanie, tutaj);
    } catch (...) {
    }
    return wynik;
}
