#pragma once
// What the Rb-PDP and lost-incomes windows do alike: the opener (only in the half-year and the year)
// and TFrmInpPUQV, the entry-form base over the module's one row: its table bound, posted and
// completed before a save, the amount edits editable only on an open version, the print through a
// template of the period with the addressee asked first, and the electronic-signature action.

#include "reports/liabilities_receivables/one_row/dmSprawQV_PU.h"

#include "framework/entry/FrmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QPushButton;
class QWidget;

namespace ui {
class FieldLineEdit;
}

class TPozycjeWydruku;

// The base of the Rb-PDP ("P") and lost-incomes ("U") windows.
class TFrmInpPUQV : public TFrmInpQV {
    Q_OBJECT
public:
    TFrmInpPUQV(const QString& typ, QWidget* parent = nullptr);

    bool Kreator = false;   // the report sits in the import buffer
    QPushButton* BtnEPodpis = nullptr;
    QAction* ActionPodpis = nullptr;

    // The module's row of the type (MemP2 or MemU2), its source and its print data set.
    db::MemTable* TabelaDanych() const;
    db::DataSource* ZrodloDanych() const;
    TPozycjeWydruku* PozycjeWydruku() const;
    // Every amount edit of the window, and those of the layout on screen.
    virtual QList<ui::FieldLineEdit*> WszystkieEdycje() const = 0;
    virtual QList<ui::FieldLineEdit*> EdycjeUkladu() const = 0;
    // Whether the version may be edited now (open, with the right to modify).
    bool CzyEdytowalna() const;

    void BtnViewClick() override;
    void PrzygotujDoZapisu() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void PrzygotujWydruk() override;
    void OdswiezWidok() override;
    void ZapiszPrzedUsunieciem() override;

    // The template of the period (kind 0 ordinary, 1 electronically signed) into the report.
    virtual bool WczytajSzablon(int rodzaj);
    virtual QString SzablonOkresu(int rodzaj) const = 0;
    void ActionPodpisExecute();
    // The action and its button follow the main window's switch: shown unless it is negative,
    // usable only at 0.
    void ActionPodpisUpdate();

protected:
    void showEvent(QShowEvent* event) override;
    // Once, when the window is first shown (after the base's showing).
    virtual void PoPokazaniu() {}

private:
    // The print: the template loaded, the addressee confirmed (1), then the print itself; a template
    // that does not load or a cancelled addressee stops without printing.
    void Drukuj(int rodzaj, const std::function<void()>& drukuj);

    bool m_pokazany = false;
};

namespace oknopu {

// The current period is the half-year or the year; otherwise the error box
// "Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym." and false.
bool OkresObslugiwany();

// Opens the window of type "P" or "U" over the module's table `tabela` (made writable again when
// the module already exists): with Kreator the report of the buffer slice IdBufora.
template <typename Okno>
void OtworzOkno(const QString& typ, bool Kreator, int IdBufora, std::function<void(Okno&)> ustaw = nullptr)
{
    if (!OkresObslugiwany())
        return;
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.TrybBufora = Kreator;
    otwarcie.IdBufora = IdBufora;
    const auto zapisywalna = [typ] {
        if (dtmSprawQV_PU)
            (typ == QLatin1String("P") ? dtmSprawQV_PU->MemP2 : dtmSprawQV_PU->MemU2)->SetReadOnly(false);
    };
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [zapisywalna](OtwarcieSprawozdania&) {
        zapisywalna();
        return true;
    };
    kroki.UtworzFormularz = [Kreator, ustaw](const OtwarcieSprawozdania&, const StanOtwartegoSprawozdania& s) {
        auto forma = std::make_unique<Okno>();
        forma->Kreator = Kreator;
        forma->TrybBufora = Kreator;
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        if (ustaw)
            ustaw(*forma);
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}

// The current period's year ("03").
QString RokOkresu();

} // namespace oknopu
