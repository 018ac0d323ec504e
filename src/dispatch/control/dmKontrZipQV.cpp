/*
 * Reads the dBASE members of an unpacked archive into memory tables. Each opening closes its
 * table, finds the member file, loads its records into Wiersze, sorts or filters them where needed
 * and fills the table from there. UstawArchiwum has to come first, since the member paths are
 * built from the folder and archive name it stores. The tables lean on one another: the calculated
 * name in sqlSprawozd looks into sqlSprawPlan, and NazwaJednostki looks into sqlVekObs.
 */
#include "dmKontrZipQV.h"

#include "intake/members/UkladCzlonow.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/dbf/Dbf.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

namespace dmKontrZipQV {

// A member held in memory: value p of a record belongs to pola[p], and the sorting, filtering and
// filling below rely on that pairing.
struct Wiersze {
    std::vector<db::FieldDef> pola;
    std::vector<QVariantList> rekordy;
};

db::FieldType TypPola(const dbf::Field& f)
{
    switch (f.type) {
    case 'N':
        if (f.decimals > 0)
            return db::FieldType::Float;
        // Nine digits always fit a 32-bit integer (999999999 is below 2147483647), ten may not, so
        // a length of 10 already takes LargeInt.
        return f.length <= 9 ? db::FieldType::Integer : db::FieldType::LargeInt;
    case 'F':
        return db::FieldType::Float;
    case 'D':
        return db::FieldType::Date;
    case 'M':
        return db::FieldType::Memo;
    default:
        return db::FieldType::String;
    }
}

// Every live record of the member, its fields as the member declares them.
Wiersze Czytaj(const QString& sciezka)
{
    const dbf::Reader czytnik(sciezka);
    Wiersze w;
    for (const dbf::Field& f : czytnik.fields()) {
        db::FieldDef d;
        d.name = f.name;
        d.type = TypPola(f);
        d.size = d.type == db::FieldType::String ? std::max(f.length, 1) : 0;
        w.pola.push_back(d);
    }
    w.rekordy.reserve(size_t(czytnik.recordCount()));
    for (int r = 0; r < czytnik.recordCount(); ++r) {
        QVariantList rekord;
        for (int p = 0; p < int(czytnik.fields().size()); ++p)
            rekord << czytnik.value(r, p);
        w.rekordy.push_back(rekord);
    }
    return w;
}

// Gives the position of the first field of that name, letter case ignored, or -1, which callers
// must test before indexing a record.
int Indeks(const Wiersze& w, const char* nazwa)
{
    for (size_t i = 0; i < w.pola.size(); ++i)
        if (w.pola[i].name.compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Lets an integer and a double be compared by value; as text, 10 would come before 9.
bool Liczba(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Blank values first; numbers by value, dates by date, the rest as text.
int Porownaj(const QVariant& a, const QVariant& b)
{
    // A blank a against a filled b gives 0 - 1 = -1, so a goes first; two blanks give 0 and count
    // as equal.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (Liczba(a) && Liczba(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (a.toDate() > b.toDate() ? 1 : 0);
    // Mixed types end here too: the number 12 and the text " 12 " both become "12" and are equal.
    return a.toString().trimmed().compare(b.toString().trimmed());
}

// Ordered by the named fields (those the member lacks are passed over), equal keys in member order.
void Sortuj(Wiersze& w, const QList<const char*>& klucze)
{
    // Names are resolved once, ahead of the sort, and keep the order of klucze, so an earlier key
    // outranks a later one.
    std::vector<int> pola;
    for (const char* k : klucze)
        if (const int i = Indeks(w, k); i >= 0)
            pola.push_back(i);
    std::stable_sort(w.rekordy.begin(), w.rekordy.end(), [&pola](const QVariantList& a, const QVariantList& b) {
        for (const int p : pola)
            if (const int c = Porownaj(a[p], b[p]); c != 0)
                return c < 0;
        return false;
    });
}

// Opens the table with the member's fields, then the extra ones, and fills it.
void Wypelnij(db::MemTable& t, const Wiersze& w, const std::vector<db::FieldDef>& dodatkowe = {},
              const std::vector<QVariantList>& wartosciDodatkowe = {})
{
    t.Close();
    t.ClearFields();
    for (const db::FieldDef& d : w.pola)
        t.AddField(d.name, d.type, d.size);
    for (const db::FieldDef& d : dodatkowe)
        t.AddField(d.name, d.type, d.size);
    t.CreateTable();
    // Bound controls are held off during the filling and are released only when the table stands
    // on its first record again.
    t.DisableControls();
    for (size_t r = 0; r < w.rekordy.size(); ++r) {
        t.Append();
        const QVariantList& rekord = w.rekordy[r];
        for (int p = 0; p < int(rekord.size()); ++p)
            t.Fields(p).SetValue(rekord[p]);
        // Extra values go behind the member's own: after 20 member fields the first extra one is
        // Fields(20). Records beyond the end of the list get none.
        if (r < wartosciDodatkowe.size())
            for (int p = 0; p < int(wartosciDodatkowe[r].size()); ++p)
                t.Fields(int(rekord.size()) + p).SetValue(wartosciDodatkowe[r][p]);
        t.Post();
    }
    t.First();
    t.EnableControls();
}

QString Tekst(const db::DataSet& ds, const char* pole)
{
    const db::Field* f = ds.FindField(QLatin1String(pole));
    return f ? f->AsString().trimmed() : QString();
}

} // namespace dmKontrZipQV


TdtmKontrZip::TdtmKontrZip(QObject* parent)
    : QObject(parent), sqlVekObs(new db::MemTable(this)), sqlSprawozd(new db::MemTable(this)), sqlQV(new db::MemTable(this)),
      sqlSprawPlan(new db::MemTable(this))
{
    setObjectName(QStringLiteral("dtmKontrZip"));
    sqlVekObs->SetName(QStringLiteral("sqlVekObs"));
    sqlSprawozd->SetName(QStringLiteral("sqlSprawozd"));
    sqlQV->SetName(QStringLiteral("sqlQV"));
    sqlSprawPlan->SetName(QStringLiteral("sqlSprawPlan"));

    // The type's name, and for a report of a plan subtype its plan row: fund, chapter and section
    // of the Rb-3x types, the part of the others.
    sqlSprawozd->OnCalcFields = [this](db::DataSet& ds) {
        QString nazwa = dmKontrZipQV::Tekst(ds, "NazwasLook");
        const db::Field* podtyp = ds.FindField(QStringLiteral("PODTYP"));
        // A PODTYP that is missing, blank or not above 0, a closed plan or no matching plan row
        // all leave the plain type name. Locate moves the current record of sqlSprawPlan, so other
        // code must not count on its position.
        if (podtyp && !podtyp->IsNull() && podtyp->AsFloat() > 0 && sqlSprawPlan->Active() &&
            sqlSprawPlan->FindField(QStringLiteral("PODTYP")) &&
            sqlSprawPlan->Locate(QStringLiteral("PODTYP"), podtyp->Value())) {
            // For RB30 with VAL1 "01", DZIAL "750" and ROZDZIAL "75011" the name ends in " S-01
            // D-750 R-75011".
            if (dmKontrZipQV::Tekst(ds, "TYPSPR").startsWith(QLatin1String("RB3"), Qt::CaseInsensitive))
                nazwa += QStringLiteral(" S-") + dmKontrZipQV::Tekst(*sqlSprawPlan, "VAL1") + QStringLiteral(" D-") + dmKontrZipQV::Tekst(*sqlSprawPlan, "DZIAL") +
                         QStringLiteral(" R-") + dmKontrZipQV::Tekst(*sqlSprawPlan, "ROZDZIAL");
            else
                nazwa += QStringLiteral(" Część: ") + dmKontrZipQV::Tekst(*sqlSprawPlan, "VAL1");
        }
        ds.FieldByName(QStringLiteral("NazwaFull")).SetValue(nazwa);
    };
    sqlSprawozd->AddCalculatedField(QStringLiteral("NazwaFull"), db::FieldType::String, 263);
}

TdtmKontrZip::~TdtmKontrZip() = default;

// Closing first keeps rows of the previous archive from staying open under the new name.
void TdtmKontrZip::UstawArchiwum(const QString& katalog, const QString& nazwaArchiwum)
{
    Zamknij();
    m_katalog = katalog;
    m_nazwaArchiwum = nazwaArchiwum;
}

QString TdtmKontrZip::SciezkaCzlonu(const QString& litera) const
{
    // The member names follow from the base name: the part of the file name before its first ".".
    const QString baza = m_nazwaArchiwum.section(QLatin1Char('.'), 0, 0).toUpper();
    const bool prb = baza.startsWith(QLatin1String("PRB"));
    // A base name starting with PRB changes the member mark: "prb7.zip" gives baza "PRB7" and, for
    // "J", the mark "PRB_J".
    const CzlonArchiwum czlon{prb ? QStringLiteral("PRB_") + litera : litera, QString(), false};
    const QString nazwa = NazwaPlikuCzlonu(baza + QStringLiteral(".ZIP"), czlon);
    const QString sciezka = dbf::findFileAnyCase(m_katalog, nazwa);
    if (sciezka.isEmpty())
        throw db::Error(QStringLiteral("Brak pliku \"%1\" w katalogu \"%2\".").arg(nazwa, QDir::toNativeSeparators(m_katalog)));
    return sciezka;
}

void TdtmKontrZip::OtworzVekObs()
{
    // Closed before the member is read, so a throw from the reading leaves no old rows open.
    sqlVekObs->Close();
    dmKontrZipQV::Wiersze w = dmKontrZipQV::Czytaj(SciezkaCzlonu(QStringLiteral("J")));
    dmKontrZipQV::Sortuj(w, {"ROK", "OKRES", "WK", "PK", "GK"});
    dmKontrZipQV::Wypelnij(*sqlVekObs, w);
}

void TdtmKontrZip::OtworzSprawozd(db::Connection* baza)
{
    sqlSprawozd->Close();
    dmKontrZipQV::Wiersze w = dmKontrZipQV::Czytaj(SciezkaCzlonu(QStringLiteral("X")));
    dmKontrZipQV::Sortuj(w, {"ROK", "OKRES", "ID_VEK", "TYPSPR", "WERSJA"});

    QHash<QString, QString> nazwy;
    // Without a connection the map stays empty and so does NazwasLook; the reports are still
    // listed.
    if (baza) {
        db::SqlQuery typy(baza);
        typy.SetSQL(QStringLiteral("SELECT TYPSPR, NAZWAS FROM S_TYPSPR"));
        typy.Open();
        // Keys are trimmed and upper-cased here and at the lookup below, so "rb30" finds "RB30";
        // of two rows with the same key the later one wins.
        for (typy.First(); !typy.Eof(); typy.Next())
            nazwy.insert(dmKontrZipQV::Tekst(typy, "TYPSPR").toUpper(), dmKontrZipQV::Tekst(typy, "NAZWAS"));
        typy.Close();
    }
    const int typ = dmKontrZipQV::Indeks(w, "TYPSPR");
    // Built after the sort, because Wypelnij pairs entry r with record r. An unknown type gets an
    // empty name, and names are cut to the 32 characters of the column.
    std::vector<QVariantList> wyszukane;
    for (const QVariantList& r : w.rekordy)
        wyszukane.push_back({typ < 0 ? QString() : nazwy.value(r[typ].toString().trimmed().toUpper()).left(32)});
    db::FieldDef look;
    look.name = QStringLiteral("NazwasLook");
    look.type = db::FieldType::String;
    look.size = 32;
    dmKontrZipQV::Wypelnij(*sqlSprawozd, w, {look}, wyszukane);
}

// Reads the member afresh, so it does not depend on sqlVekObs being open. Without an ID_QV field
// every record is removed and the table opens empty.
void TdtmKontrZip::OtworzQV(const QVariant& idQv)
{
    sqlQV->Close();
    dmKontrZipQV::Wiersze w = dmKontrZipQV::Czytaj(SciezkaCzlonu(QStringLiteral("J")));
    const int id = dmKontrZipQV::Indeks(w, "ID_QV");
    std::erase_if(w.rekordy, [&](const QVariantList& r) { return id < 0 || dmKontrZipQV::Porownaj(r[id], idQv) != 0; });
    dmKontrZipQV::Wypelnij(*sqlQV, w);
}

void TdtmKontrZip::OtworzSprawPlan()
{
    sqlSprawPlan->Close();
    dmKontrZipQV::Wypelnij(*sqlSprawPlan, dmKontrZipQV::Czytaj(SciezkaCzlonu(QStringLiteral("Q"))));
}

// The folder and archive name stay set, so the Otworz methods can be called again afterwards.
void TdtmKontrZip::Zamknij()
{
    for (db::MemTable* t : {sqlSprawozd, sqlQV, sqlSprawPlan, sqlVekObs})
        t->Close();
}

// The field test covers a "J" member without ID_QV, which gives an empty name just as a closed
// table does.
QString TdtmKontrZip::NazwaJednostki(const QVariant& idQv) const
{
    if (!sqlVekObs->Active() || !sqlVekObs->FindField(QStringLiteral("ID_QV")))
        return QString();
    const QVariant nazwa = sqlVekObs->Lookup(QStringLiteral("ID_QV"), idQv, QStringLiteral("NAZWA"));
    return nazwa.toString().trimmed();
}
