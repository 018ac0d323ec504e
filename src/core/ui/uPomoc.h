#pragma once
// Context help: the manual is a folder of HTML pages, one per chapter, named after the chapter's
// title; a form's help button opens its chapter, the main window's button the manual's contents.

#include <QString>
#include <QWidget>

class QTextBrowser;

// The one help window; it follows the links between the manual's pages.
class TOknoPomocy : public QWidget {
    Q_OBJECT
public:
    explicit TOknoPomocy(QWidget* parent = nullptr);
    void Pokaz(const QString& strona);
    QTextBrowser* Przegladarka;
};

// The manual's folder: the start sets it to the program's data folder followed by "help"; until
// then "data/help" beside the executable.
void UstawPlikPomocy(const QString& sciezka);
QString PlikPomocy();

// The page of a topic: quotation marks and "/" become blanks; with stripNumbering the leading chapter
// number ("2.3.1.2 ") goes. An empty topic gives the manual's contents page.
QString AdresTematuPomocy(const QString& topic, bool stripNumbering = true);

// Opens the topic in the help window. Without the manual, "Brak zainstalowanego HTML Help"; a
// chapter without a page of its own opens the contents.
void ShowHelp(const QString& topic = QString(), bool stripNumbering = true);

// The help window while it is open, else nullptr.
TOknoPomocy* OknoPomocy();
// At program end: closes the help window and clears the manual's folder.
void ZakonczPomoc();
