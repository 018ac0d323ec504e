#pragma once
// The base of the report entry windows: a modal window with the report's version band, its date,
// an error line and the bottom bar of the life-cycle buttons, around a client panel each report
// family fills with its own editors. The report is opened before the window is made; the window
// edits the report held in its report module (Modul, normally dtmSprawAkt).
//
// A descendant sets TypSpr and Modul before the window is shown, fills PanelDanych and overrides
// the virtual operations it needs (binding its tables in PodlaczModulDanych, posting them in
// ZapiszTabeleDanych, read-only editors in OdswiezWidok, its grid's focus in UstawFokus).

#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/export/uXlsxSprawozdania.h"

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

#include <memory>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TdtmSprawQV;
class TEksportXlsx;
class TPasekPrzyciskow;
class TPasekWersji;

namespace db {
class DataSet;
class Field;
class MemTable;
} // namespace db

namespace report {
class Report;
}

namespace ui {
class FieldDateEdit;
}

class TFrmInpQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TFrmInpQV(QWidget* parent = nullptr);
    ~TFrmInpQV() override;

    // ---- layout ----------------------------------------------------------------------------
    TPasekWersji* PasekWersji = nullptr;           // the band "&Wybierz sprawozdanie"
    QLabel* LblDataS = nullptr;                    // "Data sprawozdania"
    ui::FieldDateEdit* EdDataS = nullptr;          // DAT_SKW of the current version (bound by descendants)
    QToolButton* BtnInfo = nullptr;                // "Informacje o j.s.t."
    QWidget* PanelDanych = nullptr;                // the client area of the descendant
    QPlainTextEdit* EdBl = nullptr;                // the recorded error text of the focused field
    TPasekPrzyciskow* Przyciski = nullptr;         // the bottom bar

    // ---- state -----------------------------------------------------------------------------
    QString TypSpr;
    TdtmSprawQV* Modul = nullptr;
    db::DataSet* Wersje = nullptr;
    bool ZapiszPrzyZamknieciu = true;
    bool MozeZamykac = false;
    bool MozeUsuwac = false;
    bool MozeModyfikowac = false;
    bool EdycjaJednostki = false;
    bool TrybBufora = false;
    QString TekstTytulu;
    // How ZapiszMetryke lays out its rows: label, an empty cell and the value, unless the family's
    // sheet puts the value beside its label.
    UkladMetryki UkladMetrykiArkusza = UkladMetryki::ZPustaKomorka;

    // ---- virtual operations ----------------------------------------------------------------
    virtual void BtnTakClick();
    virtual void BtnKorClick();
    virtual void BtnViewClick();
    // The "METRYKA" block of a unit's sheet; the number of rows written.
    virtual int ZapiszMetryke(TEksportXlsx* zeszyt);
    virtual void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza);
    // The workbooks of all units of the period and of the current group; the working folder's name.
    // Both save the window's report first and load it again in a final block; nothing is saved
    // while other units' reports sit in the module.
    virtual QString EksportujWszystkie();
    // The units "Eksport wszystkich sprawozdań" walks: every unit registered in the period unless a
    // family narrows them (a report kept per group code).
    virtual QList<int> JednostkiWszystkichSprawozdan();
    // The workbook of the report shown: one sheet named after the unit, in a working folder of the
    // type, the year and the unit; the rows in memory as they stand (a pending edit posted first).
    void EksportujSprawozdanie();
    virtual QString EksportujGrupe();
    // The first part of the workbooks' working folder (the report type unless a family names it).
    virtual QString NazwaZeszytu() const;
    virtual void EksportujJednostke(TEksportXlsx* zeszyt, int idQv);
    // The workbook of the version shown alone: named the type, ROK and ID_QV, its one sheet
    // (DodajArkusz) named after the unit; the user chooses the file.
    void EksportujPokazane();
    virtual void EksportujJednostkeGrupy(TEksportXlsx* zeszyt, int idQv);
    virtual void PrzygotujDoZapisu();
    virtual void UstawPrzyciski();
    virtual void DisableTabele();
    virtual void EnableTabele();
    virtual void PodlaczModulDanych();
    virtual void ZapiszTabeleDanych(bool ZachowajBeforePost);
    virtual void PrzygotujWydruk();
    virtual void OdswiezWidok();
    virtual void UstawFokus();
    virtual void ZapiszPrzedUsunieciem();

    // ---- operations of the base ------------------------------------------------------------
    void ZapiszNaglowek();
    // A family that keeps its rows in tables of its own rebuilds the memory table here first.
    virtual void ZapiszSprawozdanie(bool Sumuj);
    void ZapiszWszystko();
    // Posts a pending edit or insert of tabela, its before-post handler suspended unless kept.
    void ZapiszRekordTabeli(db::DataSet* tabela, bool ZachowajBeforePost);
    // Deletes the current version after the user's consent; false when not deleted.
    bool UsunSprawozdanie();
    // Print or preview: saves, prepares the print data (PrzygotujWydruk, the remarks) and shows the
    // template the report holds; one that could not be loaded prints nothing. A family may wrap it
    // (print tables of its own opened and closed around it).
    virtual void DrukPodgladAkcja();

    // ---- print components ------------------------------------------------------------------
    // The report: variables answered by PodajZmiennaWydruku; data sets "frDBDataSet1" (the
    // current version only), "frDBDataSet2" (the print module's SrcN until a descendant rebinds
    // it) and "frDBDataSetUwagi" (the remarks), bound when a print starts.
    report::Report& frReport1();
    // The one-row copy of the current version the header data set shows.
    db::MemTable* NaglowekWydruku() const { return m_naglowekWydruku; }
    void PodlaczZbioryWydruku();

    // What the button rules read now (rights, flags and the current version of Wersje).
    StanPrzyciskow StanDoRegul() const;
    // The type counts as a balance type (BILJ, BILL, ZS, ST, FJ).
    static bool CzyTypBilansowy(const QString& typ);

    // ---- handlers of the controls (public so that tests and descendants can run them) ------
    virtual void BtnWeryfikujClick();
    virtual void BtnZakonczClick();
    virtual void BtnOtworzSprClick();
    virtual void BtnUsunSprClick();
    void BtnUwagiClick();
    void BtnMetkaClick();
    void BtnInfoClick();
    void BtnPomocClick();
    void BtnZamknijClick();

    // Closing: the final save unless ZapiszPrzyZamknieciu was turned off, the text still in a grid's
    // editor included; a save that fails keeps the window open.
    void done(int result) override;

protected:
    // The user's rights over the open report (read when the window first shows; a descendant that
    // sets its buttons up before showing reads them earlier).
    void UstalUprawnienia();
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The title bar's button and close() take the same road as the window's own closing.
    void closeEvent(QCloseEvent* event) override;

private:
    void UtworzUklad();
    void PodlaczZdarzenia();
    void PodlaczNaglowek();
    void OdlaczNaglowek();
    void PrzedRozwinieciemPaska();
    void PoZwinieciuPaska();

    QMetaObject::Connection m_zmianaNaglowka;
    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
    bool m_pokazany = false;
};
