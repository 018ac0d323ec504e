#pragma once
// The buffer tests of a read file: the classification codes of the buffered Rb-27S, Rb-28S and
// Rb-30 to Rb-34 rows against the dictionaries valid on the last day of the file's period, and
// repeated rows. Every finding is an import event of the import module (a row of MemZdarzMast, the
// offending rows in MemZdarzDet); a report found wanting is marked to be loaded as an open version
// (ZDARZIMP 1) or, for a type of one row per report, dropped from the buffer.
//
// One module at a time, shared through a use count (UtworzModulTestow / ZwolnijModulTestow). Every
// statement on the buffer names this workstation's BUF_ID as a bound parameter.

#include <QDate>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class TdtmUnArchQV;

namespace ladowanie {
class PoleceniaLadowania;
} // namespace ladowanie

namespace db {
class Connection;
class SqlQuery;
} // namespace db

class TdtmUnArchTestQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmUnArchTestQV(QObject* parent = nullptr);
    ~TdtmUnArchTestQV() override;

    // The import module the tests work on: its buffer, BufId, events and header table.
    TdtmUnArchQV* ModulImportu = nullptr;

    // The rows a check visits (its text set by each check), the repeated rows of BUF_QVD2 and
    // BUF_QVW2, and the repeated rows of a single-row report table.
    db::SqlQuery* qTest = nullptr;
    db::SqlQuery* qTestDblD = nullptr;
    db::SqlQuery* qTestDblW = nullptr;
    db::SqlQuery* qryDbl = nullptr;
    // ZDARZIMP of one buffered header (OznaczDoOtwarcia).
    db::SqlQuery* qryUpdate = nullptr;

    // Rb-27S: paragraphs (S_PARD, GPW with the unit's kind), chapters (S_ROZDZ), repeated rows.
    void TestujDochody(const QString& rok, const QString& okres);
    // Rb-28S: the same with S_PARW, each event without the third line.
    void TestujWydatki(const QString& rok, const QString& okres);
    // Rb-30 to Rb-34 of one type: income paragraphs (KOD "G"), expenditure paragraphs (KOD "M"),
    // both with GPW holding "S", and repeated rows within a report.
    void TestujRB3x(const QString& typ, const QString& rok, const QString& okres);
    // A report of a single-row type with more than one row: one event, and its header is deleted.
    void TestujPodwojneWiersze(const QString& typ);
    // Balance sheets: nothing is checked.
    void TestujBilans(const QString& typ);

    // The unit kind TYPVEK of the current state MemMain.
    QString PodajTypVEK() const;
    // ZDARZIMP := wartosc on the buffered header of the slice with that IDSPRAW.
    void OznaczDoOtwarcia(int idSpraw, int wartosc);
    // The opening words of a repeated-rows event of a single-row type; empty for other types.
    static QString PrefiksBledu(const QString& typ);

    // Forgets the reports marked so far: a new test run marks afresh. Its dictionaries are those
    // of the intake run under way (PrzebiegImportu), else read anew.
    void NowyPrzebieg();

private:
    // A dictionary's codes valid on a date: the first valid row of each code in HIST order, with
    // its GPW (empty for chapters). Read every time; when the rows read are byte for byte those
    // the dictionary was last made of, that dictionary is given again.
    using Slownik = QHash<QString, QString>;
    std::shared_ptr<const Slownik> WczytajParagrafy(const QString& tabela, const QDate& dzien) const;
    // The chapters by their section.
    using SlownikRozdzialow = QHash<QString, QSet<QString>>;
    std::shared_ptr<const SlownikRozdzialow> WczytajRozdzialy(const QDate& dzien) const;
    // The same, read once per test run (the revenue paragraphs serve the Rb-27S and every Rb-3x).
    std::shared_ptr<const Slownik> Paragrafy(const QString& tabela, const QDate& dzien);
    std::shared_ptr<const SlownikRozdzialow> Rozdzialy(const QDate& dzien);

    // The rows of the select `sql` (BUF_ID bound) at the positions, in its order, of the rows
    // failing a test: one event (recorded at the first of them) with one detail row each; their
    // reports are marked. Nothing when no row failed.
    void Sprawdz(const QString& sql, const QString& typSpr, const QString& opis, const QList<int>& zle);
    // One pass over the slice's rows of the Rb-27S or Rb-28S table: the positions, in the order
    // its position rows are selected for the events, of the rows whose paragraph the dictionary
    // lacks or does not give the unit's kind, and of those whose chapter S_ROZDZ lacks; and whether
    // two rows may be repeats. qTest is closed.
    struct PrzejscieDW {
        QList<QList<int>> zle;
        bool mogaBycPowtorzenia = false;
    };
    PrzejscieDW PrzejdzDW(const QString& tabela, const QString& slownikParagrafow, const QDate& dzien);
    // One event for the rows of a grouping query, if it returned any, with one detail row per
    // group; the reports named by the groups (IDSPRAW) are returned. The query runs only when a
    // pass over the slice found rows that may be alike (mogaBycPowtorzenia).
    QList<int> ZdarzenieGrup(db::SqlQuery* grupy, bool mogaBycPowtorzenia, const QString& typSpr, const QString& opis,
                             bool laczParagraf);
    // One event; the detail rows appended while it is current belong to it.
    void ZapiszZdarzenie(const QString& typSpr, const QString& opis);
    // Whether the slice holds a row in the buffer table, by a statement the import module keeps:
    // a check of a table without them does not prepare its selects.
    bool MaWiersze(const QString& tabela) const;
    void Oznacz(int idSpraw);
    void OdswiezNaglowki();
    db::Connection* Bufor() const;
    // The statements of the reads, kept by the import module from one test run to the next.
    ladowanie::PoleceniaLadowania& Polecenia() const;

    QSet<int> m_oznaczone;
    bool m_oznaczonoOdOdswiezenia = false;

public:
    // The dictionaries read for a test run, or for a whole intake run, from one database.
    struct Slowniki {
        QHash<QString, std::shared_ptr<const Slownik>> paragrafy;  // by table and day
        QHash<QDate, std::shared_ptr<const SlownikRozdzialow>> rozdzialy;
        const db::Connection* baza = nullptr;
    };

private:
    std::shared_ptr<Slowniki> m_slowniki = std::make_shared<Slowniki>();
    // Those of m_slowniki read from the database the tests now read (another one forgets them).
    Slowniki& SlownikiBazy(const db::Connection* baza);
};

// An intake run: the batch of files that one wizard or one automatic pass takes in. While one
// lasts, the buffer tests read each dictionary (by table and day) once, at its first use, and keep
// it to the run's end, so an edit made during a run is seen by the next one. Outside a run every
// test run reads them anew. A run begun inside another one belongs to it.
class PrzebiegImportu {
public:
    PrzebiegImportu();
    ~PrzebiegImportu();
    PrzebiegImportu(const PrzebiegImportu&) = delete;
    PrzebiegImportu& operator=(const PrzebiegImportu&) = delete;

    // The dictionaries of the run under way; null outside a run.
    static std::shared_ptr<TdtmUnArchTestQV::Slowniki> Slowniki();
};

// The single test module while a test run holds it.
extern TdtmUnArchTestQV* dtmUnArchTestQV;

// Creates the module on first use (hourglass meanwhile) and counts the user; a failure shows
// "Niepowodzenie przy dostępie do modułu!" and answers false.
bool UtworzModulTestow();
// Counts the user off; at zero frees the module. A failure shows the same message, false.
bool ZwolnijModulTestow();
