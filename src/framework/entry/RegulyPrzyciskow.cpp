/*
 * Turns the rights, dates and mode of the current version into one button layout and writes that
 * layout to the bar and the band. RegulyPrzyciskow only computes, so the same input gives the same
 * answer; ZastosujUklad is the part that touches controls. The date tests share one boundary day,
 * compared strictly on both sides.
 */
#include "framework/entry/RegulyPrzyciskow.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"

#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"

#include <QDate>
#include <QPushButton>

namespace {

const QDate GranicaZatwierdzenia(1999, 1, 1);

QDate DataZPola(const QVariant& v)
{
    // toDate drops the time of day, so 1999-01-01 14:00 counts as the boundary day itself; a value
    // that is no date becomes an invalid QDate, which reads as open.
    return v.isNull() ? QDate() : v.toDate();
}

} // namespace

bool CzyDataOtwarta(const QVariant& dataZak)
{
    const QDate d = DataZPola(dataZak);
    return !d.isValid() || d < GranicaZatwierdzenia;
}

bool CzyDataZatwierdzona(const QVariant& dataZak)
{
    const QDate d = DataZPola(dataZak);
    return d.isValid() && d > GranicaZatwierdzenia;
}

bool CzyDataWyslania(const QVariant& dataWyslania)
{
    const QDate d = DataZPola(dataWyslania);
    return d.isValid() && d > GranicaZatwierdzenia;
}

UkladPrzyciskow RegulyPrzyciskow(const StanPrzyciskow& s)
{
    UkladPrzyciskow u;
    const bool otwarta = CzyDataOtwarta(s.DataZak);
    if (s.TrybBufora) {
        // The matching enabled flags keep their default of false, so the hidden buttons are
        // disabled too.
        u.UsunWidoczny = u.KorektaWidoczna = u.ZatwierdzWidoczny = false;
        u.NawigatorAktywny = false;
    } else {
        u.UsunAktywny = s.MozeUsuwac;
        u.KorektaAktywna = s.MozeModyfikowac && s.EdycjaJednostki && s.MoznaKorygowac;
        // With full rights an empty DATAZAK enables "Zatwierdź" and the navigator; with 2024-03-31
        // both are off and the check button reads "Błędy".
        u.ZatwierdzAktywny = s.MozeZamykac && otwarta && s.MozeModyfikowac;
        u.NawigatorAktywny = s.MozeModyfikowac && otwarta;
    }
    u.TytulWeryfikacji = otwarta && s.MozeModyfikowac ? QStringLiteral("Weryfikacja") : QStringLiteral("Błędy");
    u.EtykietaKorektyWidoczna = s.Wersja > 0;
    u.TekstKorekty = u.EtykietaKorektyWidoczna ? QStringLiteral("Korekta %1").arg(s.Wersja) : QString();
    u.OtworzWidoczny = s.OtwieranieZak && !s.CzastkoweWlaczone;
    // A buffered copy is never reopened: its key names a version of the main tables that may be
    // another report altogether.
    u.OtworzAktywny = u.OtworzWidoczny && !s.TrybBufora && s.OstatniaWersja && CzyDataZatwierdzona(s.DataZak) &&
                      !CzyDataWyslania(s.DataWyslania) && s.MozeZamykac;
    return u;
}

void ZastosujUklad(const UkladPrzyciskow& u, TPasekPrzyciskow& p, TPasekWersji* pasekWersji)
{
    // The bar's controls must already exist, since none is tested; only the band may be missing.
    p.btnUsunSpr->setVisible(u.UsunWidoczny);
    p.btnUsunSpr->setEnabled(u.UsunAktywny);
    p.BtnKor->setVisible(u.KorektaWidoczna);
    p.BtnKor->setEnabled(u.KorektaAktywna);
    p.BtnZakoncz->setVisible(u.ZatwierdzWidoczny);
    p.BtnZakoncz->setEnabled(u.ZatwierdzAktywny);
    p.DBNavigator1->setEnabled(u.NawigatorAktywny);
    p.BtnWeryfikuj->setText(u.TytulWeryfikacji);
    p.btnOtworzSpr->setVisible(u.OtworzWidoczny);
    p.btnOtworzSpr->setEnabled(u.OtworzAktywny);
    if (pasekWersji)
        pasekWersji->UstawKorekte(u.EtykietaKorektyWidoczna, u.TekstKorekty);
}
