#pragma once
// What the entry windows of the older Rb-Z and Rb-N layouts (periods ending before 2008) share: a
// plain dialog laid out like the shared entry window (version band, report date, unit and label
// buttons, the error line and the bottom bar), over the one-row tables of TdtmSprawQV_ZN. The
// version band, the button rules, saving on closing, verification, approval, correction, deleting
// and reopening a version, the remarks, the group sums and the printout are here; each window adds
// its cells (and the Rb-Z window its lists) and says where it differs.

#include "platform/ui/Dialog.h"

#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QToolButton;
class TdtmSprawQV_ZN;
class TPasekPrzyciskow;
class TPasekWersji;

namespace db {
class DataSource;
class MemTable;
} // namespace db

namespace report {
class Report;
}

namespace ui {
class FieldDateEdit;
}

class TFrmInpZNPrzed2008QV : public ui::Dialog {
    Q_OBJECT
public:
    // typ: "Z" or "N".
    TFrmInpZNPrzed2008QV(const QString& typ, QWidget* parent = nullptr);
    ~TFrmInpZNPrzed2008QV() override;

    // ---- controls ----------------------------------------------------------------------------
    TPasekWersji* BandWybS = nullptr;
    ui::FieldDateEdit* EdDataS = nullptr;     // "Data sprawozdania"
    QToolButton* BtnInfo = nullptr;           // "Informacje o j.s.t."
    QPlainTextEdit* EdBl = nullptr;
    TPasekPrzyciskow* Przyciski = nullptr;

    // ---- state -------------------------------------------------------------------------------
    const QString TypSpr;
    bool ZBufora = false;                     // opened from the import wizard
    bool Grupa = false;                       // the unit is a group
    bool MozeModyfikowac = false;
    bool EdycjaJednostki = false;
    bool MozeZamykac = false;
    bool MozeUsuwac = false;
    bool ZapiszPrzyZamknieciu = true;
    TdtmSprawQV_ZN* Modul = nullptr;

    bool WersjaOtwarta() const;
    // The user may modify and the version is open.
    bool Edycja() const;

    // After every change of version or header: formats, editability, buttons.
    void SetInpProp();
    void UstawPrzyciski();
    void ZapiszNaglowek();
    // Posts what is pending (a list row's checks can stop it: the exception goes on) and, when the
    // user may modify an open version, writes the report.
    virtual void ZapiszSprawozdanie(bool SumaKontrolna) = 0;
    void ZapiszWszystko();
    // The version's rows loaded again (after a change of version, a correction or a reopening).
    virtual void WczytajDane() = 0;
    // The members' sums of a group unit into the window's tables; saved with `zapisz`.
    void WstawSumyZGrupy(bool zapisz);

    // ---- commands ----------------------------------------------------------------------------
    void BtnWeryfikujClick();
    void BtnZakonczClick();
    void BtnKorClick();
    void btnUsunSprClick();
    void btnOtworzSprClick();
    void BtnViewClick();
    void SpeedButton2Click();
    void btnCloseBezZapisuClick();

    report::Report& frReport1();
    // The template loaded when the window was shown (empty when it could not be loaded).
    QString Szablon;

    void done(int result) override;

protected:
    // The window's middle part between the top bar and the error line.
    void UlozOkno(QWidget* srodek);
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

    // ---- what each window fills in -----------------------------------------------------------
    virtual db::MemTable* TabelaDanych() const = 0;          // MemZ2 / MemN2
    virtual db::DataSource* ZrodloDanych() const = 0;        // SrcZ2 / SrcN2
    virtual QString NazwaSzablonu() const = 0;               // the template valid for the period
    virtual void PodlaczTabele() = 0;                        // binders and handlers, at showing
    virtual void OdlaczTabele() {}
    virtual void UstawFormatyIEdycje(bool edycja) = 0;       // part of SetInpProp
    virtual void PostawPierwszePole() = 0;                   // focus on the first cell when writable
    virtual bool LiczZbiorcze() = 0;
    // The tables posted with their before-post handlers before the remark dialog.
    virtual void ZapiszDoUwag() = 0;
    // The print data sets on top of the header and the remarks.
    virtual void PodlaczZbioryWydruku(report::Report& raport) = 0;
    virtual void PrzedPodgladem(report::Report&) {}
    // Rb-N asks for the addressee before saving; Rb-Z after.
    virtual bool AdresatPrzedZapisem() const = 0;
    // Rb-Z may open the template designer under the "frf" switch; Rb-N only previews.
    virtual bool ProjektantSzablonu() const = 0;
    // The edits whose key-down the window takes (Enter, arrows); Rb-Z's pages, Rb-N's area.
    virtual void KlawiszPola(QWidget* pole, int& klawisz, Qt::KeyboardModifiers modyfikatory) = 0;

    // Fills the empty amounts of the one row (from the field `od`, counted from 1) with 0, the row
    // added when missing, and posts it.
    static void PrzygotujWiersz(db::MemTable* tabela, int od);

private:
    void UtworzUklad();
    void PodlaczPrzyciski();
    void FormShow();
    void OdlaczZdarzenia();

    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
    QMetaObject::Connection m_zmianaNaglowka;
    bool m_pokazany = false;
    bool m_podlaczone = false;
    bool m_obslugaNaglowka = false;
    QWidget* m_gora = nullptr;
};

// The opener both windows share: the report of type `typ` ("Z" or "N") of the current unit and
// period, or of the import wizard's buffer, in the window `utworz` makes.
void OtworzOknoZN2(const QString& typ, bool ZBufora, int IdBufora, const std::function<std::unique_ptr<TFrmInpZNPrzed2008QV>()>& utworz);
