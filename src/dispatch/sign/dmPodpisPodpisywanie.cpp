// Signing: one report interactively, many with one PIN. Each signature is verified over the stored
// XML before anything is stored, and the signature rows of every part are stored together with
// CZY_EPODPISANE in one transaction.

#include "dmPodpis.h"

#include "fmPodpisPIN.h"
#include "fmSprawdz.h"
#include "uPodpis.h"

#include "dispatch/xml/PlikXml.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/sign/XmlSignature.h"

#include <QComboBox>
#include <QPointer>
#include <QXmlStreamReader>

namespace dm_podpis_podpisywanie {

// Heads the text of every error PrzekazDalej passes on, from the batch signing and the interactive
// one alike.
const char* const kMiejscePodpisz = "{5D3A9C71-0E24-4B8F-A1C6-93E7B2D4F104}";

// Only shows the message; the caller still has to return its own refusal.
void Blad(const QString& tekst)
{
    PokazKomunikat(tekst, 0x2 | 0x10);
}

// For use inside a catch block, where there is an exception whose text can be read. Callers
// receive a plain Exception with the marker, a line break and the old text, so the original type
// is lost to them. Being noreturn, it lets the bool methods end their catch branch without a
// return value.
[[noreturn]] void PrzekazDalej()
{
    throw Exception(QLatin1String(kMiejscePodpisz) + QStringLiteral("\r\n") + TekstWyjatku());
}

// The URIs of the references the signature's SignedInfo makes.
QStringList Referencje(const QString& podpis)
{
    QStringList uri;
    QXmlStreamReader r(podpis);
    // Reference elements can also stand outside SignedInfo, for instance in a manifest, and those
    // must not count as signed content. name() gives the local name, so a prefixed ds:Reference
    // matches as well.
    bool wSignedInfo = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("SignedInfo"))
            wSignedInfo = true;
        else if (r.isEndElement() && r.name() == QLatin1String("SignedInfo"))
            wSignedInfo = false;
        else if (wSignedInfo && r.isStartElement() && r.name() == QLatin1String("Reference"))
            uri << r.attributes().value(QLatin1String("URI")).toString();
    }
    // XML that breaks off gives an empty list even when some URIs were already collected, so
    // SprawdzPodpis refuses such a signature.
    return r.hasError() ? QStringList() : uri;
}

// Empty when the signature holds over the stored XML, else why not: the verifier's rules with the
// program's trusted roots, a reference to the report's own element, a signing time of today and a
// certificate valid at that moment. kwalifikowany: whether the signer's certificate declares itself
// qualified.
QString SprawdzPodpis(const QString& xml, const QString& element, const QString& podpis, bool& kwalifikowany)
{
    sign::VerifyOptions opcje;
    opcje.trusted = sign::trustSetting();
    // The package is built by the same PaczkaWeryfikacji that WeryfikujPodpis uses for the
    // external verifier, so both check a signature over the stored XML in the same wrapping.
    const sign::VerifyResult w = sign::verifySignature(PaczkaWeryfikacji(xml, podpis), 0, opcje);
    // Set before the refusals below, so the caller may rely on it only when the returned text is
    // empty.
    kwalifikowany = w.qualified;
    if (!w.verified)
        return w.reason;
    // The element id may be stored with or without its '#': "Raport" and "#Raport" both become
    // "#Raport", the form a reference within the same document has.
    const QString odwolanie = element.startsWith(QLatin1Char('#')) ? element : QLatin1Char('#') + element;
    // A signature can be valid and still cover some other element, so a reference must equal the
    // report's own one exactly.
    if (!Referencje(podpis).contains(odwolanie))
        return QStringLiteral("Podpis nie obejmuje treści sprawozdania.");
    // The day is compared in local time: 22:30 UTC is already 00:30 of the next day at UTC+2. A
    // missing or unreadable time gives an invalid date, which never equals today, and is refused
    // too.
    if (w.signingTime.toLocalTime().date() != QDate::currentDate())
        return QStringLiteral("Czas złożenia podpisu nie jest dzisiejszy.");
    // Both ends count as valid: a time equal to notBefore or notAfter passes.
    if (w.signingTime < w.notBefore || w.signingTime > w.notAfter)
        return QStringLiteral("Certyfikat nie był ważny w chwili złożenia podpisu.");
    return QString();
}

