#pragma once
// The data module of the summaries by paragraph groups: the statements of the four orders over the
// current versions of the units' own Rb-27S, Rb-28S or Rb-50 reports of the current period, the
// name look-ups that follow the printed rows, the template's variables and its page choice.

#include "GrPZestawSQL.h"
#include "RelacjaSlownika.h"
#include "SlownikGrP.h"

#include "platform/report/Report.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class DataSet;
class SqlQuery;
} // namespace db

// The choices of one half of the window, copied from its controls before each print.
struct WyborStronyGrPZestaw {
    bool Rb50 = false;
    bool Gmina = false;
    bool Powiat = false;
    bool PlanIWykonanie = false;
    int Kolejnosc = 0;
    bool DrukujParagrafy = true;
    int NazwaPar = 2;
    bool BezNazwJednostek = false;
    bool BezNazwGrup = false;
    QString Czcionka;   // the font box's text
};

class TdtmGrPZestaw : public QObject {
    Q_OBJECT
public:
    // Reads the period from MemMain of the global module.
    explicit TdtmGrPZestaw(QObject* owner = nullptr);
    ~TdtmGrPZestaw() override;

    WyborStronyGrPZestaw WyborD;
    WyborStronyGrPZestaw WyborW;
    WyborStronyGrPZestaw& Wybor(const QString& strona) { return strona == QLatin1String("W") ? WyborW : WyborD; }
    const WyborStronyGrPZestaw& Wybor(const QString& strona) const { return strona == QLatin1String("W") ? WyborW : WyborD; }

    // What the window offers the module: its status bar, the speed options after a failed build,
    // and the store of the side's font size before the preview.
    QPointer<QStatusBar> PasekStanu;
    std::function<void()> PokazOpcjeSzybkosci;
    std::function<void(const QString& strona)> ZapiszCzcionke;

    void UtworzSQL(db::SqlQuery* zapytanie, const QString& strona, const QString& wybor, const QString& grupy, const QString& porzadek);
    bool OtworzQry(const QString& strona, db::SqlQuery* q1, db::SqlQuery* q2, db::SqlQuery* q3);
    void DrukujZestawienie(const QString& strona, bool projekt);
    // The print up to its preview: data built, template loaded, its pages chosen; false when it
    // stopped (reported). The caller closes the data (ZamknijQry) when done with the report.
    bool PrzygotujWydruk(const QString& strona);
    // An empty side: that of the last print.
    bool UkryjStronyWydruku(const QString& strona = QString());
    // The template's variables; invalid for a name the module does not answer.
    QVariant frGrpZestawGetValue(const QString& nazwa);
    // Gives the template's description cells the font size chosen (0: the template's own).
    void UstawCzcionkeOpisow(int rozmiar);
    void ZamknijQry();
    void WyczyscQry();
    void OdlaczSlowniki();

    QString LiteraNazwyJednostki() const { return m_bezNazwJednostek ? QString() : QStringLiteral("J"); }
    QString LiteraNazwyGrupy() const { return m_bezNazwGrup ? QString() : QStringLiteral("G"); }
    QString KolejnoscGrupy() const { return QStringLiteral("K") + LiteraNazwyGrupy() + QStringLiteral("g"); }
    void PokazPostep(const QString& przyrostek);

    // The level queries of a side's source, and the template's file name.
    std::array<db::SqlQuery*, 3> ZapytaniaPoziomow(const QString& strona) const;
    QString NazwaSzablonu(const QString& strona) const;

    db::SqlQuery* Zapytanie(const QString& nazwa) const;
    // What the template prints of a name look-up: the entry of its master's current row, or none.
    db::DataSet* Widok(const QString& nazwa) const;
    report::Report& Raport() { return m_raport; }
    const QString& OstatniaStrona() const { return m_ostatniaStrona; }
    // Statements run against the database since the module was created (each level once per print).
    int LiczbaWykonanychZapytan() const { return m_wykonane; }
    const TRelacjaS_PAR4& Relacja(int i) const { return *m_relacje[size_t(i)]; }

    db::SqlQuery *qryD1, *qryD2, *qryD3, *qryW1, *qryW2, *qryW3, *qry1, *qry2, *qry3;
    db::SqlQuery *qryD, *qryDG, *qryDGP, *qryJ, *qryJG, *qryJGP;
    db::SqlQuery *S_DZIAL, *S_ROZDZ, *S_PAR, *S_GRPAR, *QVDOP1, *QVDOP2;
    db::SqlQuery *qryD_S_DZIAL, *qryDG_S_GRPAR, *qryDGP_S_PAR, *qryJ_QVDOP, *qryJG_S_GRPAR, *qryJGP_S_PAR;
    db::SqlQuery *S_PAR4, *qryDGP_S_PAR4, *qryJGP_S_PAR4;

private:
    db::SqlQuery* Nowe(const QString& nazwa);
    void UstawSlowniki(const QString& strona);
    void UstawParametry(db::SqlQuery* q) const;
    bool Otworz(db::DataSet* ds, bool slownik, class TBladOtwarcia* blad);
    void PodepnijRelacje(db::SqlQuery* zbior, int ktora);
    UstawieniaSQLGrPZestaw Ustawienia(const QString& strona) const;
    int Czcionka(const QString& strona) const;

    report::Report m_raport;
    QString m_rok;
    QString m_okres;
    int m_okres2 = 0;
    QDate m_dpocz;
    QDate m_dkon;
    int m_idVek = 0;
    bool m_bezNazwJednostek = false;
    bool m_bezNazwGrup = false;
    QString m_strona = QStringLiteral("D");   // side of the statements being built
    QString m_ostatniaStrona;
    QString m_tekstStatusu;
    int m_krok = 0;
    int m_wykonane = 0;
    std::vector<db::SqlQuery*> m_zapytania;    // the fifteen built ones
    std::vector<db::SqlQuery*> m_wszystkie;
    std::vector<std::unique_ptr<TSlownikGrP>> m_slowniki;
    std::array<std::unique_ptr<TRelacjaS_PAR4>, 3> m_relacje;
    std::array<db::DataSet*, 3> m_zbioryRelacji{};
};

extern TdtmGrPZestaw* dtmGrPZestaw;
bool CreateDmGrPZestaw();
void FreeDmGrPZestaw();
// The module's use count (tests).
int LicznikDmGrPZestaw();

// The template pages (from 0, of twelve) shown for an order: full columns, plan and execution, or Rb-50.
QList<int> StronyWydrukuGrPZestaw(int kolejnosc, bool planIWykonanie, bool rb50);
