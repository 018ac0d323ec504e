/*
 * Turns a text and a set of flag bits into a question and gives back one answer code.
 * PokazKomunikat has Zapytanie decode the flags into kind, caption, buttons and default, hands the
 * result to the current responder and checks the code that returns. ResponderOkna does the showing
 * unless another responder is installed through the shared pointer g_responder. At start-up the
 * shared widgets' question and failure handlers are pointed here too.
 */
#include "core/ui/PokazKomunikat.h"

#include "core/errors/ZglosBlad.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct Przycisk {
    int kod;
    QMessageBox::StandardButton standardowy;
    const char* tekst;
};

// Links each answer code to the Qt button that carries it and the Polish caption put on it. A code
// missing from this table gets no button in the box.
const Przycisk Przyciski[] = {
    {mrTak, QMessageBox::Yes, "&Tak"},          {mrNie, QMessageBox::No, "&Nie"},
    {mrOK, QMessageBox::Ok, "OK"},              {mrAnuluj, QMessageBox::Cancel, "Anuluj"},
    {mrPrzerwij, QMessageBox::Abort, "&Przerwij"}, {mrPonow, QMessageBox::Retry, "&Ponów"},
    {mrIgnoruj, QMessageBox::Ignore, "&Ignoruj"},
    {mrNieWszystkim, QMessageBox::NoToAll, "Nie dla &wszystkich"}, {mrTakWszystkim, QMessageBox::YesToAll, "Tak dla ws&zystkich"},
};

// The button bits, each with its buttons in their order.
const struct {
    int bit;
    QList<int> przyciski;
} ZestawyPrzyciskow[] = {
    {0x10, {mrOK}},
    {0x20, {mrTak, mrNie}},
    {0x40, {mrOK, mrAnuluj}},
    {0x80, {mrTak, mrNie, mrAnuluj}},
    {0x100, {mrPonow, mrAnuluj}},
    {0x200, {mrPrzerwij, mrPonow, mrIgnoruj}},
    {0x10000, {mrTak, mrNie, mrNieWszystkim, mrTakWszystkim}},
};

// The program's responder: a Qt message box with Polish buttons.
class ResponderOkna : public ResponderKomunikatow {
public:
    int Odpowiedz(const ZapytanieKomunikatu& z) override
    {
        // A QMessageBox needs a widgets application. Without one the text goes to the log and the
        // answer is mrInna, so the caller gets no consent by accident.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            qWarning("%s: %s", qUtf8Printable(z.tytul), qUtf8Printable(z.tekst));
            return mrInna;
        }
        QMessageBox::Icon ikona = QMessageBox::NoIcon;
        switch (z.rodzaj) {
        case 0x1: ikona = QMessageBox::Warning; break;
        case 0x2: ikona = QMessageBox::Critical; break;
        case 0x4: ikona = QMessageBox::Information; break;
        case 0x8: ikona = QMessageBox::Question; break;
        }
        QString tekst = z.tekst;
        // Callers may pass Windows line ends; Qt breaks lines on "\n" alone.
        tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QMessageBox okno(ikona, z.tytul, tekst);
        // Keeps text that happens to contain tags from being rendered as rich text.
        okno.setTextFormat(Qt::PlainText);
        okno.setWindowModality(Qt::ApplicationModal);
        if (z.flagi & 0x20000)
            okno.setWindowFlag(Qt::WindowStaysOnTopHint);

        QHash<QAbstractButton*, int> kody;
        // QMessageBox arranges its buttons by role, in the platform's order. This list keeps the
        // order asked for, which is what the index z.domyslny counts in.
        QList<QPushButton*> kolejne;
        for (int kod : z.przyciski)
            for (const Przycisk& p : Przyciski)
                if (p.kod == kod) {
                    QPushButton* b = okno.addButton(p.standardowy);
                    b->setText(QString::fromUtf8(p.tekst));
                    kody.insert(b, kod);
                    kolejne.append(b);
                }
        if (z.domyslny >= 0 && z.domyslny < kolejne.size())
            okno.setDefaultButton(kolejne.at(z.domyslny));
        okno.exec();
        // Closed without a button: the same as Cancel.
        if (!okno.clickedButton())
            return mrAnuluj;
        // Answers with the program's own code, not Qt's StandardButton value.
        return kody.value(okno.clickedButton(), mrInna);
    }
};