// The module's PIN dialog is the given one for as long as this lives: the library calls take the
// PIN from it.
class DialogWywolania {
public:
    // The old pointer is remembered before the body replaces it. The dialog is only borrowed;
    // nothing here deletes it.
    DialogWywolania(TfrmPodpisPIN*& miejsce, TfrmPodpisPIN* dialog) : m_miejsce(miejsce), m_poprzedni(miejsce)
    {
        m_miejsce = dialog;
    }
    // Runs on exceptions too, so the module never keeps pointing at a dialog that belongs to the
    // caller.
    ~DialogWywolania() { m_miejsce = m_poprzedni; }

private:
    TfrmPodpisPIN*& m_miejsce;
    TfrmPodpisPIN* m_poprzedni;
};

} // namespace dm_podpis_podpisywanie

// Returns an empty text when the report may be signed, else the first reason found, checked in
// this order: logged-in user, existing report, approval, right to the unit. It shows nothing
// itself, so PodpiszSprawozdanie can call it inside a transaction and show the reason after the
// commit.
QString TdtmPodpis::PowodOdmowyPodpisu(int idSpraw)
{
    if (CurrentUserID().isEmpty())
        return QStringLiteral("Podpisywanie sprawozdań wymaga zalogowanego użytkownika.");
    db::SqlQuery q(Baza());
    q.SetSQL(QStringLiteral("SELECT ID_QV, DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"));
    q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
    q.Open();
    if (q.IsEmpty())
        return QStringLiteral("Nie znaleziono sprawozdania do podpisu.");
    if (!sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
        return QStringLiteral("Podpisać można tylko zatwierdzone sprawozdanie.");
    // The unit comes from the report's own row, not from the caller, so a wrong number cannot
    // borrow another unit's right.
    if (!HasUnitRight(q.FieldByName(QStringLiteral("ID_QV")).AsInteger()))
        return QStringLiteral("Brak uprawnień do jednostki tego sprawozdania.");
    return QString();
}

// The interactive form of the check, which shows the reason. It runs before the window opens and
// again in Podpisz, since the report may change while the window stands open.
bool TdtmPodpis::SprawozdanieDoPodpisu(int idSpraw)
{
    const QString powod = PowodOdmowyPodpisu(idSpraw);
    if (!powod.isEmpty())
        dm_podpis_podpisywanie::Blad(powod);
    return powod.isEmpty();
}

// Searches whatever rows OtworzXml or OtworzPodpisy last opened, so the right part must be opened
// first. It moves the cursor of QueryXML and fills czesc only on success.
bool TdtmPodpis::ZnajdzXml(CzescDoPodpisu& czesc) const
{
    if (!QueryXML->Active())
        return false;
    for (QueryXML->First(); !QueryXML->Eof(); QueryXML->Next()) {
        // The column is trimmed, so a TYP of blanks matches the empty letter of a report without
        // parts.
        if (QueryXML->FieldByName(QStringLiteral("TYP")).AsString().trimmed() != czesc.Czesc)
            continue;
        const QString xml = QueryXML->FieldByName(QStringLiteral("WYEKSPORTOWANY_XML")).AsString();
        // A row without its text counts as missing, which lets PrzygotujCzesci export the part
        // again.
        if (xml.isEmpty())
            continue;
        czesc.Xml = xml;
        czesc.Element = QueryXML->FieldByName(QStringLiteral("XMLELEMENTID")).AsString().trimmed();
        czesc.IdXml = QueryXML->FieldByName(QStringLiteral("ID_SPRAWXML")).AsInteger();
        return true;
    }
    return false;
}

// All or nothing: when "D" is found but "W" is not, the list is emptied and the result is false.
// It neither exports nor shows anything, because PodpiszSprawozdanie calls it inside its read
// transaction.
bool TdtmPodpis::ZnajdzZapisaneCzesci(int idSpraw, bool wCzesciach, QList<CzescDoPodpisu>& czesci)
{
    czesci.clear();
    // In parts the loop goes through "D" and then "W"; otherwise it runs once with an empty
    // letter, which stands for the whole report.
    const QStringList litery = wCzesciach ? QStringList{QStringLiteral("D"), QStringLiteral("W")} : QStringList{QString()};
    for (const QString& litera : litery) {
        CzescDoPodpisu c;
        c.Czesc = litera;
        OtworzXml(idSpraw, litera);
        if (!ZnajdzXml(c)) {
            czesci.clear();
            return false;
        }
        czesci.append(c);
    }
    return true;
}

// For each part it opens the rows, looks for the XML, exports it when missing and looks again. On
// false the list may be incomplete, for example holding "D" when the export of "W" failed, so
// callers must give up and not use it. tylkoXml leaves out the signature rows, which the batch
// signing does not read.
bool TdtmPodpis::PrzygotujCzesci(int idSpraw, bool wCzesciach, QList<CzescDoPodpisu>& czesci, bool tylkoXml)
{
    czesci.clear();
    const auto otworz = [this, idSpraw, tylkoXml](const QString& litera) {
        if (tylkoXml)
            OtworzXml(idSpraw, litera);
        else
            OtworzPodpisy(idSpraw, litera);
    };
    // In parts with the XML alone, each part's own opening is the only one needed.
    if (!tylkoXml || !wCzesciach)
        otworz(QString());
    const QStringList litery = wCzesciach ? QStringList{QStringLiteral("D"), QStringLiteral("W")} : QStringList{QString()};
    for (const QString& litera : litery) {
        CzescDoPodpisu c;
        c.Czesc = litera;
        if (wCzesciach)
            otworz(litera);
        if (!ZnajdzXml(c)) {
            try {
                // Only BladPlikuXml is turned into a message here; other exceptions go up to the
                // catch of the signing method.
                EksportujXML(idSpraw, litera);
            } catch (const BladPlikuXml& e) {
                // A text of the report the signed document could not hold as it stands: nothing is
                // stored and nothing signed.
                dm_podpis_podpisywanie::Blad(e.Tekst() + QStringLiteral(" Sprawozdanie nie zostało podpisane."));
                return false;
            }
            // The rows were opened before the export, so they are opened again to bring in the new
            // one.
            otworz(litera);
            if (!ZnajdzXml(c)) {
                dm_podpis_podpisywanie::Blad(QStringLiteral("Nie udało się przygotować treści XML sprawozdania do podpisu. "
                                                            "Sprawozdanie nie zostało podpisane."));
                return false;
            }
        }
        czesci.append(c);
    }
    return true;
}

// Works in two passes: all parts are signed and verified first, and only then does the transaction
// begin. A refusal of "W" therefore leaves "D" unsaved as well, and no transaction stays open
// while the card is at work.
bool TdtmPodpis::PodpiszIZapisz(int idSpraw, const QList<CzescDoPodpisu>& czesci, const Poswiadczenia& p)
{
    using namespace dm_podpis_podpisywanie;
    if (Biblioteka.isEmpty())
        CzytajBiblioteke();
    QStringList podpisy;
    QList<bool> kwalifikowane;
    for (const CzescDoPodpisu& c : czesci) {
        // No message on an empty result: the library call has already told the user why.
        const QString wynik = PodpiszFragment(c.Xml, p.Profil, c.Element, Biblioteka);
        if (wynik.isEmpty())
            return false;
        const QString podpis = WytnijPodpis(wynik);
        if (podpis.isEmpty()) {
            Blad(QStringLiteral("Biblioteka podpisu nie zwróciła podpisu sprawozdania. Podpis nie został zapisany."));
            return false;
        }
        bool kwalifikowany = false;
        const QString powod = SprawdzPodpis(c.Xml, c.Element, podpis, kwalifikowany);
        if (!powod.isEmpty()) {
            Blad(QStringLiteral("Podpis sprawozdania nie został zweryfikowany i nie został zapisany: ") + powod);
            return false;
        }
        // Both lists grow together, one entry for each part, because the inserts below read them
        // by the part's index.
        podpisy << podpis;
        kwalifikowane << kwalifikowany;
    }

    db::Connection* baza = Baza();
    // commit() is reached only after every insert and the update, so an exception from one of them
    // skips it.
    db::Transaction t(baza);
    for (int i = 0; i < czesci.size(); ++i) {
        const CzescDoPodpisu& c = czesci.at(i);
        // The values are bound by position and must keep the order of the columns. A report
        // without parts gets NULL in TYP, not an empty text. DATA_WAZNOSCI receives the day of
        // signing, which the window lists as "Data podpisu".
        baza->exec(QStringLiteral("INSERT INTO QVSPRAWOZDEPODPIS (IDSPRAW, ID_SPRAWXML, TYP, DANE, ROLA, PODPISUJACY, "
                                  "DATA_WAZNOSCI, CZY_KWALIFIKOWANY, ZUPOWAZNIENIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {idSpraw, c.IdXml, c.Czesc.isEmpty() ? QVariant() : QVariant(c.Czesc), podpisy.at(i), p.Rola, p.Nazwa,
                    Dzisiaj(), kwalifikowane.at(i) ? 1 : 0, p.ZUpowaznienia});
    }
    // Marks every XML row of the report, chosen by IDSPRAW alone, not just the rows signed above.
    baza->exec(QStringLiteral("UPDATE QVSPRAWOZDXML SET CZY_EPODPISANE = 1 WHERE IDSPRAW = ?"), {idSpraw});
    t.commit();
    return true;
}

// Asks for the PIN once for a whole batch. The returned dialog still belongs to the module and
// lives until ZwolnijPIN; null means the user cancelled or the card check failed, and then the
// dialog is already released.
TfrmPodpisPIN* TdtmPodpis::PodajPIN()
{
    ZwolnijPIN();
    frmPodpisPIN = new TfrmPodpisPIN;
    WczytajProfile();
    if (frmPodpisPIN->exec() != QDialog::Accepted) {
        ZwolnijPIN();
        return nullptr;
    }
    Profil = frmPodpisPIN->Profil();
    // The card is tried only after a Yes; any other answer goes on without the check. The dialog
    // must already exist here, because the library takes the PIN from it during SprawdzKarte.
    if (PokazKomunikat(QStringLiteral("Czy sprawdzić kartę?"), 0x8 | 0x20) == mrTak
        && SprawdzKarte(Profil, Biblioteka).isEmpty()) {
        PokazKomunikat(QStringLiteral("Karta nie została zweryfikowana, nie można podpisać"), 0x2 | 0x10);
        ZwolnijPIN();
        return nullptr;
    }
    return frmPodpisPIN;
}

bool TdtmPodpis::RozpocznijPodpisywanie(TfrmPodpisPIN* dialog)
{
    if (!dialog)
        return false;
    // Must stay alive until InicjujPodpis returns, since that call reads the PIN through the
    // module's pointer.
    dm_podpis_podpisywanie::DialogWywolania wywolanie(frmPodpisPIN, dialog);
    Profil = dialog->Profil();
    if (Biblioteka.isEmpty())
        CzytajBiblioteke();
    return InicjujPodpis(Biblioteka, Profil);
}

// Signs one report of a batch with a dialog accepted earlier. False means not signed, with any
// reason shown on the way; an exception is reported with the report's number and then thrown on,
// so the calling loop has to expect both.
bool TdtmPodpis::PodpiszSprawozdanie(int idSpraw, TfrmPodpisPIN* dialog, const QString& typSpr)
{
    if (!dialog)
        return false;
    try {
        dm_podpis_podpisywanie::DialogWywolania wywolanie(frmPodpisPIN, dialog);
        // Only this type is signed in the two parts "D" and "W"; other types have one XML and one
        // signature.
        const bool wCzesciach = typSpr.trimmed() == QLatin1String("RB50");
        // On the server a statement outside a transaction starts and commits one of its own, each
        // commit a forced write: the checks and the report's stored XML are read in one, ended
        // before anything is shown, exported or signed.
        QString powod;
        QList<CzescDoPodpisu> czesci;
        bool zapisane = false;
        {
            db::Transaction odczyt(Baza());
            powod = PowodOdmowyPodpisu(idSpraw);
            if (powod.isEmpty())
                zapisane = ZnajdzZapisaneCzesci(idSpraw, wCzesciach, czesci);
            odczyt.commit();
        }
        if (!powod.isEmpty()) {
            dm_podpis_podpisywanie::Blad(powod);
            return false;
        }
        ZapiszSlad(QLatin1Char('"') + typSpr + QLatin1Char('"'));
        // A part without its stored XML is exported first, as in the interactive signing.
        if (!zapisane && !PrzygotujCzesci(idSpraw, wCzesciach, czesci, true))
            return false;
        if (wCzesciach)
            for (const CzescDoPodpisu& c : czesci)
                ZapiszSlad(QLatin1Char('"') + c.Xml + QLatin1Char('"'));
        Poswiadczenia p;
        p.Profil = dialog->Profil();
        p.Nazwa = dialog->Nazwa();
        p.Rola = dialog->Rola();
        p.ZUpowaznienia = dialog->ZUpowaznienia();
        return PodpiszIZapisz(idSpraw, czesci, p);
    } catch (...) {
        // The guard was declared inside the try block, so the module's dialog pointer is already
        // restored when this runs.
        ZglosWyjatek(QString::number(idSpraw));
        dm_podpis_podpisywanie::PrzekazDalej();
    }
}

// The interactive signing: check, XML, PIN, repeated signer, optional card check, signature. The
// XML is prepared before the dialog opens, so the user is not asked for a PIN for a report that
// cannot be exported.
bool TdtmPodpis::Podpisz(int idSpraw, bool wCzesciach)
{
    using dm_podpis_podpisywanie::Blad;
    // The dialog and its PIN live for this signing only.
    struct Zwolnienie {
        TdtmPodpis* m;
        ~Zwolnienie() { m->ZwolnijPIN(); }
    } zwolnienie{this};
    try {
        if (!SprawozdanieDoPodpisu(idSpraw))
            return false;
        QList<CzescDoPodpisu> czesci;
        if (!PrzygotujCzesci(idSpraw, wCzesciach, czesci))
            return false;

        // Drops a dialog left from before; the assignment below would otherwise lose the only
        // pointer to it.
        ZwolnijPIN();
        frmPodpisPIN = new TfrmPodpisPIN;
        WczytajProfile();
        if (frmPodpisPIN->exec() != QDialog::Accepted)
            return false;
        Poswiadczenia p;
        p.Profil = frmPodpisPIN->Profil();
        p.Nazwa = frmPodpisPIN->Nazwa();
        p.Rola = frmPodpisPIN->Rola();
        p.ZUpowaznienia = frmPodpisPIN->ZUpowaznienia();
        Profil = p.Profil;

        // QueryPodpisy holds the signatures without a part and, in parts, those of "W".
        for (QueryPodpisy->First(); !QueryPodpisy->Eof(); QueryPodpisy->Next())
            if (QueryPodpisy->FieldByName(QStringLiteral("PODPISUJACY")).AsString() == p.Nazwa) {
                PokazKomunikat(QStringLiteral("Sprawozdanie zostało już podpisane przez tą osobę i nie można drugi raz "
                                              "dodać tego samego podpisu użytkownika."),
                               0x1 | 0x10);
                return false;
            }
        if (PokazKomunikat(QStringLiteral("Czy sprawdzić kartę?"), 0x8 | 0x20) == mrTak) {
            // After a card check the stored signer is the name that check returned, in place of
            // the one from the dialog.
            p.Nazwa = SprawdzKarte(p.Profil, Biblioteka);
            if (p.Nazwa.isEmpty()) {
                Blad(QStringLiteral("Karta nie została zweryfikowana, nie można podpisać"));
                return false;
            }
        }
        return PodpiszIZapisz(idSpraw, czesci, p);
    } catch (...) {
        dm_podpis_podpisywanie::PrzekazDalej();
    }
}
