#pragma once
// What the readers of report-table members share: a member read straight from its records, the
// column copy into a buffer table through one prepared statement, and the state of one member read,
// which keeps the slice's units, headers and plan rows in memory for the look-ups of every row.

#include "dtmUnArchQV.h"

#include "core/services/TypySprawozdan.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/dbf/Dbf.h"
#include "schema/catalogue/Katalog.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class MemTable;
}

namespace czytniki {

class Odczyt;

// The members opened while one lives, by path, and the member folder's listing: within one read of
// an archive the check of a member's rows against the file's name, the member's reader and the
// module's member tables share one opening (and one check of every record; the tables, opened
// again, their decoded values too), the forty-odd member names, most of them missing, are looked
// for in one listing of the folder, and the report type of a member (TypSprawozdaniaZPliku) is
// told by the same listing and by the member's one opening or one look at its header. The files do
// not change during a read; outside one every member opens anew and every name is looked for anew.
class OtwarteCzlony : private CzlonyOdczytu {
public:
    OtwarteCzlony();
    ~OtwarteCzlony() override;
    OtwarteCzlony(const OtwarteCzlony&) = delete;
    OtwarteCzlony& operator=(const OtwarteCzlony&) = delete;

    // The member at the path: the one already open in the innermost living scope, else opened now.
    static std::shared_ptr<const dbf::Reader> Otworz(const QString& sciezka);
    // The member at the path when the innermost living scope holds it open; nullptr otherwise.
    static std::shared_ptr<const dbf::Reader> Otwarty(const QString& sciezka);
    // The member at the path with its structure checked (dbf::Reader::Check::Structure): the one
    // open or already described in the innermost living scope, else described now. Throws its
    // dbf::Error when the structure is not sound.
    static std::shared_ptr<const dbf::Reader> Opisany(const QString& sciezka);
    // The file of that name in the folder whatever the case of its letters, empty when missing
    // (dbf::findFileAnyCase): by the innermost living scope's listing of the folder.
    static QString Plik(const QString& folder, const QString& nazwa);
    // Whether a scope lives.
    static bool Trwa();

private:
    QString PlikWKatalogu(const QString& katalog, const QString& nazwa) const override;
    std::shared_ptr<const dbf::Reader> Struktura(const QString& sciezka) const override;

    OtwarteCzlony* m_zewnetrzne;
    const CzlonyOdczytu* m_poprzednieCzlony;
    QHash<QString, std::shared_ptr<const dbf::Reader>> m_czlony;
    // Members described but not opened, by path.
    mutable QHash<QString, std::shared_ptr<const dbf::Reader>> m_opisy;
    mutable QHash<QString, std::shared_ptr<const dbf::FolderFiles>> m_foldery;
};

// A member file read record by record, no data set holding its rows. A file that is not sound
// dBASE throws its dbf::Error (the message the user sees) when it opens.
class Czlon {
public:
    explicit Czlon(const QString& sciezka);

    int IleWierszy() const { return m_czytnik->recordCount(); }
    // The member field holding a database column, by its dBASE name; -1 when the member lacks it.
    int Pole(const QString& kolumna) const;
    QVariant Wartosc(int wiersz, int pole) const { return pole < 0 ? QVariant() : m_czytnik->value(wiersz, pole); }
    QString Tekst(int wiersz, int pole) const;
    // Whether the field holds doubles, and such a value with no QVariant of it: what Wartosc gives,
    // nothing for a null.
    bool PoleKwoty(int pole) const { return pole >= 0 && m_czytnik->holdsReal(pole); }
    std::optional<double> Kwota(int wiersz, int pole) const { return m_czytnik->realValue(wiersz, pole); }
    // A text field's value as its UTF-8, where that is the member's own bytes (empty for a null):
    // what Wartosc gives; nothing where the text must be decoded (Wartosc).
    std::optional<QByteArrayView> TekstUtf8(int wiersz, int pole) const { return m_czytnik->plainText(wiersz, pole); }
    // The value's bytes as the member holds them: rows of equal bytes have equal values.
    QByteArrayView Bajty(int wiersz, int pole) const { return m_czytnik->rawBytes(wiersz, pole); }
    // The row's bytes, of every field at its place (Pola()).
    QByteArrayView BajtyWiersza(int wiersz) const { return m_czytnik->recordBytes(wiersz); }
    const std::vector<dbf::Field>& PolaCzlonu() const { return m_czytnik->fields(); }
    // The values of the fields, then the further texts, joined into one key to compare rows by
    // several columns: two share it only when every text is the same.
    QString Klucz(int wiersz, const std::vector<int>& pola, const QStringList& dalsze = {}) const;
    std::vector<int> Pola(const QStringList& kolumny) const;
    // The member's rows by the key of the columns, each list in member order.
    QHash<QString, QList<int>> Grupy(const QStringList& kolumny) const;
    // The file's name without its folder.
    const QString& NazwaPliku() const { return m_nazwa; }

private:
    std::shared_ptr<const dbf::Reader> m_czytnik;
    QString m_nazwa;
    // The fields by the columns asked, shared by the members of the same fields and naming rules.
    mutable std::shared_ptr<QHash<QString, int>> m_polaKolumn;
};

// The row a reader appends to one buffer table: BUF_ID, IDSPRAW, ID_QV and the table's columns from
// the fourth to the next-to-last, each taken from the member field of its name. A value the column
// cannot hold (a text too long, a number that is none) becomes null; the insert itself must succeed.
class KopiaWiersza {
public:
    // zerujKwoty: a null R1 ... R12 is written as 0. The insert is the module's kept statement.
    KopiaWiersza(TdtmUnArchQV& modul, const QString& tabela, const Czlon& czlon, bool zerujKwoty = false);

