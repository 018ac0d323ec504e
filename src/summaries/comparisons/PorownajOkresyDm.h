#pragma once
// The comparison of the partial reports of one type (Rb-27S "D" or Rb-28S "W") in two periods,
// summed over all units: per partial report, by paragraph, by section and by chapter. Each list
// and its left and right sums are read once per print for all keys and linked to their master by
// key in memory; the coarser levels are summed from the finest rows.

#include "VEKdatamodule.h"

#include "platform/report/Report.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TBladOtwarcia;
class TPorownajOkresyCzastForm;
class TZbiorWgKlucza;

namespace db {
class DataSet;
class SqlQuery;
} // namespace db

// The two periods compared: two-character years and one-character period codes.
struct TOkresyPorownania {
    QString RokL;
    QString RokP;
    QString OkresL;
    QString OkresP;
};

// One row of a period's finest sums: a partial report's amounts of a unit's classification row.
struct WierszSumCzastek {
    int Czast = 0;
    QString Dzial;
    QString Rozdzial;
    QString Par;
    QString Par4;
    int IdQv = 0;
    // Whole grosze; empty when the period holds no amount in that column.
    std::optional<qint64> R1;
    std::optional<qint64> R4;
};

// The key of a sum at one level: the fields the level does not group by stay empty.
struct KluczPorownania {
    int Czast = 0;
    QString Dzial, Rozdzial, Par, Par4;
    int IdQv = 0;
    bool operator==(const KluczPorownania&) const = default;
};
size_t qHash(const KluczPorownania& k, size_t seed = 0);

struct PozycjaPorownania;

class TPorownajOkresyBazowa : public TDataModuleVEK {
    Q_OBJECT
public:
    explicit TPorownajOkresyBazowa(QObject* owner = nullptr);
    ~TPorownajOkresyBazowa() override;

    // The template's variables (names in any case); an invalid value when neither the module nor
    // the chained handler knows the name.
    virtual QVariant PorownanieCzastekGetValue(const QString& nazwa);
    virtual void PorownanieCzastekBeginDoc();
    virtual void UstawStrony();
    virtual void UstawSzablon() = 0;
    virtual void UstawTabelePozycji() = 0;
    virtual void UstawTabeleSprawAkt() = 0;
    virtual void UstawParametry(db::DataSet* zbior);
    virtual bool OtworzQuery();
    virtual bool OtworzZbior(db::DataSet* zbior);
    virtual void ZamknijQuery();
    virtual void PodgladWydrukuCzastkowych();

    void UstawTypSpr(const QString& typ) { TypSpr = typ; }
    void UstawOkresy(const TOkresyPorownania& okresy) { Okresy = okresy; }
    void UstawObslugeZmiennych(report::VariableHandler obsluga) { ObslugaZmiennych = std::move(obsluga); }

    // How the dialog is shown (true: OK) and the prepared report: the program's modal dialog and
    // preview unless replaced (tests, benchmarks).
    std::function<bool(TPorownajOkresyCzastForm&)> PokazOpcje;
    std::function<void(report::Report&)> PokazPodglad;

    // The SQL texts of the module for the connection's mode, macros unexpanded.
    static QString TekstListyCzastek(bool serwer);
    static QString TekstSumOkresu(bool serwer, const QString& strona);
    // A text with the module's macros put in.
    QString Rozwin(const QString& sql) const;
    // The parameters of a period's sums ("L" or "P"), as UstawParametry binds them.
    QVariantMap ParametrySumOkresu(const QString& strona) const;

    QString TabelaPozycji;
    QString TabelaSprawAkt;
    QString CZASTwhere;
    TPorownajOkresyCzastForm* Opcje = nullptr;
    int StronaZRazem = -1;
    TBladOtwarcia* Blad = nullptr;
    QString Szablon;
    QString TypSpr;
    TOkresyPorownania Okresy;
    report::VariableHandler ObslugaZmiennych;
    report::Report PorownanieCzastek;

    db::SqlQuery* ListaCzastek;
    TZbiorWgKlucza* SumyCzastekL;
    TZbiorWgKlucza* SumyCzastekP;
    TZbiorWgKlucza* ListaParagrafow;
    TZbiorWgKlucza* SumyParagrafowL;
    TZbiorWgKlucza* SumyParagrafowP;
    TZbiorWgKlucza* ListaParagrafow_DR;
    TZbiorWgKlucza* SumyParagrafowL_DR;
    TZbiorWgKlucza* SumyParagrafowP_DR;
    TZbiorWgKlucza* ListaParagrafow_D;
    TZbiorWgKlucza* SumyParagrafowL_D;
    TZbiorWgKlucza* SumyParagrafowP_D;

    // How often each period's finest sums were read since the module was made.
    int OdczytySum() const { return m_odczytySum; }

protected:
    // A list with its two sums, keyed by `klucz` and linked to `master` by `polaMastera`; with
    // `nazwy` the list's rows carry URZAD (per name in the unit's history when `wgHistorii`).
    struct Poziom {
        TZbiorWgKlucza* lista = nullptr;
        TZbiorWgKlucza* sumyL = nullptr;
        TZbiorWgKlucza* sumyP = nullptr;
        QStringList klucz;
        db::DataSet* master = nullptr;
        QStringList polaMastera;
        bool nazwy = false;
        bool wgHistorii = false;
        // The level whose list is the master; none: the list of partial reports.
        const Poziom* masterPoziom = nullptr;
        // The list's record of each key, once built (the first one where a key has several names).
        QHash<KluczPorownania, quint64> idRekordow;
    };
    // Makes the three tables of a level with their fields.
    Poziom NowyPoziom(const QString& lista, const QString& sumyL, const QString& sumyP, const QStringList& klucz, bool nazwy = false);
    // Fills a level from the finest sums of both periods and links it.
    void ZbudujPoziom(Poziom& p);
    void ZamknijPoziom(Poziom& p);
    bool StronaWybrana(int strona) const;
    // The unit names: the newest details row's and every name of the history, per ID_QV.
    QHash<int, QString> m_najnowszaNazwa;
    QHash<int, QStringList> m_nazwyHistorii;
    // Each name's place in the Polish order: the unit lists sort by it, not by comparing texts.
    QHash<QString, int> m_rangaNazwy;
    void WczytajNazwy(db::SqlQuery* qvdop);

    Poziom m_czastki;
    Poziom m_paragrafy;
    Poziom m_paragrafyDR;
    Poziom m_paragrafyD;

private:
    bool CzytajSumy(const QString& strona, std::vector<WierszSumCzastek>& wynik);
    // The record of each partial report in its list.
    QHash<int, quint64> m_idCzastek;
    // Both periods' finest sums joined by key, made once per print for every level.
    const std::vector<PozycjaPorownania>& Najdrobniejsze();
    std::vector<PozycjaPorownania> m_najdrobniejsze;
    bool m_najdrobniejszeGotowe = false;

    std::vector<WierszSumCzastek> m_sumyL;
    std::vector<WierszSumCzastek> m_sumyP;
    int m_odczytySum = 0;
};
