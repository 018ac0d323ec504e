#pragma once
// The operations every entry form calls on the open report (the current row of dtmSprawAkt's
// MemSprawozd): save and verify, the verification result, approval, correction, the empty-report
// flag, the edit and correction gates, the report-date checks, the answers to the printouts'
// variables, the report label dialog, the error text and colour of a field, and posting a record.
//
// An open version has DATAZAK empty or before 1999-01-01; an approved one 1999-01-01 or later.
// A routine that refuses shows its message and, where it abandons the action, raises the silent
// abort (RaiseAbort).

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariant>

class QPlainTextEdit;
class QWidget;

namespace db {
class DataSet;
class MemTable;
} // namespace db

// ---- save and verify -----------------------------------------------------------------------
// Saves the header (unless PominNaglowek) and verifies the version; False for an empty report
// ("Brak danych." is then the result PokazWynikWeryfikacji shows). A type without a data table
// shows "Nie znaleziono komponentu dla sprawozdania ..." and raises the silent abort.
bool ZapiszIWeryfikuj(bool PominNaglowek);
// The verification run of the current version under the progress window "Weryfikacja...".
bool UruchomWeryfikacje(const QString& typ);
// Whether the last verification started by ZapiszIWeryfikuj could not be done (a script that does
// not compile, a failing rule, a database failure): its counters are then those of an older run.
bool OstatniaWeryfikacjaNieWykonana();
// "Brak danych.", "Dane poprawne." or the error list (without "Skocz do pozycji" when UkryjSkok).
void PokazWynikWeryfikacji(bool UkryjSkok);

// ---- header and the empty-report flag ------------------------------------------------------
void ZapiszNaglowekSprawozdania();
void UstawBrakDanych();
void UstawBrakDanychIAutoSum(bool AutoSum);
// Whether the type's data table and its extra tables hold no amount; a type without a data table
// counts as not empty.
bool CzyBrakKwot(const QString& typ);
// Whether every float field of every record is empty or 0 (no data set: False).
bool CzyZeroweKwoty(db::DataSet* ds);
// Whether the value of a float field is an amount other than zero (CzyZeroweKwoty's test of one).
bool CzyKwotaNiezerowa(const QVariant& wartosc);
// While ds is edited or inserted, its empty float fields become 0.
void ZerujPustePola(db::DataSet* ds);
// A list's LP numbered 1, 2, … in its order: only a row whose number is wrong is written, the
// cursor stays on its row and the list's controls are told once.
void PrzenumerujLP(db::MemTable* lista);

// ---- approval, dates, correction -----------------------------------------------------------
bool ZatwierdzSprawozdanie();
bool SprawdzDateSprawozdania(bool SprawdzDaty);
// False when a version other than idSpraw has a later DAT_SKW than data.
bool CzyDataNiePrzedInnymi(int idSpraw, const QDate& data);
bool CzyDrukowac();
void GenerujKorekte();
bool CzyMoznaKorygowac();
bool CzyMoznaEdytowac();
// Reloads the versions and finds the current IDSPRAW again; the count of the reload.
int PrzeladujWersje(const QString& typ, int czast);
void PrzeladujDaneSprawozdania();

// ---- printouts, label, errors of a field, records ------------------------------------------
// The value of a template variable; an invalid QVariant when the name is not one of these.
// typ empty: the header's type.
QVariant PodajZmiennaWydruku(const QString& nazwa, const QString& typ = QString());
// "telefon" prints the unit's telephone while the configuration's [Druk] IsTel is on
// (KonfiguracjaSzkieletu.h).
// The dialog TFrmMetka over the current header; read-only unless Edycja.
void PokazMetke(QWidget* okno, bool Edycja);
// The description of the error stored for the data table's current row and this field.
QString PodajOpisBledu(const QString& pole);
// Shows in memo the error description of a data-bound edit's field.
void PokazOpisBleduPola(QWidget* kontrolka, QPlainTextEdit* memo);
// The background of the grid cell in row wiersz (of ds's records as shown) and field pole: green
// when highlighted, aqua otherwise, when an error row names that row's DZIAL, ROZDZIAL, PAR and the
// field; an invalid colour when none does (the grid keeps its own).
QColor OznaczBlednePole(db::DataSet* ds, int wiersz, const QString& pole, bool podswietlona);
// Posts ds while it is edited or inserted, its before-post handler suspended unless
// ZachowajBeforePost; with Zatwierdz the table's records are flushed to the database.
void ZapiszRekord(db::DataSet* ds, bool ZachowajBeforePost, bool Zatwierdz);