    // Takes the values of the member row.
    void Przepisz(int wiersz);
    // One column after the copy, converted in the same way; an unknown column is passed over.
    void Ustaw(const QString& kolumna, const QVariant& wartosc);
    // Writes the row under the read's current header, with ID_QV and ID_VEK of its unit.
    void Wstaw(const Odczyt& odczyt);

private:
    struct Kolumna {
        schema::Kolumna opis;
        int pole;   // of the member, -1 when it lacks the column
        bool kwota;
        QVariant wartosc;
    };
    void Zapisz(Kolumna& k, const QVariant& wartosc);

    const Czlon& m_czlon;
    std::vector<Kolumna> m_kolumny;
    int m_idVek = -1;
    std::shared_ptr<db::RowInserter> m_wstaw;
};

// A unit row of the slice as the readers use it once it is current in tblQvObs.
struct JednostkaBufora {
    db::Bookmark zakladka;
    QString rok, okres;
    int okres2 = 0;
    int idQv = 0;
    QVariant idVek;
};

// How a reader finds its plan row for the current unit and its type: VAL1, DZIAL and ROZDZIAL;
// DZIAL and ROZDZIAL whatever VAL1; VAL1 alone.
enum class RegulaPlanu { Pelna, Rozdzial, Val1 };

// The state of one member read for one report type: the member row's unit made current (common
// procedure, step 1), its plan row and its header (steps 2 and 3), each found in memory. Units are
// placed by the module's positioning once per distinct incoming unit; the slice's headers and plan
// rows of the type are read once and kept up to date as the read adds to them.
class Odczyt {
public:
    // rok4: the member's ROK may have four digits (public debt).
    Odczyt(TdtmUnArchQV& modul, const QString& typ, const Czlon& czlon, bool rok4 = false);
    ~Odczyt();

    // Step 1 for a member row: its unit becomes the current row of tblQvObs.
    const JednostkaBufora& Jednostka(int wiersz);
    const JednostkaBufora& Biezaca() const { return m_biezaca; }

    // Step 2: the subtype by the rule, or the plan row added by `dodaj`; nothing (skip the row)
    // when the plan lacks the row and a whole archive is read.
    std::optional<int> Podtyp(RegulaPlanu regula, const QString& val1, const QString& dzial, const QString& rozdzial,
                              const std::function<int()>& dodaj);
    // The plan rows the read adds, recorded for the rows that follow.
    int DodajPlan(const QString& val1, const QString& dzial, const QString& rozdzial);
    int DodajPlanCzesci(const QString& czesc);

    // Step 3: the header of the current unit with the subtype, appended when the slice lacks it;
    // `pierwszy` tells whether this read meets it for the first time. Returns IDSPRAW.
    int Naglowek(int podtyp, bool* pierwszy = nullptr);
    int IdSpraw() const { return m_idSpraw; }
    int BufId() const;

    // Steps 1 to 3 for every member row in member order; `podtyp` gives the subtype (nothing skips
    // the row), `zapisz` writes it (with `pierwszy` as above).
    void KazdyWiersz(const std::function<std::optional<int>(int wiersz)>& podtyp,
                     const std::function<void(int wiersz, bool pierwszy)>& zapisz);

private:
    QString KluczPlanu(const JednostkaBufora& j, RegulaPlanu regula, const QString& val1, const QString& dzial,
                       const QString& rozdzial) const;
    void ZapamietajPlan(const JednostkaBufora& j, int podtyp, const QString& val1, const QString& dzial, const QString& rozdzial);
    void WczytajPlan();

