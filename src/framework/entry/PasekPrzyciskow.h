#pragma once
// The bottom bar of an entry window: help, the navigator of the window's data table, "Usuń",
// "Korekta", "Weryfikacja" (or "Błędy"), "Zatwierdź", "&Drukuj" with its drop-down part, the remark
// and label buttons, "Otwórz" and "&Zamknij" with the close menu. Only the controls and their hints:
// the window connects the clicks, the button rules (RegulyPrzyciskow.h) set their states.

#include <QWidget>

class QPushButton;
class QToolButton;

namespace ui {
class DataNavigator;
class DropDownToolButton;
} // namespace ui

class TPasekPrzyciskow : public QWidget {
    Q_OBJECT
public:
    explicit TPasekPrzyciskow(QWidget* parent = nullptr);
    ~TPasekPrzyciskow() override;

    QToolButton* BtnPomoc = nullptr;
    ui::DataNavigator* DBNavigator1 = nullptr;   // Edit, Post, Cancel, Refresh
    QPushButton* btnUsunSpr = nullptr;           // "Usuń"
    QPushButton* BtnKor = nullptr;               // "Korekta"
    QPushButton* BtnWeryfikuj = nullptr;         // "Weryfikacja" / "Błędy"
    QPushButton* BtnZakoncz = nullptr;           // "Zatwierdź"
    ui::DropDownToolButton* BtnView = nullptr;   // "&Drukuj"
    QToolButton* BtnUwagi = nullptr;             // "Uwagi ..."
    QToolButton* BtnMetka = nullptr;             // "Metka sprawozdania ..."
    QPushButton* btnOtworzSpr = nullptr;         // "Otwórz"
    ui::DropDownToolButton* BtnZamknij = nullptr; // "&Zamknij"

    // The buttons that save before they act say so in their hints.
    static const QString OstrzezenieZapisu;
    void DopiszOstrzezeniaZapisu();
};
