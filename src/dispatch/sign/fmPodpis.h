#pragma once
// "Podpisy elektroniczne sprawozdania": the electronic signatures of one report version, with
// signing, the verifier's check of a signature and deleting. Every database step goes through the
// signature module dtmPodpis.

#include <QDate>
#include "platform/ui/Dialog.h"
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
struct CellParams;
} // namespace ui

class TfrmPodpis : public ui::Dialog {
    Q_OBJECT
public:
    TfrmPodpis(QWidget* owner, int idSpraw);
    ~TfrmPodpis() override;

    // The window's virtual operations, in their order.
    virtual void UstawIdSpraw(int idSpraw);
    virtual void UstawDateGraniczna(const QDate& data);
    virtual void UstawPokazWszystkie(bool pokaz);
    // "brak" for a negative version, "pierwotne" for 0, "korekta n" otherwise; "zatwierdzone"
    // instead when the approval date is a day after 1999-01-01.
    virtual QString TekstWersji(int wersja, const QDate& dataZak) const;
    virtual bool JestXml() const;
    virtual void PoUtworzeniu() {}
    virtual void PrzedZniszczeniem() {}

    QLabel* lblNazwa;
    QLabel* lblOkres;
    QLabel* lblWersja;
    QLabel* lblData;
    ui::DataGrid* GridPodpisy;
    QPushButton* btnWeryfikuj;
    QPushButton* btnPodpisz;
    QPushButton* btnPokazCertyfikat;
    QPushButton* btnUsunPodpis;
    QPushButton* btnZamknij;
    QPushButton* btnDrukuj;

    int IdSpraw() const { return m_idSpraw; }
    const QString& TypSpr() const { return m_typSpr; }

    // Fills the labels and the list (the module's data opened unless both data sets are open).
    void Pokaz();
    void btnPodpiszClick();
    void btnPokazCertyfikatClick();
    void btnUsunPodpisClick();
    // How a row of the list is drawn: grey text when selected, a silver background otherwise, for
    // a signature older than the cut-off date unless every one is shown.
    void KolorWiersza(int wiersz, bool zaznaczony, ui::CellParams& p) const;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void OtworzDane();
    void DopasujKolumny();

    int m_idSpraw = 0;
    QString m_typSpr;
    bool m_pokazWszystkie = false;
    QDate m_dataGraniczna;
    db::DataSource* m_zrodlo;
};

// Opens the signature window of the version modally, with the module taken for its life; false
// after an error, which goes to the error reporter. A version that may not be signed (not approved,
// no user signed in, a unit outside the user's rights) is refused with its reason.
bool OknoEPodpis(int idSpraw, const QString& typSpr, bool pokazWszystkie = false, const QDate& dataGraniczna = QDate());
