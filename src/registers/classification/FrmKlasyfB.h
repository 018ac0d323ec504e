#pragma once
// The window "Klasyfikacja budżetowa": sections, chapters, income and expenditure paragraphs, the
// fourth digits of both and the user's groups of paragraphs, on seven tabs over TdtmKlasyFb. While
// a chapter or paragraph is being added or edited the window is busy: the tab cannot be changed
// and the window cannot be closed.

#include "platform/ui/Dialog.h"

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class TdtmKlasyFb;
class TZakladkaKlasyfikacji;
namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
class FieldMemo;
} // namespace ui

class TFrmKlasyfB : public ui::Dialog {
    Q_OBJECT
public:
    enum Zakladka { Dzialy = 0, Rozdzialy, ParagrafyD, ParagrafyW, CzwartaW, CzwartaD, GrupyUzytkownika };

    explicit TFrmKlasyfB(TdtmKlasyFb* modul, QWidget* parent = nullptr);
    ~TFrmKlasyfB() override;

    QTabWidget* Zakladki() const { return m_zakladki; }
    TZakladkaKlasyfikacji* Edycja(Zakladka z) const;   // Rozdzialy, ParagrafyD or ParagrafyW
    ui::DataGrid* SiatkaDzialow() const { return m_dzialy; }
    ui::DataGrid* SiatkaGrup() const { return m_grupy; }
    ui::DataGrid* SiatkaCzlonkow() const { return m_czlonkowie; }
    ui::FieldMemo* UwagiGrupy() const { return m_uwagiGrup; }
    QLabel* Uwaga() const { return m_uwaga; }
    QLabel* Status() const { return m_status; }
    QPushButton* Przycisk(const QString& napis) const;
    bool Zajety() const { return m_zajety; }

    // The group wizard the group commands run (tests answer it instead of the modal window).
    std::function<bool(int tryb)> OtworzKreator;

    // The user-groups tab: the paragraph tables filtered to the current group, the member grid on
    // the table of its type.
    void OdswiezGrupe();

    void reject() override;

protected:
    void showEvent(QShowEvent* zdarzenie) override;
    void closeEvent(QCloseEvent* zdarzenie) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void ZakladkaZmieniona(int indeks);
    bool MoznaZamknac();
    void UsunGrupe();
    void Kreator(int tryb);

    TdtmKlasyFb* m_modul;
    QTabWidget* m_zakladki = nullptr;
    TZakladkaKlasyfikacji* m_rozdzialy = nullptr;
    TZakladkaKlasyfikacji* m_parD = nullptr;
    TZakladkaKlasyfikacji* m_parW = nullptr;
    ui::DataGrid* m_dzialy = nullptr;
    ui::DataGrid* m_czwartaW = nullptr;
    ui::DataGrid* m_czwartaD = nullptr;
    ui::DataGrid* m_grupy = nullptr;
    ui::DataGrid* m_czlonkowie = nullptr;
    ui::FieldMemo* m_uwagiGrup = nullptr;
    db::DataSource* m_zrodloGrup = nullptr;
    db::DataSource* m_zrodloCzlonkow = nullptr;
    QLabel* m_uwaga = nullptr;
    QLabel* m_status = nullptr;
    QList<QPushButton*> m_przyciski;
    bool m_zajety = false;
    bool m_pokazane = false;
    int m_zakladka = 0;
};

// Creates the module and the window, shows it modally and frees both. Opens nothing without
// ("Uprawnienia", "Modyfikacja"). True unless it could not open.
bool OtworzKlasyfB();
