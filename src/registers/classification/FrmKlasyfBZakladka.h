#pragma once
// One editing tab of "Klasyfikacja budżetowa": chapters, income paragraphs or expenditure
// paragraphs. A grid over the module's table, the row's code, name, notes and validity (year and
// quarter, or exact dates once unlocked), for paragraphs the six applicability boxes (and on
// expenditure the "Grupa:" list), and the five commands. The window owns the busy flag: the tab
// tells it when an add or edit starts and ends.

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TdtmKlasyFb;
namespace db {
class DataSet;
class DataSource;
class MemTable;
class SqlTable;
} // namespace db
namespace ui {
class DataGrid;
class FieldDateEdit;
class FieldLabel;
class FieldLineEdit;
class FieldMemo;
} // namespace ui

enum class RodzajZakladki { Rozdzialy, ParagrafyD, ParagrafyW };

class TZakladkaKlasyfikacji : public QWidget {
    Q_OBJECT
public:
    TZakladkaKlasyfikacji(TdtmKlasyFb* modul, RodzajZakladki rodzaj, QWidget* parent = nullptr);
    ~TZakladkaKlasyfikacji() override;

    RodzajZakladki Rodzaj() const { return m_rodzaj; }
    db::SqlTable* Tabela() const { return m_tabela; }
    ui::DataGrid* Siatka() const { return m_siatka; }
    ui::FieldLineEdit* eKod() const { return m_kod; }
    ui::FieldLineEdit* eNazwa() const { return m_nazwa; }
    QLineEdit* eRokOd() const { return m_rokOd; }
    QLineEdit* eRokDo() const { return m_rokDo; }
    QComboBox* cbKwartalOd() const { return m_kwOd; }
    QComboBox* cbKwartalDo() const { return m_kwDo; }
    ui::FieldDateEdit* eDataOd() const { return m_dataOd; }
    ui::FieldDateEdit* eDataDo() const { return m_dataDo; }
    QCheckBox* Flaga(int i) const { return m_flagi[size_t(i)]; }   // G, P, W, M, Z, S in the order shown
    QComboBox* cbGrupa() const { return m_grupa; }
    QPushButton* btnDopisz() const { return m_dopisz; }
    QPushButton* btnEdytuj() const { return m_edytuj; }
    QPushButton* btnUsun() const { return m_usun; }
    QPushButton* btnZatwierdz() const { return m_zatwierdz; }
    QPushButton* btnAnuluj() const { return m_anuluj; }

    void Dopisz();
    void Edytuj();
    void Usun();
    void Zatwierdz();
    void Anuluj();

    // The year and quarter fields and the boxes follow the current row (rewritten only where they
    // differ).
    void OdswiezPola();
    // From now on the exact dates take typed dates while a row is added or edited.
    void OdblokujDaty();

    // The busy flag of the window: set when an add or edit starts, cleared when it ends.
    std::function<void(bool zajety)> UstawZajety;
    // The status label's text (hints of the commands).
    std::function<void(const QString&)> UstawStatus;

protected:
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    bool Edytowany() const;
    void UstawTryb();
    void ZastosujTylkoOdczyt();
    void PrzeliczOd();
    void PrzeliczDo();
    void KwartalWybrany(bool od);
    void UstawFlagiRekordu(int i, bool wartosc);
    void PokazFlagi();
    void PokazGrupe();
    void Wykonaj(const std::function<void()>& akcja);
    db::MemTable* RekordFlag() const;

    TdtmKlasyFb* m_modul;
    RodzajZakladki m_rodzaj;
    db::SqlTable* m_tabela = nullptr;
    db::DataSource* m_zrodlo = nullptr;
    db::DataSource* m_zrodloFlag = nullptr;
    db::DataSource* m_zrodloDzialow = nullptr;
    ui::DataGrid* m_siatka = nullptr;
    ui::FieldLineEdit* m_kod = nullptr;
    ui::FieldLineEdit* m_nazwa = nullptr;
    ui::FieldMemo* m_uwagi = nullptr;
    QLineEdit* m_rokOd = nullptr;
    QLineEdit* m_rokDo = nullptr;
    QComboBox* m_kwOd = nullptr;
    QComboBox* m_kwDo = nullptr;
    ui::FieldDateEdit* m_dataOd = nullptr;
    ui::FieldDateEdit* m_dataDo = nullptr;
    std::array<QCheckBox*, 6> m_flagi{};
    QComboBox* m_grupa = nullptr;
    QPushButton *m_dopisz = nullptr, *m_edytuj = nullptr, *m_usun = nullptr, *m_zatwierdz = nullptr, *m_anuluj = nullptr;
    bool m_datyOdblokowane = false;
    bool m_pokazywanie = false;   // the fields are being set from the row: no write-back
};

// The grid of a dictionary with rows no longer in force (DKON before today) on the buttons' grey.
ui::DataGrid* SiatkaKlasyfikacji(db::DataSource* zrodlo, const QList<std::pair<QString, QString>>& kolumny, QWidget* rodzic);