// Not owned: nothing here deletes it, so an installed responder must stay alive until another one
// or nullptr is installed.
ResponderKomunikatow* g_responder = nullptr;

ResponderKomunikatow& Responder()
{
    static ResponderOkna wlasny;
    return g_responder ? *g_responder : wlasny;
}

ZapytanieKomunikatu Zapytanie(const QString& tekst, int flagi, const QString& tytul)
{
    ZapytanieKomunikatu z;
    z.tekst = tekst;
    z.flagi = flagi;
    // The lowest kind bit wins, so flags 0x1 | 0x8 give a warning. With none of the four bits the
    // kind stays 0 and the box has no icon.
    for (int bit : {0x1, 0x2, 0x4, 0x8})
        if (flagi & bit) {
            z.rodzaj = bit;
            break;
        }
    if (!tytul.isEmpty())
        z.tytul = tytul;
    else
        switch (z.rodzaj) {
        case 0x1: z.tytul = QStringLiteral("OSTRZEŻENIE"); break;
        case 0x2: z.tytul = QStringLiteral("BŁĄD"); break;
        case 0x4: z.tytul = QStringLiteral("INFORMACJA"); break;
        case 0x8: z.tytul = QStringLiteral("POTWIERDZENIE"); break;
        default: z.tytul = QGuiApplication::applicationDisplayName();
        }
    // Several button bits add up without repeats: 0x20 | 0x80 gives Tak, Nie, Anuluj, because the
    // second set contributes only Anuluj.
    for (const auto& zestaw : ZestawyPrzyciskow)
        if (flagi & zestaw.bit)
            for (int kod : zestaw.przyciski)
                if (!z.przyciski.contains(kod))
                    z.przyciski.append(kod);
    // A box must have something to press, so flags without a button bit get a lone OK.
    if (z.przyciski.isEmpty())
        z.przyciski = {mrOK};
    // The bits name the second, third or fourth button, counted from 0. With 0x20 | 0x800 the
    // index is 1, which is Nie; with 0x10 | 0x1000 the index 2 lies beyond the single OK and falls
    // back to 0.
    const int domyslny = flagi & 0x800 ? 1 : flagi & 0x1000 ? 2 : flagi & 0x2000 ? 3 : 0;
    z.domyslny = domyslny < z.przyciski.size() ? domyslny : 0;
    return z;
}

} // namespace

void UstawResponderKomunikatow(ResponderKomunikatow* responder)
{
    g_responder = responder;
}

ResponderKomunikatow* AktualnyResponderKomunikatow()
{
    return g_responder;
}

void SygnalDzwiekowy()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}

int PokazKomunikat(const QString& tekst, int flagi, const QString& tytul)
{
    if (flagi & 0x40000)
        SygnalDzwiekowy();
    const int kod = Responder().Odpowiedz(Zapytanie(tekst, flagi, tytul));
    // A responder may return any number; whatever lies outside 0 to 9 becomes mrInna, so callers
    // only meet codes of KodOdpowiedzi.
    return kod >= mrTak && kod <= mrTakWszystkim ? kod : mrInna;
}

namespace {
// The shared widgets ask and report through the program's own boxes.
const bool g_pytaniaWidzetow = [] {
    // Only Tak counts as consent. Nie, a closed box and mrInna all give false.
    ui::setAskHandler([](const QString& pytanie) { return PokazKomunikat(pytanie, 0x8 | 0x20) == mrTak; });
    ui::setFailureHandler([] { ZglosWyjatekAbort(QStringLiteral("ui"), true); });
    return true;
}();
} // namespace
