#pragma once
// What this workstation's slice of the buffer holds that a coded package asks about for every unit
// and report: the reports of each family of header tables and the budget units by their codes and
// REGON. Read from the buffer at a package's first question and kept with every header and unit
// the package appends since, so a package of many units asks the buffer once, not once a report.
// Texts are compared as the buffer's own statements compared them: a header's columns without
// their trailing spaces (the text columns' equality on both engines); a unit's codes with a missing
// one as empty (COALESCE), byte for byte on SQLite, without trailing spaces on the server.

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

namespace paczka_kodowana {

// A report of a unit in a period: one of each type and part comes in.
struct KluczRaportu {
    QString rok, okres, typ;
    int idVek = 0;
    int czast = 0;
    int idQv = 0;  // in the budget units' family; 0 in the other one, which does not compare it
    bool operator==(const KluczRaportu&) const = default;
};
size_t qHash(const KluczRaportu& klucz, size_t seed = 0);

// A budget unit as the package names it.
struct KluczJednostki {
    QString wk, pk, gk, gt, pt, regon, regon2;
    bool operator==(const KluczJednostki&) const = default;
};
size_t qHash(const KluczJednostki& klucz, size_t seed = 0);

class ZnaneWWycinku {
public:
    ZnaneWWycinku(db::Connection* bufor, int bufId);

    // True when the header table (BUF_SPRAWOZD or BUF_QVSPRAWOZD) holds the report.
    bool MaRaport(const QString& naglowki, KluczRaportu klucz);
    // A header appended to that table.
    void DodajRaport(const QString& naglowki, KluczRaportu klucz);

    // The ID_QV of the slice's unit in BUF_QVOBS (the highest of several alike; 0 for one without
    // it); nullopt when there is none.
    std::optional<int> Jednostka(KluczJednostki klucz);
    // The lowest ID_QV of the slice's units; 0 when none is below 0.
    int NajnizszyIdQv();
    // A unit appended to BUF_QVOBS.
    void DodajJednostke(KluczJednostki klucz, int idQv);

private:
    struct Jednostki {
        QHash<KluczJednostki, std::optional<int>> poKluczu;  // nullopt: only rows without ID_QV
        int najnizszy = 0;
    };
    QSet<KluczRaportu>& Raporty(const QString& naglowki);
    Jednostki& WczytaneJednostki();
    KluczRaportu Porownywany(KluczRaportu klucz) const;
    KluczJednostki Porownywany(KluczJednostki klucz) const;
    void Dodaj(Jednostki& j, const KluczJednostki& klucz, std::optional<int> idQv) const;

    db::Connection* m_bufor;
    int m_bufId;
    bool m_serwer;
    QHash<QString, QSet<KluczRaportu>> m_raporty;  // by header table, upper-case
    std::optional<Jednostki> m_jednostki;
};

} // namespace paczka_kodowana
