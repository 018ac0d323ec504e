#pragma once
// The library layer of the electronic signature: the report's XML built for signing, the calls into
// the signing library of podpis.ini (loaded once by its path and kept until the program ends), and
// the diagnostic entries, which go to except.log only. The PIN is taken from the signature module's
// PIN dialog at each call and never written anywhere.

#include <QByteArray>
#include <QString>

// The report's XML (whole, or the part "D"/"W" of a report signed in parts); the element reference
// ("#" + Id, at most 50 characters) goes into `element`. Empty when the version does not exist.
QString WywolajEksportXML(int idSpraw, QString& element, int flaga, const QString& czesc = QString());

// (XML, profile, element reference, library path) → the library's result: the signed document. On
// failure empty, the reason already shown in an error box (the library's OpisBledu text, or the
// library that cannot be loaded or lacks the function, by its path).
QString PodpiszFragment(const QString& xml, const QString& profil, const QString& element, const QString& biblioteka);

// Prepares the library for the profile with the dialog's PIN and the main folder; true exactly when
// it answers "true". A failure is shown in an error box.
bool InicjujPodpis(const QString& biblioteka, const QString& profil);

// Ends the batch InicjujPodpis began: a library that keeps the opened key for it frees it. Only a
// library already loaded is asked, and one without the function is left as it is.
void ZakonczPodpisywanie(const QString& biblioteka);

// The text with every CR LF pair removed.
QString UsunKonceLinii(const QString& tekst);

// Diagnostic entries in except.log: the library's version and file, and a fact of the signing.
void ZapiszWersjeBiblioteki(const QString& plik);
void ZapiszSlad(const QString& tekst);

// The signature in the library's result: the text between the first "<Podpisz>" and the first
// "</Podpisz>" after it; empty when there is none.
QString WytnijPodpis(const QString& wynik);

// The package the verifier checks, in three lines each ending CR LF: the declaration with the
// opening of PaczkaSprawozdan, the report's XML, the signature with the closing tag.
QByteArray PaczkaWeryfikacji(const QString& xml, const QString& podpis);
