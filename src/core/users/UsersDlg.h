#pragma once
// The users-and-rights dialog "Użytkownicy ...": users with their details, their function rights,
// the units and the report types they may work on. Its controls carry object names (btnDodaj,
// btnZapisz, edLogin, grdPrawa ...) by which the tests reach them.

#include "platform/ui/Dialog.h"

class TdtmUser;

class TUsersDlg : public ui::Dialog {
    Q_OBJECT
public:
    enum Tryb { Przegladanie, Edycja, Wstawianie };

    TUsersDlg(TdtmUser* dm, QWidget* parent = nullptr);
    ~TUsersDlg() override;

    Tryb TrybUzytkownika() const;
    // The identifier of the user shown (empty while inserting or when there is none).
    QString BiezacyUzytkownik() const;
    // Shows the user of this identifier; false when there is none.
    bool PokazUzytkownika(const QString& userId);

    // The navigator's actions, as its buttons run them.
    void Dodaj();
    void Edytuj();
    // False when the save was refused (the row stays in its mode).
    bool Zapisz();
    void Anuluj();
    void Usun();
    void ZmienHasloUzytkownika();
    // Double-click on a row of the rights grid.
    void PrzelaczPrawo(int wiersz);

    void done(int r) override;

private:
    struct Impl;
    Impl* d;
};

// Opens the dialog with its data module, writable for an administrator and read-only otherwise;
// frees both when it closes.
void OtworzUsers(QWidget* parent = nullptr);