    TdtmUnArchQV& m_modul;
    QString m_typ;
    const Czlon& m_czlon;
    bool m_rok4;
    std::vector<int> m_polaKlucza;   // ROK, KWARTAL, ID_QV, REGON, REGON_2 of the member
    std::vector<int> m_polaJednostki;   // the columns the positioning reads
    std::unique_ptr<db::MemTable> m_wiersz;   // the member row handed to the positioning
    QHash<QString, JednostkaBufora> m_jednostki;   // by the incoming row's key
    QString m_kluczJednostki;
    // The bytes of the key fields of the row that last set m_kluczJednostki (views into the member,
    // which lives as long as the read).
    std::vector<QByteArrayView> m_bajtyKlucza;
    JednostkaBufora m_biezaca;
    QHash<QString, int> m_naglowki;   // IDSPRAW by ROK, OKRES, OKRES2, ID_QV and PODTYP
    QSet<int> m_odczytane;
    int m_idSpraw = 0;
    // The unit, period and subtype of the header the last row took.
    struct NaglowekWiersza {
        QString rok, okres;
        int okres2 = 0, idQv = 0, podtyp = 0;
    } m_naglowekPrzed;
    bool m_planWczytany = false;
    QHash<QString, int> m_plan[3];   // PODTYP by the key of each rule
};

// A member whose rows belong to the rows of another member of the same report (the parts of Rb-Z
// and of the public-debt liabilities, part B of Rb-N): found by the unit and the period.
class CzescCzlonu {
public:
    // The key: ROK, KWARTAL, REGON, REGON_2 and ID_QV.
    CzescCzlonu(TdtmUnArchQV& modul, const QString& plik, const QString& tabela);
    static const QStringList& KolumnyKlucza();
    // Appends under the read's current header the part's rows whose key is the main row's.
    void Dopisz(const Czlon& glowny, int wiersz, const Odczyt& odczyt);

private:
    Czlon m_czlon;
    KopiaWiersza m_kopia;
    QHash<QString, QList<int>> m_wiersze;
    std::vector<int> m_polaGlownego;
    const Czlon* m_glowny = nullptr;
};

// What most readers work with: the member of a code, its read and the copy of its rows into the
// code's buffer table.
struct CzytanyCzlon {
    // nullptr when the member of the code has no file in the member folder. typ: the report type
    // of the headers and the plan, when not the code itself.
    static std::unique_ptr<CzytanyCzlon> Otworz(TdtmUnArchQV& modul, const QString& kod, const QString& typ = QString(),
                                                bool rok4 = false);
    CzytanyCzlon(TdtmUnArchQV& modul, const QString& plik, const QString& typ, const QString& tabela, bool rok4 = false,
                 bool zerujKwoty = false);

    // The member row's values into the buffer row, and that row written.
    void Kopiuj(int wiersz);
    // The subtype by the plan row whose VAL1 is the row's value of the column (the budget part, the
    // public-debt group), added when missing.
    std::function<std::optional<int>(int wiersz)> PodtypWgVal1(const QString& kolumna);
    // The module's open buffer table of the rows reads them again.
    void Odswiez(TdtmUnArchQV& modul) const;

    const QString tabela;
    const Czlon czlon;
    Odczyt odczyt;
    KopiaWiersza kopia;
};

// Turns the header table's description column off for the life of a reader and back as it was.
class BezOpisu {
public:
    explicit BezOpisu(TdtmUnArchQV& modul) : m_modul(modul), m_poprzedni(modul.OpisNaglowkow()) { modul.UstawOpisNaglowkow(false); }
    ~BezOpisu() { m_modul.UstawOpisNaglowkow(m_poprzedni); }
    BezOpisu(const BezOpisu&) = delete;
    BezOpisu& operator=(const BezOpisu&) = delete;

private:
    TdtmUnArchQV& m_modul;
    bool m_poprzedni;
};

// The value as the column takes it; nothing when the column cannot hold it (a text too long, a
// number that is none, a flag other than T and N).
std::optional<QVariant> WartoscKolumny(const QVariant& v, const schema::Kolumna& k);
// The paragraph split: PAR the first three characters of the member's PAR, PAR4 the next four.
void DzielParagraf(KopiaWiersza& kopia, const QString& par);
// The file of a member table when it lies in the member folder; empty otherwise.
QString PlikCzlonu(const dbf::Table* tabela);
// After rows went in by statement: the module's open table of them reads them again.
void OdswiezTabele(TdtmUnArchQV& modul, const QString& tabela);

} // namespace czytniki
