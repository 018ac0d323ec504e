// The recount of the errors of the chosen unit's current reports, type by type.

#include "MainForm.h"

#include "core/services/Konfiguracja.h"
#include "core/data/ListyJednostek.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/ProgressDlg.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>

namespace {

// Recounts the errors of the chosen unit's current reports and sums them up in one message. The
// click handler walks this list of types and calls PrzeliczBledyTypu for those whose box is
// checked; that method runs the registered verification on each stored report and reads the
// resulting counters back from the report header. Both share m_liczniki for the totals and the
// stop flag, and m_pasekPrzeliczenia for the progress bar. The verification has to be registered
// before the first recount.
const char* const kKolejnoscPrzeliczania[] = {"D",    "W",    "Z",    "N",    "P",    "RB30", "RB31",
                                              "RB32", "RB33", "RB34", "RB50", "RBZZ", "PRBN", "PRBZ"};

WeryfikacjaSprawozdania& Weryfikacja()
{
    static WeryfikacjaSprawozdania weryfikacja;
    return weryfikacja;
}

} // namespace

// Replaces the single registered verification; passing an empty function makes the recount
// unavailable again.
void UstawWeryfikacjeSprawozdan(WeryfikacjaSprawozdania weryfikacja)
{
    Weryfikacja() = std::move(weryfikacja);
}

void TMainForm::btnPrzeliczBledyClick()
{
    // An override cursor needs a QApplication. The result is kept so that the restore at the end
    // matches the set made here, as override cursors form a stack.
    const bool kursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (kursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Totals start from zero on each click, which also clears Przerwane left by an earlier stopped
    // run.
    m_liczniki = {};
    auto* postep = new TfrmProgress(this);
    postep->setWindowTitle(QStringLiteral("Przeliczanie błędów..."));
    postep->show();
    m_pasekPrzeliczenia = postep->ProgressBar;
    // The try surrounds both loops, so an exception in one type ends the recount for the remaining
    // types as well, and the code after it still closes the progress window.
    try {
        // The types in the recount's own order, which is not the order of the boxes in the group.
        for (const char* typ : kKolejnoscPrzeliczania)
            for (QCheckBox* cb : cbPrzeliczanie)
                if (cb->property("typ").toString() == QLatin1String(typ) && cb->isChecked() && !m_liczniki.Przerwane)
                    PrzeliczBledyTypu(QString::fromLatin1(typ));
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.btnPrzeliczBledyClick"));
    }
    // The bar belongs to the progress window, so the pointer is cleared before the window is
    // deleted and cannot dangle.
    m_pasekPrzeliczenia = nullptr;
    postep->hide();
    delete postep;
    // The totals gathered so far, also after an error.
    const LicznikiPrzeliczenia& l = m_liczniki;
    const QString brak = QStringLiteral("Brak ") + QString::number(l.Brak) + QStringLiteral(" sprawozdań zaznaczonych typów.");
    if (l.Przeliczone > 0)
        PokazKomunikat(QStringLiteral("Przeliczono ") + QString::number(l.Przeliczone) + QStringLiteral(" sprawozdań i wykryto: ") +
                       QStringLiteral("\r\n") + QString::number(l.Bledy) + QStringLiteral(" błędów, ") + QStringLiteral("\r\n") +
                       QString::number(l.Krytyczne) + QStringLiteral(" błędów krytycznych") + QStringLiteral("\r\n") +
                       QString::number(l.Ostrzezenia) + QStringLiteral(" ostrzeżeń.") + QStringLiteral("\r\n") + brak);
    else
        PokazKomunikat(QStringLiteral("Nie przeliczono żadnego sprawozdania.\r\n") + brak);
    // The refresh has its own try, so that a failure here still reaches the cursor restore below.
    try {
        OdswiezListy();
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TMainForm.btnPrzeliczBledyClick"));
    }
    if (kursor)
        QApplication::restoreOverrideCursor();
}

// Adds one type's results to m_liczniki without resetting them, so successive calls accumulate. A
// row with a negative WERSJA counts as missing and is not verified: for versions -1, 0 and 2, Brak
// grows by 1 and Przeliczone by 2.
void TMainForm::PrzeliczBledyTypu(const QString& typ)
{
    db::MemTable* m = m_dane.MemMain;
    if (!m_dane.Baza || !m || !m->Active())
        return;
    // The current reports of the chosen unit and period of this type.
    db::SqlQuery akt(m_dane.Baza);
    akt.SetSQL(QStringLiteral("SELECT IDSPRAW, WERSJA FROM QVSPRAWAKT WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND ROK = :ROK "
                              "AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND TYPSPR = :TYPSPR ORDER BY PODTYP, IDSPRAW"));
    for (const char* pole : {"ID_QV", "ID_VEK", "ROK", "OKRES"})
        akt.ParamByName(QString::fromLatin1(pole)).SetValue(m->FieldByName(QString::fromLatin1(pole)).Value());
    akt.ParamByName(QStringLiteral("OKRES2")).SetValue(m->FieldByName(QStringLiteral("Okres2")).Value());
    akt.ParamByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    akt.Open();
    for (; !akt.Eof(); akt.Next()) {
        if (akt.FieldByName(QStringLiteral("WERSJA")).AsInteger() < 0) {
            ++m_liczniki.Brak;
            continue;
        }
        // Tested inside the loop, so the message appears only when there is a report to verify.
        // Przerwane then keeps the caller from trying further types, and the message is shown
        // once.
        if (!Weryfikacja()) {
            PokazKomunikat(TekstFunkcjiNiedostepnej(), 0x14);
            m_liczniki.Przerwane = true;
            return;
        }
        ZadanieWeryfikacji z;
        z.IdSpraw = akt.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        z.Typ = typ;
        z.TypVek = m->FieldByName(QStringLiteral("TYPVEK")).AsString();
        z.PlikSkryptu = QDir(Konfiguracja ? Konfiguracja->KatalogProgramu : QString()).filePath(QStringLiteral("definicjaQV.pas"));
        z.IdVek = m->FieldByName(QStringLiteral("ID_VEK")).AsInteger();
        z.Pasek = m_pasekPrzeliczenia;
        // The call must finish before the header is queried below, because the totals come from
        // the counters stored in the database and not from a return value.
        Weryfikacja()(z);

        db::SqlQuery naglowek(m_dane.Baza);
        naglowek.SetSQL(QStringLiteral("SELECT COUNTB, COUNTI, COUNTO FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"));
        naglowek.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(z.IdSpraw);
        naglowek.Open();
        ++m_liczniki.Przeliczone;
        // A report whose header row is not found still counts as recounted but adds no errors.
        if (!naglowek.IsEmpty()) {
            m_liczniki.Bledy += naglowek.FieldByName(QStringLiteral("COUNTB")).AsInteger();
            m_liczniki.Krytyczne += naglowek.FieldByName(QStringLiteral("COUNTI")).AsInteger();
            m_liczniki.Ostrzezenia += naglowek.FieldByName(QStringLiteral("COUNTO")).AsInteger();
        }
    }
}
